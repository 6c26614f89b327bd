/*
 * Keeps a constant table of run-time messages, handed out whole as a span or searched by number.
 * Both ways lead into the same static storage, so a caller may keep the span or a pointer but must
 * not free it.
 */
#include "AddedRunTimeMessages.h"

#include <array>

namespace nimbrel {
namespace {

// The texts the demo rules databases carry as well (examples/all_rules.d).
constexpr std::array<AddedRunTimeMessage, 3> kAdded{{
    {kPassedOverMsg, "F", "Unexpected error passed over; the validation went on"},
    {kProductionUndefined, "W", "Production database not defined: its look-up was passed over"},
    {kNoChannelPlanMsg, "F",
     "Channel plan of the notice not usable: its rf_plan row is missing or gives no channel spacing"},
}};

}  // namespace

std::span<const AddedRunTimeMessage> AddedRunTimeMessages() { return kAdded; }

const AddedRunTimeMessage* FindAddedRunTimeMessage(int16_t seq_no) {
  for (const AddedRunTimeMessage& m : kAdded) {
    if (m.seq_no == seq_no) return &m;
  }
  return nullptr;
}

}  // namespace nimbrel
