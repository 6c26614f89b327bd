/*
 * Carries text, errors and handles between the program and the ODBC driver manager. Text goes out
 * as zero-terminated UTF-16 and comes back as UTF-8, with U+FFFD standing in for what cannot be
 * decoded. A failed call ends in an Error: its diagnostic records are read from the handle, noted
 * with DatabaseFaults and then thrown. One environment serves the whole process, and statement
 * handles free themselves under their connection's watchdog.
 */
#include "OdbcApi.h"

#include <algorithm>

#include "DatabaseFaults.h"

namespace nimbrel::odbc {

namespace {

struct EnvironmentFree {
  void operator()(SQLHENV env) const noexcept { SQLFreeHandle(SQL_HANDLE_ENV, env); }
};

// Expects a code point already checked by the caller: surrogates and values above 0x10FFFF would
// be encoded as they stand. U+00E9, for example, gives C3 A9.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point at text[i], advancing i; malformed, overlong and
// surrogate sequences give U+FFFD and consume one byte.
char32_t DecodeUtf8(std::string_view text, size_t& i) {
  // Through unsigned char, since a plain char may be signed and bytes from 0x80 up would then
  // compare as negative.
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  if (lead < 0x80) {
    ++i;
    return lead;
  }
  size_t extra = 0;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
  } else {
    ++i;
    return kReplacement;
  }
  constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
  const char32_t min = kMin[extra];
  // Keeps the lead byte's payload bits: 5, 4 or 3 for one, two or three continuation bytes. E2 82
  // AC starts as 2, becomes 0x82, then 0x20AC.
  char32_t cp = lead & (0x7F >> (extra + 1));
  // The last continuation byte would be at i + extra, so a sequence cut off by the end of the text
  // stops here before anything is read past it.
  if (i + extra >= text.size()) {
    ++i;
    return kReplacement;
  }
  for (size_t k = 1; k <= extra; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) {
      ++i;
      return kReplacement;
    }
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  // C0 AF decodes to 0x2F, below the two-byte minimum 0x80, and is refused; AF is then read as a
  // lead byte of its own and gives a second U+FFFD.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++i;
    return kReplacement;
  }
  i += extra + 1;
  return cp;
}

}  // namespace

SQLHENV Environment() {
  // Built on first use, under the language's lock for local statics. If the initialiser throws,
  // nothing is kept and the next call tries again.
  static const std::unique_ptr<void, EnvironmentFree> env = [] {
    SQLHENV handle = SQL_NULL_HENV;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &handle))) {
      RaiseOwn("OdbcEnvironment", "The ODBC driver manager could not allocate an environment.", "HY001");
    }
    // Owned before the version is set, so that a throw from Check still frees the handle. ODBC
    // wants the version set before any connection is allocated on the environment.
    std::unique_ptr<void, EnvironmentFree> owned(handle);
    const SQLRETURN rc = SQLSetEnvAttr(handle, SQL_ATTR_ODBC_VERSION,
                                       reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    Check(rc, SQL_HANDLE_ENV, handle, "OdbcEnvironment");
    return owned;
  }();
  return env.get();
}

void StatementFree::operator()(SQLHSTMT stmt) const noexcept {
  const OdbcWatchdog::Call watched(*watchdog, "free");
  SQLFreeHandle(SQL_HANDLE_STMT, stmt);
}

// The handle keeps a bare pointer to the watchdog, which must therefore outlive it. A failed
// allocation leaves no statement to ask, so the reason is read from the connection.
StatementHandle NewStatement(SQLHDBC dbc, OdbcWatchdog& watchdog, const std::string& source) {
  SQLHSTMT stmt = SQL_NULL_HSTMT;
  const SQLRETURN rc = SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt);
  if (!SQL_SUCCEEDED(rc)) Raise(SQL_HANDLE_DBC, dbc, source);
  return StatementHandle(stmt, StatementFree{&watchdog});
}

// Reads records from 1 until the driver has no more. The result is never empty: a generic HY000
// entry stands in when there are none.
std::vector<EngineError> Diagnostics(SQLSMALLINT handle_type, SQLHANDLE handle) {
  std::vector<EngineError> errors;
  std::vector<SQLWCHAR> message(1024);
  for (SQLSMALLINT record = 1;; ++record) {
    SQLWCHAR state[6] = {};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    SQLRETURN rc = SQLGetDiagRecW(handle_type, handle, record, state, &native, message.data(),
                                  static_cast<SQLSMALLINT>(message.size()), &length);
    // The length excludes the terminator, so a length of 1024 does not fit 1024 units; the buffer
    // grows to 1025 and the same record is read again, which ODBC allows.
    if (rc == SQL_SUCCESS_WITH_INFO && static_cast<size_t>(length) >= message.size()) {
      message.resize(static_cast<size_t>(length) + 1);
      rc = SQLGetDiagRecW(handle_type, handle, record, state, &native, message.data(),
                          static_cast<SQLSMALLINT>(message.size()), &length);
    }
    if (!SQL_SUCCEEDED(rc)) break;
    const size_t text_length = std::min(static_cast<size_t>(std::max<SQLSMALLINT>(length, 0)),
                                        message.size() - 1);
    errors.push_back({native, Narrow(message.data(), text_length), Narrow(state, 5)});
  }
  if (errors.empty()) {
    errors.emplace_back(0, "The ODBC call failed and the driver gave no reason.", "HY000");
  }
  return errors;
}

