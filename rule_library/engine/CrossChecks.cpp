#include "CrossChecks.h"

#include <exception>
#include <optional>
#include <string_view>

#include "BasicRules.h"
#include "BasicRuntime.h"
#include "Comparisons.h"
#include "EngineState.h"
#include "EngineText.h"
#include "Error.h"
#include "ErrorTriple.h"
#include "NoticeContext.h"
#include "ReferenceTests.h"
#include "RuleExpression.h"
#include "RuleLookup.h"
#include "RuleStore.h"
#include "StoredValueError.h"

namespace nimbrel {

using engine::IsBlank;
using engine::TrimView;

namespace {

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// The field number of a placeholder "x(n)". The common form, "x(" one to
// five digits ")" within Integer range, is read in place; every other text
// goes through the conversion, which also raises what it raises.
int16_t PlaceholderValNo(std::string_view value_cx) {
  const std::string_view trimmed = TrimView(value_cx);
  if (trimmed.size() >= 4 && trimmed.size() <= 8 && StartsWith(trimmed, "x(") && trimmed.back() == ')') {
    int32_t number = 0;
    const std::string_view digits = trimmed.substr(2, trimmed.size() - 3);
    bool plain = true;
    for (const char c : digits) {
      if (c < '0' || c > '9') {
        plain = false;
        break;
      }
      number = number * 10 + (c - '0');
    }
    if (plain && number <= 32767) return static_cast<int16_t>(number);
  }
  std::string inner = basic::Replace(basic::Replace(TrimView(value_cx), "x(", ""), ")", "");
  return basic::CInt(Value(basic::Trim(inner)));
}

// Whether ChkIfFieldIsMandatory answers for the field from the rule store
// alone: its basic rule is there and does not defer to the plan option
// (which is read from the notice's current values).
// A store that cannot be read answers no: the field is then asked again.
bool PresenceFromStoreAlone(const std::string& spa_earth, int16_t val_no) {
  try {
    const RuleStore& store = Rules();
    const int i = store.FirstVrBasic(spa_earth, val_no);
    return i != 0 && store.VrBasic.mand_opt.at(static_cast<size_t>(i)) != "P";
  } catch (const std::exception&) {
    return false;
  }
}

// A value given in a field of numbers that reads as no number (a text a
// file's number column holds): the field's own rule reports it. Compared,
// it would be compared as a text, and a relation of the texts reported as
// one of the numbers; so no comparison is made with it. A field whose rule
// cannot be read is taken as it comes.
bool NoNumberToCompare(const Value& v, std::string_view data_type) {
  return TrimView(data_type) == "N" && !IsBlank(v) && !ComparesAsNumber(v);
}

bool RelatedNoNumberToCompare(const Value& related, const std::string& spa_earth, int16_t val_no) {
  if (IsBlank(related) || ComparesAsNumber(related)) return false;
  std::string mand_opt, data_type, src, dscr, flag = " ";
  int32_t nbr = 0;
  ChkIfFieldIsMandatory(spa_earth, val_no, mand_opt, data_type, nbr, src, dscr, flag);
  return flag != "S" && flag != "E" && NoNumberToCompare(related, data_type);
}

// After a comparison with the current value of field val_no failed: when
// that value, not the field's own, is the number the comparison could not
// take, the failure (number, source, description) is noted as that value's,
// so that the finding recording it names the value's table, field and
// value rather than the field being validated.
void NoteRelatedValueAtFault(const std::string& BeamName, int32_t GrpId, int16_t val_no, const Value& own,
                             const Value& related, int32_t number, const std::string& source,
                             const std::string& description) {
  if (BeyondNumberComparison(own) || !BeyondNumberComparison(related)) return;
  std::string table, field;
  if (!CurrentValuePlace(BeamName, GrpId, val_no, table, field)) return;
  NoteUnconvertedRead(StoredValueError(Error(number, source, description), table, field, related)
                          .InRow(GrpId, Value::Null()),
                      number, description);
}

}  // namespace

void EvalCxRules(const std::string& BeamName, const std::string& EmiRcp, int32_t GrpId, const std::string& TableName,
                 const std::string& FieldName, Value& FieldValue, const std::string& NtcCode,
                 const std::string& MsgEmiRcp, int16_t ValNo, RuleResults& Results, int32_t& ErrNbr,
                 std::string& ErrSrc, std::string& ErrDscr, std::string& Status) {
  Status = ' ';
  const NoticeContext& ctx = CurNtc();
  EngineState& state = Engine();
  int32_t nbr = 0;
  std::string src, dscr, flag = " ";
  int16_t count = 0;
  GetValNoVrCxChk(ctx.SpaEarth, ValNo, count, nbr, src, dscr, flag);
  if (flag == "S" || flag == "E") {
    Results.Recreate(1);
    Results[1].MsgType = 'R';
    Results[1].MsgSeqNo = 7;
    ErrNbr = nbr;
    ErrSrc = src;
    ErrDscr = dscr;
    Status = 'F';
    return;
  }
  Results.nMsg = count;
  Results.Recreate(count);

  const bool mode_o = ctx.ValMode == "O";
  // The field's presence and data type (ChkIfFieldIsMandatory), asked for
  // every check unless they come from the store alone: then the first
  // answer stands for the rest, as nothing here changes the rule store.
  std::string mand_opt, data_type;
  bool mand_fixed = false;
  try {
    for (int k = 1; k <= count; ++k) {
      EngineState::CxChkEntry& row = state.CxChk[k - 1];
      RuleResults::Entry& result = Results[k];
      result.RulId = row.rul_id;
      // Reports the step that could not be done; the evaluation ends.
      auto run_time = [&](int16_t number) {
        result.MsgType = 'R';
        result.MsgSeqNo = number;
        ErrNbr = nbr;
        ErrSrc = src;
        ErrDscr = dscr;
        Status = 'E';
      };
      auto failed = [&] { return flag == "S" || flag == "E"; };

      if (!mand_fixed) {
        flag = ' ';
        ChkIfFieldIsMandatory(ctx.SpaEarth, ValNo, mand_opt, data_type, nbr, src, dscr, flag);
        if (failed()) return run_time(61);
        if (k == 1 && count > 1) mand_fixed = PresenceFromStoreAlone(ctx.SpaEarth, ValNo);
      }

      // An empty optional date or number is never compared with a value.
      const std::string_view value_cx = TrimView(row.value_cx);
      const std::string_view dtype = TrimView(data_type);
      if (!value_cx.empty() && engine::CompareIgnoreCase(value_cx, "BLANK") != 0 &&
          engine::CompareIgnoreCase(value_cx, "NULL") != 0 && IsBlank(FieldValue) && TrimView(mand_opt) != "M" &&
          (dtype == "D" || dtype == "N")) {
        continue;
      }

      bool outcome = false;
      if (row.chk_type == "L") {
        bool premise = false;
        flag = ' ';
        if (StartsWith(row.value_cx, "&LV") || StartsWith(row.value_cx, "&LR")) {
          int16_t n = 0;
          GetValNoVrCxLst(ctx.SpaEarth, ValNo, row.rul_id, row.seq_no, n, nbr, src, dscr, flag);
          if (failed()) return run_time(45);
          Value own;
          GetValueDefinedByValNo(BeamName, EmiRcp, GrpId, ValNo, own, nbr, src, dscr, flag);
          if (failed()) return run_time(44);
          EvalCxLst(own, row.value_cx.substr(1, 2), n, nbr, src, dscr, flag);
          if (failed()) return run_time(46);
          CombineCxLst(n, row.cxbool_op, premise, nbr, src, dscr, flag);
          if (failed()) return run_time(47);
        } else if (TrimView(row.cmp_op) == "IN") {
          Value range(row.value_cx);
          CheckValueRange(FieldValue, row.cmp_op, range, premise, nbr, src, dscr, flag);
          if (failed()) return run_time(43);
        } else {
          Value against;
          int16_t related = 0;  // the field of a placeholder
          if (StartsWith(value_cx, "x(")) {
            try {
              related = PlaceholderValNo(value_cx);
              GetValueDefinedByValNo(BeamName, EmiRcp, GrpId, related, against, nbr, src, dscr, flag);
            } catch (const std::exception& e) {
              FillErrorTriple(e, "", nbr, src, dscr);
              flag = "E";
            }
            if (failed()) return run_time(44);
          } else {
            against = Value(row.value_cx);
          }
          // A premise about a value that is no number does not hold.
          if (NoNumberToCompare(FieldValue, dtype) ||
              (related != 0 && RelatedNoNumberToCompare(against, ctx.SpaEarth, related))) {
            continue;
          }
          CheckValueCmp(FieldValue, row.cmp_op, against, premise, nbr, src, dscr, flag);
          if (failed()) {
            if (related != 0) NoteRelatedValueAtFault(BeamName, GrpId, related, FieldValue, against, nbr, src, dscr);
            return run_time(8);
          }
        }
        if (!premise) continue;

        int16_t relcount = 0;
        GetValNoVrCxRel(row.chk_type, ctx.SpaEarth, NtcCode, BeamName, MsgEmiRcp, GrpId, ValNo, row.rul_id,
                        row.seq_no, relcount, nbr, src, dscr, flag);
        if (failed()) return run_time(9);
        if (mode_o) {
          bool in_table = false;
          ChkCxRelInTable(TableName, relcount, in_table, nbr, src, dscr, flag);
          if (failed()) return run_time(10);
          if (!in_table) continue;
        }
        GetCxRelValues(BeamName, EmiRcp, GrpId, relcount, nbr, src, dscr, flag);
        if (failed()) return run_time(mode_o ? 11 : 8);
        EvalCxRelations(relcount, nbr, src, dscr, flag);
        if (failed()) return run_time(12);
        int16_t fields = 0;
        CountRelFields(relcount, fields, nbr, src, dscr, flag);
        if (failed()) return run_time(13);
        EvalGlblRelBoolExp(relcount, fields, row.relbool_op, outcome, nbr, src, dscr, flag);
        if (failed()) return run_time(14);
        if (!outcome) {
          result.MsgType = 'V';
          result.MsgSeqNo = row.seq_no;
          if (mode_o) return;
        }
        continue;
      }

      if (row.chk_type == "F") {
        if (!StartsWith(value_cx, "x(")) continue;
        Value related;
        flag = ' ';
        try {
          const int16_t n = PlaceholderValNo(value_cx);
          GetValueDefinedByValNo(BeamName, EmiRcp, GrpId, n, related, nbr, src, dscr, flag);
          if (flag == "E" || (flag == "S" && !mode_o)) return run_time(44);
          if (flag == "S") continue;
          if (ctx.ValMode != "B" && !mode_o) continue;
          if (IsBlank(related)) {
            std::string related_mand, related_type;
            ChkIfFieldIsMandatory(ctx.SpaEarth, n, related_mand, related_type, nbr, src, dscr, flag);
            if (failed()) return run_time(61);
            outcome = TrimView(related_mand) != "M";
          } else if (NoNumberToCompare(FieldValue, dtype) || RelatedNoNumberToCompare(related, ctx.SpaEarth, n)) {
            outcome = true;
          } else {
            CheckValueCmp(FieldValue, row.cmp_op, related, outcome, nbr, src, dscr, flag);
            if (failed()) {
              NoteRelatedValueAtFault(BeamName, GrpId, n, FieldValue, related, nbr, src, dscr);
              return run_time(8);
            }
          }
        } catch (const std::exception& e) {
          FillErrorTriple(e, "", nbr, src, dscr);
          return run_time(44);
        }
      } else if (row.chk_type == "T") {
        // The fixed test decides only for its own field; elsewhere the check holds.
        outcome = true;
        flag = ' ';
        ChkGeoLongNom(basic::Trim(BeamName), basic::Trim(EmiRcp), GrpId, basic::Trim(TableName),
                      basic::Trim(FieldName), basic::ToText(FieldValue), outcome, nbr, src, dscr, flag);
        if (failed()) return run_time(49);
      } else if (row.chk_type == "B") {
        flag = ' ';
        RecreateBoolExpr(BeamName, EmiRcp, GrpId, row.bool_expr, nbr, src, dscr, flag);
        if (failed()) return run_time(16);
        EvalBoolExpr(row.bool_expr, outcome, nbr, src, dscr, flag);
        if (failed()) return run_time(18);
      } else {
        continue;
      }
      if (!outcome) {
        result.MsgType = 'V';
        result.MsgSeqNo = row.seq_no;
      }
    }
  } catch (const std::exception& e) {
    FillErrorTriple(e, "", ErrNbr, ErrSrc, ErrDscr);
    Status = "E";
  }
}

void GetValNoVrCxChk(const std::string& SpaEarth, int16_t ValNo, int16_t& Count, int32_t& ErrNbr,
                     std::string& ErrSrc, std::string& ErrDscr, std::string& Flag) {
  Flag = ' ';
  Count = 0;
  try {
    const RuleStore& store = Rules();
    const RuleStore::VrCxChkArrays& c = store.VrCxChk;
    WorkingSet<EngineState::CxChkEntry, 15>& set = Engine().CxChk;
    set.Clear();
    for (int i : store.AllVrCxChk(SpaEarth, ValNo)) {
      const auto row = static_cast<size_t>(i);
      EngineState::CxChkEntry& e = set.Append();
      e.rul_id = c.rul_id.at(row);
      e.seq_no = c.seq_no[row];
      e.val_no = c.val_no[row];
      e.chk_type = c.chk_type[row];
      e.ntc_code = c.ntc_code[row];
      e.emi_rcp = c.emi_rcp[row];
      e.cmp_op = c.cmp_op[row];
      e.value_cx = c.value_cx[row];
      e.relbool_op = c.relbool_op[row];
      e.cxbool_op = c.cxbool_op[row];
      e.bool_expr = c.bool_expr[row];
    }
    if (set.Count() == 0) {
      Flag = 'S';
      ErrNbr = CurNtc().ErrBase;
      ErrSrc = "Error in routine GetValNoVrCxChk";
      ErrDscr = "Requested data not found";
      return;
    }
    Count = static_cast<int16_t>(set.Count());
    if (Count == 1) set[0].relbool_op = 'O';
  } catch (const std::exception& e) {
    Count = 0;
    FillErrorTriple(e, "", ErrNbr, ErrSrc, ErrDscr);
    Flag = "E";
  }
}

void GetValNoVrCxLst(const std::string& SpaEarth, int16_t ValNo, const std::string& RulId, int16_t /*SeqNo*/,
                     int16_t& Count, int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr,
                     std::string& Flag) {
  try {
    const RuleStore& store = Rules();
    WorkingSet<EngineState::CxLstEntry, 30>& set = Engine().CxLst;
    set.Clear();
    for (int i : store.AllVrCxLst(SpaEarth, ValNo, RulId)) {
      const auto row = static_cast<size_t>(i);
      EngineState::CxLstEntry& e = set.Append();
      e.cmp_op = basic::Trim(basic::ToText(store.VrCxLst.cmp_op.at(row)));
      e.value_cx = Value(store.VrCxLst.value_cx.at(row));
      e.outcome = false;
    }
    if (set.Count() == 0) {
      Flag = 'S';
      return;
    }
    Count = static_cast<int16_t>(set.Count());
    Flag = ' ';
  } catch (const std::exception& e) {
    FillErrorTriple(e, "", ErrNbr, ErrSrc, ErrDscr);
    Flag = "E";
  }
}

void GetValNoVrCxRel(const std::string& /*ChkType*/, const std::string& SpaEarth, const std::string& /*NtcCode*/,
                     const std::string& BeamName, const std::string& EmiRcp, int32_t GrpId, int16_t ValNo,
                     const std::string& RulId, int16_t /*SeqNo*/, int16_t& Count, int32_t& ErrNbr,
                     std::string& ErrSrc, std::string& ErrDscr, std::string& Flag) {
  try {
    const RuleStore& store = Rules();
    const RuleStore::VrCxRelArrays& r = store.VrCxRel;
    WorkingSet<EngineState::CxRelEntry, 300>& set = Engine().CxRel;
    set.Clear();
    for (int i : store.AllVrCxRel(SpaEarth, ValNo, RulId)) {
      const auto row = static_cast<size_t>(i);
      EngineState::CxRelEntry& e = set.Append();
      e.rel_val_no = r.rel_val_no.at(row);
      e.cmp_op = r.cmp_op[row];
      e.bool_op = r.bool_op[row];
      e.outcome = false;
      const std::string_view value_rel = TrimView(r.value_rel[row]);
      if (StartsWith(value_rel, "x(")) {
        Value value;
        std::string flag = " ";
        GetValueDefinedByValNo(BeamName, EmiRcp, GrpId, PlaceholderValNo(value_rel), value, ErrNbr, ErrSrc,
                               ErrDscr, flag);
        if (flag == "S" || flag == "E") {
          Flag = 'E';
          return;
        }
        e.value_rel = Value(basic::CStr(value));
      } else {
        e.value_rel = Value(r.value_rel[row]);
      }
    }
    if (set.Count() == 0) {
      Flag = 'S';
      return;
    }
    if (set.Count() == 1) set[0].bool_op = 'O';
    Count = static_cast<int16_t>(set.Count());
  } catch (const std::exception& e) {
    FillErrorTriple(e, "", ErrNbr, ErrSrc, ErrDscr);
    Flag = "E";
  }
}

void ChkCxRelInTable(const std::string& TableName, int16_t RelCount, bool& Result, int32_t& ErrNbr,
                     std::string& ErrSrc, std::string& ErrDscr, std::string& Flag) {
  try {
    const EngineState& state = Engine();
    Result = true;
    for (int r = 0; r < RelCount && Result; ++r) Result = ValNoIsInTable(state.CxRel[r].rel_val_no, TableName);
  } catch (const std::exception& e) {
    FillErrorTriple(e, "", ErrNbr, ErrSrc, ErrDscr);
    Flag = "E";
  }
}

}  // namespace nimbrel
