/*
 * Answers diagram searches by building one SELECT per search over a SQLite file opened read-only.
 * Init must succeed before OpenDatabase, and both before FindDiag. FindDiag turns the stored keys
 * into conditions with bound values, takes the columns and grouping for the "?" key from
 * ListingOf, and has ItemOf make a text of each row. The texts stay in items_, so GetFindResult
 * reads them without going back to the database.
 */
#include "SqliteDiagramDatabase.h"

#include <sys/stat.h>

#include <array>
#include <exception>
#include <optional>

#include "BasicRuntime.h"
#include "SqliteConnection.h"
#include "Statement.h"
#include "Value.h"

namespace nimbrel {
namespace {

// The classic keys ended at their first NUL; what follows it is not part of
// the key.
std::string KeyText(const std::string& key) { return key.substr(0, key.find('\0')); }

bool IsFolder(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool IsFile(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::optional<int64_t> WholeNumber(const std::string& text) {
  // Nine digits at most, so the value (up to 999999999) fits the int32_t that FindDiag casts it
  // to. Signs and blanks are refused; "007" gives 7.
  if (text.empty() || text.size() > 9) return std::nullopt;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  return std::stoll(text);
}

enum class Field { Network, Adm, Beam, EmiRcp, Polariz, AreaNo, NtfRsn, DiagType, NtcId };

struct FieldSql {
  Field field;
  const char* column;
  bool numeric;
};

// The column behind each search key, in the order of DiagramSearch.
constexpr std::array<FieldSql, 9> kFields{{
    {Field::Network, "n.sat_name", false},
    {Field::Adm, "n.adm", false},
    {Field::Beam, "d.beam_name", false},
    {Field::EmiRcp, "d.emi_rcp", false},
    {Field::Polariz, "d.polariz", false},
    {Field::AreaNo, "d.area_no", true},
    {Field::NtfRsn, "n.ntf_rsn", false},
    {Field::DiagType, "d.diag_type", false},
    {Field::NtcId, "n.ntc_id", true},
}};

// The order must be that of kFields, since FindDiag pairs key i with column i.
std::array<std::string, 9> KeysOf(const DiagramSearch& s) {
  return {KeyText(s.network), KeyText(s.adm),     KeyText(s.beam),
          KeyText(s.emi_rcp), KeyText(s.polariz), KeyText(s.area_no),
          KeyText(s.ntf_rsn), KeyText(s.diag_type), KeyText(s.ntc_id)};
}

// What a listing selects, how it groups and orders, and how an item reads.
struct Listing {
  // ItemOf reads these columns by position, so their order here must match its indexes.
  const char* select;
  // Follows the WHERE clause directly, so it may open with a further AND before the grouping.
  const char* tail;
};

Listing ListingOf(Field field) {
  switch (field) {
    case Field::Network:
      return {"n.sat_name, n.ntf_rsn", " GROUP BY n.sat_name, n.ntf_rsn ORDER BY n.sat_name, n.ntf_rsn"};
    case Field::NtcId:
      return {"n.ntc_id, n.ntf_rsn, n.adm", " GROUP BY n.ntc_id, n.ntf_rsn, n.adm ORDER BY n.ntc_id"};
    case Field::Beam:
      // The LEFT JOIN gives a notice without diagrams one row whose diagram columns are NULL; the
      // IS NOT NULL test drops it, while listings of notice columns keep it. min(d.diag_id) orders
      // the beams by their lowest diagram id.
      return {"d.beam_name, d.emi_rcp, d.polariz",
              " AND d.diag_id IS NOT NULL GROUP BY d.beam_name, d.emi_rcp, d.polariz ORDER BY min(d.diag_id)"};
    case Field::AreaNo:
      return {"d.area_no", " AND d.diag_id IS NOT NULL GROUP BY d.area_no ORDER BY d.area_no"};
    case Field::DiagType:
      return {"d.diag_type", " AND d.diag_id IS NOT NULL GROUP BY d.diag_type ORDER BY min(d.diag_id)"};
    case Field::Adm:
      return {"n.adm", " GROUP BY n.adm ORDER BY n.adm"};
    case Field::EmiRcp:
      return {"d.emi_rcp", " AND d.diag_id IS NOT NULL GROUP BY d.emi_rcp ORDER BY d.emi_rcp"};
    case Field::Polariz:
      return {"d.polariz", " AND d.diag_id IS NOT NULL GROUP BY d.polariz ORDER BY d.polariz"};
    case Field::NtfRsn:
      return {"n.ntf_rsn", " GROUP BY n.ntf_rsn ORDER BY n.ntf_rsn"};
  }
  return {"", ""};
}

std::string ItemOf(Field field, Statement& row) {
  auto text = [&](int i) { return basic::ToText(row.Get(i)); };
  switch (field) {
    case Field::Network:
      // Network SAT with reason C reads "SAT"<C>, quotes included.
      return '"' + text(0) + "\"<" + text(1) + ">";
    case Field::NtcId:
      return '"' + text(0) + "\"<" + text(1) + "><" + text(2) + ">";
    case Field::Beam:
      return text(0) + "<" + text(1) + "," + text(2) + ">";
    case Field::AreaNo:
      return text(0) + "<>";
    default:
      return text(0);
  }
}

}  // namespace

SqliteDiagramDatabase::SqliteDiagramDatabase() = default;
SqliteDiagramDatabase::~SqliteDiagramDatabase() = default;

int32_t SqliteDiagramDatabase::Init(const std::string& work_folder) {
  db_.reset();
  items_.clear();
  // The old state is dropped before the folder is checked, so a failed Init leaves the library
  // unusable until one succeeds.
  initialised_ = false;
  if (work_folder.empty() || work_folder.front() != '/' || !IsFolder(work_folder)) return hv::kLocationError;
  initialised_ = true;
  return hv::kOk;
}

int32_t SqliteDiagramDatabase::OpenDatabase(const std::string& base_name, const std::string& folder) {
  if (!initialised_) return hv::kNotInitialised;
  // The previous database is closed first: after a failed open, FindDiag answers kDatabaseError
  // instead of searching the old file.
  db_.reset();
  items_.clear();
  const std::string base = KeyText(base_name);
  const std::string dir = KeyText(folder);
  if (base.empty() || dir.empty() || dir.front() != '/') return hv::kLocationError;
  // Folder "/data" with base "lib" gives "/data/lib" plus kExtension; with base "lib.db" it gives
  // "/data/lib.db".
  const std::string path = dir + (dir.back() == '/' ? "" : "/") + base + (HasOwnExtension(base) ? "" : kExtension);
  if (!IsFile(path)) return hv::kLocationError;
  try {
    auto db = SqliteConnection::Open(path, /*create=*/false, /*read_only=*/true);
    if (!db->TableExists("hv_network") || !db->TableExists("hv_diagram")) return hv::kNotCompatible;
    // Set only once both tables are found, so a file without them never becomes the current
    // database.
    db_ = std::move(db);
  } catch (const std::exception&) {
    return hv::kDatabaseError;
  }
  return hv::kOk;
}

void SqliteDiagramDatabase::SetFindRec(DiagramSearch& keys) { record_ = keys; }

int32_t SqliteDiagramDatabase::FindDiag(int32_t& return_info) {
  items_.clear();
  return_info = 0;
  if (!initialised_) return hv::kNotInitialised;
  if (!db_) return hv::kDatabaseError;

  const std::array<std::string, 9> keys = KeysOf(record_);
  std::optional<Field> listed;
  // An always-true first condition lets every key, and the listing's tail, be added with a leading
  // AND.
  std::string where = " WHERE 1 = 1";
  std::vector<Value> params;
  for (size_t i = 0; i < kFields.size(); ++i) {
    const std::string& key = keys[i];
    if (key == "?") {
      // Exactly one key may be "?": a second one ends here, and none at all is caught after the
      // loop.
      if (listed) return hv::kInvalidSearch;
      listed = kFields[i].field;
      continue;
    }
    if (key.empty()) continue;
    where += " AND ";
    where += kFields[i].column;
    where += " = ?";
    const std::optional<int64_t> number = kFields[i].numeric ? WholeNumber(key) : std::nullopt;
    // A numeric key that is not a whole number matches nothing.
    if (kFields[i].numeric && !number) {
      where += " AND 1 = 0";
      // The "= ?" is already in the text, so a value must be bound here too or the parameters
      // would not match the placeholders. An area number of "4a" thus runs as a valid query that
      // finds nothing.
      params.emplace_back(key);
    } else if (number) {
      params.emplace_back(static_cast<int32_t>(*number));
    } else {
      params.emplace_back(key);
    }
  }
  if (!listed) return hv::kInvalidSearch;

  const Listing listing = ListingOf(*listed);
  // A key on a diagram column also shuts out notices without diagrams, because comparing NULL with
  // a value is not true.
  const std::string sql = std::string("SELECT ") + listing.select +
                          " FROM hv_network n LEFT JOIN hv_diagram d ON d.ntc_id = n.ntc_id" + where + listing.tail;
  try {
    auto st = db_->Prepare(sql);
    st->Bind(params);
    while (st->Step()) items_.push_back(ItemOf(*listed, *st));
  } catch (const std::exception&) {
    // Rows read before the failure are dropped, so a failure code never comes with a partial list.
    items_.clear();
    return hv::kDatabaseError;
  }
  return_info = static_cast<int32_t>(items_.size());
  return return_info;
}

bool SqliteDiagramDatabase::GetFindResult(int32_t index, std::string& item) {
  if (index < 0 || static_cast<size_t>(index) >= items_.size()) return false;
  item = items_[static_cast<size_t>(index)];
  return true;
}

// Only the items go: the keys and the open database stay, so FindDiag can run the same search
// again.
void SqliteDiagramDatabase::FreeFindResult() { items_.clear(); }

void SqliteDiagramDatabase::Exit() {
  db_.reset();
  items_.clear();
  initialised_ = false;
}

}  // namespace nimbrel
