/*
 * Checks how an operator's id and role are worked out. The id comes from the account name. The
 * role found, Y or N, comes from membership of the group named in the settings, and the role
 * requested is then weighed against it.
 */
#include "UserRole.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "FrontEndTestFiles.h"
#include "IniFile.h"

namespace nimbrel {
namespace {

TEST(UserRoleTest, OperIdFromTheAccountName) {
  // ab cd efghij loses its blanks, is cut to eight characters and put in capitals; 19 characters
  // are still taken, 20 give NONAME.
  const std::pair<std::string, std::string> cases[] = {
      {"ab cd efghij", "ABCDEFGH"},
      {"smith", "SMITH"},
      {"", "NONAME"},
      {"   ", "NONAME"},
      {std::string(19, 'a'), "AAAAAAAA"},
      {std::string(20, 'a'), "NONAME"},
  };
  for (const auto& [name, id] : cases) EXPECT_EQ(UserRole::OperId(name), id) << "'" << name << "'";
}

TEST(UserRoleTest, CommandLineLowersTheRoleButNeverRaisesIt) {
  struct Case {
    std::string found, requested, effective;
    bool refused;
  };
  const Case cases[] = {
      {"N", "", "N", false}, {"Y", "", "Y", false}, {"Y", "N", "N", false},
      {"N", "N", "N", false}, {"N", "Y", "N", true}, {"Y", "Y", "Y", false},
  };
  for (const Case& c : cases) {
    // Starts as the opposite of the expected value, so the check fails unless Effective sets it.
    bool refused = !c.refused;
    EXPECT_EQ(UserRole::Effective(c.found, c.requested, refused), c.effective) << c.found << c.requested;
    EXPECT_EQ(refused, c.refused) << c.found << c.requested;
  }
}

TEST(UserRoleTest, BureauRoleIsMembershipOfTheConfiguredGroup) {
  TempDir dir;
  const IniFile settings(dir.File("QX_SOFT.ini"));
  const group* own = getgrgid(getegid());
  ASSERT_NE(own, nullptr);
  // Copied at once, since a later group lookup may overwrite what getgrgid returned.
  const std::string own_group = own->gr_name;

  EXPECT_TRUE(UserRole::InGroup(own_group));
  EXPECT_FALSE(UserRole::InGroup("no_such_group_nimbrel_test"));
  EXPECT_FALSE(UserRole::InGroup(""));

  ASSERT_TRUE(settings.WriteString("Nimbrel_V6", "BureauGroup", own_group));
  EXPECT_EQ(UserRole::FoundRole(settings), "Y");
  ASSERT_TRUE(settings.WriteString("Nimbrel_V6", "BureauGroup", "no_such_group_nimbrel_test"));
  EXPECT_EQ(UserRole::FoundRole(settings), "N");
}

}  // namespace
}  // namespace nimbrel
