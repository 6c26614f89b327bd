#pragma once
// The loaders of the cross-check rules of one notice kind: the checks
// (VrCxChk), their list entries (VrCxLst) and their related fields
// (VrCxRel), from the rules database into the thread's RuleStore. The
// common contract of the store loaders is in FieldMapLoader.h; here:
//
// - Each row is read once for every basic rule of its kind and val_no
//   (rel_val_no for the related fields): a row without a basic rule is not
//   loaded (its element stays fresh, the count being that of the table's
//   own rows); a row whose val_no has two basic rules comes twice and fails
//   the load when that passes the count.
// - Key columns (ntc_code, emi_rcp, chk_type of a check; ntc_code, emi_rcp,
//   cmp_op of a list entry or related field): a Null is stored as " " and
//   marks the load as failed (ErrFlag "E", triple untouched) while the
//   remaining rows are still read.
// - Value columns (value_cx, value_rel): Null, or "null" or "blank" in any
//   case as read, become " "; other values are trimmed and, when the basic
//   rule of the field (of the related field for value_rel) has data_type
//   exactly "N", get the regional decimal sign.
// - Error sources are the error's own, without a routine prefix.
// - The kind without list entries is allowed: VrCxLstCount 0, ErrFlag left
//   as it was. Without checks or related fields: ErrFlag "E".

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "Connection.h"

namespace nimbrel {

void GetVrCxChkAll(const std::shared_ptr<Connection>& rules_db, std::string_view spa_earth,
                   std::string_view reg_decimal, int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr,
                   std::string& ErrFlag);

void GetVrCxLstAll(const std::shared_ptr<Connection>& rules_db, std::string_view spa_earth,
                   std::string_view reg_decimal, int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr,
                   std::string& ErrFlag);

void GetVrCxRelAll(const std::shared_ptr<Connection>& rules_db, std::string_view spa_earth,
                   std::string_view reg_decimal, int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr,
                   std::string& ErrFlag);

}  // namespace nimbrel
