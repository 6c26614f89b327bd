#pragma once
// The loaders of the last rule tables of a run: dependency rules (VrDpnd),
// notice-structure rules (VrNtcStr) and duplicate rules (VrDupl) of one
// notice kind, every row of the kind once, from the rules database into the
// thread's RuleStore. The common contract of the store loaders is in
// FieldMapLoader.h; here:
//
// - Key columns (ntc_code, emi_rcp): trimmed; a Null is stored as " " and
//   marks the load as failed (ErrFlag "E", triple untouched) while the
//   remaining rows are still read. A Null sql_stmt is stored as Null and
//   marks the load the same way.
// - vr_dpnd.rel_val_no is text holding the related field's validation
//   number: it is stored as the 16-bit number of its trimmed text; Null or
//   a text that is not a number fails the load (94 or 13), since the
//   dependency evaluator cannot do without that field.
// - VrNtcStrCount and VrDuplCount hold the count as the count query gave it.
// - A kind without rows in any of the three tables: ErrFlag "E" (the
//   duplicate rules are applied by nothing, but a rules database without
//   them is incomplete).
// - Error sources are the error's own, without a routine prefix.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "Connection.h"

namespace nimbrel {

class RuleStore;

void GetVrDpndAll(const std::shared_ptr<Connection>& rules_db, std::string_view spa_earth, int32_t& ErrNbr,
                  std::string& ErrSrc, std::string& ErrDscr, std::string& ErrFlag);

void GetVrNtcStrAll(const std::shared_ptr<Connection>& rules_db, std::string_view spa_earth, int32_t& ErrNbr,
                    std::string& ErrSrc, std::string& ErrDscr, std::string& ErrFlag);
// The same rows into `store` rather than the run's: the start of a run
// reads them so before its own store is loaded, to judge the statements
// the run would take.
void GetVrNtcStrAll(const std::shared_ptr<Connection>& rules_db, std::string_view spa_earth, RuleStore& store,
                    int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr, std::string& ErrFlag);

void GetVrDuplAll(const std::shared_ptr<Connection>& rules_db, std::string_view spa_earth, int32_t& ErrNbr,
                  std::string& ErrSrc, std::string& ErrDscr, std::string& ErrFlag);

}  // namespace nimbrel
