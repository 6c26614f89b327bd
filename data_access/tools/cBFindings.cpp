/*
 * Carries the findings of one notice (provn, fdg_ref, tr_provn and tr_aff_ntw rows) from a source
 * database to a target one, and lists provision codes that a reference database does not know. The
 * replace and append entries pass their deletes and inserts through OnTarget as one unit of work
 * on the target. Most of them open the source first, so a source that cannot be opened fails
 * before the target work starts. Plan notices keep provisions per notice in tr_provn, others per
 * group in provn. Appending to a group shares seq_counter_, which must be set from NextTargetSeqNo
 * just before AppendGrpFindings runs.
 */
#include "cBFindings.h"

#include "BasicRuntime.h"
#include "EngineFailure.h"
#include "Error.h"
#include "Lookups.h"
#include "Notifier.h"
#include "NoticeTables.h"
#include "SettingsFile.h"
#include "TableRows.h"
#include "TamblinState.h"
#include "Transaction.h"
#include "cPROVNset.h"

namespace nimbrel {
namespace {

constexpr int32_t kRefusal = 2222;
constexpr char kSource[] = "cBFindings";
// Completes a "WHERE grp_id" clause. The inner select reads grp of whichever connection runs the
// statement, so the same text picks the source's groups in a read and the target's groups in a
// delete.
constexpr char kGroupsOfNotice[] = " IN (SELECT grp_id FROM grp WHERE ntc_id = ?)";
constexpr char kFlaggedGroupsOfNotice[] =
    " IN (SELECT grp_id FROM grp WHERE ntc_id = ? AND f_fdg_reqd IS NOT NULL AND f_fdg_reqd <> '')";

[[noreturn]] void Refuse(const std::string& description) { throw Error(kRefusal, kSource, description); }

// Null and empty both come back as "", so comparisons built on this treat a missing value and an
// empty one alike.
std::string Text(const Value& v) { return v.IsNullOrEmpty() ? std::string() : basic::CStr(v); }

// Runs `work` and passes an engine failure on under `source`.
template <class Work>
void Raising(const char* source, Work&& work) {
  try {
    work();
  } catch (const Error& e) {
    // Errors that are not engine failures, such as those from Refuse, go on unchanged with their
    // own number and source.
    if (IsOdbcFailure(e)) RaiseWithEngineError(e, source);
    throw;
  }
}

// Makes the target the shared connection while a record-set routine works
// on it, and puts the caller's back after.
class SharedConnectionSwap {
 public:
  // The member is initialised before the body overwrites the shared connection, so previous_ holds
  // the caller's connection.
  explicit SharedConnectionSwap(std::shared_ptr<Connection> cn) : previous_(Tamblin().gCn) {
    Tamblin().gCn = std::move(cn);
  }
  // Runs on an exception too, so a failing renumbering does not leave the target published as the
  // shared connection.
  ~SharedConnectionSwap() { Tamblin().gCn = previous_; }
  // A copy would restore the connection a second time, possibly over one published since.
  SharedConnectionSwap(const SharedConnectionSwap&) = delete;
  SharedConnectionSwap& operator=(const SharedConnectionSwap&) = delete;

