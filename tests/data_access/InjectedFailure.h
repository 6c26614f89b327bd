#pragma once
// A statement that fails part way through a piece of work, as a lost server
// or a database that refuses would: a trigger of the engine's own makes
// every INSERT, UPDATE or DELETE (`event`) of a row of `table` fail with
// "injected failure". One at a time per database.

#include <string>
#include <string_view>

#include "Connection.h"
#include "TestDatabases.h"

namespace nimbrel {

inline void InjectFailure(Connection& cn, TestBackend backend, std::string_view table, std::string_view event) {
  const std::string on = std::string(event) + " ON " + std::string(table);
  if (backend == TestBackend::Sqlite) {
    cn.Execute("CREATE TRIGGER injected_failure BEFORE " + on + " BEGIN SELECT RAISE(ABORT, 'injected failure'); END");
    return;
  }
  cn.Execute("CREATE FUNCTION injected_failure() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'injected failure'; "
             "END $$ LANGUAGE plpgsql");
  cn.Execute("CREATE TRIGGER injected_failure BEFORE " + on + " FOR EACH ROW EXECUTE FUNCTION injected_failure()");
}

// The statements of `table` work again.
inline void RemoveInjectedFailure(Connection& cn, TestBackend backend, std::string_view table) {
  if (backend == TestBackend::Sqlite) {
    cn.Execute("DROP TRIGGER injected_failure");
    return;
  }
  cn.Execute("DROP TRIGGER injected_failure ON " + std::string(table));
  cn.Execute("DROP FUNCTION injected_failure()");
}

}  // namespace nimbrel