void Raise(SQLSMALLINT handle_type, SQLHANDLE handle, const std::string& source) {
  // Read before any other call on the handle, since the next ODBC call on it discards these
  // records.
  std::vector<EngineError> errors = Diagnostics(handle_type, handle);
  DatabaseFaults::NoteServer(errors);
  throw Error(err::kOdbcCallFailed, source, Error::StandardText(err::kOdbcCallFailed), std::move(errors));
}

void RaiseOwn(const std::string& source, std::string text, std::string sqlstate) {
  throw Error(err::kOdbcCallFailed, source, Error::StandardText(err::kOdbcCallFailed),
              {EngineError{0, std::move(text), std::move(sqlstate)}});
}

std::vector<SQLWCHAR> Wide(std::string_view utf8) {
  std::vector<SQLWCHAR> out;
  // Enough without regrowth: no sequence yields more units than it has bytes (four bytes make two
  // units), plus the terminator.
  out.reserve(utf8.size() + 1);
  for (size_t i = 0; i < utf8.size();) {
    const char32_t cp = DecodeUtf8(utf8, i);
    if (cp >= 0x10000) {
      // U+1F600 leaves v = 0xF600, whose upper bits 0x3D give D83D and lower ten bits 0x200 give
      // DE00.
      const char32_t v = cp - 0x10000;
      out.push_back(static_cast<SQLWCHAR>(0xD800 + (v >> 10)));
      out.push_back(static_cast<SQLWCHAR>(0xDC00 + (v & 0x3FF)));
    } else {
      out.push_back(static_cast<SQLWCHAR>(cp));
    }
  }
  // The terminator counts in size(), so the text's own length is size() - 1.
  out.push_back(0);
  return out;
}

std::string Narrow(const SQLWCHAR* text, size_t length) {
  std::string out;
  NarrowInto(text, length, out);
  return out;
}

// Reuses the storage of out, so one string can serve many cells. A surrogate without its partner
// becomes U+FFFD.
void NarrowInto(const SQLWCHAR* text, size_t length, std::string& out) {
  out.clear();
  out.reserve(length);
  for (size_t i = 0; i < length; ++i) {
    char32_t unit = text[i];
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < length && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      unit = 0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (unit >= 0xD800 && unit <= 0xDFFF) {
      unit = kReplacement;
    }
    AppendUtf8(out, unit);
  }
}

// Changes ASCII letters alone, whatever the locale; bytes of longer UTF-8 sequences and all
// offsets stay as they were.
std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// False means Null and leaves out untouched; an empty text gives true and an empty out. The buffer
// is the caller's and only grows, so later cells reuse its size.
bool ReadText(SQLHSTMT stmt, SQLUSMALLINT column, std::vector<SQLWCHAR>& buffer, std::string& out,
              const std::string& source) {
  constexpr size_t kUnit = sizeof(SQLWCHAR);
  if (buffer.size() < 256) buffer.resize(256);
  size_t filled = 0;
  for (;;) {
    const size_t room = buffer.size() - filled;  // units, the terminator included
    SQLLEN indicator = 0;
    const SQLRETURN rc = SQLGetData(stmt, column, SQL_C_WCHAR, buffer.data() + filled,
                                    static_cast<SQLLEN>(room * kUnit), &indicator);
    if (rc == SQL_NO_DATA) break;  // the previous piece was the last
    Check(rc, SQL_HANDLE_STMT, stmt, source);
    if (indicator == SQL_NULL_DATA) return false;
    const size_t usable = room - 1;
    if (indicator != SQL_NO_TOTAL && static_cast<size_t>(indicator) / kUnit <= usable) {
      filled += static_cast<size_t>(indicator) / kUnit;
      break;
    }
    // Truncated: the driver filled the room and says how much was left
    // before this piece (or that it does not know).
    filled += usable;
    // With two-byte units, a text of 300 in a buffer of 256 first yields 255 and leaves 45; the
    // buffer becomes 301, and the next piece overwrites the terminator and fits exactly. When the
    // driver gives no total, the buffer roughly doubles instead.
    const size_t left = indicator == SQL_NO_TOTAL ? buffer.size()
                                                  : static_cast<size_t>(indicator) / kUnit - usable;
    buffer.resize(filled + left + 1);
  }
  NarrowInto(buffer.data(), filled, out);
  return true;
}

}  // namespace nimbrel::odbc
