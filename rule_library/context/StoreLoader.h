#pragma once
// The order in which the start of a run loads the rule and reference tables
// after the field map and the basic rules, with the table label and message
// number of the run-time finding that a failed load produces, and a runner
// that calls them in that order.
//
// Every step calls one loader with the run's rules and reference
// connections, notice kind and regional decimal sign, and the caller's
// error triple and status letter, which the loader sets as its own contract
// says (FieldMapLoader.h). LoadStoreTables stops at the first step after
// which the status letter is "E" (a letter that is "E" on entry stops it at
// the first step) and returns that step; the caller records the finding and
// ends the run. The tables after it are not loaded.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "Connection.h"

namespace nimbrel {

struct StoreLoadStep {
  using Loader = void (*)(const std::shared_ptr<Connection>& rules_db,
                          const std::shared_ptr<Connection>& reference_db, std::string_view spa_earth,
                          std::string_view reg_decimal, int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr,
                          std::string& ErrFlag);
  const char* loader;       // the loader's name, "GetVrBasLstAll"
  const char* table_label;  // the table name of the finding, "vr_bas_lst"
  int16_t msg_seq_no;       // the finding's message number
  Loader load;
};

// The 25 steps in loading order: allowed symbols, cross-checks, dependency,
// notice-structure and duplicate rules, then the reference lists.
std::span<const StoreLoadStep> StoreLoadSteps();

// Runs the steps in order; the failed step, or nullptr when all loaded.
const StoreLoadStep* LoadStoreTables(const std::shared_ptr<Connection>& rules_db,
                                     const std::shared_ptr<Connection>& reference_db, std::string_view spa_earth,
                                     std::string_view reg_decimal, int32_t& ErrNbr, std::string& ErrSrc,
                                     std::string& ErrDscr, std::string& ErrFlag);

// Empties what the steps load (the rule tables after the field map and the
// basic rules, every reference list), as a fresh store holds them.
void UnloadStoreTables();

}  // namespace nimbrel
