#pragma once
// The loaders of the first rule tables of a run: the field map with its
// current-value slots, the basic rules and the allowed-symbol lists of one
// notice kind, from the rules database into the thread's RuleStore. The
// rest of the rules follow with CrossCheckLoader.h and DependencyLoader.h.
//
// Common contract of every store loader:
// - It reads with bound parameters (the kind, the table and field of a
//   format look-up), never by pasting values into SQL.
// - It first empties its table(s) in the store, so a table whose load stops
//   early, or finds no row, never shows rows of an earlier run; it then
//   counts the rows of the kind, makes the arrays that size and reads the
//   rows in its query's order, and indexes the table.
// - It never raises. Failure: ErrFlag "E" with the error triple (number,
//   source, description); a required table without rows of the kind: ErrFlag
//   "E" and the triple left as it was. Success leaves ErrFlag as it was.
// - Error sources of the loaders here: "Routine <loader> in Init class;  "
//   followed by the error's own source (table.column for a data error).
//
// spa_earth is the notice kind ("S" or "E"); reg_decimal the regional
// decimal sign that numeric symbols are written with ("" keeps ".").

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "Connection.h"

namespace nimbrel {

// Field map (VrDbStr) and current-value slots (CurVal...). VrDbStrCount is
// the number of basic rules of the kind: the vr_db_str rows that have a
// basic rule of the same val_no, kind and emi_rcp fill the elements from 1
// in ascending val_no, and elements past them keep fresh values. format
// comes from rf_morvik of the reference database (" " when it has no row
// for the field; a Null format fails the load). Each filled slot gets the
// row's table, field and val_no, the kind, notice id 0, beam and emi_rcp
// " ", group 0, the value " " and set flag 0.
// ErrFlag "E" also when the kind has no basic rule; "S" when it has basic
// rules but no field of the field map matches them.
void GetNtcFieldsValNo(const std::shared_ptr<Connection>& rules_db, const std::shared_ptr<Connection>& reference_db,
                       std::string_view spa_earth, int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr,
                       std::string& ErrFlag);

// Basic rules (VrBasic), ascending val_no. Null val_no and bounds stay Null;
// a Null optional text becomes " "; a Null spa_earth, ntc_code, emi_rcp or
// f_adm_qx fails the load. A Null check flag (cx_chk, dupl_chk, dpnd_chk,
// xtend_chk) is false: the rule asks for no such check.
void GetVrBasic(const std::shared_ptr<Connection>& rules_db, std::string_view spa_earth, int32_t& ErrNbr,
                std::string& ErrSrc, std::string& ErrDscr, std::string& ErrFlag);

// Allowed symbols (VrBasLst) by val_no, then seq_no; a Null symbol is " ",
// and the symbols of a field whose basic data_type is exactly "N" get the
// regional decimal sign.
void GetVrBasLstAll(const std::shared_ptr<Connection>& rules_db, std::string_view spa_earth,
                    std::string_view reg_decimal, int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr,
                    std::string& ErrFlag);

}  // namespace nimbrel
