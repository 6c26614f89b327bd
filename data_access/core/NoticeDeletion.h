#pragma once
// Deleting a notice's rows table by table: each routine deletes every row of
// its table whose ntc_id is the notice's, on the shared connection (91,
// object not set, before one is set). Engine failures reach the caller
// unchanged (3146). The antenna and beam rows go through their record sets
// instead, which delete what hangs on them.

#include <cstdint>
#include <string_view>

namespace nimbrel {

void DeleteNoticeComEl(int32_t ntc_id);
void DeleteNoticeMemos(int32_t ntc_id);
void DeleteNoticeNonGeo(int32_t ntc_id);
void DeleteNoticeStraps(int32_t ntc_id);
void DeleteNoticeVrsNtwk(int32_t ntc_id);
void DeleteNoticeNgmas(int32_t ntc_id);
void DeleteNoticeAttachments(int32_t ntc_id);
void DeleteNoticeOrbits(int32_t ntc_id);
void DeleteNoticePhases(int32_t ntc_id);
void DeleteNoticePubSsn(int32_t ntc_id);
void DeleteNoticeEStn(int32_t ntc_id);
void DeleteNoticeHorElevs(int32_t ntc_id);
void DeleteNoticePlStraps(int32_t ntc_id);
void DeleteNoticeGeo(int32_t ntc_id);
void DeleteNoticeHistory(int32_t ntc_id);
void DeleteNoticeOverlaps(int32_t ntc_id);
void DeleteNoticeFreqs(int32_t ntc_id);

// The notice's rows of any table of the notice database (5, invalid call,
// for a name off that list): what the routines above share.
void DeleteNoticeRows(std::string_view table, int32_t ntc_id);

}  // namespace nimbrel
