/*
 * Checks the publication references of one group. The loader reads the group's rows into three
 * parallel lists, and ValGPub then takes them one by one, storing each row's columns as current
 * values and members before its field rules run. The check on pub_ref judges the group as a whole:
 * it searches the complete list through HasRef and acts when the last row comes up. Which
 * references it asks for depends on the notice's reason, its provision and whether it is an earth
 * station notice.
 */
#include "cValGpub.h"

#include <algorithm>
#include <exception>
#include <initializer_list>

#include "BasicRuntime.h"
#include "CurrentValues.h"
#include "ErrorTriple.h"
#include "NoticeContext.h"
#include "ReportScope.h"
#include "RuleLookup.h"
#include "SharedNoticeQueries.h"
#include "StoredValueError.h"
#include "cGPUBset.h"
#include "cTamblinParam.h"

namespace nimbrel {
namespace {

constexpr const char* kNoRule = "Error when getting data in GPub class";

constexpr GroupSubTableClass kClass{
    .err_base = 7720,
    .table = "gpub",
    .rows_table = "gpub",
    .key_source = "GPub Class",
    .ntc_dscr = "Invalid NtcId - as parameter - in GPub class ",
    .grp_dscr = "Invalid GrpId - as parameter - in GPub class ",
    .grp_read_source = "GPub class",
    .grp_read_dscr = "GPub data couldn't be taken; Routine name GetMainGrpData in GPub class ",
    .loader_source = "GPub class",
    .store_source = " error in subroutine SetCurrValue in GPub class",
};

// The slots of the columns each row stores, found once per thread (see CurValSlots).
constinit thread_local CurValSlots<3> row_slots;
constexpr const char* kLoaderDscr = "GPub data couldn't be taken; Routine name GetAllGPubData in GPub class ";

enum Check : int { kNoCheck, kPubRefCheck };

// Only pub_ref names a hard-coded check. The fields stand in the same order as the slot numbers
// used in ValGPub.
constexpr FieldRule kFields[] = {
    {.table = "gpub", .field = "seq_no", .no_rule_text = kNoRule, .adm_msg = 610, .ax_code = "axra"},
    {.table = "gpub", .field = "pub_ref", .no_rule_text = kNoRule, .adm_msg = 611, .check = kPubRefCheck,
     .check_when = kModeB, .ax_code = "axra"},
    {.table = "gpub", .field = "pub_no", .no_rule_text = kNoRule, .adm_msg = 612, .ax_code = "axra"},
};

// Run-time messages of the check: a notice-level value that cannot be read
// (the notification reason, 65; the earth station's nominal longitude, 95),
// and the group's station classes or assignments that cannot be read (50).
constexpr int16_t kNoticeValueMsg = 65;
constexpr int16_t kNominalLongitudeMsg = 95;
constexpr int16_t kGroupDataMsg = 50;

// Validation numbers the check reads: the notice's provision and
// notification reason, and the earth station's nominal longitude.
constexpr int16_t kProvValNo = 5, kNtfRsnValNo = 13, kLongNomValNo = 1012;

// Makes a run-time message the only result. Rule ids the check has collected by then are still in
// its local list and are dropped, so no half-finished judgement is reported beside it.
void RunTime(CheckCall& call, int16_t msg) {
  call.results.Recreate(1);
  call.results[1] = RuleResults::Entry{"", "R", msg};
  call.results.nMsg = 1;
}

// The notice is under 9.11A or Resolution 46.
bool ProvisionCondition() {
  // Besides the three provision texts, compared exactly after trimming, the NgR46Ntc flag
  // satisfies the condition whatever the provision says.
  const NoticeContext& ctx = CurNtc();
  const std::string prov = basic::Trim(ctx.NtcProv);
  return prov == "S9.11A" || prov == "RS46" || prov == "9.11A" || ctx.NgR46Ntc;
}

}  // namespace

cValGpub::cValGpub() : FieldValidatorFrame(ClassTraits{"Error in GPub class"}) { ResetCurrValues("gpub"); }

void cValGpub::ValGPub(int32_t GrpId) {
  StartGroupSubTable(kClass, GrpId, block_, keys_, error_);

  GetAllGPubData(GrpId, rows_, error_.ErrNbr, error_.ErrSrc, error_.ErrDscr, error_.ErrFlag);
  if (error_.ErrFlag == "E") FailGroupLoader(kClass, block_, error_, kLoaderDscr);

  // Rows count from 1 because slot 0 of the lists is a filler. A group without rows skips the loop
  // and ends without findings.
  for (int16_t i = 1; i <= rows_; ++i) {
    const size_t at = static_cast<size_t>(i);
    const Value seq_no(seq_nos_[at]);
    // The numbers 0 to 2 give each column its own place in row_slots; another column needs a new
    // number and a larger CurValSlots. The members are set beside the store because FieldValue
    // answers from them, so both must be done before RunFields.
    StoreGroupColumn(kClass, row_slots, 0, keys_, "seq_no", seq_no, "SeqNo");
    seq_no_ = seq_no;
    StoreGroupColumn(kClass, row_slots, 1, keys_, "pub_ref", pub_refs_[at], "PubRef");
    pub_ref_ = pub_refs_[at];
    StoreGroupColumn(kClass, row_slots, 2, keys_, "pub_no", pub_nos_[at], "PubNo");
    pub_no_ = pub_nos_[at];
    RunFields(kFields, keys_, block_, error_);
  }
}

// Takes the rows from the plain read when that succeeds and from the set otherwise, and fills the
// lists the same way from either. An exception comes back as flag "E" with the error triple.
void cValGpub::GetAllGPubData(int32_t GrpId, int16_t& FreqNbr, int32_t& ErrNbr, std::string& ErrSrc,
                              std::string& ErrDscr, std::string& ErrFlag) {
  try {
    cTamblinParam param;
    param.Cn(CurNtc().NtcDbCn);
    // The rows read plainly, or through the set when that read cannot stand for it.
    cGPUBset set;
    std::vector<std::shared_ptr<cGPUB>> plain;
    const bool plain_read = set.ReadAll(Value(GrpId), Value::Null(), plain);
    if (!plain_read) set.Init(Value(GrpId), Value::Null());
    FreqNbr = plain_read ? static_cast<int16_t>(plain.size()) : static_cast<int16_t>(set.count());
    // The lists keep what they held before, but the count of 0 keeps the loops from looking at
    // them.
    if (FreqNbr == 0) return;
    std::vector<int16_t> seq_nos(1, 0);
    std::vector<Value> pub_refs(1), pub_nos(1);
    // Room for the rows counted: no list grows (and moves) row by row.
    const size_t capacity = static_cast<size_t>(std::max<int16_t>(FreqNbr, 0)) + 1;
    seq_nos.reserve(capacity);
    pub_refs.reserve(capacity);
    pub_nos.reserve(capacity);
    WalkRecords(plain_read, plain, set, [&](const cGPUB& row) {
      seq_nos.push_back(StoredInteger("gpub", "seq_no", row.seq_no()));
      pub_refs.push_back(row.pub_ref());
      pub_nos.push_back(row.pub_no());
    });
    // The members are replaced only after the whole walk has succeeded, so a row that cannot be
    // converted leaves no partly filled list behind.
    seq_nos_ = std::move(seq_nos);
    pub_refs_ = std::move(pub_refs);
    pub_nos_ = std::move(pub_nos);
    // Counted again from the rows actually walked, less the filler in slot 0: four entries mean
    // three rows.
    FreqNbr = static_cast<int16_t>(seq_nos_.size() - 1);
  } catch (const std::exception& e) {
    ErrFlag = "E";
    FillErrorTriple(e, "", ErrNbr, ErrSrc, ErrDscr);
  }
}

// Any field other than the first two gets pub_no, so a new rule row needs its own test here.
Value cValGpub::FieldValue(const FieldRule& rule) {
  if (rule.field == "seq_no") return seq_no_;
  if (rule.field == "pub_ref") return pub_ref_;
  return pub_no_;
}

void cValGpub::HardCodedCheck(CheckCall& call) {
  if (call.rule.check == kPubRefCheck) XtendValOfPubRef(call);
}

// Searches all rows of the group, not just the current one. The match is exact and case-sensitive
// after trimming, and Null references are skipped.
bool cValGpub::HasRef(const char* ref) const {
  for (int16_t i = 1; i <= rows_; ++i) {
    const Value& v = pub_refs_[static_cast<size_t>(i)];
    if (!v.IsNull() && basic::Trim(basic::ToText(v)) == ref) return true;
  }
  return false;
}

void cValGpub::XtendValOfPubRef(CheckCall& call) {
  try {
    NoticeContext& ctx = CurNtc();
    call.results.nMsg = 0;

    // Once per group, on its last row.
    int16_t position = 0;
    for (int16_t i = 1; i <= rows_; ++i) {
      if (basic::Equal(Value(seq_nos_[static_cast<size_t>(i)]), seq_no_)) {
        position = i;
        break;
      }
    }
    // Without this each row would repeat the same group findings. With seq_no 1, 2 and 5, the call
    // for 5 finds position 3, equal to rows_, and goes on; the calls for 1 and 2 stop here.
    if (position != rows_) return;

    // A failing count counts as no fatal finding.
    int32_t nbr = 0;
    std::string src, dscr, flag = " ";
    bool exists = false;
    CountFatalFindingsGrp(ctx.CurNtcId, keys_.grp_id, ctx.CurValNo, exists, nbr, src, dscr, flag);
    if (exists) return;
    // The rules below build on the provision and the notification reason, so a fatal finding under
    // either makes their answer pointless.
    for (int16_t val_no : {kProvValNo, kNtfRsnValNo}) {
      CountFatalFindingsNtc(ctx.CurNtcId, val_no, exists, nbr, src, dscr, flag);
      if (exists) return;
    }

    Value ntf_rsn;
    std::string lookup = " ";
    GetValueDefinedByValNo(" ", " ", 0, kNtfRsnValNo, ntf_rsn, call.ErrNbr, call.ErrSrc, call.ErrDscr, lookup);
    if (lookup == "S" || lookup == "E") return RunTime(call, kNoticeValueMsg);
    const std::string reason = basic::ToText(ntf_rsn);

    std::vector<const char*> rules;
    if (ctx.IsEarthNtc) {
      // Both references are needed; one missing is enough for the finding.
      if (reason == "N" && ProvisionCondition() && !(HasRef("RES46/A") && HasRef("RES46/C"))) rules.push_back("4.1");
      Value long_nom;
      GetValueDefinedByValNo(" ", " ", 0, kLongNomValNo, long_nom, call.ErrNbr, call.ErrSrc, call.ErrDscr, lookup);
      // This exit also gives up a "4.1" found just above, since the run-time message replaces the
      // list.
      if (lookup == "S" || lookup == "E") return RunTime(call, kNominalLongitudeMsg);
      // The store gives " " for a stored Null: only an empty value is missing.
      if (MissingValue(long_nom) && (HasRef("CR/C") || HasRef("AR11/C"))) rules.push_back("4.2");
    } else {
      // Any one of the four references satisfies this rule, while "5.3" needs both of its own.
      // Reason "N" under 9.11A with API/A and RES46/A therefore passes here but gives "5.3",
      // because RES46/C is missing.
      if ((reason == "N" || reason == "C") &&
          !(HasRef("AR11/A") || HasRef("API/A") || HasRef("SPA-AA") || HasRef("AP30-30A/F/C")))
        rules.push_back("5.1");
      if (reason == "C" && ProvisionCondition() && !(HasRef("RES46/A") || HasRef("API/A"))) rules.push_back("5.2");
      if (reason == "N" && ProvisionCondition() && !(HasRef("RES46/A") && HasRef("RES46/C")))
        rules.push_back("5.3");
      if (!pub_ref_.IsNull() && basic::ToText(pub_ref_) == "AP30-30A/F/C") {
        // Both queries answer what they reached when they fail: a failure
        // is a run-time result here, never a finding on half an answer.
        ctx.CurErrNbr = 0;
        // CurErrNbr is cleared first because both queries report failure through it. The second
        // query runs only when the first answered true without an error, so it cannot hide an
        // earlier failure.
        const bool only_earth_classes = HasOtherSrvCls(keys_.grp_id);
        const bool in_band = only_earth_classes && ctx.CurErrNbr == 0 && GetAssgnBdwdth(keys_.grp_id, keys_.emi_rcp);
        if (ctx.CurErrNbr != 0) {
          call.ErrNbr = ctx.CurErrNbr;
          call.ErrSrc = ctx.CurErrSrc;
          call.ErrDscr = ctx.CurErrDscr;
          return RunTime(call, kGroupDataMsg);
        }
        // The classes are tested first because in_band is also false when the band was not asked
        // for; "6.2" thus means the classes passed and the band did not.
        if (!only_earth_classes) {
          rules.push_back("6.1");
        } else if (!in_band) {
          rules.push_back("6.2");
        }
      }
    }

    // No results need setting here: nMsg is still 0 from the start of the check.
    if (rules.empty()) return;
    call.results.Recreate(static_cast<int>(rules.size()));
    for (size_t k = 0; k < rules.size(); ++k) {
      call.results[static_cast<int>(k) + 1] = RuleResults::Entry{rules[k], "V", 1};
    }
    call.results.nMsg = static_cast<int16_t>(rules.size());
  } catch (const std::exception& e) {
    // The exception's source is dropped, and the failure reaches the caller as status "F" with
    // number and text.
    std::string src;
    FillErrorTriple(e, "", call.ErrNbr, src, call.ErrDscr);
    call.status = "F";
  }
}

}  // namespace nimbrel
