#pragma once
// Reference-list tests: one field value against a list of the reference
// store (administrations, countries, organisations, statuses, satellite and
// station names, polarisations, station classes, option numbers), against
// the allowed symbols of a basic rule, or against its numeric range. They
// answer a found (in-range) flag and a status; "not found" is a flag, never
// an error, and they record no finding.
//
// Texts are compared trimmed and exactly (letter case counts), except the
// symbols, which ignore case, and the navigation of BinSearchStr, which
// follows the lists' case-insensitive order.
//
// Status: " " done; "E" a run-time error with its triple; "S" from ChkRange
// when the number has no field definition, from ChkGeoLongNom when the
// satellite's type or name has no current value.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "Value.h"

namespace nimbrel {

// Tests the value (as text) against the reference list that the table and field name
// select (notice.adm, notice.ntwk_org, grp.polar_type, e_stn.ctry, ...).
// Country tests also write CountryAdm, organisation tests OrgAdms (1..10,
// re-created first). A pair without a list: status " ", nothing written.
// Eleven members of one organisation are a run-time error ("E").
void ChkRefTable(const std::string& TableName, const std::string& FieldName, const std::string& ValueText,
                 std::string& CountryAdm, std::array<std::string, 11>& OrgAdms, bool& Found, int32_t& ErrNbr,
                 std::string& ErrSrc, std::string& ErrDscr, std::string& Status);

// Value, rounded half to even to the decimals of the field's format (5 when
// the format has no "."), within the bounds: LowFlag and HighFlag "I"
// include their bound, "E" exclude it, any other pair is never in range.
// No field definition for ValNo: status "S" and the test runs with 5.
void ChkRange(int16_t ValNo, double Value, const std::string& LowFlag, double Low, const std::string& HighFlag,
              double High, bool& InRange, int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr,
              std::string& Status);

// The value among the first Count symbols, ignoring case. Status is written
// only on a run-time error.
void ChkSymbolList(const Value& FieldValue, const std::vector<std::string>& Symbols, int16_t Count, bool& Found,
                   int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr, std::string& Status);

// For geo.long_nom only: the nominal longitude agrees with the satellite
// list for the satellite type (field 2) and name (field 100) stored for the
// beam and group. Other fields: nothing done, Found untouched.
void ChkGeoLongNom(const std::string& BeamName, const std::string& EmiRcp, int32_t GrpId,
                   const std::string& TableName, const std::string& FieldName, const std::string& ValueText,
                   bool& Found, int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr, std::string& Status);

// The satellite list's row of the name (search by halving) has the same
// single-precision longitude and the type. Raises when the row's longitude
// is not a number.
void ChkRfSatNameLong(const std::string& SatName, const std::string& SatType, float LongNom, bool& Found);

// The space-station classes (1..4) that the earth-station class pairs with
// in the current group's band (CurGrpFreqMin..CurGrpFreqMax of the notice
// context); a row without band edges pairs at every frequency. A fifth
// pairing row raises 9.
void ChkRfStnClsX(const std::string& EStnCls, std::array<std::string, 5>& SStnCls, int16_t& Count, bool& Found,
                  std::string& Status);

// Search by halving in List (element 0 unused; searched over 1..upper, the
// last element when upper is 0) sorted either way without regard to case;
// the final match is exact. Returns the index found, 0 when none, and
// writes FoundIndex only when found. An empty list finds nothing.
int32_t BinSearchStr(const std::vector<std::string>& List, std::string_view Key, int32_t& FoundIndex,
                     int32_t Upper = 0);

}  // namespace nimbrel
