/*
 * Converts a notice database in place: its tables from layout 6.0 to 6.1, the data of its A30B
 * plan notices, and, through a separate entry, its AP30/AP30A notices. An Entry object sets my_db_
 * and cn_ before the other methods use them. The schema change, the reformat and the AP30
 * conversion each run in one transaction and report through success_. Within a run the order
 * counts: groups and frequencies are corrected first, the planned straps then take names and set
 * numbers from beam_tr and ex_op_grp, and the clean-ups that delete such rows come last. A row in
 * upd_hist marks the data as done.
 */
#include "cAP30BConverter.h"

#include <span>
#include <string_view>
#include <vector>

#include "BasicRuntime.h"
#include "DdlScript.h"
#include "Error.h"
#include "Notifier.h"
#include "Recordset.h"
#include "RecordSetRoutines.h"
#include "SettingsFile.h"
#include "SqliteConnection.h"
#include "TamblinState.h"
#include "Transaction.h"
#include "cASSGNset.h"
#include "cGRPset.h"
#include "cTamblinParam.h"

namespace nimbrel {
namespace {

constexpr const char* kSource = "cAP30BConverter";
constexpr int kCriticalIcon = 16;
constexpr int kInformationIcon = 64;
// Stored in upd_hist.prog_mne by WriteHistory and looked for by NeedtoReformat; with another value
// here, databases already reformatted would count as not yet done.
constexpr const char* kReformatMark = "FELDANE";
constexpr const char* kAp30bPlan = "A30B";

// Notices whose frequencies the fix-ups leave alone and whose split groups
// stay (their marks are cleared instead).
constexpr int32_t kKeptNotices[] = {103559012, 101559002};
// Notices whose planned straps get the aggregate tolerance 0.05 and whose
// groups are listed.
constexpr int32_t kListedNotices[] = {99559004, 103559023};

bool IsOneOf(int32_t id, std::span<const int32_t> ids) {
  for (int32_t i : ids) if (i == id) return true;
  return false;
}

void Say(const std::string& text, int icon) { ShowMessage(text, "", msgbox::kOkOnly | icon); }

std::string TextOf(const Value& v) { return basic::ToText(v); }
// Null and empty become 0, which the strap code reads as "no group on this side".
int32_t LongOf(const Value& v) { return v.IsNullOrEmpty() ? 0 : basic::CLng(v); }

// The reformatted notices: plan A30B, ntf_rsn P or N. Three parameters.
constexpr std::string_view kPlanNotices =
    "SELECT ntc_id FROM notice WHERE plan_id = ? AND (ntf_rsn = ? OR ntf_rsn = ?)";
// Values are bound by position, so this order (A30B, P, N) has to follow the marks in
// kPlanNotices.
std::vector<Value> PlanNoticeParams() { return {Value(kAp30bPlan), Value("P"), Value("N")}; }

// Their groups, and their groups less those of the kept notices.
std::string PlanGroups() { return "SELECT grp_id FROM grp WHERE ntc_id IN (" + std::string(kPlanNotices) + ")"; }
// Takes five values, the three of kPlanNotices and then the two kept notices. The marks are
// written out for exactly two ids, so a longer kKeptNotices needs a further condition here and a
// further value in FixedGroupParams.
std::string FixedGroups() {
  return "SELECT grp_id FROM grp WHERE ntc_id IN (" + std::string(kPlanNotices) + ") AND ntc_id <> ? AND ntc_id <> ?";
}
std::vector<Value> FixedGroupParams() {
  auto p = PlanNoticeParams();
  p.emplace_back(kKeptNotices[0]);
  p.emplace_back(kKeptNotices[1]);
  return p;
}

// The notices of the AP30/AP30A conversion: ntf_rsn B, and the
// notifications of a plan other than A30B. Three parameters.
constexpr std::string_view kAp30Notices =
    "SELECT ntc_id FROM notice WHERE ntf_rsn = ? OR (ntf_rsn = ? AND plan_id IS NOT NULL AND plan_id <> ?)";
std::vector<Value> Ap30NoticeParams() { return {Value("B"), Value("N"), Value(kAp30bPlan)}; }

// The groups of every notice of plan A30B (one parameter).
constexpr std::string_view kAp30bGroups =
    "SELECT grp_id FROM grp WHERE ntc_id IN (SELECT ntc_id FROM com_el WHERE plan_id = ?)";

// Head comes by value and is extended, so the caller's list stays as it was. The order follows the
// statement text: values whose marks stand first go into head, those of an appended selection into
// tail.
std::vector<Value> Join(std::vector<Value> head, const std::vector<Value>& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

// The notices one run converts: the selection of their ids and its values.
struct RunNotices {
  // A view, not a copy: the text has to outlive the run. Both runs pass a constant of this file.
  std::string_view sql;
  std::vector<Value> params;

  // Each use of this text in a statement needs params bound once more, at the place where the text
  // stands.
  std::string Groups() const { return "SELECT grp_id FROM grp WHERE ntc_id IN (" + std::string(sql) + ")"; }
};

// The clean-ups both runs end with: victim flags of the planned straps, the
// reformatted notices' occurrence marks and beam transfers, and the beam
// groups of plan A30B; each confined to the notices of the run, so that
// neither run clears what the other still reads (the AP30 run's straps
// are numbered from their beam groups; the reformat reads the A30B
// notices' occurrence marks and beam transfers).
void ClearUpPlans(Connection& cn, const RunNotices& run) {
  // Stands last in the statements it is added to, so run.params are the last values joined. The
  // first update in the reformat run, for example, binds Y, B, W, V and then A30B, P, N: seven
  // values for seven marks.
  const std::string own = " AND ntc_id IN (" + std::string(run.sql) + ")";
  const std::string victims = "SELECT ntc_id FROM notice WHERE ntf_rsn = ? AND ";
  // This update and the next look at notices with ntf_rsn B. The reformat selects P and N, so they
  // take effect in the AP30 run.
  cn.Execute("UPDATE pl_strap SET f_victim_op = ? WHERE ntc_id IN (" + victims + "(ntf_occurs = ? OR ntf_occurs = ?))" +
                 own,
             Join({Value("Y"), Value("B"), Value("W"), Value("V")}, run.params));
  // A comparison with Null is not true in SQL, so a notice whose ntf_occurs is Null matches
  // neither this update nor the one before, and its straps keep the flag they had.
  cn.Execute("UPDATE pl_strap SET f_victim_op = ? WHERE ntc_id IN (" + victims +
                 "(ntf_occurs <> ? AND ntf_occurs <> ?))" + own,
             Join({Value("N"), Value("B"), Value("W"), Value("V")}, run.params));
  // Has to follow the update to N: a strap just set to N goes back to Y when the group on its
  // grp_id_dn side carries W or V in f_cmp_fdg.
  cn.Execute("UPDATE pl_strap SET f_victim_op = ? WHERE grp_id_dn IN"
             " (SELECT grp_id FROM grp WHERE (f_cmp_fdg = ? OR f_cmp_fdg = ?))" + own,
             Join({Value("Y"), Value("W"), Value("V")}, run.params));
  // The reverse case of the first two updates: A30B notices with P or N are outside the AP30
  // selection, so this reset and the deletion from beam_tr take effect in the reformat.
  cn.Execute("UPDATE notice SET ntf_occurs = NULL, f_aa_type = NULL WHERE plan_id = ? AND (ntf_rsn = ? OR ntf_rsn = ?)" +
                 own,
             Join(PlanNoticeParams(), run.params));
  cn.Execute("DELETE FROM beam_tr WHERE ntc_id IN (" + std::string(kPlanNotices) + ")" + own,
             Join(PlanNoticeParams(), run.params));
  // UpdatePlStrapSets reads these rows to number the straps, so they may go only after the run has
  // been through its notices.
  cn.Execute("DELETE FROM ex_op_grp WHERE grp_id IN (" + std::string(kAp30bGroups) + ") AND grp_id IN (" + run.Groups() +
                 ")",
             Join({Value(kAp30bPlan)}, run.params));
}

std::string ContinueText(const Error& e, const char* what) {
  // Only the first engine error is looked at; an error without engine errors gets the version
  // hint. With what = "AP30B" the other text reads "Your database may already be converted to the
  // new AP30B structure."
  const bool converted = !e.EngineErrors().empty() && e.EngineErrors().front().number == -1605;
  return std::string(converted ? "Your database may already be converted to the new " : "") +
         (converted ? std::string(what) + " structure." : "Make sure that your AP4V6.mdb in c:\\qx_soft\\refdata is version 6.1");
}

struct PlanStatusRule {
  const char* occurs;      // the ntf_occurs values, one letter each; "" matches any other
  const char* aa_type;     // "" any; otherwise the f_aa_type that chooses `statement`
  // Holds no WHERE: the caller appends the condition on ntc_id, without which the groups of the
  // whole database would be changed.
  const char* statement;
  const char* otherwise;   // with aa_type: the statement for any other f_aa_type
};

constexpr PlanStatusRule kAp30Status[] = {
    {.occurs = "Q", .aa_type = "", .statement = "UPDATE grp SET plan_categ = 'E', plan_status = 'PLAN'", .otherwise = ""},
    {.occurs = "VP", .aa_type = "", .statement = "UPDATE grp SET plan_categ = NULL, plan_status = 'PLAN'", .otherwise = ""},
    {.occurs = "", .aa_type = "", .statement = "UPDATE grp SET plan_categ = NULL, plan_status = 'LIST'", .otherwise = ""},
};

constexpr PlanStatusRule kAp30bStatus[] = {
    {.occurs = "EKW", .aa_type = "", .statement = "UPDATE grp SET plan_categ = 'E', plan_status = 'LIST'", .otherwise = ""},
    {.occurs = "ASTP",
     .aa_type = "P",
     .statement = "UPDATE grp SET plan_categ = NULL, plan_status = 'PLAN'",
     .otherwise = "UPDATE grp SET plan_categ = NULL, plan_status = 'LIST'"},
    {.occurs = "V", .aa_type = "", .statement = "UPDATE grp SET plan_categ = NULL, plan_status = 'PLAN'", .otherwise = ""},
    {.occurs = "", .aa_type = "", .statement = "UPDATE grp SET plan_categ = NULL, plan_status = 'LIST'", .otherwise = ""},
};

std::string PlanStatusStatement(std::span<const PlanStatusRule> rules, const std::string& occurs,
                                const std::string& aa_type) {
  // The first matching rule wins, so the rule with empty occurs has to stand last. In the A30B
  // table "S" with f_aa_type "P" gives PLAN and "S" with another type gives LIST; an empty value
  // or one of two letters, such as "AS", matches no letter list and falls through to the last
  // rule.
  for (const PlanStatusRule& r : rules) {
    const std::string_view letters = r.occurs;
    const bool match = letters.empty() || (occurs.size() == 1 && letters.find(occurs[0]) != std::string_view::npos);
    if (!match) continue;
    if (*r.aa_type == '\0') return r.statement;
    return aa_type == r.aa_type ? r.statement : r.otherwise;
  }
  // Reached only by a table without a catch-all rule; the table must not be empty.
  return rules.back().statement;
}

// The rows of a statement, read completely before the caller writes.
std::vector<std::vector<Value>> ReadAll(Connection& cn, const std::string& sql, const std::vector<Value>& params) {
  // Fields are kept by position, so callers index a row in the order of their select list. Holding
  // the rows in memory lets a caller insert into or delete from the table it has just read without
  // disturbing the loop.
  std::vector<std::vector<Value>> rows;
  auto rs = cn.OpenRecordset(sql, RecordsetType::Snapshot, LockType::ReadOnly, params);
  for (; !rs->Eof(); rs->MoveNext()) {
    std::vector<Value> row;
    for (int i = 0; i < rs->FieldCount(); ++i) row.push_back(rs->Field(i));
    rows.push_back(std::move(row));
  }
  rs->Close();
  return rows;
}

// The column type of our DDL dialect (DdlScript.h) for a declared type.
std::string DdlType(std::string declared, const Value& length) {
  declared = basic::UCase(declared);
  auto has = [&](const char* s) { return declared.find(s) != std::string::npos; };
  // A length given separately goes before one written in the type. "NVARCHAR(20)" with a Null
  // length keeps its bracket and becomes "VARCHAR(20) COLLATE NOCASE"; with neither, the column
  // becomes TEXT.
  if (has("CHAR") || has("TEXT")) {
    const int32_t n = length.IsNullOrEmpty() ? 0 : basic::CLng(length);
    const auto open = declared.find('(');
    if (n > 0) return "VARCHAR(" + std::to_string(n) + ") COLLATE NOCASE";
    if (open != std::string::npos) return "VARCHAR" + declared.substr(open, declared.find(')') - open + 1) + " COLLATE NOCASE";
    return "TEXT COLLATE NOCASE";
  }
  // The order of the tests matters: SMALLINT contains INT, and FLOAT4 contains FLOAT, so the
  // narrower type is asked for first.
  if (has("SMALLINT") || has("INT2")) return "SMALLINT";
  if (has("INT")) return "INTEGER";
  if (has("REAL") || has("FLOAT4")) return "REAL";
  if (has("DOUBLE") || has("FLOAT") || has("NUMERIC") || has("DECIMAL")) return "DOUBLE PRECISION";
  if (has("DATE") || has("TIME")) return "TIMESTAMP";
  if (has("BOOL")) return "SMALLINT";
  return "TEXT COLLATE NOCASE";
}

struct ColumnDecl {
  std::string name;
  std::string type;
};

// The columns of a base table with their types; empty for a view, a linked
// or foreign table, or no table at all.
std::vector<ColumnDecl> BaseTableColumns(Connection& cn, const std::string& table) {
  std::vector<ColumnDecl> out;
  if (cn.Kind() == Backend::Sqlite) {
    // A name missing from sqlite_master yields no type and so ends in the same empty list as a
    // view; CopyTableDef and ConvertSchema both read an empty list as "no such table".
    const Value type = cn.Scalar("SELECT type FROM sqlite_master WHERE lower(name) = lower(?)", {Value(table)});
    if (TextOf(type) != "table") return out;
    for (const auto& row : ReadAll(cn, "SELECT name, type FROM pragma_table_info(?) ORDER BY cid", {Value(table)})) {
      // SQLite keeps the length inside the declared type, hence no separate length.
      out.push_back({TextOf(row[0]), DdlType(TextOf(row[1]), Value::Null())});
    }
    return out;
  }
  // The name is lowered because PostgreSQL folds unquoted names to lower case and the catalog
  // comparison is exact.
  const Value type = cn.Scalar(
      "SELECT table_type FROM information_schema.tables WHERE table_schema = current_schema() AND table_name = ?",
      {Value(basic::LCase(table))});
  if (TextOf(type) != "BASE TABLE") return out;
  for (const auto& row : ReadAll(cn,
                                 "SELECT column_name, data_type, character_maximum_length, udt_name"
                                 " FROM information_schema.columns WHERE table_schema = current_schema()"
                                 " AND table_name = ? ORDER BY ordinal_position",
                                 {Value(basic::LCase(table))})) {
    const std::string udt = TextOf(row[3]);
    // The catalog reports an extension type such as citext as USER-DEFINED in data_type; udt_name
    // carries its real name.
    out.push_back({TextOf(row[0]), DdlType(udt == "citext" ? "TEXT" : TextOf(row[1]), row[2])});
  }
  return out;
}

struct IndexDecl {
  std::string name;
  bool unique = false;
  std::vector<std::string> columns;
};

// The indexes of a base table besides its primary key, each on plain
// columns in key order; an index on an expression or on part of the rows is
// not among them.
std::vector<IndexDecl> TableIndexes(Connection& cn, const std::string& table) {
  std::vector<IndexDecl> out;
  if (cn.Kind() == Backend::Sqlite) {
    for (const auto& row :
         ReadAll(cn, "SELECT name, \"unique\", origin, partial FROM pragma_index_list(?) ORDER BY name", {Value(table)})) {
      // The primary key's own index is left out because CopyTableDef writes the key into the
      // CREATE TABLE; a partial index would lose its condition in the copy.
      if (TextOf(row[2]) == "pk" || LongOf(row[3]) != 0) continue;
      IndexDecl index{.name = TextOf(row[0]), .unique = LongOf(row[1]) != 0, .columns = {}};
      bool plain = true;
      for (const auto& column : ReadAll(cn, "SELECT name FROM pragma_index_info(?) ORDER BY seqno", {row[0]})) {
        // SQLite gives no name for an index column that is an expression. One such column rules
        // out the whole index, since an index on the remaining columns would be a different one,
        // and a unique one could refuse valid rows.
        plain = plain && !column[0].IsNull();
        if (plain) index.columns.push_back(TextOf(column[0]));
      }
      if (plain && !index.columns.empty()) out.push_back(std::move(index));
    }
    return out;
  }
  // Returns one row per index column. WITH ORDINALITY numbers the columns in key order, and the
  // sort by index name and that number keeps the rows of one index together.
  const auto rows = ReadAll(cn,
                            "SELECT ic.relname::text, CASE WHEN ix.indisunique THEN 1 ELSE 0 END, a.attname::text"
                            " FROM pg_index ix JOIN pg_class t ON t.oid = ix.indrelid"
                            " JOIN pg_class ic ON ic.oid = ix.indexrelid"
                            " JOIN pg_namespace n ON n.oid = t.relnamespace"
                            " CROSS JOIN LATERAL unnest(ix.indkey::int2[]) WITH ORDINALITY AS k(attnum, ord)"
                            " JOIN pg_attribute a ON a.attrelid = t.oid AND a.attnum = k.attnum"
                            " WHERE n.nspname = current_schema() AND t.relname = ? AND NOT ix.indisprimary"
                            " AND ix.indexprs IS NULL AND ix.indpred IS NULL ORDER BY ic.relname, k.ord",
                            {Value(basic::LCase(table))});
  for (const auto& row : rows) {
    // A change of name starts a new index; this works because the rows arrive sorted by index
    // name.
    if (out.empty() || out.back().name != TextOf(row[0])) {
      out.push_back(IndexDecl{.name = TextOf(row[0]), .unique = LongOf(row[1]) != 0, .columns = {}});
    }
    out.back().columns.push_back(TextOf(row[2]));
  }
  return out;
}

// An index's name in the target: index names are unique over a database,
// so the copy's indexes are named after the copy (the source's name with
// the table's name replaced, else prefixed; an engine's own name is
// replaced by one made of the columns).
std::string CopiedIndexName(const IndexDecl& index, const std::string& source_table, const std::string& target_name) {
  const std::string lower = basic::LCase(index.name);
  // SQLite reserves names beginning with "sqlite_", so CREATE INDEX would refuse such a name. A
  // unique index on ntc_id copied for pl_strap_new becomes "ux_pl_strap_new_ntc_id".
  if (lower.rfind("sqlite_", 0) == 0) {
    std::string name = (index.unique ? "ux_" : "ix_") + target_name;
    for (const std::string& c : index.columns) name += "_" + c;
    return name;
  }
  // For a copy of pl_strap to pl_strap_new, "pl_strap_ix" becomes "pl_strap_new_ix", and
  // "ix_freq", which lacks the table's name, becomes "pl_strap_new_ix_freq". The search ignores
  // case, while the parts kept come from the name as written.
  const auto at = lower.find(basic::LCase(source_table));
  if (at == std::string::npos) return target_name + "_" + index.name;
  return index.name.substr(0, at) + target_name + index.name.substr(at + source_table.size());
}

// "(a, b)": the names quoted, appended to ddl.
void AppendQuotedList(std::string& ddl, const std::vector<std::string>& names) {
  ddl += '(';
  for (size_t i = 0; i < names.size(); ++i) {
    if (i > 0) ddl += ", ";
    ddl += QuoteIdent(names[i]);
  }
  ddl += ')';
}

// The rows of source_table appended to target_name, every value bound.
void CopyRows(Connection& source, const std::string& source_table, Connection& target, const std::string& target_name) {
  // The column list of the INSERT comes from the recordset's own fields, so the target may hold
  // its columns in another order but must have each of these names. An empty source table builds
  // the statement and runs nothing.
  auto rs = source.OpenRecordset("SELECT * FROM " + QuoteIdent(source_table), RecordsetType::Snapshot,
                                 LockType::ReadOnly);
  std::string cols;
  std::string marks;
  for (int i = 0; i < rs->FieldCount(); ++i) {
    if (i > 0) cols += ", ";
    cols += QuoteIdent(rs->FieldName(i));
    marks += i ? ", ?" : "?";
  }
  const std::string insert = "INSERT INTO " + QuoteIdent(target_name) + " (" + cols + ") VALUES (" + marks + ")";
  for (; !rs->Eof(); rs->MoveNext()) {
    std::vector<Value> row;
    for (int i = 0; i < rs->FieldCount(); ++i) row.push_back(rs->Field(i));
    target.Execute(insert, row);
  }
}

}  // namespace

// ---- opening and closing ------------------------------------------------------

// One entry's hold on the database: opens (or takes) it, publishes it as the
// shared connection, and closes it at the end when it opened it.
class cAP30BConverter::Entry {
 public:
  explicit Entry(cAP30BConverter& c) : c_(c) {
    cTamblinParam param;
    // A database handed in beforehand is used as it is and stays open after the entry; otherwise
    // the file in my_db_name_ is opened under a temporary data source.
    if (!c_.my_db_) {
      auto db = std::make_shared<cDb>();
      db->DBName(c_.my_db_name_);
      db->DsName("TEMP30b");
      db->AddTempODBCDsn();
      db->InitConnection();
      // Set only after InitConnection has returned. A constructor that throws gets no destructor
      // call, so a database stored earlier would stay behind in the converter after a failed
      // opening.
      c_.my_db_ = db;
      owns_ = true;
    } else {
      c_.my_db_name_ = c_.my_db_->DBName();
    }
    c_.cn_ = c_.my_db_->Cn();
    param.DB(c_.my_db_);
    const std::string& dsn = c_.my_db_->DsName();
    // The last three letters of the data-source name decide, in any case; a shorter name is no
    // server. The temporary name TEMP30b ends in "30B" and so passes.
    server_ = dsn.size() >= 3 && basic::UCase(dsn.substr(dsn.size() - 3)) == "ING";
  }
  ~Entry() {
    if (!owns_) return;
    // The shared pointers are dropped only while they still hold this entry's connection; one that
    // other code has put there in the meantime is left alone.
    if (Tamblin().gCn == c_.cn_) Tamblin().gCn.reset();
    if (Tamblin().gWorkspace == c_.cn_) Tamblin().gWorkspace.reset();
    c_.cn_.reset();
    c_.my_db_.reset();
  }
  Entry(const Entry&) = delete;
  Entry& operator=(const Entry&) = delete;
  // A server data source ("ING") is never converted.
  bool Refused() const noexcept { return server_; }

