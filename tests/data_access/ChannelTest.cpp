// The channel calculator against a reference database file named by the
// settings file: channel numbers around the plan's base, the up-link base
// for "R" only, plan "A30B", and a plan that was never loaded.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "ClassFactory.h"
#include "DdlScript.h"
#include "Notifier.h"
#include "RecordingNotifier.h"
#include "SqliteConnection.h"
#include "TamblinTestSupport.h"
#include "cChannel.h"

namespace nimbrel {
namespace {

using testing_support::ErrorNumber;
using testing_support::ScopedSettingsFile;
using testing_support::UsePrivateOdbcFiles;

// Builds a reference database for each test and names it in a settings file, which has to be
// written before a channel object looks for its plan.
class ChannelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UsePrivateOdbcFiles();
    ResetTamblinState();
    previous_ = Notifier::SetCurrent(notifier_);
    const std::string file = dir_.File("refdata.db3");
    auto cn = SqliteConnection::Open(file, true, false);
    RunDdl(*cn, ReferenceSchemaDdl());
    cn->Execute(
        "INSERT INTO rf_plan (plan_id, freq_up, freq_down, chan_space) VALUES ('P1', 14000.0000049, 10950, 20)");
    // The Null spacing acts as zero in the division, which is why counting channels under this
    // plan raises an error.
    cn->Execute("INSERT INTO rf_plan (plan_id, freq_up, freq_down, chan_space) VALUES ('NOSPACE', 1, 1, NULL)");
    std::ofstream(settings_.Path()) << "[GLOBAL]\nPellidordb=" << file << "\n";
  }
  void TearDown() override {
    Notifier::SetCurrent(previous_);
    OdbcIni::RemoveDsn("myrefdb");
    ResetTamblinState();
  }

  // Must stay declared before settings_, which is constructed from it and destroyed before it.
  TempDir dir_;
  ScopedSettingsFile settings_{dir_};
  std::shared_ptr<RecordingNotifier> notifier_ = std::make_shared<RecordingNotifier>();
  std::shared_ptr<Notifier> previous_;
};

TEST_F(ChannelTest, ChannelsCountSpacingsFromTheBaseOfTheDirection) {
  auto channel = ClassFactory::Instance().CreateAs<cChannel>("5F8FF562-EDEE-441E-8232-FF5CD5C22A37");
  channel->plan_id("P1");
  channel->Init();
  struct Case {
    double freq;
    const char* emi_rcp;
    int16_t expected;
  };
  // The steps differ above and below the base 10950 with spacing 20: 10960, half a spacing up, is
  // already channel 2, while 10930, a full spacing down, is still 1. Lower-case "r" uses the
  // down-link base. 14010 must give 2 although P1's stored up-link base lies 0.0000049 above
  // 14000.
  const Case cases[] = {
      {10950, "E", 1},  {10959.9, "E", 1}, {10960, "E", 2}, {10940, "E", 1}, {10930, "E", 1}, {10920, "E", 0},
      {10919, "E", -1}, {10950, "r", 1},   {14000, "R", 1}, {14010, "R", 2}, {13970, "R", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.freq) + c.emi_rcp);
    EXPECT_EQ(channel->GetCentreChannel(c.freq, c.emi_rcp), c.expected);
  }
  // About 50 million spacings do not fit a 16-bit channel number, so the call must raise instead
  // of wrapping.
  EXPECT_EQ(ErrorNumber([&] { channel->GetCentreChannel(1e9, "E"); }), err::kOverflow);
  EXPECT_TRUE(notifier_->Messages().empty());
}

TEST_F(ChannelTest, PlanA30BIsChannelOneAndAPlanWithoutSpacingCannotCount) {
  cChannel channel;
  channel.plan_id("A30B");
  EXPECT_EQ(channel.GetCentreChannel(12345.6, "E"), 1) << "even before Init";

  channel.plan_id("NOSPACE");
  channel.Init();
  EXPECT_EQ(ErrorNumber([&] { channel.GetCentreChannel(1, "E"); }), err::kDivisionByZero);
  // P1 is loaded again so that the values left for "MISSING" are its base and spacing, not those
  // of NOSPACE.
  channel.plan_id("P1");
  channel.Init();
  channel.plan_id("MISSING");
  channel.Init();  // no row: the values read before stay
  EXPECT_EQ(channel.GetCentreChannel(10960, "E"), 2);
}

}  // namespace
}  // namespace nimbrel
