#pragma once
// Look-ups in the production database: whether a satellite name already has
// a notice in status "50" there. The production database is the data source
// of settings [GLOBAL] ProdDSN (default "MorvikP-ING"), opened anew by every
// look-up (NoticeContext::ProdDbObj, ProdDbCn). When the notice database is
// not the default data source, the notice database itself is asked.
//
// SatName is bound into the statements, never pasted into them.

#include <cstdint>
#include <string>

namespace nimbrel {

// The production data source of this installation.
std::string ProductionDataSource();

// The production data source is defined (registered) on this machine: a
// site without one validates without the production look-ups.
bool ProductionDataSourceDefined();

// Opens the production data source into ProdDbObj and ProdDbCn. Opened is
// false, after a message, when no such data source is registered. An open
// that fails is raised.
void OpenProdDb(bool& Opened);

// FoundA := a notice of reason "A" with the satellite name (blanks around it
// ignored) is in status "50"; FoundC, only for a geostationary notice whose
// NtfRsn is "N", the same for reason "C". On a failure, a production
// database that cannot be reached included: Status "F", ErrNbr and ErrDscr
// tell why (ErrSrc untouched) and the flags keep what they reached, so the
// caller reports the failure and no finding on the missing notice.
void GetProdDbNtcData(const std::string& SatName, const std::string& NtfRsn, bool& FoundA, bool& FoundC,
                      int32_t& ErrNbr, std::string& ErrSrc, std::string& ErrDscr, std::string& Status);

}  // namespace nimbrel
