/*
 * Writes a caller's choice of database, merge option and read-only use through to the state behind
 * Tamblin(), which is shared between objects. Transactions go to the cDb kept here instead, so
 * assigning Cn alone does not move them. Set the connection and the merge option before asking for
 * write access, which is decided once, in that call.
 */
#include "cTamblinParam.h"

#include <string>

#include "ClassFactory.h"
#include "TamblinState.h"

namespace nimbrel {
namespace {

constexpr int32_t kNotOpenedForUpdate = err::kObjectErrorBase + 50;
constexpr int32_t kMergeNoUpdate = err::kObjectErrorBase + 51;
constexpr char kReadonlySource[] = "cTamblinParam:sn_Readonly";

const ClassRegistration kClass{"25EDCC05-3DB6-4B24-9884-22F34E47F506", "cTamblinParam", &CreateObject<cTamblinParam>};

}  // namespace

std::shared_ptr<Connection> cTamblinParam::Cn() const { return Tamblin().gCn; }

void cTamblinParam::Cn(std::shared_ptr<Connection> cn) { Tamblin().gCn = std::move(cn); }

void cTamblinParam::sn_merge_option(bool value) {
  sn_merge_option_ = value;
  Tamblin().gMergeOption = value;
}

void cTamblinParam::sn_readonly(bool value) noexcept {
  // Dropped on every call, so a reason from an earlier false does not outlast a later true.
  refusal_.reset();
  if (value) {
    sn_readonly_ = true;
  } else {
    const std::shared_ptr<Connection>& cn = Tamblin().gCn;
    try {
      if (!cn || !cn->Updatable()) {
        sn_readonly_ = true;
        refusal_.emplace(kNotOpenedForUpdate, kReadonlySource, "Database is not opened for update.");
      } else if (sn_merge_option_) {
        sn_readonly_ = true;
        refusal_.emplace(kMergeNoUpdate, kReadonlySource, "Merge, cannot open recordset for update.");
      } else {
        sn_readonly_ = false;
      }
    } catch (...) {  // recording a refusal may fail for want of memory; the outcome stands
      // A throwing Updatable lands here too, so a connection that cannot answer counts as
      // read-only.
      sn_readonly_ = true;
    }
  }
  Tamblin().gReadOnly = sn_readonly_;
}

void cTamblinParam::DB(std::shared_ptr<cDb> db) {
  db_ = std::move(db);
  // The connection is taken as it stands now; if db is opened again later, gCn keeps the old one
  // until assigned anew.
  Tamblin().gCn = db_ ? db_->Cn() : nullptr;
  Tamblin().gWorkspace = db_ ? db_->aWorkspace() : nullptr;
}

Connection& cTamblinParam::Workspace(const char* member) const {
  std::shared_ptr<Connection> ws = db_ ? db_->aWorkspace() : nullptr;
  if (!ws) Raise(err::kObjectNotSet, std::string("cTamblinParam:") + member);
  return *ws;
}

void cTamblinParam::BeginTrans() { Workspace("BeginTrans").BeginTrans(); }
void cTamblinParam::CommitTrans() { Workspace("CommitTrans").CommitTrans(); }
void cTamblinParam::RollBack() { Workspace("RollBack").Rollback(); }

}  // namespace nimbrel
