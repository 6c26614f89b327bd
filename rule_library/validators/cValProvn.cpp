#include "cValProvn.h"

#include <exception>
#include <initializer_list>

#include "BasicRuntime.h"
#include "CurrentValues.h"
#include "EngineState.h"
#include "ErrorTriple.h"
#include "NoticeContext.h"
#include "ReportScope.h"
#include "Statement.h"
#include "StoredValueError.h"
#include "TransactionStamp.h"
#include "cPROVNset.h"
#include "cTamblinParam.h"

namespace nimbrel {
namespace {

constexpr const char* kNoRule = "Error when getting data in Provn class";

constexpr GroupSubTableClass kClass{
    .err_base = 7700,
    .table = "provn",
    .rows_table = "provn",
    .key_source = "Provn Class",
    .ntc_dscr = "Invalid NtcId - as parameter - in Provn class ",
    .grp_dscr = "Invalid GrpId - as parameter - in Provn class ",
    .grp_read_source = "Provn class",
    .grp_read_dscr = "Provn data couldn't be taken; Routine name GetMainGrpData in Provn class ",
    .loader_source = "Provn class",
    .store_source = " error in subroutine SetCurrValue in Provn class",
};

// The slots of the columns each row stores, found once per thread (see CurValSlots).
constinit thread_local CurValSlots<5> row_slots;
constexpr const char* kLoaderDscr = "Provn data couldn't be taken; Routine name GetAllProvnData in Provn class ";

enum Check : int { kNoCheck, kSeqNoCheck, kAgreeStCheck, kAdmCheck, kNtwkOrgCheck };

constexpr FieldRule kFields[] = {
    {.table = "provn", .field = "seq_no", .no_rule_text = kNoRule, .adm_msg = 620, .check = kSeqNoCheck,
     .ax_code = "axra"},
    {.table = "provn", .field = "coord_prov", .no_rule_text = kNoRule, .adm_msg = 621, .ax_code = "axra",
     .before_rules = true},
    {.table = "provn", .field = "agree_st", .no_rule_text = kNoRule, .adm_msg = 622, .check = kAgreeStCheck,
     .ax_code = "axra"},
    {.table = "provn", .field = "adm", .no_rule_text = kNoRule, .adm_msg = 623, .check = kAdmCheck,
     .ax_code = "axra", .dupl_check = true},
    {.table = "provn", .field = "ntwk_org", .no_rule_text = kNoRule, .adm_msg = 624, .check = kNtwkOrgCheck,
     .ax_code = "axra"},
};

// The validation numbers of coord_prov, agree_st, adm and ntwk_org in a
// space notice; an earth-station notice's are 1000 higher.
constexpr int16_t kComparedValNos[] = {621, 622, 623, 624};

void Finding(CheckCall& call, const char* rul_id, int16_t msg) {
  call.results.Recreate(1);
  call.results[1] = RuleResults::Entry{rul_id, "V", msg};
  call.results.nMsg = 1;
}

void CheckFailed(CheckCall& call, const std::exception& e) {
  std::string src;
  FillErrorTriple(e, "", call.ErrNbr, src, call.ErrDscr);
  call.status = "F";
}

// A column compared as text; Null reads as the empty text.
std::string Text(const Value& v) { return v.IsNull() ? std::string() : basic::ToText(v); }

}  // namespace

cValProvn::cValProvn() : FieldValidatorFrame(ClassTraits{"Error in Provn class"}) { ResetCurrValues("provn"); }

void cValProvn::ValProvn(int32_t GrpId) {
  StartGroupSubTable(kClass, GrpId, block_, keys_, error_);

  GetAllProvnData(GrpId, rows_, error_.ErrNbr, error_.ErrSrc, error_.ErrDscr, error_.ErrFlag);
  if (error_.ErrFlag == "E") FailGroupLoader(kClass, block_, error_, kLoaderDscr);

  for (int16_t i = 1; i <= rows_; ++i) {
    const size_t at = static_cast<size_t>(i);
    const Value seq_no = seq_nos_[at];
    StoreGroupColumn(kClass, row_slots, 0, keys_, "seq_no", seq_no, "SeqNo");
    seq_no_ = seq_no;
    StoreGroupColumn(kClass, row_slots, 1, keys_, "coord_prov", coord_provs_[at], "CoordProv");
    coord_prov_ = coord_provs_[at];
    StoreGroupColumn(kClass, row_slots, 2, keys_, "agree_st", agree_sts_[at], "AgreeSt");
    agree_st_ = agree_sts_[at];
    StoreGroupColumn(kClass, row_slots, 3, keys_, "adm", adms_[at], "Adm");
    adm_ = adms_[at];
    StoreGroupColumn(kClass, row_slots, 4, keys_, "ntwk_org", ntwk_orgs_[at], "NtwkOrg");
    ntwk_org_ = ntwk_orgs_[at];
    keys_.seq_no_bgrp = seq_no;
    RunFields(kFields, keys_, block_, error_);
  }
}

void cValProvn::GetAllProvnData(int32_t GrpId, int16_t& ProvnNbr, int32_t& ErrNbr, std::string& ErrSrc,
                                std::string& ErrDscr, std::string& ErrFlag) {
  try {
    NoticeContext& ctx = CurNtc();
    cTamblinParam param;
    param.Cn(ctx.NtcDbCn);
    // The rows read plainly, or through the set when that read cannot stand
    // for it. A plain read counts the group's rows as count(*) would (the
    // same rows): the count is asked only before the set's own walk.
    cPROVNset set;
    std::vector<std::shared_ptr<cPROVN>> plain;
    const bool plain_read = set.ReadAll(Value(GrpId), Value::Null(), Value::Null(), Value::Null(), plain);
    if (plain_read) {
      ProvnNbr = PlainRowCount(plain.size());
    } else {
      const Value n = ctx.NtcDbCn->Scalar("SELECT count(*) AS n FROM provn WHERE grp_id = ?", {Value(GrpId)});
      ProvnNbr = n.IsNull() ? int16_t{0} : basic::CInt(n);
      set.Init(Value(GrpId), Value::Null(), Value::Null(), Value::Null());
    }
    if (ProvnNbr == 0) return;
    std::vector<Value> seq_nos(1);
    std::vector<Value> coord_provs(1), agree_sts(1), adms(1), ntwk_orgs(1);
    // Room for the rows counted: no list grows (and moves) row by row.
    const size_t capacity = static_cast<size_t>(ProvnNbr) + 1;
    seq_nos.reserve(capacity);
    for (std::vector<Value>* list : {&coord_provs, &agree_sts, &adms, &ntwk_orgs}) list->reserve(capacity);
    WalkRecords(plain_read, plain, set, [&](const cPROVN& row) {
      // A row without a number is a missing value: its field's rules report it.
      const Value& seq_no = row.seq_no();
      seq_nos.push_back(MissingValue(seq_no) ? Value::Null() : Value(StoredInteger("provn", "seq_no", seq_no)));
      coord_provs.push_back(row.coord_prov());
      agree_sts.push_back(row.agree_st());
      adms.push_back(row.adm());
      ntwk_orgs.push_back(row.ntwk_org());
    });
    seq_nos_ = std::move(seq_nos);
    coord_provs_ = std::move(coord_provs);
    agree_sts_ = std::move(agree_sts);
    adms_ = std::move(adms);
    ntwk_orgs_ = std::move(ntwk_orgs);
    ProvnNbr = static_cast<int16_t>(seq_nos_.size() - 1);
  } catch (const std::exception& e) {
    ErrFlag = "E";
    FillErrorTriple(e, "", ErrNbr, ErrSrc, ErrDscr);
  }
}

Value cValProvn::FieldValue(const FieldRule& rule) {
  if (rule.field == "seq_no") return seq_no_;
  if (rule.field == "coord_prov") return coord_prov_;
  if (rule.field == "agree_st") return agree_st_;
  if (rule.field == "adm") return adm_;
  return ntwk_org_;
}

void cValProvn::FieldStarts(const FieldRule& rule) {
  if (rule.field == "seq_no") ++seq_no_calls_;
}

namespace {

// The notice's answer, asked for every row's coord_prov: read once per
// notice connection's transaction (TransactionStamp). A run writes no
// notice's ntf_occurs inside its transaction (only its report and the
// notice's status; the fix tool runs before it begins), so the answer read
// holds while the transaction lasts. Emptied when the stamp does not hold;
// outside a transaction, and after a read that failed, every question
// reads. One per thread, as the run's NoticeContext.
struct NtfOccursMemo {
  TransactionStamp stamp;
  bool known = false;
  int32_t ntc_id = 0;
  bool has_row = false;  // a notice without a row leaves the answer as it was
  bool occurs_r = false;

