#pragma once
// The run-time messages this program added to the numbered ones of the
// rules databases: each number with its severity and its text. A site's
// rules database written before them holds no row for them; a finding of
// one then takes the severity and text kept here (cErrMsg), so that it is
// neither "?" nor counted as an "other" finding, and the start of a run
// never asks the rules database for them. A row the rules database does
// hold for the number (a translation, say) wins.

#include <cstdint>
#include <span>

namespace nimbrel {

// An unexpected error that a validator passed over and went on.
constexpr int16_t kPassedOverMsg = 96;
// The production database is not defined: its look-up was passed over.
constexpr int16_t kProductionUndefined = 97;
// The notice's channel plan has no rf_plan row or no channel spacing.
constexpr int16_t kNoChannelPlanMsg = 98;

struct AddedRunTimeMessage {
  int16_t seq_no;
  const char* sever_code;
  const char* msg_txt;
};

std::span<const AddedRunTimeMessage> AddedRunTimeMessages();

// The added message of this number; nullptr for any other number.
const AddedRunTimeMessage* FindAddedRunTimeMessage(int16_t seq_no);

}  // namespace nimbrel
