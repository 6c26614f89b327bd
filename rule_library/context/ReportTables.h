#pragma once
// The report tables of the notice database at the start of a run: making sure
// vr_rep_com (one header row per notice) and vr_rep_det (one row per finding)
// exist, clearing a notice's earlier rows, and writing the header row. They
// work on NtcDbCn of the thread's NoticeContext (borrowed) and raise nothing:
// failures come back as a status letter "E" with an error triple, or as false.
// Every value reaches SQL as a bound parameter.
//
// A missing table is created with the definition (columns, key, indexes) the
// notice schema gives it, so that a notice database made before the report
// existed gets both tables on its first run.

#include <cstdint>
#include <string>
#include <string_view>

#include "Value.h"

namespace nimbrel {

class Connection;

// Creates vr_rep_com when the notice database lacks it. Flag "E" and the
// triple when it is missing and cannot be created; otherwise Flag untouched.
void CreateRepCommTable(int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr, std::string& Flag);
// The same for vr_rep_det.
void CreateRepDetTable(int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr, std::string& Flag);

// Deletes the notice's vr_rep_com rows; true when none are left, false on a
// database failure, whose engine text goes to `why` when given, or when rows
// are left after the delete (`why` says so).
bool ClearRepComm(int32_t ntcId, std::string* why = nullptr);
// The same for vr_rep_det.
bool ClearRepDet(int32_t ntcId, std::string* why = nullptr);

// Writes the notice's header row (ntc_id, language = ValLanguage, oper_id,
// d_val and d_start = now) unless the notice has one already. Flag " ", or
// "E" on a database failure or when the database took no row without an
// error (a trigger skipped it); `why`, when given, then says which.
void CreateRepCommRec(int32_t ntcId, const std::string& OperId, std::string& Flag, std::string* why = nullptr);

// How many of the notice's findings on cn have the severity 'F' (fatal) or,
// for any other letter, 'W' (warning), as the database gives the count.
Value SeverityCount(Connection& cn, int32_t ntcId, char severity);

// The CREATE TABLE and CREATE INDEX statements of one table of a schema
// script ("" when the script has no such table).
std::string TableDdl(std::string_view schema, std::string_view table);

}  // namespace nimbrel
