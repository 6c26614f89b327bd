/*
 * Saves one thread's loaded stores and copies them back when the next run would load the same
 * content. A run calls Restore first: true means the stores are filled, false may leave a pending
 * key with the marks read before loading. The caller then loads, calls NoteFreshSlots after the
 * field map and Keep at the end, which turns the pending key into the kept one. Without a pending
 * key both later calls do nothing.
 */
#include "StoreLoadCache.h"

#include <exception>

#include "BasicRuntime.h"
#include "Connection.h"
#include "Statement.h"

namespace nimbrel {
namespace {

int64_t FirstNumber(Connection& cn, const char* sql) {
  auto statement = cn.Prepare(sql);
  if (!statement->Step()) return -1;
  return static_cast<int64_t>(basic::CDbl(statement->Get(0)));
}

}  // namespace

StoreLoadCache& StoreLoadCache::OfThread() {
  thread_local StoreLoadCache cache;
  return cache;
}

std::optional<StoreLoadCache::Mark> StoreLoadCache::MarkOf(Connection& cn) {
  if (cn.Kind() != Backend::Sqlite) return std::nullopt;
  Mark mark;
  try {
    // schema_version first: it begins the read of the file (when the
    // caller's transaction has not read yet), after which data_version is
    // the file's as of that read.
    mark.schema_version = FirstNumber(cn, "PRAGMA schema_version");
    mark.data_version = FirstNumber(cn, "PRAGMA data_version");
    mark.total_changes = FirstNumber(cn, "SELECT total_changes()");
  } catch (const std::exception&) {
    return std::nullopt;
  }
  mark.schema_epoch = cn.SchemaEpoch();
  return mark;
}

bool StoreLoadCache::Matches(const Key& key) const noexcept {
  if (!kept_key_) return false;
  const Key& k = *kept_key_;
  // Locking yields null for a closed connection, while the key asked for refers to connections
  // that Restore's caller holds open, so an expired reference does not match.
  return k.rules_db.lock() == key.rules_db.lock() && k.reference_db.lock() == key.reference_db.lock() &&
         k.rules_mark == key.rules_mark && k.reference_mark == key.reference_mark && k.spa_earth == key.spa_earth &&
         k.reg_decimal == key.reg_decimal;
}

bool StoreLoadCache::Restore(const std::shared_ptr<Connection>& rules_db,
                             const std::shared_ptr<Connection>& reference_db, std::string_view spa_earth,
                             std::string_view reg_decimal) {
  // What an earlier, unfinished load noted is dropped before any early return, so a later Keep
  // cannot file new stores under old marks.
  pending_key_.reset();
  fresh_slots_.reset();
  if (!rules_db || !reference_db) return false;
  const std::optional<Mark> rules_mark = MarkOf(*rules_db);
  if (!rules_mark) return false;
  const std::optional<Mark> reference_mark = MarkOf(*reference_db);
  if (!reference_mark) return false;
  Key key{.rules_db = rules_db,
          .reference_db = reference_db,
          .rules_mark = *rules_mark,
          .reference_mark = *reference_mark,
          .spa_earth = std::string(spa_earth),
          .reg_decimal = std::string(reg_decimal)};
  if (Matches(key)) {
    // These are copies, so the run may change its stores while the kept ones stay as they were.
    // pending_key_ is empty here, so a Keep after this hit returns at once.
    Rules() = rules_;
    Refs() = refs_;
    return true;
  }
  pending_key_ = std::move(key);
  return false;
}

void StoreLoadCache::NoteFreshSlots() {
  if (!pending_key_) return;
  const RuleStore& r = Rules();
  fresh_slots_ = Slots{.table = r.CurValTable,
                       .field = r.CurValField,
                       .val_no = r.CurValValNo,
                       .spa_earth = r.CurValSpaEarth,
                       .ntc_id = r.CurValNtcId,
                       .beam = r.CurValBeam,
                       .emi_rcp = r.CurValEmiRcp,
                       .grp_id = r.CurValGrpId,
                       .value = r.CurValValue,
                       .set = r.CurValSet};
}

void StoreLoadCache::Keep() {
  if (!pending_key_ || !fresh_slots_) return;
  // Forgotten first: a copy that fails half way keeps nothing.
  kept_key_.reset();
  rules_ = Rules();
  refs_ = Refs();
  Slots& s = *fresh_slots_;
  // The copy of Rules() carries whatever the run has set since the field map loaded; the noted
  // slots replace it.
  rules_.CurValTable = std::move(s.table);
  rules_.CurValField = std::move(s.field);
  rules_.CurValValNo = std::move(s.val_no);
  rules_.CurValSpaEarth = std::move(s.spa_earth);
  rules_.CurValNtcId = std::move(s.ntc_id);
  rules_.CurValBeam = std::move(s.beam);
  rules_.CurValEmiRcp = std::move(s.emi_rcp);
  rules_.CurValGrpId = std::move(s.grp_id);
  rules_.CurValValue = std::move(s.value);
  rules_.CurValSet = std::move(s.set);
  kept_key_ = std::move(pending_key_);
  // A moved-from optional still counts as holding a value, so it needs the reset for the next Keep
  // to see nothing pending.
  pending_key_.reset();
  fresh_slots_.reset();
}

void StoreLoadCache::Clear() {
  kept_key_.reset();
  pending_key_.reset();
  fresh_slots_.reset();
  rules_ = RuleStore{};
  refs_ = ReferenceStore{};
}

}  // namespace nimbrel
