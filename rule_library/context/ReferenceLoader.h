#pragma once
// The loaders of the code lists, code pairs and names of the reference
// database into the thread's ReferenceStore: administrations, countries,
// satellite organisations, operating agencies, responsible administrations,
// station classes, statuses, polarisations, satellite and station names and
// the option numbers of rf_charact. The frequency lists follow with
// FrequencyListLoader.h.
//
// Common contract (the store loaders' contract is in FieldMapLoader.h):
// every list is read whole, in the order given per loader, and must have at
// least one row: a list without rows sets ErrFlag "E" and leaves the error
// triple as it was. Texts are stored as read (no trimming, case or decimal
// change). An error sets ErrFlag "E" and the triple, its source
// "Routine <loader> in Init class;  " and the error's own source.

#include <cstdint>
#include <memory>
#include <string>

#include "Connection.h"

namespace nimbrel {

// rf_adm rows in force (d_to Null), the database's order; a Null adm fails.
void GetRfTableAdm(const std::shared_ptr<Connection>& reference_db, int32_t& ErrNbr, std::string& ErrSrc,
                   std::string& ErrDscr, std::string& ErrFlag);
// rf_ctry rows in force, the database's order; Null texts are " ".
void GetRfTableCty(const std::shared_ptr<Connection>& reference_db, int32_t& ErrNbr, std::string& ErrSrc,
                   std::string& ErrDscr, std::string& ErrFlag);
// rf_sat_org by org_sym, then adm; Null texts are " ".
void GetRfTableNtwkOrg(const std::shared_ptr<Connection>& reference_db, int32_t& ErrNbr, std::string& ErrSrc,
                       std::string& ErrDscr, std::string& ErrFlag);
// rf_op_agcy by adm, then op_agcy; Null texts are " ".
void GetRfTableOpAgcy(const std::shared_ptr<Connection>& reference_db, int32_t& ErrNbr, std::string& ErrSrc,
                      std::string& ErrDscr, std::string& ErrFlag);
// rf_adm_resp by adm, then adm_resp; Null texts are " ".
void GetRfTableAdmResp(const std::shared_ptr<Connection>& reference_db, int32_t& ErrNbr, std::string& ErrSrc,
                       std::string& ErrDscr, std::string& ErrFlag);
// rf_stn_cls, the database's order; a Null stn_cls fails.
void GetRfTableStnCls(const std::shared_ptr<Connection>& reference_db, int32_t& ErrNbr, std::string& ErrSrc,
                      std::string& ErrDscr, std::string& ErrFlag);
// rf_status, the database's order; a Null st_code is " ".
void GetRfTableStatus(const std::shared_ptr<Connection>& reference_db, int32_t& ErrNbr, std::string& ErrSrc,
                      std::string& ErrDscr, std::string& ErrFlag);
// rf_polar by polar_type; a Null polar_type is " ".
void GetRfTablePolar(const std::shared_ptr<Connection>& reference_db, int32_t& ErrNbr, std::string& ErrSrc,
                     std::string& ErrDscr, std::string& ErrFlag);
// rf_sat_name by sat_name (case ignored), for search by halving; Null texts
// are empty.
void GetRfTableSatName(const std::shared_ptr<Connection>& reference_db, int32_t& ErrNbr, std::string& ErrSrc,
                       std::string& ErrDscr, std::string& ErrFlag);
// rf_stn_name by stn_name (case ignored), for search by halving; a Null
// name is empty.
void GetRfTableEStnName(const std::shared_ptr<Connection>& reference_db, int32_t& ErrNbr, std::string& ErrSrc,
                        std::string& ErrDscr, std::string& ErrFlag);
// The seven option lists of rf_charact in language "E", by option_no, in
// the order of ReferenceStore::kRfCharactFieldCodes. An empty list stops
// the load with "E"; the lists after it stay empty. A Null option_no fails
// the load: it names no option.
void GetRfTableCharact(const std::shared_ptr<Connection>& reference_db, int32_t& ErrNbr, std::string& ErrSrc,
                       std::string& ErrDscr, std::string& ErrFlag);

}  // namespace nimbrel
