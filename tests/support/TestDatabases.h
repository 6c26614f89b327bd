#pragma once
// Fresh databases for tests, one per backend, so that one test body runs on
// the SQLite file and on the PostgreSQL data source alike:
//
//   class ThingTest : public ::testing::TestWithParam<TestBackend> {
//     void SetUp() override {
//       NIMBREL_SKIP_UNLESS_AVAILABLE(GetParam());
//       cn_ = OpenFreshDatabase(GetParam(), dir_);
//     }
//     TempDir dir_;
//     std::shared_ptr<Connection> cn_;
//   };
//   INSTANTIATE_TEST_SUITE_P(Backends, ThingTest, AllBackends(), BackendParamName());
//
// The PostgreSQL instance runs only when NIMBREL_TEST_PG_DSN names a data
// source (the CTest entries whose names end in "_postgres" set it, together
// with private ODBCSYSINI/ODBCINI files); otherwise it is skipped. Instance
// names carry "Postgres", which is how CTest tells the two runs apart.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include "Connection.h"

namespace nimbrel {

enum class TestBackend { Sqlite, Postgres };

// "Sqlite" or "Postgres".
std::string BackendName(TestBackend backend);

// The data source of the test server; "" when none is configured.
std::string PostgresDsn();
// The data source of the test server's second database, made with the ICU
// locale en-US, where the first has the locale C (NIMBREL_TEST_PG_ICU_DSN);
// "" when none is configured.
std::string PostgresIcuDsn();
bool PostgresAvailable();
bool BackendAvailable(TestBackend backend);

// Both backends, for INSTANTIATE_TEST_SUITE_P.
inline auto AllBackends() { return ::testing::Values(TestBackend::Sqlite, TestBackend::Postgres); }

// Names parameterised instances after their backend.
struct BackendParamName {
  std::string operator()(const ::testing::TestParamInfo<TestBackend>& info) const {
    return BackendName(info.param);
  }
};

// Skips the running test (from SetUp or the body) when its backend is missing.
#define NIMBREL_SKIP_UNLESS_AVAILABLE(backend)                                            \
  do {                                                                                    \
    if (!::nimbrel::BackendAvailable(backend)) {                                          \
      GTEST_SKIP() << ::nimbrel::BackendName(backend) << " is not available (set NIMBREL_TEST_PG_DSN)"; \
    }                                                                                     \
  } while (false)

// A new empty folder (mkdtemp under $TMPDIR, else /tmp), removed with all it
// holds when the object goes. Tests keep their files here so that they can
// run in parallel.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& Path() const noexcept { return path_; }
  // Path() + "/" + name.
  std::string File(std::string_view name) const;

 private:
  std::string path_;
};

// An open, empty, writable database: SQLite a new file in dir; PostgreSQL
// the test data source with its public schema dropped and made again (with
// citext, which lives there). Raises nimbrel::Error when it cannot, and
// std::runtime_error for PostgreSQL when no data source is configured.
std::shared_ptr<Connection> OpenFreshDatabase(TestBackend backend, TempDir& dir);
// The same on another data source of the test server.
std::shared_ptr<Connection> OpenFreshServerDatabase(const std::string& dsn);

// Another writable connection to the database cn is open on (its file, or
// the test data source), with these waits (see SetWaits).
std::shared_ptr<Connection> OpenAnotherConnection(const Connection& cn, std::chrono::milliseconds lock_wait,
                                                  std::chrono::milliseconds statement_limit);
// Gives a connection of either backend its lock wait and statement limit.
void SetWaits(Connection& cn, std::chrono::milliseconds lock_wait, std::chrono::milliseconds statement_limit);

// The role of the test server that may only read the tables of its
// database (scripts/pg-test-server), which a fresh server database names as
// its reader login.
inline constexpr char kReaderRole[] = "nimbrel_reader";

}  // namespace nimbrel
