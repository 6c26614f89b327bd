#include "TestDatabases.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "OdbcConnection.h"
#include "SqliteConnection.h"

namespace nimbrel {

std::string BackendName(TestBackend backend) {
  return backend == TestBackend::Postgres ? "Postgres" : "Sqlite";
}

std::string PostgresDsn() {
  const char* dsn = std::getenv("NIMBREL_TEST_PG_DSN");
  return dsn == nullptr ? std::string() : std::string(dsn);
}

std::string PostgresIcuDsn() {
  const char* dsn = std::getenv("NIMBREL_TEST_PG_ICU_DSN");
  return dsn == nullptr ? std::string() : std::string(dsn);
}

bool PostgresAvailable() { return !PostgresDsn().empty(); }

bool BackendAvailable(TestBackend backend) {
  return backend == TestBackend::Sqlite || PostgresAvailable();
}

TempDir::TempDir() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = (base != nullptr && *base != '\0' ? std::string(base) : std::string("/tmp")) +
                        "/nimbrel-test-XXXXXX";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (mkdtemp(buffer.data()) == nullptr) {
    throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
  }
  path_ = buffer.data();
}

TempDir::~TempDir() {
  std::error_code ignored;  // a destructor never throws; leftovers are harmless
  std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::File(std::string_view name) const { return path_ + "/" + std::string(name); }

std::shared_ptr<Connection> OpenFreshDatabase(TestBackend backend, TempDir& dir) {
  if (backend == TestBackend::Sqlite) {
    static int serial = 0;
    return SqliteConnection::Open(dir.File("test" + std::to_string(++serial) + ".db3"), /*create=*/true,
                                  /*read_only=*/false);
  }
  const std::string dsn = PostgresDsn();
  if (dsn.empty()) throw std::runtime_error("NIMBREL_TEST_PG_DSN is not set");
  return OpenFreshServerDatabase(dsn);
}

std::shared_ptr<Connection> OpenFreshServerDatabase(const std::string& dsn) {
  std::shared_ptr<Connection> cn = OdbcConnection::Open(dsn, "", "", /*read_only=*/false);
  cn->Execute("DROP SCHEMA IF EXISTS public CASCADE");
  cn->Execute("CREATE SCHEMA public");
  // As the schema a database is made with: every role may look up its names
  // (the reader role of the test server reads its tables).
  cn->Execute("GRANT USAGE ON SCHEMA public TO PUBLIC");
  cn->Execute("CREATE EXTENSION IF NOT EXISTS citext SCHEMA public");
  // The statements of a rules database run under a role that may only read,
  // as a site names one ([ServerLogin] StructureReader): the test server's
  // own login is a superuser, under which none runs.
  std::static_pointer_cast<OdbcConnection>(cn)->SetReaderLogin(kReaderRole, "");
  return cn;
}

std::shared_ptr<Connection> OpenAnotherConnection(const Connection& cn, std::chrono::milliseconds lock_wait,
                                                  std::chrono::milliseconds statement_limit) {
  std::shared_ptr<Connection> other;
  if (cn.Kind() == Backend::Sqlite) {
    other = SqliteConnection::Open(cn.Name(), /*create=*/false, /*read_only=*/false);
  } else {
    other = OdbcConnection::Open(PostgresDsn(), "", "", /*read_only=*/false);
  }
  SetWaits(*other, lock_wait, statement_limit);
  return other;
}

void SetWaits(Connection& cn, std::chrono::milliseconds lock_wait, std::chrono::milliseconds statement_limit) {
  if (auto* file = dynamic_cast<SqliteConnection*>(&cn)) file->SetWaits(lock_wait, statement_limit);
  if (auto* server = dynamic_cast<OdbcConnection*>(&cn)) server->SetWaits(lock_wait, statement_limit);
}

}  // namespace nimbrel
