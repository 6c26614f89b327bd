#include "DamagedTables.h"

#include <sqlite3.h>

#include "BasicRuntime.h"
#include "Connection.h"
#include "DatabaseFaults.h"
#include "Statement.h"

namespace nimbrel {
namespace {

// The tables of the file, not the engine's own.
constexpr char kTables[] =
    "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid";
// The engine's check of one table and its indexes: "ok", else what is wrong.
constexpr char kQuickCheck[] = "SELECT quick_check FROM pragma_quick_check(?)";

bool Damaged(Connection& cn, const std::string& table) {
  try {
    auto st = cn.Prepare(kQuickCheck);
    const Value name(table);
    st->Bind({&name, 1});
    return st->Step() && basic::ToText(st->Get(0)) != "ok";
  } catch (const Error& e) {
    // A check that reads the damage fails on it; a lock or anything else
    // says nothing of the table.
    return !e.EngineErrors().empty() && DamagedTables::IsDamage(e.EngineErrors().front());
  }
}

}  // namespace

bool DamagedTables::IsDamage(const EngineError& error) noexcept {
  const int primary = error.number & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::vector<std::string> DamagedTables::Of(Connection& cn) noexcept {
  std::vector<std::string> damaged;
  if (cn.Kind() != Backend::Sqlite) return damaged;
  const DatabaseFaults::Noted faults = DatabaseFaults::Current();
  try {
    std::vector<std::string> tables;
    auto st = cn.Prepare(kTables);
    while (st->Step()) tables.push_back(basic::ToText(st->Get(0)));
    for (const std::string& table : tables) {
      if (Damaged(cn, table)) damaged.push_back(table);
    }
  } catch (const std::exception&) {
    // A catalog that cannot be read names no table.
  }
  DatabaseFaults::Withdraw(faults);
  return damaged;
}

std::string DamagedTables::ReadFailedAt(Connection& cn, const EngineError& error) noexcept {
  if (!IsDamage(error)) return {};
  try {
    const std::vector<std::string> damaged = Of(cn);
    return damaged.empty() ? std::string() : ReadFailed(damaged);
  } catch (const std::exception&) {
    return {};  // no memory for the names: the engine's words stand alone
  }
}

std::string DamagedTables::Said(Connection& cn, const Error& error) {
  std::string said = error.DescriptionWithEngineText();
  for (const EngineError& engine : error.EngineErrors()) {
    if (!IsDamage(engine)) continue;
    if (const std::string failed = ReadFailedAt(cn, engine); !failed.empty()) said += " (" + failed + ")";
    break;
  }
  return said;
}

std::string DamagedTables::ReadFailed(const std::vector<std::string>& tables) {
  std::string text(tables.size() == 1 ? "the read of table " : "the read of tables ");
  for (size_t i = 0; i < tables.size(); ++i) {
    if (i > 0) text.append(i + 1 == tables.size() ? " and " : ", ");
    text.append(tables[i]);
  }
  return text.append(" failed");
}

}  // namespace nimbrel
