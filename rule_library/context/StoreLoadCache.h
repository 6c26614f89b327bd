#pragma once
// StoreLoadCache: the rule and reference stores as the last run of this
// thread loaded them, so that the next run on the same rules and reference
// database files, for the same notice kind and regional decimal sign, takes
// a copy of them instead of running some fifty statements again. The
// window validates notice after notice on the same rules; a batch command
// runs once per process and always loads.
//
// Only database files are kept for: a file tells when its content may have
// changed. Its mark is read by four statements on the run's own connection:
// PRAGMA data_version moves whenever another connection (or process)
// commits to the file, PRAGMA schema_version with every schema change,
// total_changes() with every row this connection itself writes, and the
// connection's SchemaEpoch with DDL it runs (temporary tables included).
// The mark is read before the loaders read, inside the caller's read
// transaction when it holds one (ValidationRun's read phase): what the
// loaders read is at least as new as the mark, and a later run that reads
// the same mark again knows that nothing was committed since, so the kept
// stores are what a load would read then. A change between mark and load
// only makes the next mark differ (a load, not a stale copy). A server
// connection (ODBC) keeps nothing and every run loads.
//
// The kept stores are those of a load that failed nowhere; the current-
// value slots are kept as the field-map loader left them, before the run
// set any. The address of a closed connection may be taken by a new one:
// the weak references tell them apart. A mark that cannot be read keeps
// nothing and the run loads (its loaders report what fails).
//
// Raises only what copying a store raises. One instance per thread
// (OfThread), as the stores.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ReferenceStore.h"
#include "RuleStore.h"
#include "Value.h"

namespace nimbrel {

class Connection;

class StoreLoadCache {
 public:
  static StoreLoadCache& OfThread();

  // Puts the kept stores into Rules() and Refs() and answers true when they
  // were loaded from these connections, at their current marks, for this
  // kind and decimal sign. Otherwise answers false, changes no store, and
  // notes the marks for the load that follows (Keep).
  bool Restore(const std::shared_ptr<Connection>& rules_db, const std::shared_ptr<Connection>& reference_db,
               std::string_view spa_earth, std::string_view reg_decimal);
  // Takes the current-value slots of Rules() as the field-map loader made
  // them, before the run sets any; called after the field map loaded.
  void NoteFreshSlots();
  // Keeps copies of Rules() (with the slots noted) and Refs() for the marks
  // noted by the last Restore, after every loader succeeded. Keeps nothing
  // when a connection is not a file or no slots were noted.
  void Keep();
  // Forgets everything kept and noted.
  void Clear();

 private:
  struct Mark {
    int64_t data_version = 0;
    int64_t schema_version = 0;
    int64_t total_changes = 0;
    uint64_t schema_epoch = 0;
    bool operator==(const Mark&) const = default;
  };
  struct Key {
    std::weak_ptr<const Connection> rules_db, reference_db;
    Mark rules_mark, reference_mark;
    std::string spa_earth, reg_decimal;
  };
  // The mark of a database file; nullopt for a server connection or when
  // the file does not answer.
  static std::optional<Mark> MarkOf(Connection& cn);
  bool Matches(const Key& key) const noexcept;

  std::optional<Key> kept_key_;
  RuleStore rules_;
  ReferenceStore refs_;
  // The marks of the load under way and its fresh slots.
  struct Slots {
    std::vector<std::string> table, field;
    std::vector<int16_t> val_no;
    std::vector<std::string> spa_earth;
    std::vector<int32_t> ntc_id;
    std::vector<std::string> beam, emi_rcp;
    std::vector<int32_t> grp_id;
    std::vector<Value> value;
    std::vector<int16_t> set;
  };
  std::optional<Key> pending_key_;
  std::optional<Slots> fresh_slots_;
};

}  // namespace nimbrel
