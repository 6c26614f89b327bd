#include "DatabaseFaults.h"

#include <sqlite3.h>

#include <string_view>

namespace nimbrel {
namespace {

using Noted = DatabaseFaults::Noted;

Noted& OfThread() {
  thread_local Noted noted;
  return noted;
}

}  // namespace

void DatabaseFaults::Note(const EngineError& error) {
  Noted& noted = OfThread();
  ++noted.count;
  noted.last = error;
}

bool DatabaseFaults::IsFileFault(int extended_rc) noexcept {
  // A statement refused, or a read cut short, because the engine rolled the
  // transaction back under it.
  if (extended_rc == SQLITE_ABORT_ROLLBACK) return true;
  switch (extended_rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_INTERRUPT:
    case SQLITE_IOERR:
    case SQLITE_CORRUPT:
    case SQLITE_FULL:
    case SQLITE_CANTOPEN:
    case SQLITE_PROTOCOL:
    case SQLITE_NOTADB:
      return true;
    default:
      return false;
  }
}

bool DatabaseFaults::IsServerFault(const EngineError& error) noexcept {
  const std::string_view state = error.sqlstate;
  if (state.size() != 5) return false;
  const std::string_view kind = state.substr(0, 2);
  // 08 connection, 40 rolled back (deadlock, serialization), 53 resources,
  // 57 operator intervention (a cancelled or timed-out statement, a server
  // shutting down), 58 system (I/O), XX internal; then a lock wait that
  // ran out, a transaction the server already aborted, and the driver's
  // own time-outs.
  if (kind == "08" || kind == "40" || kind == "53" || kind == "57" || kind == "58" || kind == "XX") return true;
  return state == "55P03" || state == "25P02" || state == "HYT00" || state == "HYT01";
}

void DatabaseFaults::NoteFile(const EngineError& error) {
  if (IsFileFault(error.number)) Note(error);
}

void DatabaseFaults::NoteServer(const std::vector<EngineError>& errors) {
  for (const EngineError& e : errors) {
    if (IsServerFault(e)) {
      Note(e);
      return;
    }
  }
}

DatabaseFaults::Noted DatabaseFaults::Current() { return OfThread(); }

void DatabaseFaults::Withdraw(const Noted& before) {
  Noted& noted = OfThread();
  if (noted.count > before.count) noted = before;
}

uint64_t DatabaseFaults::Mark() noexcept { return OfThread().count; }

std::optional<EngineError> DatabaseFaults::Since(uint64_t mark) {
  const Noted& noted = OfThread();
  if (noted.count <= mark) return std::nullopt;
  return noted.last;
}

}  // namespace nimbrel