  static NtfOccursMemo& OfThread() {
    thread_local NtfOccursMemo memo;
    return memo;
  }
};

}  // namespace

void cValProvn::IsNtfOccursR(int32_t ntcId, bool& result) {
  try {
    Connection& cn = *CurNtc().NtcDbCn;
    NtfOccursMemo& memo = NtfOccursMemo::OfThread();
    const TransactionStamp::Holds holds = memo.stamp.Check(cn);
    if (holds != TransactionStamp::Holds::kKept) memo.known = false;
    if (memo.known && memo.ntc_id == ntcId) {
      if (memo.has_row) result = memo.occurs_r;
      return;
    }
    auto st = cn.Prepare("SELECT ntc_id, ntf_occurs FROM notice WHERE ntc_id = ?");
    std::vector<Value> params{Value(ntcId)};
    st->Bind(params);
    const bool has_row = st->Step();
    bool occurs_r = false;
    if (has_row) {
      const Value occurs = st->Get(1);
      occurs_r = !occurs.IsNull() && basic::ToText(occurs) == "R";
      result = occurs_r;
    }
    if (holds != TransactionStamp::Holds::kNone) {
      memo.known = true;
      memo.ntc_id = ntcId;
      memo.has_row = has_row;
      memo.occurs_r = occurs_r;
    }
  } catch (const std::exception& e) {
    NoticeContext& ctx = CurNtc();
    FillErrorTriple(e, "", ctx.CurErrNbr, ctx.CurErrSrc, ctx.CurErrDscr);
  }
}

bool cValProvn::BeforeRules(CheckCall& call) {
  bool occurs_r = false;
  IsNtfOccursR(keys_.ntc_id, occurs_r);
  if (!occurs_r) return false;
  if (MissingValue(coord_prov_)) Finding(call, "2", 2);
  return true;
}

void cValProvn::HardCodedCheck(CheckCall& call) {
  try {
    const NoticeContext& ctx = CurNtc();
    switch (call.rule.check) {
      case kSeqNoCheck:
        // The first row of the group only.
        if (seq_no_calls_ == 1 && !ctx.CurNtfRsn.IsNull() && basic::ToText(ctx.CurNtfRsn) == "C" && !ctx.QXAdm)
          Finding(call, "4", 1);
        break;
      case kAgreeStCheck:
        if (ctx.IsSpaceNtc && !ctx.QXAdm && !agree_st_.IsNull() && basic::ToText(agree_st_) != "O" &&
            basic::ToText(agree_st_) != "R")
          Finding(call, "3", 1);
        break;
      case kAdmCheck: XtendValOfAdm(call); break;
      case kNtwkOrgCheck: {
        if (ntwk_org_.IsNull() || basic::Trim(basic::ToText(ntwk_org_)).empty()) break;
        // The members the reference test of the field has just listed.
        const std::string adm = basic::UCase(basic::Trim(Text(adm_)));
        const auto& members = Engine().RefOrgAdms;
        for (size_t k = 1; k <= 10; ++k) {
          if (members[k].empty()) break;
          if (basic::UCase(basic::Trim(members[k])) == adm) return;
        }
        Finding(call, "3", 1);
        break;
      }
      default: break;
    }
  } catch (const std::exception& e) {
    CheckFailed(call, e);
  }
}

void cValProvn::DuplicateCheck(CheckCall& call) { DuplValOfAdm(call); }

int16_t cValProvn::ComparablePosition() {
  // A row without a number has no position to compare from.
  if (rows_ <= 1 || MissingValue(seq_no_)) return 0;
  const NoticeContext& ctx = CurNtc();
  const int16_t seq_no = basic::CInt(seq_no_);
  // A failing count counts as no fatal finding.
  int32_t nbr = 0;
  std::string src, dscr, flag = " ";
  for (int16_t val_no : kComparedValNos) {
    bool exists = false;
    const int16_t number = static_cast<int16_t>(ctx.IsEarthNtc ? val_no + 1000 : val_no);
    CountFatalFindingsGrpRec(ctx.CurNtcId, keys_.grp_id, seq_no, number, exists, nbr, src, dscr, flag);
    if (exists) return 0;
  }
  for (int16_t i = 1; i <= rows_; ++i) {
    const Value& loaded = seq_nos_[static_cast<size_t>(i)];
    if (!loaded.IsNull() && loaded.RawInteger() == seq_no) return i == 1 ? int16_t{0} : i;
  }
  return 0;
}

void cValProvn::DuplValOfAdm(CheckCall& call) {
  try {
    call.results.nMsg = 0;
    if (rows_ <= 1) return;
    if (MissingValue(adm_) && MissingValue(ntwk_org_)) return;
    const int16_t position = ComparablePosition();
    if (position == 0) return;
    const std::string coord = Text(coord_prov_), agree = Text(agree_st_), adm = Text(adm_), org = Text(ntwk_org_);
    for (int16_t i = 1; i < position; ++i) {
      const size_t at = static_cast<size_t>(i);
      if (coord_provs_[at].IsNull() || agree_sts_[at].IsNull()) continue;
      if (Text(coord_provs_[at]) == coord && Text(agree_sts_[at]) == agree && Text(adms_[at]) == adm &&
          Text(ntwk_orgs_[at]) == org) {
        Finding(call, "4", 1);
        return;
      }
    }
  } catch (const std::exception& e) {
    CheckFailed(call, e);
  }
}

void cValProvn::XtendValOfAdm(CheckCall& call) {
  try {
    call.results.nMsg = 0;
    if (rows_ <= 1) return;
    if (!(MissingValue(adm_) && MissingValue(ntwk_org_))) return;
    const int16_t position = ComparablePosition();
    if (position == 0) return;
    const std::string coord = Text(coord_prov_), agree = Text(agree_st_);
    for (int16_t i = 1; i < position; ++i) {
      const size_t at = static_cast<size_t>(i);
      if (!(MissingValue(adms_[at]) && MissingValue(ntwk_orgs_[at]))) continue;
      if (coord_provs_[at].IsNull() || agree_sts_[at].IsNull()) continue;
      if (Text(coord_provs_[at]) == coord && Text(agree_sts_[at]) == agree) {
        Finding(call, "5", 1);
        return;
      }
    }
  } catch (const std::exception& e) {
    CheckFailed(call, e);
  }
}

}  // namespace nimbrel
