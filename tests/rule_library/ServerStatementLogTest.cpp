// The test server's log, as the structure rules' tests read it back: from
// wherever the log has come to, also past the 2 GiB that a 32-bit offset
// holds (the server writes one file for the cluster's life).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "BasicRuntime.h"
#include "OdbcConnection.h"
#include "ServerStatementLog.h"
#include "TestDatabases.h"

namespace nimbrel {
namespace {

// The log is made to reach past 2 GiB by lengthening its file as a sparse
// one (no disk taken): the server goes on writing at its end.
TEST(ServerStatementLogPostgresTest, ReadsWhatTheServerLogsPastTwoGibibytes) {
  NIMBREL_SKIP_UNLESS_AVAILABLE(TestBackend::Postgres);
  const std::shared_ptr<Connection> superuser = OdbcConnection::Open(PostgresDsn(), "", "", false);
  const std::filesystem::path file = std::filesystem::path(basic::ToText(superuser->Scalar("SHOW data_directory"))) /
                                     basic::ToText(superuser->Scalar("SELECT pg_catalog.pg_current_logfile()"));
  constexpr uintmax_t kPast32Bits = uintmax_t{1} << 31;
  if (const uintmax_t size = std::filesystem::file_size(file); size <= kPast32Bits) {
    std::filesystem::resize_file(file, size + kPast32Bits);
  }
  test::ServerStatementLog log(*superuser);
  superuser->Execute("DO $$BEGIN RAISE LOG 'nimbrel past the 32-bit offsets'; END$$");
  const std::vector<test::ServerStatementLog::Entry> entries = log.Since();
  EXPECT_TRUE(std::any_of(entries.begin(), entries.end(), [](const test::ServerStatementLog::Entry& e) {
    return e.message == "nimbrel past the 32-bit offsets";
  }));
}

}  // namespace
}  // namespace nimbrel