 private:
  std::shared_ptr<Connection> previous_;
};

}  // namespace

// Opens the source on first use and reuses it afterwards; a connection that is still missing after
// the attempt raises kObjectNotSet.
Connection& cBFindings::Source() {
  if (!source_cn_) InitReplaceODBC();
  if (!source_cn_) Raise(err::kObjectNotSet, "cBFindings:SourceCN");
  return *source_cn_;
}

Connection& cBFindings::Target() {
  if (!target_cn_) Raise(err::kObjectNotSet, "cBFindings:TargetCN");
  return *target_cn_;
}

// Zero and negative ids are refused, before the calling entry has opened or changed anything.
void cBFindings::CheckNtcId() const {
  if (ntc_id_ <= 0) Refuse("Ntc Id missing.  Invalid call to method.");
}

bool cBFindings::IsPlan() const { return Text(GetNoticeCategory(ntc_id_)) == "PLAN"; }

// Target() is evaluated first, so a missing target raises before any of the work runs.
void cBFindings::OnTarget(const std::function<void()>& work) {
  WholeOrNothing(Target(), "bfindings", work);
}

void cBFindings::InitReplaceODBC() {
  // A source connection that is already set wins over source_db_name_, and no data source is added
  // for it.
  if (source_cn_) return;
  auto db = std::make_unique<cDb>();
  db->DBName(source_db_name_);
  db->DsName("TEMPTO");
  db->AddTempODBCDsn();
  db->InitConnectionforNTuser();
  source_cn_ = db->Cn();
  // The cDb is kept as a member beside the connection taken from it, and is stored last, once
  // opening has succeeded.
  source_db_ = std::move(db);
}

// ---- primitives ----------------------------------------------------------

void cBFindings::ReplaceNTCLevel(std::string_view table) {
  // Inserts the source rows with the values they were read with and deletes nothing. A caller that
  // wants a replacement must clear the notice's rows first; one that wants to append calls this
  // alone.
  Raising("ReplaceNTCLevel", [&] {
    const std::string ident = NoticeTableIdent(table, "ReplaceNTCLevel");
    const SourceRows rows = ReadRows(Source(), "SELECT * FROM " + ident + " WHERE ntc_id = ?", {Value(ntc_id_)});
    TableRowWriter writer(Target(), table, "ReplaceNTCLevel");
    for (const std::vector<Value>& row : rows.rows) writer.Insert(rows.columns, row);
  });
}

void cBFindings::ReplaceGrpLevelNew() {
  // Inserts only, so the target's rows must be cleared beforehand. Unlike AppendGrpFindings it
  // keeps the source's seq_no instead of numbering behind existing rows.
  Raising("ReplaceGrpLevelNew", [&] {
    const SourceRows rows =
        ReadRows(Source(), std::string("SELECT * FROM provn WHERE grp_id").append(kGroupsOfNotice), {Value(ntc_id_)});
    auto insert = Target().Prepare(
        "INSERT INTO provn (grp_id, seq_no, coord_prov, agree_st, adm, ntwk_org, ctry, coord_st) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    // Empty texts are written as Null, as the rows were read; the provision
    // and its status keep an empty text, and a Null stays Null.
    auto text_or_null = [](const Value& v) { return Text(v).empty() ? Value::Null() : Value(Text(v)); };
    auto text_kept = [](const Value& v) { return v.IsNull() ? Value::Null() : Value(Text(v)); };
    for (size_t r = 0; r < rows.rows.size(); ++r) {
      // The order must match the column list of the INSERT above, because the values are bound by
      // position.
      const std::vector<Value> values{Value(basic::CLng(rows.Get(r, "grp_id"))),
                                      Value(basic::CInt(rows.Get(r, "seq_no"))),
                                      text_kept(rows.Get(r, "coord_prov")),
                                      text_kept(rows.Get(r, "agree_st")),
                                      text_or_null(rows.Get(r, "adm")),
                                      text_or_null(rows.Get(r, "ntwk_org")),
                                      text_or_null(rows.Get(r, "ctry")),
                                      text_or_null(rows.Get(r, "coord_st"))};
      // One prepared statement serves all rows, so it is reset before the next row's values are
      // bound.
      insert->Reset();
      insert->Bind(values);
      while (insert->Step()) {
      }
    }
  });
}

int16_t cBFindings::NextTargetSeqNo(int32_t grp_id, std::string_view table) {
  const std::string sql =
      "SELECT max(seq_no) AS newseq_no FROM " + NoticeTableIdent(table, "NextTargetSeqNo") + " WHERE grp_id = ?";
  const Value max = Target().Scalar(sql, {Value(grp_id)});
  // max() over no rows is Null, so a group without rows starts at 1; a highest number of 7 gives
  // 8. The addition is done in double and narrowed to 16 bits afterwards.
  return max.IsNull() ? int16_t{1} : basic::CInt(Value(basic::CDbl(max) + 1));
}

// Copies the group's source rows in seq_no order and renumbers them from seq_counter_, which the
// caller must have set for this group and this table. With the counter at 5, source rows numbered
// 1 and 3 arrive as 5 and 6. The condition is appended to the WHERE clause as it stands, so it has
// to begin with " AND" or be empty.
void cBFindings::AppendGrpFindings(int32_t grp_id, std::string_view table, const std::string& condition) {
  Raising("AppendGrpFindings", [&] {
    const std::string ident = NoticeTableIdent(table, "AppendGrpFindings");
    const SourceRows rows =
        ReadRows(Source(), "SELECT * FROM " + ident + " WHERE grp_id = ?" + condition + " ORDER BY seq_no",
                 {Value(grp_id)});
    TableRowWriter writer(Target(), table, "AppendGrpFindings");
    const int seq_at = rows.Index("seq_no");
    // Each row is taken by value because its seq_no is overwritten before the insert.
    for (std::vector<Value> row : rows.rows) {
      if (seq_at >= 0) row[static_cast<size_t>(seq_at)] = Value(seq_counter_++);
      writer.Insert(rows.columns, row);
    }
  });
}

// The group's provisions renumbered on the target, where the rows were just
// changed (cPROVNset works on the shared connection).
void cBFindings::RenumberProvns(int32_t grp_id) {
  SharedConnectionSwap on_target(target_cn_);
  cPROVNset provisions;
  provisions.ReNumberSeq(grp_id);
}

// Deletes from the target the provisions whose coord_prov and agree_st pair also occurs in the
// source group; rows with other pairs stay. The deletions can leave gaps, so the remaining rows
// are renumbered before anything is appended.
void cBFindings::RemoveGroupSourceProvns(int32_t grp_id) {
  Raising("RemoveSourceProvns", [&] {
    const SourceRows pairs = ReadRows(
        Source(), "SELECT DISTINCT grp_id, coord_prov, agree_st FROM provn WHERE grp_id = ?", {Value(grp_id)});
    for (size_t r = 0; r < pairs.rows.size(); ++r) {
      Target().Execute("DELETE FROM provn WHERE grp_id = ? AND coord_prov = ? AND agree_st = ?",
                       {Value(grp_id), pairs.Get(r, "coord_prov"), pairs.Get(r, "agree_st")});
    }
    RenumberProvns(grp_id);
  });
}

// The notice-level counterpart of RemoveGroupSourceProvns: it matches on the same pair of columns,
// but does no renumbering.
void cBFindings::RemoveSourceTrProvns() {
  Raising("RemoveSourceProvns", [&] {
    const SourceRows pairs = ReadRows(
        Source(), "SELECT DISTINCT ntc_id, coord_prov, agree_st FROM tr_provn WHERE ntc_id = ?", {Value(ntc_id_)});
    for (size_t r = 0; r < pairs.rows.size(); ++r) {
      Target().Execute("DELETE FROM tr_provn WHERE ntc_id = ? AND coord_prov = ? AND agree_st = ?",
                       {Value(ntc_id_), pairs.Get(r, "coord_prov"), pairs.Get(r, "agree_st")});
    }
  });
}

// The flag is read from the target's grp, since the subquery runs in the same statement as the
// delete.
void cBFindings::RemoveFlaggedGroupRows(std::string_view table) {
  Target().Execute("DELETE FROM " + NoticeTableIdent(table, kSource) + " WHERE grp_id" + kFlaggedGroupsOfNotice,
                   {Value(ntc_id_)});
}

void cBFindings::DeleteNoticeRowsOnTarget(std::string_view table) {
  Target().Execute("DELETE FROM " + NoticeTableIdent(table, kSource) + " WHERE ntc_id = ?", {Value(ntc_id_)});
}

// The delete goes by the target's groups and the insert by the source's, so a group of the notice
// that exists only in the target loses its provisions and gets none back.
void cBFindings::ReplaceGroupProvns() {
  Target().Execute(std::string("DELETE FROM provn WHERE grp_id").append(kGroupsOfNotice), {Value(ntc_id_)});
  ReplaceGrpLevelNew();
}

// Here the source's f_fdg_reqd decides which groups are copied, whereas AppendFlaggedGroupFindings
// goes by the target's flag. The new rows are numbered behind those the target group already has.
void cBFindings::AppendSourceGroupProvns() {
  const SourceRows groups = ReadRows(Source(), "SELECT grp_id, f_fdg_reqd FROM grp WHERE ntc_id = ?", {Value(ntc_id_)});
  for (size_t r = 0; r < groups.rows.size(); ++r) {
    if (Text(groups.Get(r, "f_fdg_reqd")).empty()) continue;
    const int32_t grp_id = basic::CLng(groups.Get(r, "grp_id"));
    seq_counter_ = NextTargetSeqNo(grp_id, "provn");
    AppendGrpFindings(grp_id, "provn", "");
  }
}

void cBFindings::AppendFlaggedGroupFindings() {
  const SourceRows groups =
      ReadRows(Target(), "SELECT grp_id, f_fdg_reqd FROM grp WHERE ntc_id = ? AND f_fdg_reqd IS NOT NULL", {Value(ntc_id_)});
  for (size_t r = 0; r < groups.rows.size(); ++r) {
    if (Text(groups.Get(r, "f_fdg_reqd")).empty()) continue;
    const int32_t grp_id = basic::CLng(groups.Get(r, "grp_id"));
    seq_counter_ = NextTargetSeqNo(grp_id, "provn");
    AppendGrpFindings(grp_id, "provn", "");
    // provn and fdg_ref are numbered independently, so the counter is set again; otherwise fdg_ref
    // would carry on from the last provn number.
    seq_counter_ = NextTargetSeqNo(grp_id, "fdg_ref");
    AppendGrpFindings(grp_id, "fdg_ref", "");
  }
}

// The deletes come first so that NextTargetSeqNo finds no rows for a flagged group and numbering
// begins again at 1. Groups without the flag keep their findings.
void cBFindings::ReplaceFlaggedGroupFindings() {
  RemoveFlaggedGroupRows("provn");
  RemoveFlaggedGroupRows("fdg_ref");
  AppendFlaggedGroupFindings();
}

// ---- public members --------------------------------------------------------

void cBFindings::ReplaceBatchFindings() {
  CheckNtcId();
  Source();
  // The category is settled before the work on the target starts, so the work itself only chooses
  // between the two tables.
  const bool plan = IsPlan();
  OnTarget([&] {
    if (plan) {
      DeleteNoticeRowsOnTarget("tr_provn");
      ReplaceNTCLevel("tr_provn");
    } else {
      ReplaceGroupProvns();
    }
  });
}

void cBFindings::AppendBatchFindings() {
  CheckNtcId();
  Source();
  const bool plan = IsPlan();
  OnTarget([&] {
    if (plan) {
      ReplaceNTCLevel("tr_provn");
    } else {
      AppendSourceGroupProvns();
    }
  });
}

void cBFindings::ReplaceSourceBatchFindings() {
  Source();
  const bool plan = IsPlan();
  OnTarget([&] {
    if (plan) {
      // For a plan notice only the pairs that the source also holds are removed, so target
      // provisions with other pairs survive the copy.
      RemoveSourceTrProvns();
      ReplaceNTCLevel("tr_provn");
    } else {
      AppendSourceGroupProvns();
    }
  });
}

// Which groups are replaced depends on the target's f_fdg_reqd, and fdg_ref is replaced along with
// provn. The notice category plays no part here.
void cBFindings::ReplaceBatchFindings_notification() {
  CheckNtcId();
  Source();
  OnTarget([&] { ReplaceFlaggedGroupFindings(); });
}

void cBFindings::ReplaceProvnsforaGroup(int32_t& grp_id) {
  const int32_t group = grp_id;
  OnTarget([&] {
    RemoveGroupSourceProvns(group);
    // Must follow the removal, which changes the highest number. If a group has five rows and the
    // two highest are removed, the copied rows start at 4 instead of 6.
    seq_counter_ = NextTargetSeqNo(group, "provn");
    AppendGrpFindings(group, "provn", "");
  });
}

// Works on the target alone: it clears provn for the flagged groups without reading the source.
void cBFindings::RemoveSourceProvns() {
  Raising("RemoveSourceProvns", [&] { OnTarget([&] { RemoveFlaggedGroupRows("provn"); }); });
}

void cBFindings::ReplaceTRaffntwk() {
  Source();
  OnTarget([&] {
    DeleteNoticeRowsOnTarget("tr_aff_ntw");
    ReplaceNTCLevel("tr_aff_ntw");
  });
}

void cBFindings::AppendTRaffNtw() {
  CheckNtcId();
  Source();
  OnTarget([&] { ReplaceNTCLevel("tr_aff_ntw"); });
}

void cBFindings::ReplaceSourceTRAffNtw() { AppendTRaffNtw(); }

void cBFindings::RemoveTRaffNtw() {
  // Tested here so that a missing target is reported as a refused call; without it OnTarget would
  // raise kObjectNotSet instead.
  if (!target_cn_) Refuse("Target Connection is  missing.  Invalid call to method.");
  OnTarget([&] { DeleteNoticeRowsOnTarget("tr_aff_ntw"); });
}

void cBFindings::RemoveSourceTRaffNtw() {
  Raising("RemoveSourceTRaffNtw", [&] { OnTarget([&] { DeleteNoticeRowsOnTarget("tr_aff_ntw"); }); });
}

void cBFindings::RemoveBatchFindings(std::string& tablename) {
  if (!target_cn_) Refuse("Target connection is  missing.  Invalid call to method.");
  // Case and surrounding blanks do not matter, so " provn " is accepted. A name that matches
  // neither table raises before anything is deleted.
  const std::string which = UpperAscii(basic::Trim(tablename));
  if (which == "PROVN") {
    OnTarget([&] {
      Target().Execute(std::string("DELETE FROM provn WHERE grp_id").append(kGroupsOfNotice), {Value(ntc_id_)});
    });
  } else if (which == "TR_AFF_NTW") {
    OnTarget([&] { DeleteNoticeRowsOnTarget("tr_aff_ntw"); });
  } else {
    throw Error(err::kInvalidCall, kSource, "RemoveBatchFindings knows the tables provn and tr_aff_ntw only.");
  }
}

// ---- coordination wizard -----------------------------------------------------

bool cBFindings::IsCoordWizNotice() {
  const SourceRows rows = ReadRows(Source(), "SELECT f_mod_type FROM notice WHERE ntc_id = ?", {Value(ntc_id_)});
  // A notice that the source does not hold answers false, as does one with an empty f_mod_type.
  return !rows.empty() && Text(rows.Get(0, "f_mod_type")) == "C";
}

// Reads the shared connection, not the source or the target member. The status is compared as
// text, so "01" and "1" differ.
bool cBFindings::HasNoticeStatus(std::string_view status) const {
  const Value st = SharedConnection(kSource).Scalar("SELECT st_cur FROM notice WHERE ntc_id = ?", {Value(ntc_id_)});
  return Text(st) == status;
}

// Replaces the provisions with agree_st 'O' in the target's groups by those of the source and
// leaves the others in place. The source notice must have f_mod_type 'C' and the notice on the
// shared connection the given status, or the call is refused. A plan notice that passes both
// checks is left unchanged without an error.
void cBFindings::AppendCoordWizProvn(std::string_view status, bool flagged_groups_only) {
  Source();
  if (!IsCoordWizNotice()) Refuse("Notice in source mdb not valid coord wizard notice.  Invalid call to method.");
  if (!HasNoticeStatus(status)) {
    Refuse("Notice on Ingres not in status " + std::string(status) + ".  Invalid call to method.");
  }
  if (IsPlan()) return;
  const std::string groups_sql = flagged_groups_only
                                     ? "SELECT grp_id, f_fdg_reqd FROM grp WHERE ntc_id = ? AND f_fdg_reqd IS NOT NULL"
                                     : "SELECT grp_id, f_fdg_reqd FROM grp WHERE ntc_id = ?";
  OnTarget([&] {
    const SourceRows groups = ReadRows(Target(), groups_sql, {Value(ntc_id_)});
    for (size_t r = 0; r < groups.rows.size(); ++r) {
      if (flagged_groups_only && Text(groups.Get(r, "f_fdg_reqd")).empty()) continue;
      const int32_t grp_id = basic::CLng(groups.Get(r, "grp_id"));
      Target().Execute("DELETE FROM provn WHERE agree_st = 'O' AND grp_id = ?", {Value(grp_id)});
      // Closes the gaps before the next number is taken. If rows 2 and 4 of four were 'O', rows 1
      // and 3 remain, and without this step the appended rows would start at 4.
      RenumberProvns(grp_id);
      seq_counter_ = NextTargetSeqNo(grp_id, "provn");
      AppendGrpFindings(grp_id, "provn", " AND agree_st = 'O'");
    }
  });
}

// In status 20 only groups with a filled f_fdg_reqd are touched; in status 01 all groups of the
// notice are.
void cBFindings::AppendCoordWizProvn_in20() { AppendCoordWizProvn("20", true); }
void cBFindings::AppendCoordWizProvn_in01() { AppendCoordWizProvn("01", false); }

// ---- input checks ----------------------------------------------------------------

bool cBFindings::IsKnownCoordProv(const std::string& prov) {
  return !ReadRows(*ref_db_->Cn(), "SELECT * FROM rf_coord_prov WHERE prov = ? AND ntc_type = ? AND ntf_rsn = ?",
                   {Value(prov), Value(ntc_type_), Value(ntf_rsn_)})
              .empty();
}

// Returns the codes that the reference does not know. An empty list means that none was found, or
// that the notice is missing or has no ntf_rsn and nothing was checked; nullopt means that the
// check failed and a message was shown. The SQL must take the notice id as its single parameter
// and give the code as its first column.
std::optional<std::vector<std::string>> cBFindings::ValidateInputCoordProv(std::string_view provisions_sql) {
  try {
    std::vector<std::string> unknown;
    if (!ref_db_ || !ref_db_->Cn()) {
      auto db = std::make_unique<cDb>();
      db->DBName(basic::CStr(GetSettingsIni("GLOBAL", "Pellidordb", "c:\\qx_soft\\refdata\\Pellidordb.mdb")));
      db->DsName("myrefdb");
      db->AddTempODBCDsn();
      db->InitConnection();
      if (!db->Cn()) Raise(err::kObjectNotSet, "cBFindings:OpenReferenceDb");
      // Assigned only after the connection has been verified, so a failed opening leaves ref_db_
      // as it was and the next call tries again. Later calls reuse the open database.
      ref_db_ = std::move(db);
    }
    const SourceRows kind =
        ReadRows(Source(), "SELECT ntc_type, ntf_rsn, plan_id FROM notice WHERE ntc_id = ?", {Value(ntc_id_)});
    if (kind.empty()) {
      // Clears the reason left by an earlier call, so that a missing notice ends at the test below
      // instead of being checked under another notice's reason.
      ntf_rsn_.clear();
    } else {
      ntc_type_ = Text(kind.Get(0, "ntc_type"));
      ntf_rsn_ = Text(kind.Get(0, "ntf_rsn"));
      plan_id_ = Text(kind.Get(0, "plan_id"));
    }
    if (ntf_rsn_.empty()) return unknown;
    const SourceRows provisions = ReadRows(Source(), provisions_sql, {Value(ntc_id_)});
    for (size_t r = 0; r < provisions.rows.size(); ++r) {
      const std::string prov = basic::Trim(Text(provisions.rows[r][0]));
      if (!IsKnownCoordProv(prov)) unknown.push_back(prov);
    }
    return unknown;
  } catch (const Error& e) {
    // For an engine failure the engine's own first message is shown, and the error's description
    // in other cases.
    const std::string text = IsOdbcFailure(e) && !e.EngineErrors().empty() ? e.EngineErrors().front().description
                                                                          : e.Description();
    ShowMessage("ValidateInputCoordProv:  " + text, "cBFindings");
    return std::nullopt;
  }
}

std::optional<std::vector<std::string>> cBFindings::ValidateInputProvn() {
  return ValidateInputCoordProv(
      std::string("SELECT DISTINCT coord_prov FROM provn WHERE grp_id").append(kGroupsOfNotice));
}

std::optional<std::vector<std::string>> cBFindings::ValidateInputTr_Provn() {
  return ValidateInputCoordProv("SELECT DISTINCT coord_prov FROM tr_provn WHERE ntc_id = ?");
}

}  // namespace nimbrel
