/*
 * Decides whether a field's value is acceptable, against a reference list, a range, a list of
 * symbols or a satellite's recorded longitude. The reference rows come from Refs() and count from
 * 1, so an index of 0 means "not found". Answers go out through reference parameters. The routines
 * that take ErrNbr, ErrSrc and ErrDscr catch exceptions, fill these and set Status to "E";
 * ChkRfSatNameLong and ChkRfStnClsX let them pass to their caller. BinSearchStr serves the
 * satellite and station names, whose lists must be sorted.
 */
#include "ReferenceTests.h"

#include <exception>
#include <string_view>

#include "BasicRuntime.h"
#include "EngineText.h"
#include "Error.h"
#include "ErrorTriple.h"
#include "NoticeContext.h"
#include "ReferenceStore.h"
#include "RuleLookup.h"

namespace nimbrel {

using engine::TrimView;

namespace {

// The kind of look-up a field needs. Several fields can share one, as the sat_name fields of
// different tables do; a new kind needs its own case in the switch of ChkRefTable, or Found would
// stay unset.
enum class RefTest { Adm, SatOrg, ProvnOrg, Status, StnName, SatName, Polar, CtryArea, Ctry, StnCls, Charact };

// Ties a table and field to their look-up. The names are matched exactly, case included, after the
// caller's are trimmed.
struct RefDispatch {
  std::string_view table;
  std::string_view field;
  RefTest test;
  size_t charact = 0;  // field code of a Charact test (ReferenceStore::kRfCharactFieldCodes)
};

// The fields that have a reference list, in the order they are tried.
constexpr RefDispatch kRefDispatch[] = {
    {"notice", "adm", RefTest::Adm},
    {"notice", "ntwk_org", RefTest::SatOrg},
    {"notice", "st_cur", RefTest::Status},
    {"e_stn", "stn_name", RefTest::StnName},
    {"geo", "sat_name", RefTest::SatName},
    {"non_geo", "sat_name", RefTest::SatName},
    {"s_as_stn", "sat_name", RefTest::SatName},
    {"s_as_stn", "sat_old", RefTest::SatName},
    {"grp", "polar_type", RefTest::Polar},
    {"srv_area", "ctry", RefTest::CtryArea},
    {"provn", "adm", RefTest::Adm},
    {"provn", "ntwk_org", RefTest::ProvnOrg},
    {"e_as_stn", "ctry", RefTest::Ctry},
    {"e_stn", "sat_name", RefTest::SatName},
    {"e_stn", "ctry", RefTest::Ctry},
    {"adm_assoc", "adm", RefTest::Adm},
    {"e_srvcls", "stn_cls", RefTest::StnCls},
    {"mod_char", "i_pre_emph", RefTest::Charact, 0},
    {"mod_char", "i_mplx_typ", RefTest::Charact, 1},
    {"mod_char", "i_nrgy_dsp", RefTest::Charact, 2},
    {"mod_char", "i_tv_sys", RefTest::Charact, 3},
    {"mod_char", "i_mod_typ", RefTest::Charact, 4},
    {"mod_char", "i_baseband", RefTest::Charact, 5},
    {"mod_char", "i_sound_bc", RefTest::Charact, 6},
};

// Members go into slots 1 to 10 of the 11-element array; slot 0 is not used.
constexpr int kOrgAdmCapacity = 10;

// Every member administration of the organisation, as stored.
bool OrganisationTest(const ReferenceStore& refs, std::string_view value, std::array<std::string, 11>& org_adms) {
  bool found = false;
  int n = 0;
  for (int i : refs.AllRfSatOrg(value)) {
    found = true;
    // Counts before it writes, so an eleventh member raises instead of running past the array's
    // last slot.
    if (++n > kOrgAdmCapacity) Raise(err::kSubscript, "ChkRefTable");
    org_adms[static_cast<size_t>(n)] = refs.RfSatOrg.adm.at(static_cast<size_t>(i));
  }
  return found;
}

}  // namespace

// Finds the field's entry in kRefDispatch, then runs the look-up it names. CountryAdm is written
// only by the two country look-ups when they succeed, and OrgAdms only by the two organisation
// look-ups, which blank it first so that no member of an earlier call remains.
void ChkRefTable(const std::string& TableName, const std::string& FieldName, const std::string& ValueText,
                 std::string& CountryAdm, std::array<std::string, 11>& OrgAdms, bool& Found, int32_t& ErrNbr,
                 std::string& ErrSrc, std::string& ErrDscr, std::string& Status) {
  Status = ' ';
  try {
    const std::string_view table = TrimView(TableName);
    const std::string_view field = TrimView(FieldName);
    const RefDispatch* dispatch = nullptr;
    for (const RefDispatch& d : kRefDispatch) {
      if (d.table == table && d.field == field) {
        dispatch = &d;
        break;
      }
    }
    // A field without a reference list leaves Found as the caller set it, with Status blank; it is
    // not an error.
    if (dispatch == nullptr) return;

    const ReferenceStore& refs = Refs();
    const std::string_view value = TrimView(ValueText);
    switch (dispatch->test) {
      case RefTest::Adm: Found = refs.FirstRfAdm(value) != 0; break;
      case RefTest::Status: Found = refs.FirstRfStatus(value) != 0; break;
      case RefTest::Polar: Found = refs.FirstRfPolar(value) != 0; break;
      case RefTest::StnCls: Found = refs.FirstRfStnCls(value) != 0; break;
      case RefTest::Charact: Found = refs.FirstRfCharact(dispatch->charact, value) != 0; break;
      case RefTest::StnName: {
        int32_t index = 0;
        Found = BinSearchStr(refs.RfStnName.stn_name, value, index) != 0;
        break;
      }
      case RefTest::SatName: {
        int32_t index = 0;
        Found = BinSearchStr(refs.RfSatName.sat_name, value, index) != 0;
        break;
      }
      case RefTest::Ctry: {
        const int i = refs.FirstRfCtry(value);
        Found = i != 0;
        if (Found) CountryAdm = basic::Trim(refs.RfCtry.adm.at(static_cast<size_t>(i)));
        break;
      }
      case RefTest::CtryArea: {
        const int i = refs.FirstRfCtryArea(value);
        Found = i != 0;
        if (Found) CountryAdm = refs.RfCtryArea.adm.at(static_cast<size_t>(i));
        break;
      }
      case RefTest::SatOrg:
        OrgAdms.fill(std::string());
        Found = OrganisationTest(refs, value, OrgAdms);
        break;
      case RefTest::ProvnOrg: {
        // A provision's network organisation: a country code puts its
        // administration first, but only an organisation is accepted.
        OrgAdms.fill(std::string());
        // OrganisationTest also fills from slot 1, so for a value that is both, the first member
        // overwrites this administration. For a country that is no organisation, slot 1 stays
        // filled although Found is false.
        if (const int i = refs.FirstRfCtry(value); i != 0) {
          OrgAdms[1] = basic::Trim(refs.RfCtry.adm.at(static_cast<size_t>(i)));
        }
        Found = OrganisationTest(refs, value, OrgAdms);
        break;
      }
    }
  } catch (const std::exception& e) {
    FillErrorTriple(e, "", ErrNbr, ErrSrc, ErrDscr);
    Status = "E";
  }
}

// Rounds the value to the decimals the field can hold, then compares it with the bounds, where "I"
// includes the bound and "E" excludes it. Any other pair of flags matches no branch and leaves
// InRange false.
void ChkRange(int16_t ValNo, double Value, const std::string& LowFlag, double Low, const std::string& HighFlag,
              double High, bool& InRange, int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr,
              std::string& Status) {
  Status = ' ';
  InRange = false;
  try {
    std::string format;
    std::string flag;
    GetFieldFormat(ValNo, format, flag);
    // A field whose format cannot be had is reported with "S", yet the range is still tested: the
    // cleared format has no ".", so the fallback of 5 decimals applies.
    if (flag != " ") {
      Status = 'S';
      format.clear();
    }
    // Rounding comes before the comparison, so with format 999.99 a value of 10.004 becomes 10 and
    // still meets an inclusive upper bound of 10. The bounds themselves are not rounded.
    const double r = basic::Round(Value, engine::FormatDecimals(format, 5));
    if (LowFlag == "I" && HighFlag == "I") {
      InRange = Low <= r && r <= High;
    } else if (LowFlag == "E" && HighFlag == "E") {
      InRange = Low < r && r < High;
    } else if (LowFlag == "I" && HighFlag == "E") {
      InRange = Low <= r && r < High;
    } else if (LowFlag == "E" && HighFlag == "I") {
      InRange = Low < r && r <= High;
    }
  } catch (const std::exception& e) {
    FillErrorTriple(e, "", ErrNbr, ErrSrc, ErrDscr);
    Status = "E";
  }
}

// Compares without regard to ASCII case or surrounding blanks. Status is written only on a
// failure, so the caller has to set it beforehand.
void ChkSymbolList(const Value& FieldValue, const std::vector<std::string>& Symbols, int16_t Count, bool& Found,
                   int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr, std::string& Status) {
  Found = false;
  try {
    if (FieldValue.IsNull()) return;  // no comparison with Null holds
    // Numbers are written with the regional sign, as the symbols are: under "," a Double 1.5 is
    // looked for as "1,5".
    const std::string text = engine::RegionalText(FieldValue);
    const std::string_view value = TrimView(text);
    // Symbols counts from 1, so it needs Count + 1 elements; a Count beyond that raises in at()
    // and ends as Status "E", unless a match came first.
    for (int i = 1; i <= Count; ++i) {
      if (engine::CompareIgnoreCase(TrimView(Symbols.at(static_cast<size_t>(i))), value) == 0) {
        Found = true;
        return;
      }
    }
  } catch (const std::exception& e) {
    FillErrorTriple(e, "", ErrNbr, ErrSrc, ErrDscr);
    Status = "E";
  }
}

// Applies to geo.long_nom alone; for other fields it returns with Found unchanged. It fetches the
// notice's satellite type and name, then leaves the comparison to ChkRfSatNameLong.
void ChkGeoLongNom(const std::string& BeamName, const std::string& EmiRcp, int32_t GrpId,
                   const std::string& TableName, const std::string& FieldName, const std::string& ValueText,
                   bool& Found, int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr, std::string& Status) {
  Status = ' ';
  try {
    if (TrimView(TableName) != "geo" || TrimView(FieldName) != "long_nom") return;
    constexpr int16_t kSatTypeValNo = 2;
    constexpr int16_t kSatNameValNo = 100;
    Value sat_type;
    Value sat_name;
    std::string flag = " ";
    GetValueDefinedByValNo(BeamName, EmiRcp, GrpId, kSatTypeValNo, sat_type, ErrNbr, ErrSrc, ErrDscr, flag);
    // The name is fetched only when the type came back with a blank flag, so the flag of the first
    // failure is the one reported.
    if (flag == " ") {
      GetValueDefinedByValNo(BeamName, EmiRcp, GrpId, kSatNameValNo, sat_name, ErrNbr, ErrSrc, ErrDscr, flag);
    }
    if (flag != " ") {
      // Without the satellite's type or name there is nothing to compare
      // the longitude with: the rule cannot be applied here.
      Status = flag;
      return;
    }
    // A text that cannot be converted raises here and is answered with Status "E", not as a
    // longitude that differs.
    const float long_nom = basic::CSng(Value(ValueText));
    ChkRfSatNameLong(basic::Trim(basic::ToText(sat_name)), basic::Trim(basic::ToText(sat_type)), long_nom, Found);
  } catch (const std::exception& e) {
    FillErrorTriple(e, "", ErrNbr, ErrSrc, ErrDscr);
    Status = "E";
  }
}

void ChkRfSatNameLong(const std::string& SatName, const std::string& SatType, float LongNom, bool& Found) {
  const ReferenceStore& refs = Refs();
  int32_t k = 0;
  if (BinSearchStr(refs.RfSatName.sat_name, SatName, k) == 0) {
    Found = false;
    return;
  }
  const auto row = static_cast<size_t>(k);
  // Both sides are brought to Single, so the comparison can be exact: 13.2 has no exact binary
  // form, but rounds to the same Single on both sides.
  if (basic::CSng(Value(refs.RfSatName.long_nom.at(row))) != LongNom) {
    Found = false;
    return;
  }
  Found = TrimView(refs.RfSatName.sat_type.at(row)) == TrimView(SatType);
}

// Collects the space station classes that may go with an earth station class in the current
// group's band. The group's limits come from the thread's context, so they must be set before the
// call. Count is written only at the end; if a row raises, it keeps the caller's value.
void ChkRfStnClsX(const std::string& EStnCls, std::array<std::string, 5>& SStnCls, int16_t& Count, bool& Found,
                  std::string& Status) {
  Status = ' ';
  Found = false;
  SStnCls.fill(std::string());
  int n = 0;
  const ReferenceStore& refs = Refs();
  const NoticeContext& ctx = CurNtc();
  for (int i : refs.AllRfStnClsX(EStnCls)) {
    const auto row = static_cast<size_t>(i);
    const double fr = refs.RfStnClsX.freq_fr.at(row);
    const double to = refs.RfStnClsX.freq_to.at(row);
    // A row with 0 at either end of its band is not limited by frequency and is taken even when
    // the group has no limits.
    if (fr != 0 && to != 0) {
      // The row's band must overlap the group's, strictly.
      if (ctx.CurGrpFreqMin.IsNullOrEmpty() || ctx.CurGrpFreqMax.IsNullOrEmpty()) continue;
      // For a row of 1000 to 2000, a group from 2000 to 2100 only touches the edge and is skipped;
      // one from 1900 to 2100 is taken.
      if (!(basic::CDbl(ctx.CurGrpFreqMin) < to && basic::CDbl(ctx.CurGrpFreqMax) > fr)) continue;
    }
    Found = true;
    // Slots 1 to 4 are used, so a fifth matching row raises instead of writing past the array.
    if (++n > 4) Raise(err::kSubscript, "ChkRfStnClsX");
    SStnCls[static_cast<size_t>(n)] = refs.RfStnClsX.s_stn_cls.at(row);
  }
  Count = static_cast<int16_t>(n);
}

// Binary search over elements 1 and up; element 0 is never looked at. Returns the index, also in
// FoundIndex, or 0 with FoundIndex untouched. The list must be in order without regard to ASCII
// case, rising or falling, since the halving follows CompareIgnoreCase; a match itself needs equal
// case.
int32_t BinSearchStr(const std::vector<std::string>& List, std::string_view Key, int32_t& FoundIndex,
                     int32_t Upper) {
  constexpr int32_t kLower = 1;
  const int32_t last = static_cast<int32_t>(List.size()) - 1;
  int32_t lo = kLower;
  // Upper narrows the search only when it lies between 1 and the last index; 0, a negative or a
  // larger value means the whole list.
  int32_t hi = Upper > 0 && Upper < last ? Upper : last;
  // Also covers an empty list and one with element 0 alone, before the ends are read below.
  if (hi < lo) return kLower - 1;
  const std::string_view value = TrimView(Key);
  // The two end entries tell the direction; with a single entry they are equal and the list counts
  // as rising.
  const bool descending = TrimView(List[static_cast<size_t>(lo)]) > TrimView(List[static_cast<size_t>(hi)]);
  while (lo <= hi) {
    const int32_t mid = (lo + hi) / 2;
    const std::string_view entry = TrimView(List[static_cast<size_t>(mid)]);
    if (entry == value) {
      FoundIndex = mid;
      return mid;
    }
    const bool less = engine::CompareIgnoreCase(entry, value) < 0;
    // In a rising list a smaller entry sends the search up; in a falling one a larger entry does.
    // With A, C, E and key E: mid 2 is "C", smaller, so lo becomes 3 and "E" is found there. With
    // E, C, A and key A, "C" is larger and lo moves to 3 as well.
    if (less != descending) {
      lo = mid + 1;
    } else {
      hi = mid - 1;
    }
  }
  return kLower - 1;
}

}  // namespace nimbrel
