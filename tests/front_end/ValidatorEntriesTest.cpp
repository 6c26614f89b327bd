// A validator object kept across the calls of a run: the slots that share
// it see one object, and a new one starts where the run says so.
#include "ValidatorEntries.h"

#include <gtest/gtest.h>

namespace nimbrel {
namespace {

// Counts its calls, as a validator whose members carry over would.
struct CountingValidator {
  static inline int created = 0;
  CountingValidator() { ++created; }
  int calls = 0;
};

TEST(KeptValidatorTest, SlotsShareOneObjectUntilANewOneStarts) {
  CountingValidator::created = 0;
  const KeptValidator<CountingValidator> kept;
  const KeptValidator<CountingValidator> other_slot = kept;  // a second entry holding the same object
  ++kept.Current().calls;  // an entry called before the one that starts the object
  ++kept.Fresh().calls;
  ++other_slot.Current().calls;
  ++kept.Current().calls;
  EXPECT_EQ(kept.Current().calls, 3);
  EXPECT_EQ(&kept.Current(), &other_slot.Current());
  EXPECT_EQ(CountingValidator::created, 2);
}

TEST(KeptValidatorTest, OneObjectPerGroup) {
  CountingValidator::created = 0;
  const KeptValidator<CountingValidator> stations;
  for (int32_t grp : {101, 101, 101, 102, 102, 101}) ++stations.For(grp).calls;
  EXPECT_EQ(stations.For(101).calls, 1);  // group 101 again after 102 starts anew
  EXPECT_EQ(CountingValidator::created, 3);
}

// The window runs one notice after another with the same entries: a run
// starts with none kept, even for the group the last run ended with.
TEST(KeptValidatorTest, ARunStartsWithNoneKept) {
  CountingValidator::created = 0;
  const KeptValidator<CountingValidator> stations;
  ++stations.For(101).calls;
  stations.Forget();
  EXPECT_FALSE(stations.Holds());
  EXPECT_EQ(stations.For(101).calls, 0);
  EXPECT_EQ(CountingValidator::created, 2);
  EXPECT_TRUE(ValidatorEntries::Built().RunStarts) << "the built entries let their kept validators go";
}

TEST(ValidatorEntriesTest, TheBeamValidatorIsWiredIn) { EXPECT_TRUE(ValidatorEntries::Built().ValSBeam); }

TEST(ValidatorEntriesTest, TheAssignmentAndEmissionValidatorsAreWiredIn) {
  const ValidatorEntries entries = ValidatorEntries::Built();
  EXPECT_TRUE(entries.ValAssgn);
  EXPECT_TRUE(entries.ValEmiss);
}

TEST(ValidatorEntriesTest, TheValidatorsOfModulationProvisionsAndPublicationsAreWiredIn) {
  const ValidatorEntries entries = ValidatorEntries::Built();
  EXPECT_TRUE(entries.ValModChar);
  EXPECT_TRUE(entries.ValProvn);
  EXPECT_TRUE(entries.ValGPub);
}

}  // namespace
}  // namespace nimbrel
