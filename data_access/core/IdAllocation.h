#pragma once
// New keys: notice ids, sequence numbers, mask ids and pattern ids. Each is
// the largest value in use plus one (1 when there is none), read without any
// lock or reservation: callers that race must bracket the allocation and the
// insert in one transaction.
//
// Tables are named from the notice database's fixed list (5, invalid call,
// otherwise). No allocator ever answers 0 or a value it cannot hand out: an
// engine failure is raised unchanged (3146), a 16-bit sequence number past
// 32767 or a 32-bit id past its range raises 6 (overflow), and GetNewNtcId
// raises 6 when no id below 200000000 is left (those ids are reserved).
// The routines without a connection argument work on the shared connection
// (91, object not set, before one is set).

#include <cstdint>
#include <memory>
#include <string_view>

#include "Connection.h"

namespace nimbrel {

// One more than the highest notice id below 200000000.
int32_t GetNewNtcId(const std::shared_ptr<Connection>& cn);
// One more than the highest seq_no of the group's rows in table.
int16_t GetNewSeqNo(int32_t grp_id, std::string_view table);
// One more than the highest seq_no of the notice's rows in table.
int16_t GetNewNtcSeqNo(std::string_view table, int32_t ntc_id);
// One more than the highest mask_id of mask_info.
int32_t GetNewMaskId(const std::shared_ptr<Connection>& cn);
// One more than the highest pattern_id of ant_type.
int32_t GetNewPatternId(const std::shared_ptr<Connection>& cn);
// One more than the highest network-system number (rs49ntc_id of ntwk_syst),
// on the shared connection.
int32_t GetNextrs49No();

}  // namespace nimbrel
