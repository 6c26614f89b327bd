/*
 * Removes a notice's rows from one table per call. The named routines only supply a table name to
 * DeleteNoticeRows, which builds and runs the statement. No transaction is opened here, so a
 * caller that needs several deletions to succeed or fail together must provide one.
 */
#include "NoticeDeletion.h"

#include <string>

#include "NoticeTables.h"
#include "TamblinState.h"

namespace nimbrel {

void DeleteNoticeRows(std::string_view table, int32_t ntc_id) {
  const std::string source = "DeleteNotice";
  // The name is checked while the SQL is built, before the connection is fetched, so an unknown
  // table raises with nothing deleted.
  const std::string sql = "DELETE FROM " + NoticeTableIdent(table, source) + " WHERE ntc_id = ?";
  SharedConnection(source).Execute(sql, {Value(ntc_id)});
}

// The literals in these routines are checked at run time, not by the compiler: each must stay in
// the list in NoticeTables.cpp, or its call raises.
void DeleteNoticeComEl(int32_t ntc_id) { DeleteNoticeRows("com_el", ntc_id); }
void DeleteNoticeMemos(int32_t ntc_id) { DeleteNoticeRows("ntc_memo", ntc_id); }
void DeleteNoticeNonGeo(int32_t ntc_id) { DeleteNoticeRows("non_geo", ntc_id); }
void DeleteNoticeStraps(int32_t ntc_id) { DeleteNoticeRows("strap", ntc_id); }
void DeleteNoticeVrsNtwk(int32_t ntc_id) { DeleteNoticeRows("vrs_ntwk", ntc_id); }
void DeleteNoticeNgmas(int32_t ntc_id) { DeleteNoticeRows("ngma", ntc_id); }
void DeleteNoticeAttachments(int32_t ntc_id) { DeleteNoticeRows("attch", ntc_id); }
void DeleteNoticeOrbits(int32_t ntc_id) { DeleteNoticeRows("orbit", ntc_id); }
void DeleteNoticePhases(int32_t ntc_id) { DeleteNoticeRows("phase", ntc_id); }
void DeleteNoticePubSsn(int32_t ntc_id) { DeleteNoticeRows("pub_ssn", ntc_id); }
void DeleteNoticeEStn(int32_t ntc_id) { DeleteNoticeRows("e_stn", ntc_id); }
void DeleteNoticeHorElevs(int32_t ntc_id) { DeleteNoticeRows("hor_elev", ntc_id); }
void DeleteNoticePlStraps(int32_t ntc_id) { DeleteNoticeRows("pl_strap", ntc_id); }
void DeleteNoticeGeo(int32_t ntc_id) { DeleteNoticeRows("geo", ntc_id); }
void DeleteNoticeHistory(int32_t ntc_id) { DeleteNoticeRows("history", ntc_id); }
void DeleteNoticeOverlaps(int32_t ntc_id) { DeleteNoticeRows("overlap", ntc_id); }
void DeleteNoticeFreqs(int32_t ntc_id) { DeleteNoticeRows("freq", ntc_id); }

}  // namespace nimbrel
