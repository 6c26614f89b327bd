/*
 * Decides whether a plan notice has to be linked to another notice and, if so, checks the links it
 * has. ValNtcLnk drives the run: NtcLnkRequired settles the need, GetNtcLnkData fills links_, and
 * each link is then copied to lnk_ntc_id_, the member FieldValue returns, before RunFields is
 * called. The run's context supplies the category flags, provision and database. block_ and error_
 * carry the place and error that findings and raised errors report, so they are reset before
 * anything else.
 */
#include "cValNtcLnk.h"

#include <exception>
#include <initializer_list>
#include <string_view>

#include "BasicRuntime.h"
#include "CurrentValues.h"
#include "ErrorTriple.h"
#include "NoticeContext.h"
#include "cErrMsg.h"
#include "cNTC_LNKset.h"
#include "cTamblinParam.h"

namespace nimbrel {
namespace {

constexpr int32_t kNtcLnkErrBase = 7700;
constexpr int16_t kLinkValNo = 790;

constexpr FieldRule kLnkNtcIdField[] = {
    {.table = "ntc_lnk", .field = "lnk_ntc_id", .no_rule_text = "Error when getting data in ModChar class",
     .adm_msg = 790, .steps = Steps::kBasicCx, .cx_first_result_ends = true},
};

// Compares whole texts, case included, which is why "5.1.2/5.1.6" has to be listed beside its two
// parts.
bool OneOf(const std::string& text, std::initializer_list<std::string_view> list) {
  for (std::string_view item : list) {
    if (text == item) return true;
  }
  return false;
}

// The first column of the notice's first row of a query, as text: empty
// without a row; a Null raises 94 (it cannot be turned into text).
std::string FirstText(const char* sql, int32_t ntcId) {
  auto st = CurNtc().NtcDbCn->Prepare(sql);
  st->Bind(std::vector<Value>{Value(ntcId)});
  if (!st->Step()) return std::string();
  return basic::CStr(st->Get(0));
}

}  // namespace

cValNtcLnk::cValNtcLnk() : FieldValidatorFrame(ClassTraits{"Error in NtcLnk class"}) {}

void cValNtcLnk::ValNtcLnk(int32_t ntcId) {
  NoticeContext& ctx = CurNtc();
  block_ = MessageBlock{ntcId, ctx.CurBeamName, ctx.CurEmiRcp, 0, "notice", "ntc_id", Value(ntcId)};
  error_ = ErrorBlock{};
  if (ctx.ValCat34) return;
  if (!NtcLnkRequired(ntcId)) return;

  // Set only once a link is known to be required; a notice that needs none leaves the context's
  // ErrBase as it was.
  ctx.ErrBase = kNtcLnkErrBase;
  cErrMsg recorder;
  RequireRunNotice(ntcId, block_, error_, 16, "NtcLnk Class", "Invalid NtcId - as parameter - in NtcLnk class ");

  block_.TableName = "ntc_lnk";
  int16_t count = 0;
  GetNtcLnkData(ntcId, count, error_.ErrNbr, error_.ErrSrc, error_.ErrDscr, error_.ErrFlag);
  if (error_.ErrFlag == "E") {
    std::string flag = " ";
    recorder.CreateRunTimeMsg(ntcId, ctx.CurValNo, ctx.CurRulId, 89, block_.BeamName, block_.EmiRcp, block_.GrpId,
                              "ntc_lnk", "ntc_id", Value(ntcId), error_.ErrNbr, error_.ErrSrc, error_.ErrDscr, flag);
    // Flag "E" means the message itself could not be recorded; error_ is then raised as it stands,
    // without the class's own text.
    if (flag != "E") {
      error_.ErrNbr = kNtcLnkErrBase;
      error_.ErrSrc = "NtcLnk class";
      error_.ErrDscr = "NtcLnk data couldn't be taken; Routine name GetNtcLnkData in NtcLnk class ";
    }
    RaiseBlock(error_);
  }

  if (count == 0) {
    // A required link implies category 1 or 2, or 5 or 6, so the else branch can only mean 5 or 6.
    const std::string rul_id = ctx.ValCat12 ? "3" : "4";
    std::string flag = " ";
    recorder.CreateValMsg(ntcId, kLinkValNo, "plan", rul_id, "", 1, block_.BeamName, block_.EmiRcp, block_.GrpId,
                          "ntc_lnk", "ntc_lnk", Value(""), Value(), ctx.CurErrNbr, ctx.CurErrSrc, ctx.CurErrDscr,
                          flag);
    return;
  }

  const RowKeys keys{ntcId, block_.BeamName, block_.EmiRcp, block_.GrpId, Value()};
  for (int16_t i = 1; i <= count; ++i) {
    const Value& link = links_[static_cast<size_t>(i)];
    std::string stored = " ";
    SetCurrValue(ntcId, block_.BeamName, block_.EmiRcp, block_.GrpId, "ntc_lnk", "lnk_ntc_id", link, stored);
    // Set before the failure test too, so that FieldValue already answers with this link on either
    // path.
    lnk_ntc_id_ = link;
    if (stored == "E") {
      // The link's cross-checks would read another link's value, and the
      // links after it would go unvalidated: the run cannot go on as if
      // they had passed.
      block_.FieldName = "lnk_ntc_id";
      block_.FieldValue = link;
      FailField(kLnkNtcIdField[0], block_, kNtcLnkErrBase, " error in subroutine SetCurrValue in ntc_lnk class",
                " invalid index or invalid field name when processing lnk_ntc_id");
    }
    RunFields(kLnkNtcIdField, keys, block_, error_);
  }
}

bool cValNtcLnk::NtcLnkRequired(int32_t ntcId) {
  NoticeContext& ctx = CurNtc();
  bool required = false;
  try {
    if (ctx.ValCat12) {
      if (OneOf(ctx.NtcProv, {"4.2.16", "4.1.12", "4.2.24", "5.1.2", "5.1.6", "5.1.2/5.1.6", "RS548"})) {
        required = true;
      }
      // Read even when the provision has already decided. With provision "RS548" and a Null
      // plan_id, FirstText raises 94, the catch keeps the error, and required stays true.
      const std::string plan_id = FirstText("SELECT plan_id FROM notice WHERE ntc_id = ?", ntcId);
      const std::string remark = FirstText("SELECT adm_remark FROM ntc_memo WHERE ntc_id = ?", ntcId);
      if ((plan_id == "00UP" || plan_id == "00DN") && remark == "Part A replacement") required = true;
    }
    if (ctx.ValCat56 && OneOf(ctx.NtcProv, {"8.1", "6.54", "A30B#6.1M", "A30B#6.1C", "A30B#6.17", "A30B#6.25",
                                            "A30B#6.30", "A30B#8.1"})) {
      required = true;
    }
  } catch (const std::exception& e) {
    FillErrorTriple(e, "", ctx.CurErrNbr, ctx.CurErrSrc, ctx.CurErrDscr);
  }
  return required;
}

void cValNtcLnk::GetNtcLnkData(int32_t ntcId, int16_t& FreqNbr, int32_t& /*ErrNbr*/, std::string& /*ErrSrc*/,
                               std::string& /*ErrDscr*/, std::string& ErrFlag) {
  try {
    cTamblinParam param;
    param.Cn(CurNtc().NtcDbCn);
    const Value n = CurNtc().NtcDbCn->Scalar("SELECT count(*) AS n FROM ntc_lnk WHERE ntc_id = ?", {Value(ntcId)});
    FreqNbr = n.IsNull() ? 0 : basic::CInt(n);
    cNTC_LNKset set;
    set.Init(Value(ntcId), Value::Null());
    if (FreqNbr == 0) return;
    // Drops the links of an earlier call and leaves the unused element 0. With no rows this is not
    // reached, so callers must go by FreqNbr and not by the list's size.
    links_.assign(1, Value());
    while (!set.Eof()) {
      // The size includes element 0: with FreqNbr 2 it is 1 and 2 before the first two rows, and a
      // third row finds 3 and raises.
      if (links_.size() > static_cast<size_t>(FreqNbr)) Raise(err::kSubscript, "cValNtcLnk:GetNtcLnkData");
      links_.push_back(set.CurrentObject()->lnk_ntc_id());
      set.Reposition("NEXT");
    }
    // If the set held fewer rows than were counted, the count comes down to the links really read,
    // keeping the caller's loop inside the list.
    FreqNbr = static_cast<int16_t>(links_.size() - 1);
  } catch (const std::exception&) {
    ErrFlag = "E";
  }
}

// The rule can be ignored because the class runs just one field, lnk_ntc_id.
Value cValNtcLnk::FieldValue(const FieldRule&) { return lnk_ntc_id_; }

}  // namespace nimbrel
