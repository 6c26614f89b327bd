/*
 * Validates the notice row of a satellite or earth station filing, then its associated
 * administrations, and last whether the table below the notice has rows. ValNotice drives the run:
 * GetNtcData loads the row into members and current values, the notice's classification goes into
 * the shared NoticeContext, and the rule tables are run field by field. The field runner calls
 * back into FieldValue, FieldStarts, FieldPassed and HardCodedCheck, which picks the extra check a
 * rule names. The order matters, because the checks read members and context flags set earlier in
 * the same run. Failures travel as a number, source and text with a one-letter flag until an entry
 * raises them.
 */
#include "cValNotice.h"

#include <exception>
#include <memory>

#include "BasicRuntime.h"
#include "CurrentValues.h"
#include "EngineState.h"
#include "ErrorTriple.h"
#include "NoticeClassification.h"
#include "NoticeContext.h"
#include "ReferenceStore.h"
#include "ReportScope.h"
#include "SharedNoticeQueries.h"
#include "StructureRules.h"
#include "Statement.h"
#include "cADM_ASSOCset.h"
#include "cErrMsg.h"
#include "cNOTICEset.h"
#include "cTamblinParam.h"

namespace nimbrel {
namespace {

// Goes into ctx.ErrBase at the start of ValNotice and comes back as the error number when
// GetNtcData cannot store a current value.
constexpr int32_t kNoticeErrBase = 7100;
constexpr int32_t kDateModificationNbr = 85;  // the front end still ends such a run normally

// Links a rule in the tables below to its branch in HardCodedCheck; a value without a branch there
// yields no finding.
enum Check : int { kNoCheck, kNoticeIdCheck, kProvCheck, kActCodeCheck, kFAesCharCheck, kOrgMemberCheck, kNtfRsnCheck };

// Kept apart from kNoticeFields because ValNotice runs it first, ahead of the modification and
// plan category steps that can end the run.
constexpr FieldRule kNtcIdField[] = {
    {.table = "notice", .field = "ntc_id", .no_rule_text = "Error when validating NtcId in Notice class",
     .adm_msg = 400, .check = kNoticeIdCheck, .check_when = kQXAdm},
};

// The notice row's fields in the order they run.
constexpr FieldRule kNoticeFields[] = {
    {.table = "notice", .field = "ntc_type", .no_rule_text = "Error when validating NtcType in Notice class",
     .adm_msg = 401},
    {.table = "notice", .field = "prov", .no_rule_text = "Error when validating Prov in Notice class", .adm_msg = 402,
     .check = kProvCheck, .check_when = kModeB | kQXAdm, .basic_finding_fatal = true},
    {.table = "notice", .field = "act_code", .no_rule_text = "Error when validating ActCode in Notice class",
     .adm_msg = 403, .check = kActCodeCheck, .check_when = kModeB},
    {.table = "notice", .field = "st_cur", .no_rule_text = "Error when validating StCurr in Notice class",
     .adm_msg = 404},
    {.table = "notice", .field = "plan_id", .no_rule_text = "Error when validating plan_id in Notice class",
     .adm_msg = 415, .runs = kPlanMode},
    // The adm step shares 404 with st_cur.
    {.table = "notice", .field = "adm", .no_rule_text = "Error when validating Adm in Notice class", .adm_msg = 404},
    {.table = "notice", .field = "ntwk_org", .no_rule_text = "Error when validating NtwkOrg in Notice class",
     .adm_msg = 405, .check = kOrgMemberCheck},
    {.table = "notice", .field = "ntf_occurs", .no_rule_text = "Error when validating NtfOccurs in Notice class",
     .adm_msg = 406, .runs = kNotApi},
    {.table = "notice", .field = "tgt_ntc_id", .no_rule_text = "Error when validating TgtNtcId in Notice class",
     .adm_msg = 407},
    {.table = "notice", .field = "d_rcv", .no_rule_text = "Error when validating Date of Receipt in Notice class",
     .adm_msg = 408, .runs = kQXAdm},
    {.table = "notice", .field = "f_int_ext", .no_rule_text = "Error when validating IntExt flag in Notice class",
     .adm_msg = 409},
    {.table = "notice", .field = "ntf_rsn", .no_rule_text = "Error when validating NtfRsn in Notice class",
     .adm_msg = 410, .check = kNtfRsnCheck, .check_finding_fatal = true},
    {.table = "notice", .field = "f_adm_proxi", .no_rule_text = "Error when validating FAdmProxi in Notice class",
     .adm_msg = 411},
    {.table = "notice", .field = "f_aes_char", .no_rule_text = "Error when validating FAesChar in Notice class",
     .adm_msg = 412, .runs = kNotApi, .check = kFAesCharCheck, .check_when = kModeB},
};

// Not part of kNoticeFields because it applies once per associated administration:
// ValidateAdmAssocs hands it to ValidateField inside its own loop.
constexpr FieldRule kAdmAssocField = {.table = "adm_assoc", .field = "adm",
                                      .no_rule_text = "Error when validating AdmAssoc in Notice class",
                                      .adm_msg = 413};

// Prepares a statement on the run's notice database and binds the values to the question marks in
// order. The statement has not been stepped yet, so the caller must call Step before reading a
// column.
std::unique_ptr<Statement> Query(const std::string& sql, std::initializer_list<Value> params) {
  auto st = CurNtc().NtcDbCn->Prepare(sql);
  std::vector<Value> values(params);
  st->Bind(values);
  return st;
}

// The classic leading-number reading of a text ("12.5 MHz" is 12.5, "" 0).
double Number(const Value& v) { return v.IsNullOrEmpty() ? 0.0 : basic::Val(basic::ToText(v)); }

// Both bounds are excluded: with 520000 and 529999, the serials 520001 to 529998 pass and the two
// bounds themselves do not.
bool Between(int32_t x, int32_t low, int32_t high) { return x > low && x < high; }

}  // namespace

// Construction clears the current values of table notice, so it has to come before GetNtcData
// stores the row; a second object made during a run would wipe what the first one stored.
cValNotice::cValNotice() : FieldValidatorFrame(ClassTraits{"Error in Notice class"}) { ResetCurrValues("notice"); }

// A value that is not a date becomes Null instead of raising, here and in DRcv.
void cValNotice::DAdm(const Value& v) { d_adm_ = basic::IsDate(v) ? Value::Date(basic::CDate(v)) : Value::Null(); }
void cValNotice::DRcv(const Value& v) { d_rcv_ = basic::IsDate(v) ? Value::Date(basic::CDate(v)) : Value::Null(); }

// Entry for one notice. Up to and including the ntc_id field the steps run outside GoOn; the later
// ones are wrapped so that one step's unexpected error does not keep the next from running.
void cValNotice::ValNotice(int32_t ntcId) {
  NoticeContext& ctx = CurNtc();
  block_ = MessageBlock{ntcId, " ", " ", 0, "notice", "ntc_id", Value(ntcId)};
  keys_ = RowKeys{ntcId, " ", " ", 0, Value()};
  ctx.ErrBase = kNoticeErrBase;
  cErrMsg recorder;

  RequireRunNotice(ntcId, block_, error_, 3, "Notice Class", "Invalid NtcId - as parameter - in Notice class ");

  if (ctx.ValMode == "O") {
    std::string table = "notice";
    std::string flag = " ";
    ClearRepDetScopeTable(ntcId, table, error_.ErrNbr, error_.ErrSrc, error_.ErrDscr, flag);
  }

  // Has to run before the classification below, which needs CurNtfRsn, prov_ and f_aa_type_ from
  // the row.
  GetNtcData(ntcId, error_.ErrNbr, error_.ErrSrc, error_.ErrDscr, error_.ErrFlag);
  if (error_.ErrFlag == "E") {
    // The recorder gets a copy of the flag, so whatever it reports about writing the message
    // cannot change error_.ErrFlag before the block is raised.
    std::string flag = error_.ErrFlag;
    recorder.CreateRunTimeMsg(ntcId, ctx.CurValNo, ctx.CurRulId, 1, block_.BeamName, block_.EmiRcp, block_.GrpId,
                              block_.TableName, block_.FieldName, block_.FieldValue, error_.ErrNbr, error_.ErrSrc,
                              error_.ErrDscr, flag);
    RaiseBlock(error_);
  }

  const std::string ntf_rsn = basic::ToText(ctx.CurNtfRsn);
  // An advance publication is recognised by reason A alone; the provision then splits it. With
  // 9.1/IA,IB both IsApiIa and IsApiIb are true, so the two flags must not be treated as
  // alternatives.
  ctx.IsApiNtc = ntf_rsn == "A";
  ctx.IsApiIb = ctx.IsApiNtc && (ctx.NtcProv == "9.1/IB" || ctx.NtcProv == "9.1/IA,IB");
  ctx.ApiIbOverlapCount = 0;
  ctx.IsApiIa = ctx.IsApiNtc && (ctx.NtcProv == "9.1/IA" || ctx.NtcProv == "9.1/IA,IB");

  // Cleared first so that a geostationary notice or an earth station does not keep the value of an
  // earlier run.
  ctx.NgR46Ntc = false;
  if (ctx.IsNonGeoNtc) {
    std::string result = "N";
    FixNgR46NtcType(ntcId, " ", " ", 0, result, ctx.CurErrNbr, ctx.CurErrSrc, ctx.CurErrDscr, error_.ErrFlag);
    // Either source is enough: the Y from FixNgR46NtcType, or the provision together with
    // f_aa_type as IsNgR46Prov judges them.
    ctx.NgR46Ntc = result == "Y" || IsNgR46Prov(basic::Trim(basic::ToText(prov_)), basic::Trim(f_aa_type_));
  }
  ctx.NgFssData = false;
  if (ctx.IsNonGeoNtc) {
    // FixNgFsstcType writes only Y and leaves the text alone when nothing matches, so it must
    // start as N. The flag also steers cValNon_Geo, whose fixed-satellite fields apply only to a
    // notice that has it.
    std::string result = "N";
    FixNgFsstcType(ntcId, result, ctx.CurErrNbr, ctx.CurErrSrc, ctx.CurErrDscr, error_.ErrFlag);
    ctx.NgFssData = result == "Y";
  }

  RunFields(kNtcIdField, keys_, block_, error_);

  // From here on an unexpected error of a step is passed over.
  GoOn(block_, error_, [&] {
    // An advance publication with f_mod_type A ends the run here: the message is recorded first,
    // then an EntryError carries the same number, 85, to the caller.
    if (!ctx.IsApiNtc) return;
    block_.FieldName = "f_mod_type";
    block_.FieldValue = f_mod_type_;
    if (!basic::Equal(f_mod_type_, Value("A"))) return;
    std::string flag = error_.ErrFlag;
    const std::string param = "v" + ctx.ValVersion + "; 2C-DATE MODIFICATION.";
    cErrMsg().CreateRunTimeMsgParam(ntcId, 0, " ", kDateModificationNbr, " ", " ", 0, " ", " ", Value(" "), param,
                                    error_.ErrNbr, error_.ErrSrc, error_.ErrDscr, flag);
    // The recorder may leave ErrDscr empty; the parameter text then stands in, so that the raised
    // error has a description.
    throw EntryError(kDateModificationNbr, error_.ErrSrc, error_.ErrDscr.empty() ? param : error_.ErrDscr);
  });

  GoOn(block_, error_, [&] {
    // Only planned notices need a category. An empty text means that none was found (message 50),
    // and a numeric zero that reason and provision do not go together (message 51). A text of 0
    // therefore fails with 51, while 12 or a text that is not numeric goes on.
    if (!ctx.PlanMode) return;
    block_.FieldName = "f_val_cat";
    block_.FieldValue = Value(ctx.ValCatText);
    // Records the administrative message and then throws with the same number, so neither call
    // below returns.
    const auto fail = [&](int16_t msg, const std::string& text) {
      cErrMsg().CreateAdmMsg(ntcId, block_.BeamName, block_.EmiRcp, block_.GrpId, block_.TableName,
                             block_.FieldName, block_.FieldValue, msg, error_.ErrNbr, error_.ErrSrc, error_.ErrDscr,
                             error_.ErrFlag);
      throw EntryError(msg, error_.ErrSrc, text);
    };
    if (ctx.ValCatText.empty()) fail(50, "Execution error: planned notice could not be classified");
    if (basic::IsNumeric(Value(ctx.ValCatText)) && basic::Val(ctx.ValCatText) == 0) {
      // The two fields the category comes from, so that the user sees which one to mend.
      fail(51, "Combination of notification reason and provision code invalid for that notice" +
                   NoticeFieldText("ntf_rsn", ctx.NtcNtfRsn) + NoticeFieldText("prov", Value(ctx.NtcProv)));
    }
  });

  RunFields(kNoticeFields, keys_, block_, error_);

  // Must follow the notice fields: the loop over the associated administrations overwrites adm_,
  // which the ntwk_org check still needs as the notice's own administration.
  ValidateAdmAssocs();
  GoOn(block_, error_, [&] { NoticeStructure(); });
}

// Loads the associated administrations, reports their absence where one is required, then
// validates them one by one. Load, absence check and each row have a GoOn of their own, so an
// unexpected error in one row leaves the following rows to be validated.
void cValNotice::ValidateAdmAssocs() {
  NoticeContext& ctx = CurNtc();
  const int32_t ntcId = block_.ntcId;
  // The administrations' steps carry a triple of their own.
  int32_t nbr = 0;
  std::string src, dscr;
  std::string flag = " ";

  GoOn(block_, error_, [&] {
    GetAdmAssocData(ntcId, nbr, src, dscr, flag);
    if (flag == "E") {
      cErrMsg().CreateRunTimeMsg(ntcId, ctx.CurValNo, ctx.CurRulId, 78, block_.BeamName, block_.EmiRcp,
                                 block_.GrpId, block_.TableName, block_.FieldName, block_.FieldValue, nbr, src, dscr,
                                 flag);
      throw EntryError(nbr, src, dscr);
    }
  });

  GoOn(block_, error_, [&] {
    // Only a planned notice under provision 6.38 must name an associated administration; for other
    // notices an empty list is no finding.
    if (adm_assoc_count_ != 0 || !ctx.PlanMode || !basic::Equal(prov_, Value("6.38"))) return;
    std::string status = " ";
    cErrMsg().CreateValMsg(ntcId, 50, "all", "4", ctx.CurMsgEmiRcp, 1, block_.BeamName, block_.EmiRcp,
                           block_.GrpId, "adm_assoc", "adm", block_.FieldValue, Value(""), ctx.CurErrNbr,
                           ctx.CurErrSrc, ctx.CurErrDscr, status);
  });

  // Element 0 of the list is a filler, so the rows are 1 to adm_assoc_count_, and the loop does
  // nothing when the count is 0.
  for (int i = 1; i <= adm_assoc_count_; ++i) {
    GoOn(block_, error_, [&] {
      // Clears the previous row's value so that the rules judge each administration on its own.
      ResetCurrValues("adm_assoc");
      std::string set_flag = " ";
      // The current value is stored as read from the row. Only afterwards is adm_ set again, with
      // a blank text turned into Null, and that second form is what the field validator and the
      // messages get.
      adm_ = adm_assoc_adm_[static_cast<size_t>(i)];
      SetCurrValue(ntcId, " ", " ", 0, "adm_assoc", "adm", adm_, set_flag);
      const Value& adm = adm_assoc_adm_[static_cast<size_t>(i)];
      adm_ = adm.IsNull() || basic::Trim(basic::ToText(adm)).empty() ? Value::Null() : adm;
      block_.FieldName = "adm";
      block_.FieldValue = adm_;
      ValidateField(kAdmAssocField, keys_, adm_, nbr, src, dscr, flag);
      if (flag == "E" || flag == "F") FailField(kAdmAssocField, block_, nbr, src, dscr);
    });
  }
}

// Runs in mode B only and asks EvalNtcStrRules how many rows the table below the notice has. The
// table is geo or non_geo for the two kinds of space notice and e_stn for everything else.
void cValNotice::NoticeStructure() {
  NoticeContext& ctx = CurNtc();
  if (ctx.ValMode != "B") return;
  block_.TableName = ctx.IsGeoNtc ? "geo" : ctx.IsNonGeoNtc ? "non_geo" : "e_stn";
  // Starts far from zero so that the missing-row finding below appears only when EvalNtcStrRules
  // has really set the count to 0.
  int32_t rows = 99999;
  int16_t seq_no = 0;
  std::string kind;
  error_.ErrFlag = " ";
  EvalNtcStrRules(block_.BeamName, block_.EmiRcp, block_.GrpId, block_.TableName, rows, seq_no, kind, error_.ErrNbr,
                  error_.ErrSrc, error_.ErrDscr, error_.ErrFlag);
  if (error_.ErrFlag == "E") {
    std::string flag = error_.ErrFlag;
    cErrMsg().CreateRunTimeMsg(block_.ntcId, 9999, "1", 81, block_.BeamName, block_.EmiRcp, block_.GrpId,
                               block_.TableName, " ", Value(" "), error_.ErrNbr, error_.ErrSrc, error_.ErrDscr, flag);
    RaiseBlock(error_);
  }
  // With flag F no missing-row finding is added, even if the count is 0. After the finding is
  // written the flag goes back to blank.
  if (error_.ErrFlag != "F" && rows == 0) {
    cErrMsg().CreateValMsgParam(ctx.CurNtcId, 9999, "all", "1", "B", 1, block_.BeamName, block_.EmiRcp,
                                block_.GrpId, block_.TableName, " ", Value(" "), Value(" "), block_.TableName,
                                ctx.CurErrNbr, ctx.CurErrSrc, ctx.CurErrDscr, error_.ErrFlag);
    error_.ErrFlag = " ";
  }
}

// Loads the single notice row, setting each member and then its current value, column by column.
// Nothing is thrown to the caller: a failure comes back as ErrFlag E with the triple, and the
// members after the failing column keep their earlier values.
void cValNotice::GetNtcData(int32_t ntcId, int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr,
                            std::string& ErrFlag) {
  try {
    NoticeContext& ctx = CurNtc();
    cTamblinParam param;
    param.Cn(ctx.NtcDbCn);
    ErrFlag = " ";
    // The rules see what the row holds: a value the record cannot convert
    // is kept as it is and the columns after it are read.
    cNOTICEset set;
    set.KeepUnconvertedValues();
    set.Init(Value(ntcId));
    const std::shared_ptr<cNOTICE> row = set.CurrentObject();
    // A notice without a row is treated as an error: the raise is caught at the end of this method
    // and turned into the triple that ValNotice reports.
    if (!row) Raise(err::kObjectNotSet, "cValNotice:GetNtcData");

    std::string status = " ";
    // Returns false once a current value cannot be stored, having filled the triple itself; each
    // caller then leaves the method at once so that this first error is the one reported.
    const auto store = [&](const char* column, const Value& value) {
      SetCurrValue(ntcId, " ", " ", 0, "notice", column, value, status);
      if (status == "E") {
        ErrFlag = "E";
        ErrNbr = ctx.ErrBase;
        ErrSrc = " error in subroutine SetCurrValue ";
        ErrDscr = " invalid index or invalid field name";
        return false;
      }
      return true;
    };

    notice_id_ = basic::CLng(row->ntc_id());
    if (!store("ntc_id", Value(notice_id_))) return;
    ntc_type_ = BlankIfNull(row->ntc_type());
    if (!store("ntc_type", ntc_type_)) return;
    d_adm_ = row->d_adm();
    if (!store("d_adm", d_adm_)) return;
    prov_ = BlankIfNull(row->prov());
    if (!store("prov", prov_)) return;
    act_code_ = BlankIfNull(row->act_code());
    if (!store("act_code", act_code_)) return;
    adm_ = BlankIfNull(row->adm());
    if (!store("adm", adm_)) return;
    ntwk_org_ = BlankIfNull(row->ntwk_org());
    if (!store("ntwk_org", ntwk_org_)) return;
    ntf_occurs_ = BlankIfNull(row->ntf_occurs());
    if (!store("ntf_occurs", ntf_occurs_)) return;
    ntf_rsn_ = BlankIfNull(row->ntf_rsn());
    // Set already while loading, because ValNotice derives the advance publication flags from it
    // before the ntf_rsn field runs.
    ctx.CurNtfRsn = ntf_rsn_;
    if (!store("ntf_rsn", ntf_rsn_)) return;
    // Empty and Null are brought together as Null here; FieldValue later hands that Null to the
    // rules as a text value.
    tgt_ntc_id_ = row->tgt_ntc_id().IsEmpty() ? Value::Null() : row->tgt_ntc_id();
    if (!store("tgt_ntc_id", tgt_ntc_id_)) return;
    d_rcv_ = row->d_rcv();
    if (!store("d_rcv", d_rcv_)) return;
    f_int_ext_ = BlankIfNull(row->f_int_ext());
    if (!store("f_int_ext", f_int_ext_)) return;
    st_cur_ = BlankIfNull(row->st_cur());
    if (!store("st_cur", st_cur_)) return;
    f_aa_type_ = BlankIfNull(row->f_aa_type());
    if (!store("f_aa_type", f_aa_type_)) return;
    f_adm_proxi_ = BlankIfNull(row->f_adm_proxi());
    if (!store("f_adm_proxi", f_adm_proxi_)) return;
    f_aes_char_ = BlankIfNull(row->f_aes_char());
    if (!store("f_aes_char", f_aes_char_)) return;
    plan_id_ = row->plan_id().IsNullOrEmpty() ? Value("") : row->plan_id();
    if (!store("plan_id", plan_id_)) return;
    // The current value of f_val_cat is the category the context worked
    // out, not the column.
    f_mod_type_ = BlankIfNull(row->f_mod_type());
    if (!store("f_val_cat", Value(ctx.ValCatText))) return;
    store("f_mod_type", f_mod_type_);
  } catch (const std::exception& e) {
    ErrFlag = "E";
    FillErrorTriple(e, "", ErrNbr, ErrSrc, ErrDscr);
  }
}

// Fills adm_assoc_adm_ from row 1 on and takes the count from the set. The count and the number of
// entries pushed must agree, since ValidateAdmAssocs indexes the list up to the count.
void cValNotice::GetAdmAssocData(int32_t ntcId, int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr,
                                 std::string& ErrFlag) {
  try {
    cTamblinParam param;
    param.Cn(CurNtc().NtcDbCn);
    ErrFlag = " ";
    cADM_ASSOCset set;
    set.Init(Value(ntcId), Value::Null());
    adm_assoc_count_ = set.count();
    // Drops the rows of an earlier load and puts the filler in element 0.
    adm_assoc_adm_.assign(1, Value());
    if (adm_assoc_count_ == 0) return;
    while (!set.Eof()) {
      const auto row = set.CurrentObject();
      adm_assoc_adm_.push_back(row->adm().IsNull() ? Value::Null() : row->adm());
      set.Reposition("NEXT");
    }
  } catch (const std::exception& e) {
    ErrFlag = "E";
    FillErrorTriple(e, "", ErrNbr, ErrSrc, ErrDscr);
  }
}

// Supplies the value for a rule from the members GetNtcData filled. Every field added to
// kNoticeFields needs a line here, otherwise it ends in the raise at the bottom. The field adm
// exists in both tables and reads adm_ in both cases, which holds the notice's own administration
// or the current associated one depending on the step.
Value cValNotice::FieldValue(const FieldRule& rule) {
  const std::string_view f = rule.field;
  if (rule.table == "adm_assoc") return adm_;
  if (f == "ntc_id") return Value(notice_id_);
  if (f == "ntc_type") return ntc_type_;
  if (f == "prov") return prov_;
  if (f == "act_code") return act_code_;
  if (f == "st_cur") return st_cur_;
  if (f == "plan_id") return plan_id_;
  if (f == "adm") return adm_;
  if (f == "ntwk_org") return ntwk_org_;
  if (f == "ntf_occurs") return ntf_occurs_;
  if (f == "tgt_ntc_id") return tgt_ntc_id_.IsNull() ? Value("") : tgt_ntc_id_;
  if (f == "d_rcv") return d_rcv_;
  if (f == "f_int_ext") return f_int_ext_;
  if (f == "ntf_rsn") return ntf_rsn_;
  if (f == "f_adm_proxi") return f_adm_proxi_;
  if (f == "f_aes_char") return f_aes_char_;
  Raise(err::kItemNotFound, "cValNotice");
}

void cValNotice::FieldStarts(const FieldRule& rule) {
  // Kept even when the field then fails: later validators read them.
  if (rule.field == "act_code") CurNtc().NtcActCode = act_code_;
  if (rule.field == "ntf_rsn") CurNtc().CurNtfRsn = ntf_rsn_;
}

// The table is tested as well as the field, so that an associated administration, whose field is
// also called adm, cannot replace the notice's own in CurNtcAdm.
void cValNotice::FieldPassed(const FieldRule& rule) {
  if (rule.table == "notice" && rule.field == "adm") CurNtc().CurNtcAdm = basic::ToText(adm_);
}

// Runs the check named by the rule and turns its outcome into call.results, whose entries count
// from 1. The ntc_id check can bring several findings, the others at most one; with no finding the
// results are left without an entry.
void cValNotice::HardCodedCheck(CheckCall& call) {
  NoticeContext& ctx = CurNtc();
  const std::string table(call.rule.table), field(call.rule.field);
  if (call.rule.check == kNoticeIdCheck) {
    std::vector<std::string> rul_ids, kinds;
    std::vector<int16_t> seq_nos;
    int16_t n = 0;
    XtendValOfNoticeId(call.keys.ntc_id, " ", " ", 0, table, field, call.value, ctx.CurNtcCode, ctx.CurMsgEmiRcp,
                       ctx.CurValNo, rul_ids, kinds, seq_nos, n, call.ErrNbr, call.ErrSrc, call.ErrDscr, call.status);
    // n is 0 both when the identifier is in order and when the check failed; call.status tells the
    // two apart, being F after a failure.
    call.results.Recreate(n);
    for (int k = 1; k <= n; ++k) {
      call.results[k] = RuleResults::Entry{rul_ids[static_cast<size_t>(k)], kinds[static_cast<size_t>(k)],
                                           seq_nos[static_cast<size_t>(k)]};
    }
    call.results.nMsg = n;
    return;
  }
  if (call.rule.check == kOrgMemberCheck) return OrgMemberCheck(call);
  if (call.rule.check == kNtfRsnCheck) return NtfRsnCheck(call);

  std::string rul_id, kind;
  int16_t seq_no = 0, count = 0;
  switch (call.rule.check) {
    case kProvCheck:
      XtendValOfProv(call.keys.ntc_id, table, field, call.value, ctx.CurValNo, rul_id, kind, seq_no, count,
                     call.ErrNbr, call.ErrSrc, call.ErrDscr, call.status);
      break;
    case kActCodeCheck:
      XtendValOfActCode(" ", " ", 0, table, field, call.value, ctx.CurNtcCode, ctx.CurMsgEmiRcp, ctx.CurValNo,
                        rul_id, kind, seq_no, count, call.ErrNbr, call.ErrSrc, call.ErrDscr, call.status);
      break;
    case kFAesCharCheck:
      XtendValOfFAesChar(call.keys.ntc_id, table, field, call.value, ctx.CurValNo, rul_id, kind, seq_no, count,
                         call.ErrNbr, call.ErrSrc, call.ErrDscr, call.status);
      break;
    default:
      return;
  }
  // A single result: only its kind counts, not the count.
  if (kind != "V" && kind != "R") return;
  // Always one entry: XtendValOfFAesChar, for example, returns 2 in its count for its second
  // message although that is a single finding.
  call.results.Recreate(1);
  call.results[1] = RuleResults::Entry{rul_id, kind, seq_no};
  call.results.nMsg = 1;
}

// A notice sent for an organisation must come from one of its administrations as listed in
// RefOrgAdms. A blank ntwk_org passes. The list is read from element 1 to the first empty one,
// ignoring case, and IK additionally accepts CUB and BLR. Otherwise the finding is 3.
void cValNotice::OrgMemberCheck(CheckCall& call) {
  if (call.value.IsNull() || basic::Trim(basic::ToText(call.value)).empty()) return;
  const std::string adm = basic::Trim(basic::ToText(adm_));
  const auto& members = Engine().RefOrgAdms;
  for (size_t i = 1; i < members.size() && !members[i].empty(); ++i) {
    if (basic::UCase(members[i]) == basic::UCase(adm)) return;
  }
  if (basic::Trim(basic::ToText(call.value)) == "IK" && (adm == "CUB" || adm == "BLR")) return;
  call.results.Recreate(1);
  call.results[1] = RuleResults::Entry{"3", "V", 1};
  call.results.nMsg = 1;
}

// The letters are compared exactly, without trimming or change of case, so a lower-case n is
// finding 4. So is a value that is not text, such as Null.
void cValNotice::NtfRsnCheck(CheckCall& call) {
  if (call.value.IsString()) {
    const std::string& v = call.value.RawString();
    if (v == "A" || v == "C" || v == "D" || v == "N") return;
  }
  call.results.Recreate(1);
  call.results[1] = RuleResults::Entry{"4", "V", 1};
  call.results.nMsg = 1;
}

// Sets Y when a group with station class EC meets a band of the reference table RfNgfss in the
// same direction (emi_rcp). The first hit ends the search. Without one ValNtcType stays as the
// caller set it.
void cValNotice::FixNgFsstcType(int32_t ntcId, std::string& ValNtcType, int32_t& ErrNbr, std::string& ErrSrc,
                                std::string& ErrDscr, std::string& ErrFlag) {
  try {
    const std::string groups =
        " in (select grp_id from grp where ntc_id = ?) and stn_cls = 'EC'";
    std::vector<int32_t> grp_ids;
    auto st = Query("select distinct grp_id, stn_cls from srv_cls where grp_id" + groups, {Value(ntcId)});
    while (st->Step()) grp_ids.push_back(basic::CLng(st->Get(0)));
    const ReferenceStore& refs = Refs();
    for (int32_t grp_id : grp_ids) {
      auto freq = Query("select grp_id, emi_rcp, freq_min, freq_max from freq where grp_id = ? order by seq_no",
                        {Value(grp_id)});
      // Only the first frequency row by seq_no stands for the group; a group without frequencies
      // is skipped.
      if (!freq->Step()) continue;
      const std::string emi_rcp = basic::ToText(freq->Get(1));
      const Value freq_min = freq->Get(2), freq_max = freq->Get(3);
      // Number would read a Null as 0 and so stretch or empty the band, hence the raise, which
      // ends the whole search with flag E.
      if (freq_min.IsNull() || freq_max.IsNull()) Raise(err::kInvalidUseOfNull, "cValNotice:FixNgFsstcType");
      const double lo = Number(freq_min), hi = Number(freq_max);
      for (int j = 1; j <= refs.RfNgfssCount; ++j) {
        if (refs.RfNgfss.emi_rcp[static_cast<size_t>(j)] != emi_rcp) continue;
        // Both comparisons are strict, so bands that merely touch do not meet: a reference band
        // ending at 4200 does not match a group starting at 4200, while one ending at 4201 can.
        if (Number(Value(refs.RfNgfss.freq_to[static_cast<size_t>(j)])) > lo &&
            Number(Value(refs.RfNgfss.freq_fr[static_cast<size_t>(j)])) < hi) {
          ValNtcType = "Y";
          return;
        }
      }
    }
  } catch (const std::exception& e) {
    ErrFlag = "E";
    FillErrorTriple(e, "", ErrNbr, ErrSrc, ErrDscr);
  }
}

// For action codes M and S the station must already be described. The check works from act_code_,
// ntc_type_ and notice_id_ rather than from its arguments, so the row must have been loaded.
void cValNotice::XtendValOfActCode(const std::string&, const std::string&, int32_t, const std::string&,
                                   const std::string&, const Value&, const std::string&, const std::string&, int16_t,
                                   std::string& RulId, std::string& MsgType, int16_t& MsgSeqNo, int16_t&,
                                   int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr,
                                   std::string& ErrFlag) {
  try {
    const std::string act_code = basic::ToText(act_code_);
    if (act_code != "M" && act_code != "S") return;
    const std::string type = basic::ToText(ntc_type_);
    const bool space = type == "G" || type == "N";
    const char* sql = type == "G"   ? "select sat_name, long_nom from geo where ntc_id = ?"
                      : type == "N" ? "select sat_name from non_geo where ntc_id = ?"
                                    : "select stn_name from e_stn where ntc_id = ?";
    auto st = Query(sql, {Value(notice_id_)});
    if (!st->Step()) {
      // A missing station row is reported as kind R without a rule identifier, message 62 for
      // space notices and 89 for earth stations. HardCodedCheck accepts R as well as V.
      MsgType = "R";
      MsgSeqNo = space ? 62 : 89;
      return;
    }
    // A geostationary notice needs both its name and its longitude; the other two queries return
    // one column only, so column 1 must not be read for them.
    const bool missing = st->Get(0).IsNull() || (type == "G" && st->Get(1).IsNull());
    if (missing) {
      RulId = "4";
      MsgType = "V";
      MsgSeqNo = 1;
    }
  } catch (const std::exception& e) {
    ErrFlag = "E";
    FillErrorTriple(e, "", ErrNbr, ErrSrc, ErrDscr);
  }
}

namespace {

// The field already has a fatal finding in the report; a failing count is
// raised so that the check ends as failed.
bool HasFatalFinding(int32_t ntcId, int16_t ValNo) {
  bool exists = false;
  int32_t nbr = 0;
  std::string src, dscr, flag = " ";
  CountFatalFindingsNtc(ntcId, ValNo, exists, nbr, src, dscr, flag);
  if (flag == "E") throw Error(nbr, src, dscr);
  return exists;
}

// A check that fails ends "F" with the error's number and description; its
// source stays as it was.
void CheckFailed(const std::exception& e, int32_t& ErrNbr, std::string& ErrDscr, std::string& ErrFlag) {
  std::string src;
  FillErrorTriple(e, "", ErrNbr, src, ErrDscr);
  ErrFlag = "F";
}

}  // namespace

// Compares the parts of the notice number with the date of receipt, the reason and the plan.
// Findings are gathered first and copied out at the end, so several can come from one number. A
// failure sets the count to 0, and none of them is reported.
void cValNotice::XtendValOfNoticeId(int32_t ntcId, const std::string&, const std::string&, int32_t,
                                    const std::string&, const std::string&, const Value& FieldValue,
                                    const std::string&, const std::string&, int16_t ValNo,
                                    std::vector<std::string>& RulId, std::vector<std::string>& MsgType,
                                    std::vector<int16_t>& MsgSeqNo, int16_t& RulIdNo, int32_t& ErrNbr,
                                    std::string&, std::string& ErrDscr, std::string& ErrFlag) {
  try {
    RulIdNo = 0;
    // Once the report holds a fatal finding for this validation number, the check adds nothing
    // further.
    if (HasFatalFinding(ntcId, ValNo)) return;
    struct Found {
      const char* rul_id;
      int16_t msg;
    };
    std::vector<Found> found;
    // Passing through a number drops leading zeros, so the length tested below counts significant
    // digits.
    const std::string id = basic::CStr(Value(basic::CLng(FieldValue)));
    int lead = 0;
    std::string yy;
    int32_t serial = 0;
    bool parts = true;
    if (id.size() == 9) {
      // Nine digits are one leading digit, two for the year and six for the serial: 105520123
      // gives 1, 05 and 520123. Eight digits have no leading digit, so 97520123 gives 97 and
      // 520123 with lead left at 0.
      lead = basic::CInt(Value(basic::Left(id, 1)));
      yy = basic::Mid(id, 2, 2);
      serial = basic::CLng(Value(basic::Mid(id, 4, 6)));
    } else if (id.size() == 8) {
      yy = basic::Mid(id, 1, 2);
      serial = basic::CLng(Value(basic::Mid(id, 3, 6)));
    } else {
      found.push_back({"3", 2});
      // With any other length there are no parts to compare, so the length finding stands alone.
      parts = false;
    }
    if (parts) {
      if (serial <= 500000) found.push_back({"3", 1});
      // A Null date loads as the zero date: no date of receipt.
      if (basic::IsDate(d_rcv_) && basic::CDate(d_rcv_) != 0) {
        const int year = basic::Year(basic::CDate(d_rcv_));
        // Years before 2000 need no leading digit, later ones 1 or 3. Received in 2005, 105520123
        // passes this and the year test, while 97520123 gets findings 4 and 5.
        const bool lead_ok = year < 2000 ? lead == 0 : (lead == 1 || lead == 3);
        if (!lead_ok) found.push_back({"4", 1});
        if (yy != basic::Right(std::to_string(year), 2)) found.push_back({"5", 1});
      }
      const std::string rsn = basic::ToText(ntf_rsn_);
      const std::string plan = basic::ToText(plan_id_);
      if (!CurNtc().PlanMode) {
        // Each reason has its own serial range, and a reason not listed here is not tested. For
        // reason C, serial 520123 passes and 540123 is finding 6.1.
        if ((rsn == "C" || rsn == "D") && !Between(serial, 520000, 529999)) found.push_back({"6.1", 1});
        if (rsn == "N" && !Between(serial, 500000, 509999)) found.push_back({"6.2", 1});
        if (rsn == "A" && !Between(serial, 540000, 549999)) found.push_back({"6.3", 1});
      } else {
        // For planned notices the range depends on reason and plan together. Under 00DN or 00UP
        // two ranges are open to reason B, so the finding needs a serial outside both: 554100
        // passes, 553100 does not.
        if (rsn == "B" && (plan == "00DN" || plan == "00UP") && !Between(serial, 552000, 552999) &&
            !Between(serial, 554000, 554999)) {
          found.push_back({"6.1", 1});
        }
        if (rsn == "B" && plan == "30_2" && !Between(serial, 555000, 555999)) found.push_back({"6.2", 1});
        if (rsn == "N" && (plan == "00DN" || plan == "00UP" || plan == "30_2") && !Between(serial, 560000, 569999)) {
          found.push_back({"6.3", 1});
        }
        if (rsn == "P" && plan == "A30B" && !Between(serial, 558000, 559999)) found.push_back({"6.4", 1});
        if (rsn == "B" && plan.empty() && !Between(serial, 556000, 556999)) found.push_back({"6.5", 1});
      }
    }
    if (found.empty()) return;
    const size_t n = found.size();
    // One element more than there are findings, because HardCodedCheck reads these lists from 1;
    // element 0 stays blank.
    RulId.assign(n + 1, std::string());
    MsgType.assign(n + 1, std::string());
    MsgSeqNo.assign(n + 1, 0);
    for (size_t k = 1; k <= n; ++k) {
      RulId[k] = found[k - 1].rul_id;
      MsgType[k] = 'V';
      MsgSeqNo[k] = found[k - 1].msg;
    }
    RulIdNo = static_cast<int16_t>(n);
  } catch (const std::exception& e) {
    RulIdNo = 0;
    CheckFailed(e, ErrNbr, ErrDscr, ErrFlag);
  }
}

void cValNotice::XtendValOfProv(int32_t ntcId, const std::string&, const std::string&, const Value& FieldValue,
                                int16_t ValNo, std::string& RulId, std::string& MsgType, int16_t& MsgSeqNo,
                                int16_t& RulIdNo, int32_t& ErrNbr, std::string&, std::string& ErrDscr,
                                std::string& ErrFlag) {
  try {
    RulIdNo = 0;
    if (HasFatalFinding(ntcId, ValNo)) return;
    // Provision 9.17 is the one value this check reports, as rule 2 with message 2.
    if (basic::Equal(FieldValue, Value("9.17"))) {
      RulIdNo = 1;
      RulId = "2";
      MsgType = "V";
      MsgSeqNo = 2;
    }
  } catch (const std::exception& e) {
    CheckFailed(e, ErrNbr, ErrDscr, ErrFlag);
  }
}

// Compares the flag with the groups of class EJ (space notices) or TJ (others). If one of them
// reaches into 14000-14500 MHz the flag must be Y, otherwise it must not be. Only notices with
// reason C or N are tested.
void cValNotice::XtendValOfFAesChar(int32_t ntcId, const std::string&, const std::string&, const Value& FieldValue,
                                    int16_t ValNo, std::string& RulId, std::string& MsgType, int16_t& MsgSeqNo,
                                    int16_t& RulIdNo, int32_t& ErrNbr, std::string&, std::string& ErrDscr,
                                    std::string& ErrFlag) {
  try {
    RulIdNo = 0;
    if (HasFatalFinding(ntcId, ValNo)) return;
    const NoticeContext& ctx = CurNtc();
    const std::string rsn = basic::ToText(ctx.CurNtfRsn);
    if (rsn != "C" && rsn != "N") return;
    const Value cls(ctx.IsSpaceNtc ? "EJ" : "TJ");
    auto st = Query(
        "select distinct grp_id from srv_cls where grp_id in (select grp_id from grp where ntc_id = ?) "
        "and stn_cls = ?",
        {Value(ctx.CurNtcId), cls});
    std::vector<int32_t> grp_ids;
    while (st->Step()) grp_ids.push_back(basic::CLng(st->Get(0)));
    bool in_band = false;
    for (int32_t grp_id : grp_ids) {
      auto grp = Query("select freq_min, freq_max from grp where grp_id = ?", {Value(grp_id)});
      while (grp->Step()) {
        const double fmin = Number(grp->Get(0)), fmax = Number(grp->Get(1));
        // The negation of lying wholly outside, so the bounds count as inside: a group of
        // 13750-14000 is in band, one of 14501-14800 is not. A frequency without a value reads as
        // 0.
        if (!(fmin > 14500 || fmax < 14000)) in_band = true;
      }
    }
    const bool flag_y = basic::Equal(FieldValue, Value("Y"));
    // Message 1 is a flag missing where a group is in band, message 2 a Y without such a group.
    // Without any group of the class in_band stays false, so a Y then leads to message 2.
    if (!grp_ids.empty() && in_band) {
      if (!flag_y) {
        RulIdNo = 1;
        RulId = "3";
        MsgType = "V";
        MsgSeqNo = 1;
      }
    } else if (flag_y) {
      RulIdNo = 2;
      RulId = "3";
      MsgType = "V";
      MsgSeqNo = 2;
    }
  } catch (const std::exception& e) {
    CheckFailed(e, ErrNbr, ErrDscr, ErrFlag);
  }
}

}  // namespace nimbrel