 private:
  cAP30BConverter& c_;
  bool owns_ = false;
  bool server_ = false;
};

// The way to the connection for the methods below; it raises an error instead of following an
// empty pointer when no entry has set cn_.
Connection& cAP30BConverter::Cn() {
  if (!cn_) throw Error(err::kObjectNotSet, kSource, Error::StandardText(err::kObjectNotSet));
  return *cn_;
}

// ---- entries ------------------------------------------------------------------

bool cAP30BConverter::ConvertAP30B() {
  Entry entry(*this);
  if (entry.Refused()) return false;
  version_ = my_db_->db_version_no();
  version_sub_ = my_db_->db_version_no_sub();
  int16_t plan_count = 0;
  // Only layout 6.0 is converted. Any other version returns true at once with plan_count still 0,
  // so a 6.1 database is not reformatted here; that is the work of ReformatAp30BData.
  if (version_ != 6 || version_sub_ != 0) {
    success_ = true;
  } else {
    plan_count = CountPlanNotices();
    ConvertSchema();
  }
  // ReformatAP30B sets success_ anew, so the value returned is that of the last step run. The
  // reformat relies on the new pl_strap and is skipped when the schema step failed.
  if (success_ && plan_count > 0) ReformatAP30B();
  return success_;
}

// Decides whether a reformat is worth starting. The rows counted are those with ntf_rsn P in
// com_el.
int16_t cAP30BConverter::CountPlanNotices() {
  const Value n = Cn().Scalar("SELECT COUNT(ntc_id) FROM com_el WHERE ntf_rsn = ?", {Value("P")});
  return n.IsNull() ? 0 : basic::CInt(n);
}

// Answers in BASIC's manner, -1 for yes and 0 for no. This is a question put before any work, so a
// failure, even in opening the database, is answered with no and shows nothing.
int16_t cAP30BConverter::IsAP30BReformatRequired() {
  try {
    Entry entry(*this);
    if (entry.Refused()) return 0;
    version_ = my_db_->db_version_no();
    version_sub_ = my_db_->db_version_no_sub();
    // Layout 6.0 has to go through ConvertAP30B first, which reformats after changing the tables.
    if (version_ != 6 || version_sub_ <= 0) return 0;
    if (CountPlanNotices() <= 0) return 0;
    return NeedtoReformat() ? -1 : 0;
  } catch (...) {
    return 0;
  }
}

int16_t cAP30BConverter::ReformatAp30BData() {
  try {
    Entry entry(*this);
    if (entry.Refused()) return 0;
    version_ = my_db_->db_version_no();
    version_sub_ = my_db_->db_version_no_sub();
    const int16_t plan_count = version_ == 6 && version_sub_ == 1 ? CountPlanNotices() : 0;
    // Stays true when there is nothing to do, so a database of another version or without plan
    // notices returns -1. One that NeedtoReformat turns down, for example because it carries the
    // mark, returns 0 without a message; 0 therefore does not by itself mean an error.
    bool result = true;
    if (plan_count > 0) {
      result = NeedtoReformat();
      if (result) {
        ReformatAP30B();
        if (!success_) result = false;
      }
    }
    return result ? -1 : 0;
  } catch (const Error& e) {
    Say("The AP30B Reformatting has encountered an error and cannot continue. \r" + ContinueText(e, "AP30B"),
        kCriticalIcon);
    return 0;
  }
}

// True only when upd_hist exists and holds no reformat mark. A missing table and a failed query
// both answer false, so a doubtful database is left as it is.
bool cAP30BConverter::NeedtoReformat() {
  try {
    if (!my_db_ || !my_db_->Cn()) return false;
    Connection& cn = *my_db_->Cn();
    if (!cn.TableExists("upd_hist")) return false;
    return cn.Scalar("SELECT COUNT(*) FROM upd_hist WHERE prog_mne = ?", {Value(kReformatMark)}).NumberAsDouble() == 0;
  } catch (...) {
    return false;
  }
}

void cAP30BConverter::WriteReformatHistorytoDB() noexcept {
  try {
    WriteHistory(Cn());
  } catch (...) {  // the mark is a convenience: its failure changes no outcome
  }
}

// The reformat mark, once; upd_hist is created when the database lacks it.
void cAP30BConverter::WriteHistory(Connection& cn) {
  // A table created a moment ago cannot hold the mark, so the count is taken only when the table
  // was there before.
  bool write = true;
  if (!cn.TableExists("upd_hist")) {
    RunDdl(cn,
           "CREATE TABLE upd_hist (d_update TIMESTAMP NOT NULL, oper_id VARCHAR(20) COLLATE NOCASE,"
           " pc_id VARCHAR(20) COLLATE NOCASE, prog_mne VARCHAR(12) COLLATE NOCASE,"
           " upd_db VARCHAR(50) COLLATE NOCASE, upd_src VARCHAR(20) COLLATE NOCASE,"
           " f_success VARCHAR(1) COLLATE NOCASE, comments VARCHAR(50) COLLATE NOCASE, PRIMARY KEY (d_update));");
  } else {
    write = cn.Scalar("SELECT COUNT(*) FROM upd_hist WHERE prog_mne = ?", {Value(kReformatMark)}).NumberAsDouble() == 0;
  }
  if (!write) return;
  cn.Execute("INSERT INTO upd_hist (d_update, prog_mne, comments) VALUES (?, ?, ?)",
             {Value::Date(basic::Now()), Value(kReformatMark), Value("2007 revision AP30B reformat")});
}

// Unlike the AP30B entries, this one looks at neither the version nor the mark before it starts.
bool cAP30BConverter::ConvertAP30_AP30A() {
  Entry entry(*this);
  if (entry.Refused()) return false;
  ConvertAP30Notices();
  return success_;
}

// ---- schema 6.0 to 6.1 ----------------------------------------------------------

int16_t cAP30BConverter::CopyTableDef(Connection& source, const std::string& source_table, Connection& target,
                                      const std::string& target_name) {
  const std::vector<ColumnDecl> columns = BaseTableColumns(source, source_table);
  // 0 means nothing was made: the source is not a base table, or the target name is taken, in
  // which case the existing table stays untouched. -1 means the table was created, still without
  // rows; CopyRows fills it.
  if (columns.empty() || target.TableExists(target_name)) return 0;
  // Built by appending: a literal added before a string made in the same
  // expression is inserted in front of it, which the profile-guided build's
  // inlining takes for a copy of any length (-Wstringop-overflow).
  std::string ddl = "CREATE TABLE ";
  ddl += QuoteIdent(target_name);
  ddl += " (";
  for (size_t i = 0; i < columns.size(); ++i) {
    if (i > 0) ddl += ", ";
    ddl += QuoteIdent(columns[i].name);
    ddl += ' ';
    ddl += columns[i].type;
  }
  const std::vector<std::string> key = source.PrimaryKey(source_table);
  if (!key.empty()) {
    ddl += ", PRIMARY KEY ";
    AppendQuotedList(ddl, key);
  }
  ddl += ");";
  // The other indexes too, so that the copy is searched as fast as the table.
  for (const IndexDecl& index : TableIndexes(source, source_table)) {
    ddl += index.unique ? "\nCREATE UNIQUE INDEX " : "\nCREATE INDEX ";
    ddl += QuoteIdent(CopiedIndexName(index, source_table, target_name));
    ddl += " ON ";
    ddl += QuoteIdent(target_name);
    ddl += ' ';
    AppendQuotedList(ddl, index.columns);
    ddl += ';';
  }
  RunDdl(target, ddl);
  return -1;
}

void cAP30BConverter::ConvertSchema() {
  // The setting names an empty database of the new layout, which serves as the pattern for the new
  // tables and is opened read-only.
  const std::string path = TextOf(GetSettingsIni("GLOBAL", "EmptyDBV6", ""));
  std::shared_ptr<Connection> templ;
  try {
    templ = SqliteConnection::Open(path, /*create=*/false, /*read_only=*/true);
    // The five tables are checked before the transaction starts, so an unsuitable template is
    // reported before the user's database is touched.
    for (const char* t : {"pl_strap", "ap30b_ref_agg", "ap30b_ref_se", "ap30b_tr_res", "kadrix_ooak"}) {
      if (BaseTableColumns(*templ, t).empty()) throw Error(err::kItemNotFound, kSource, t);
    }
  } catch (const Error&) {
    Say("Error getting new tables from empty mdb.", kInformationIcon);
    success_ = false;
    return;
  }
  try {
    Connection& cn = Cn();
    Transaction tx(cn);
    // The new tables are complete before any old one goes.
    for (const char* t : {"pl_strap_new", "ap30b_ref_agg_new", "ap30b_ref_se_new", "ap30b_tr_res_new", "kadrix_ooak_new"}) {
      // A copy left under one of these names would make CopyTableDef return 0 and so end the
      // conversion.
      cn.Execute("DROP TABLE IF EXISTS " + QuoteIdent(t));
    }
    struct Copy {
      const char* from;
      const char* to;
    };
    for (const Copy& c : {Copy{"pl_strap", "pl_strap_new"}, Copy{"ap30b_ref_agg", "ap30b_ref_agg_new"},
                          Copy{"ap30b_ref_se", "ap30b_ref_se_new"}, Copy{"ap30b_tr_res", "ap30b_tr_res_new"},
                          Copy{"kadrix_ooak", "kadrix_ooak_new"}}) {
      if (!CopyTableDef(*templ, c.from, cn, c.to)) throw Error(err::kItemNotFound, kSource, c.to);
      CopyRows(*templ, c.from, cn, c.to);
    }
    // The database's own straps join the rows copied from the template. Five columns are carried
    // over and the rest take their defaults. The other four tables get the template's rows alone.
    cn.Execute(
        "INSERT INTO pl_strap_new (ntc_id, freq_dn, freq_up, grp_id_dn, grp_id_up)"
        " SELECT ntc_id, freq_dn, freq_up, grp_id_dn, grp_id_up FROM pl_strap");
    // The old tables must be gone before the renaming, which needs their names. The first three
    // have no successor and are simply dropped.
    for (const char* t : {"c2i_se", "c2i_aggr", "ostrel_a30b_results", "ap30b_ref_agg", "ap30b_ref_se", "ap30b_tr_res",
                          "pl_strap", "kadrix_ooak"}) {
      cn.Execute("DROP TABLE IF EXISTS " + QuoteIdent(t));
    }
    for (const char* t : {"pl_strap", "ap30b_ref_agg", "ap30b_ref_se", "ap30b_tr_res", "kadrix_ooak"}) {
      // Renaming a table does not rename its indexes, so they keep the names built from "_new".
      cn.Execute("ALTER TABLE " + QuoteIdent(std::string(t) + "_new") + " RENAME TO " + QuoteIdent(t));
    }
    tx.Commit();
  } catch (const Error&) {
    Say("Error updating pl_strap.", kInformationIcon);
    success_ = false;
    return;
  }
  // Brings the number held in memory in line with the new tables; the entries that depend on the
  // version read it from the database again.
  version_sub_ = 1;
  success_ = true;
}

// ---- the AP30B reformat ---------------------------------------------------------

void cAP30BConverter::ReformatAP30B() {
  try {
    Connection& cn = Cn();
    Transaction tx(cn);
    // The two selections take different values, five for fixed and three for plan, so each text
    // has to go with its own parameter list.
    const std::string fixed = FixedGroups();
    const std::string plan = PlanGroups();
    // 1. Units: GHz above 10.5 GHz, MHz below.
    // A NaN is no frequency to convert, as a file's Null is none.
    const std::string freq_assgn = cn.SqlDialect().NanAsNull("freq_assgn");
    // 11325 with M becomes 11.325 with G. The test on freq_sym keeps a value that is already in
    // the other unit from being scaled again.
    cn.Execute("UPDATE assgn SET freq_assgn = freq_assgn / 1000, freq_sym = ? WHERE " + freq_assgn +
                   " > 10499 AND freq_sym = ? AND grp_id IN (" + plan + ")",
               Join({Value("G"), Value("M")}, PlanNoticeParams()));
    // The opposite way: 6.875 with G becomes 6875 with M.
    cn.Execute("UPDATE assgn SET freq_assgn = freq_assgn * 1000, freq_sym = ? WHERE " + freq_assgn +
                   " < 10.5 AND freq_sym = ? AND grp_id IN (" + plan + ")",
               Join({Value("M"), Value("G")}, PlanNoticeParams()));
    // 2. A plan group's single assignment becomes number 1 (groups with more
    // are numbered in step 6f).
    cn.Execute("UPDATE assgn SET seq_no = 1 WHERE grp_id IN (" + plan + ")"
               " AND grp_id IN (SELECT grp_id FROM assgn GROUP BY grp_id HAVING COUNT(*) = 1)",
               PlanNoticeParams());
    // 3. A second assignment at 11325 MHz beside 10825 MHz, and its planned straps.
    for (const auto& row : ReadAll(cn, "SELECT grp_id FROM assgn WHERE freq_mhz = 10825 AND grp_id IN (" + fixed + ")",
                                   FixedGroupParams())) {
      // Number 2 is free because step 2 gave the single assignment number 1. Step 2 has to come
      // first: once this row is added the group no longer counts as having one assignment.
      cn.Execute("INSERT INTO assgn (grp_id, seq_no, freq_assgn, freq_sym, freq_mhz) VALUES (?, ?, ?, ?, ?)",
                 {row[0], Value(int16_t{2}), Value(11.325), Value("G"), Value(11325.0)});
    }
    for (const auto& row : ReadAll(cn,
                                   "SELECT ntc_id, grp_id_up, grp_id_dn, freq_up FROM pl_strap WHERE freq_dn = 10825"
                                   " AND grp_id_dn IN (" + fixed + ")",
                                   FixedGroupParams())) {
      // Repeats the strap with freq_dn moved to 11325 and the other side unchanged. Beam name and
      // set number are not copied; UpdatePlStrapSets fills them in step 6.
      cn.Execute("INSERT INTO pl_strap (ntc_id, grp_id_up, grp_id_dn, freq_up, freq_dn) VALUES (?, ?, ?, ?, ?)",
                 {row[0], row[1], row[2], row[3], Value(11325.0)});
    }
    // 4. 12875 MHz becomes 13000 MHz.
    cn.Execute("UPDATE assgn SET freq_mhz = 13000, freq_assgn = 13.0, freq_sym = ? WHERE freq_mhz = 12875"
               " AND grp_id IN (" + fixed + ")",
               Join({Value("G")}, FixedGroupParams()));
    // The straps follow their assignments from 12875 to 13000. Step 5 finds its groups by freq_mhz
    // = 13000, so this step has to be done before it.
    cn.Execute("UPDATE pl_strap SET freq_up = 13000 WHERE freq_up = 12875 AND grp_id_dn IN (" + fixed + ")",
               FixedGroupParams());
    // 5. Bandwidths and emission designations of the two bands.
    struct Band {
      double mhz;
      int32_t bdwdth;
      const char* design_emi;
      bool keep_fixed;  // the kept notices are spared at 13000 MHz only
    };
    for (const Band& b : {Band{13000, 500000, "500M", true}, Band{10825, 250000, "250M", false}}) {
      // Text and values are chosen by the same flag and must stay in step. At 13000 the kept
      // notices are left out; at 10825 they are included, because keep_fixed is false there.
      const std::string scope = b.keep_fixed ? fixed : plan;
      const auto scope_params = b.keep_fixed ? FixedGroupParams() : PlanNoticeParams();
      const std::string groups = "SELECT grp_id FROM assgn WHERE freq_mhz = ? AND grp_id IN (" + scope + ")";
      // Binds the new width, the frequency and then the values of the scope, in the order of the
      // marks.
      cn.Execute("UPDATE grp SET bdwdth = ? WHERE grp_id IN (" + groups + ")",
                 Join({Value(b.bdwdth), Value(b.mhz)}, scope_params));
      cn.Execute("UPDATE emiss SET design_emi = ? WHERE grp_id IN (" + groups + ")",
                 Join({Value(b.design_emi), Value(b.mhz)}, scope_params));
    }
    // 6. Notice by notice.
    for (const auto& row : ReadAll(cn,
                                   "SELECT ntc_id, st_cur, ntf_occurs, f_aa_type FROM notice WHERE plan_id = ?"
                                   " AND (ntf_rsn = ? OR ntf_rsn = ?) ORDER BY ntc_id",
                                   PlanNoticeParams())) {
      const int32_t ntc_id = LongOf(row[0]);
      if (IsOneOf(ntc_id, kKeptNotices)) {
        cn.Execute("UPDATE grp SET spl_grp_id = NULL WHERE ntc_id = ?", {Value(ntc_id)});
      } else {
        // Split groups are removed before the links are added, so that AddSingleLinks makes no
        // straps for them. The ids are read in full first, because the removal changes the table
        // being read.
        for (const auto& split : ReadAll(cn, "SELECT grp_id FROM grp WHERE ntc_id = ? AND spl_grp_id IS NOT NULL",
                                         {Value(ntc_id)})) {
          cGRPset groups;
          groups.Init(Value::Null(), Value::Null(), Value::Null(), split[0]);
          groups.RemoveALL();
        }
      }
      SetPlanStatusAP30B(ntc_id, TextOf(row[2]), TextOf(row[3]));
      // Adds straps for groups that have none. It runs before UpdatePlStrapSets, so that the added
      // straps receive their set numbers too.
      AddSingleLinks(ntc_id);
      UpdatePlStrapSets(ntc_id);
      if (IsOneOf(ntc_id, kListedNotices)) {
        cn.Execute("UPDATE pl_strap SET agg_tolerance = 0.05 WHERE ntc_id = ?", {Value(ntc_id)});
        // Overrides the status SetPlanStatusAP30B has just chosen, so it has to come after that
        // call.
        cn.Execute("UPDATE grp SET plan_status = ? WHERE ntc_id = ?", {Value("LIST"), Value(ntc_id)});
      }
      for (const auto& grp : ReadAll(cn, "SELECT grp_id FROM grp WHERE ntc_id = ? ORDER BY grp_id", {Value(ntc_id)})) {
        // Step 3 has added assignments, so the numbers are put in order here, before the notice's
        // frequency rows are built anew.
        cASSGNset assignments;
        assignments.Renumseq_no(LongOf(grp[0]));
      }
      // The old rows still carry the frequencies from before steps 1 to 4; they are deleted and
      // rebuilt once groups and assignments are final.
      cn.Execute("DELETE FROM freq WHERE ntc_id = ?", {Value(ntc_id)});
      RebuildNoticeFreq(ntc_id, Value("PLAN"));
      UpdateNoticeFreqMinMax(ntc_id);
    }
    // 7. Clean-ups.
    const RunNotices run{.sql = kPlanNotices, .params = PlanNoticeParams()};
    // After this the notices have lost ntf_occurs and f_aa_type, from which SetPlanStatusAP30B
    // tells PLAN from LIST. A second reformat could not reach the same result, which is why
    // NeedtoReformat asks for the mark.
    ClearUpPlans(cn, run);
    cn.Execute("DELETE FROM mod_char WHERE grp_id IN (" + std::string(kAp30bGroups) + ") AND grp_id IN (" +
                   run.Groups() + ")",
               Join({Value(kAp30bPlan)}, run.params));
    // 8. The mark, with the data it marks.
    WriteHistory(cn);
    tx.Commit();
    success_ = true;
  } catch (const Error& e) {
    Say("The AP30B converter has encountered an error and cannot continue. \r" + ContinueText(e, "AP30B"),
        kCriticalIcon);
    success_ = false;
  }
}

// ---- the AP30/AP30A conversion ----------------------------------------------------

void cAP30BConverter::ConvertAP30Notices() {
  try {
    Connection& cn = Cn();
    Transaction tx(cn);
    const RunNotices run{.sql = kAp30Notices, .params = Ap30NoticeParams()};
    // Repeats the condition of kAp30Notices because more columns are wanted. The two texts and
    // Ap30NoticeParams have to change together, or the notices converted and those cleaned up
    // would differ.
    for (const auto& row : ReadAll(cn,
                                   "SELECT ntc_id, st_cur, ntf_occurs, f_aa_type, plan_id FROM notice"
                                   " WHERE ntf_rsn = ? OR (ntf_rsn = ? AND plan_id IS NOT NULL AND plan_id <> ?)"
                                   " ORDER BY ntc_id",
                                   run.params)) {
      const int32_t ntc_id = LongOf(row[0]);
      // Kept in the member because UpdatePlStrapSets reads it there; it has to be set for each
      // notice before that call.
      plan_id_ = TextOf(row[4]);
      SetPlanStatusAP30(ntc_id, TextOf(row[2]));
      // Notices of plan 30_2 get no straps from their beams; those they already have are still
      // named and numbered.
      if (plan_id_ != "30_2") AddGroupLinks(ntc_id);
      UpdatePlStrapSets(ntc_id);
    }
    ClearUpPlans(cn, run);
    // Writes the same mark as the reformat, so NeedtoReformat answers false after this run too.
    WriteHistory(cn);
    tx.Commit();
    success_ = true;
  } catch (const Error& e) {
    Say("The AP30 AP30A converter has encountered an error and cannot continue. \r" + ContinueText(e, "AP30A"),
        kCriticalIcon);
    success_ = false;
  }
}

// ---- plan status and planned straps ----------------------------------------------

void cAP30BConverter::SetPlanStatusAP30(int32_t ntc_id, const std::string& ntf_occurs) {
  // An error here is shown and not passed on, so the run goes on to the notice's straps and to the
  // next notice.
  try {
    Cn().Execute(PlanStatusStatement(kAp30Status, ntf_occurs, "") + " WHERE ntc_id = ?", {Value(ntc_id)});
  } catch (const Error&) {
    Say("something went wrong setting the plan_cate and status for notice " + std::to_string(ntc_id), kCriticalIcon);
  }
}

void cAP30BConverter::SetPlanStatusAP30B(int32_t ntc_id, const std::string& ntf_occurs, const std::string& f_aa_type) {
  try {
    Cn().Execute(PlanStatusStatement(kAp30bStatus, ntf_occurs, f_aa_type) + " WHERE ntc_id = ?", {Value(ntc_id)});
  } catch (const Error&) {
    Say("something went wrong setting the plan_cate and status for notice " + std::to_string(ntc_id), kCriticalIcon);
  }
}

namespace {

// One row per pair of beam and assignment, so a group with two assignments appears twice. The text
// ends in its WHERE condition, so callers can append a further AND or an ORDER BY; they use
// position 2 for emi_rcp, 3 for the group and 4 for the frequency.
constexpr const char* kBeamTrAssignments =
    "SELECT beam_tr.ntc_id, beam_tr.beam_name, beam_tr.emi_rcp, beam_tr.grp_id, assgn.freq_mhz"
    " FROM beam_tr INNER JOIN assgn ON beam_tr.grp_id = assgn.grp_id WHERE beam_tr.ntc_id = ?";

// One planned strap with one side open (group 0, frequency 0).
void InsertOpenStrap(Connection& cn, int32_t ntc_id, bool receiving, const Value& grp_id, const Value& freq,
                     const std::string& pbeam_name) {
  try {
    // The column lists differ so that both texts take the same four values in the same order: a
    // receiving group fills the up side and a transmitting one the dn side. The 0 left on the open
    // side is what GetPlanBeamName later takes as "no group".
    cn.Execute(receiving ? "INSERT INTO pl_strap (ntc_id, grp_id_up, grp_id_dn, freq_up, freq_dn, pbeam_name)"
                           " VALUES (?, ?, 0, ?, 0, ?)"
                         : "INSERT INTO pl_strap (ntc_id, grp_id_dn, grp_id_up, freq_dn, freq_up, pbeam_name)"
                           " VALUES (?, ?, 0, ?, 0, ?)",
               {Value(ntc_id), grp_id, freq, Value(pbeam_name)});
  } catch (const Error&) {  // a strap that cannot be added is passed over
  }
}

}  // namespace

void cAP30BConverter::AddGroupLinks(int32_t ntc_id) {
  std::vector<std::vector<Value>> rows;
  try {
    rows = ReadAll(Cn(), std::string(kBeamTrAssignments) + " ORDER BY beam_tr.grp_id, assgn.seq_no", {Value(ntc_id)});
  } catch (const Error&) {
    return;
  }
  int32_t last = 0;
  for (const auto& row : rows) {
    const int32_t grp_id = LongOf(row[3]);
    // The rows are sorted by group, so a group not above the last one has been dealt with. Groups
    // 7, 7, 9 give two straps, the first with the frequency of group 7's lowest seq_no. A missing
    // group reads as 0 and is passed over.
    if (grp_id <= last) continue;
    const std::string emi_rcp = TextOf(row[2]);
    if (emi_rcp == "R") InsertOpenStrap(Cn(), ntc_id, true, row[3], row[4], GetPlanBeamName(ntc_id, grp_id, 0));
    if (emi_rcp == "E") InsertOpenStrap(Cn(), ntc_id, false, row[3], row[4], GetPlanBeamName(ntc_id, 0, grp_id));
    last = grp_id;
  }
}

void cAP30BConverter::AddSingleLinks(int32_t ntc_id) {
  struct Side {
    bool receiving;
    const char* emi_rcp;
    const char* strap_column;  // the side of pl_strap the group would stand on
  };
  for (const Side& side : {Side{true, "R", "grp_id_up"}, Side{false, "E", "grp_id_dn"}}) {
    const std::string column = side.strap_column;
    std::vector<std::vector<Value>> rows;
    try {
      // The IS NOT NULL is essential: NOT IN over a list that contains a Null is not true for any
      // group, and no strap would be added. The subquery is not limited to the notice, so a group
      // standing on that side of a strap anywhere is left out.
      rows = ReadAll(Cn(),
                     std::string(kBeamTrAssignments) + " AND beam_tr.emi_rcp = ? AND beam_tr.grp_id NOT IN (SELECT " +
                         column + " FROM pl_strap WHERE " + column + " IS NOT NULL) ORDER BY beam_tr.grp_id, assgn.seq_no",
                     {Value(ntc_id), Value(side.emi_rcp)});
    } catch (const Error&) {
      continue;
    }
    // Unlike AddGroupLinks, this adds a strap for each row: a group with assignments at 10825 and
    // 11325 MHz gets two. The rows were read beforehand, so the first insert does not hide the
    // second row.
    for (const auto& row : rows) {
      const int32_t grp_id = LongOf(row[3]);
      const std::string name =
          side.receiving ? GetPlanBeamName(ntc_id, grp_id, 0) : GetPlanBeamName(ntc_id, 0, grp_id);
      InsertOpenStrap(Cn(), ntc_id, side.receiving, row[3], row[4], name);
    }
  }
}

std::string cAP30BConverter::GetPlanBeamName(int32_t ntc_id, int32_t up, int32_t dn) {
  auto names = [&](int32_t grp_id, const char* emi_rcp) {
    std::vector<std::string> out;
    for (const auto& row : ReadAll(Cn(), "SELECT pbeam_name FROM beam_tr WHERE ntc_id = ? AND grp_id = ? AND emi_rcp = ?",
                                   {Value(ntc_id), Value(grp_id), Value(emi_rcp)})) {
      out.push_back(TextOf(row[0]));
    }
    return out;
  };
  std::vector<std::string> receiving;
  std::vector<std::string> transmitting;
  if (up > 0) {
    receiving = names(up, "R");
    // With one side open there is nothing to match, and the first name found is the answer. If the
    // group has no beam, the loops below find nothing and the result is empty.
    if (!receiving.empty() && dn == 0) return receiving.front();
  }
  if (dn > 0) {
    transmitting = names(dn, "E");
    if (!transmitting.empty() && up == 0) return transmitting.front();
  }
  // Both sides: the planned beam they share, as the receiving side names it.
  for (const std::string& r : receiving) {
    // A blank name would match a blank on the other side and end the search before a real common
    // name is reached.
    if (r.empty()) continue;
    for (const std::string& t : transmitting) {
      // Surrounding spaces do not count: receiving names "A1" and "B2" against a transmitting "B2
      // " give "B2".
      if (basic::Trim(t) == basic::Trim(r)) return r;
    }
  }
  return "";
}

int16_t cAP30BConverter::BeamGroupSetNumber(const std::string& beamgrp_id) {
  // The number stands behind the first underscore, or is the whole text when there is none:
  // "XY_12" gives 12 and "7" gives 7. Text without a leading number gives 0, which
  // UpdatePlStrapSets treats as no set.
  const auto bar = beamgrp_id.find('_');
  const std::string number = bar == std::string::npos ? beamgrp_id : beamgrp_id.substr(bar + 1);
  return basic::CInt(Value(basic::Val(number)));
}

void cAP30BConverter::UpdatePlStrapSets(int32_t ntc_id) {
  try {
    // An updatable recordset, because the rows are changed in place while the loop moves over
    // them.
    auto rs = Cn().OpenRecordset("SELECT * FROM pl_strap WHERE ntc_id = ?", RecordsetType::Dynaset,
                                 LockType::Optimistic, std::vector<Value>{Value(ntc_id)});
    for (; !rs->Eof(); rs->MoveNext()) {
      const int32_t up = LongOf(rs->Field("grp_id_up"));
      const int32_t dn = LongOf(rs->Field("grp_id_dn"));
      const std::string name = GetPlanBeamName(ntc_id, up, dn);
      // The group on the up side decides; the dn side is asked only when the first has no beam
      // group, as with a strap whose up side is open.
      std::string beam_group = GetBeamGrpId(up);
      if (beam_group.empty()) beam_group = GetBeamGrpId(dn);
      std::string type;
      int16_t set_no = 0;
      if (!beam_group.empty()) {
        type = GetBeamGrpType(beam_group);
        set_no = BeamGroupSetNumber(beam_group);
      }
      // Neither a name nor a set number was found, so the row is left unedited.
      if (name.empty() && set_no <= 0) continue;
      rs->Edit();
      // An empty result does not overwrite a name the strap already has, such as one given by
      // InsertOpenStrap.
      if (!name.empty()) rs->SetField("pbeam_name", Value(name));
      if (set_no > 0) {
        // Both conditions are needed for multibeam_set; an MB group under another plan is numbered
        // in exop_set like the remaining types.
        const bool multibeam = type == "MB" && plan_id_ == kAp30bPlan;
        rs->SetField(multibeam ? "multibeam_set" : "exop_set", Value(std::to_string(set_no)));
      }
      rs->Update();
    }
  } catch (const Error&) {
    // The message ends the work on this notice only; the caller goes on with the next one.
    ShowMessage("error updating pl strap table for notice " + std::to_string(ntc_id), "", msgbox::kOkOnly);
  }
}

std::string cAP30BConverter::GetBeamGrpId(int32_t grp_id) {
  const auto rows = ReadAll(Cn(), "SELECT beamgrp_id FROM ex_op_grp WHERE grp_id = ?", {Value(grp_id)});
  // An empty result means the group belongs to no beam group; if there are several rows, the first
  // one returned counts.
  return rows.empty() ? "" : TextOf(rows.front()[0]);
}

std::string cAP30BConverter::GetBeamGrpType(const std::string& beamgrp_id) {
  // The reference database is opened at first need and kept in ref_db_ for later look-ups; Entry
  // does not close it.
  if (!ref_db_) OpenGroupingRefDb();
  // Raised inside UpdatePlStrapSets, which shows its message for the notice and does not end the
  // run.
  if (!ref_db_ || !ref_db_->Cn()) throw Error(err::kObjectNotSet, kSource, "The reference database is not open.");
  const auto rows = ReadAll(*ref_db_->Cn(), "SELECT grp_type FROM rf_ap30b_grouping WHERE beamgrp_id = ?",
                            {Value(beamgrp_id)});
  // A beam group unknown to the reference table counts as XO, so its number goes to exop_set.
  return rows.empty() ? "XO" : TextOf(rows.front()[0]);
}

void cAP30BConverter::OpenGroupingRefDb() {
  try {
    auto db = std::make_shared<cDb>();
    db->DBName(TextOf(GetSettingsIni("GLOBAL", "Pellidordb", "")));
    db->DsName("Pellidordb");
    db->AddTempODBCDsn();
    db->InitConnection();
    // Set only after a successful opening, so a failure leaves ref_db_ empty and the next look-up
    // tries again.
    ref_db_ = db;
  } catch (...) {  // the look-up that follows reports it
  }
}

}  // namespace nimbrel
