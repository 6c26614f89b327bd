#pragma once
// cTamblinParam: the database context. Through it a caller makes a
// connection the library's shared connection (gCn) on which every record set
// and module routine works, sets the merge option (record sets then refuse to
// add and delete rows), asks for read-only or read-write use, and brackets
// work in transactions on the connection of the cDb it was given.
//
// Ownership: it shares ownership of the cDb given through DB (released with
// the object); the shared connection is the library's borrowed reference and
// outlives the object. Two objects share gCn, gMergeOption and gReadOnly: the
// last assignment wins. Releasing the object changes no library-wide state
// and rolls nothing back.
//
// Errors: BeginTrans, CommitTrans and RollBack raise 91 (object not set,
// source "cTamblinParam:<member>") when no cDb with an open connection was
// given, and pass engine failures on unchanged. The refusals of sn_readonly
// are never raised: the caller reads the outcome back (ReadonlyRefusal tells
// why: object-error base + 50 "Database is not opened for update." or + 51
// "Merge, cannot open recordset for update.", source
// "cTamblinParam:sn_Readonly").

#include <memory>
#include <optional>

#include "ComObject.h"
#include "Connection.h"
#include "Error.h"
#include "cDb.h"

namespace nimbrel {

class cTamblinParam : public ComObject {
 public:
  cTamblinParam() = default;
  std::string_view ClassName() const noexcept override { return "cTamblinParam"; }

  // The shared connection (gCn).
  std::shared_ptr<Connection> Cn() const;
  // Makes cn the shared connection; the previous one is released, not closed.
  void Cn(std::shared_ptr<Connection> cn);

  bool sn_merge_option() const noexcept { return sn_merge_option_; }
  // Stores the option here and in gMergeOption.
  void sn_merge_option(bool value);

  bool sn_readonly() const noexcept { return sn_readonly_; }
  // True is stored as it is. False is refused (true is stored) when the shared
  // connection is missing or not updatable, or this object's merge option is
  // on. gReadOnly takes the outcome. Never raises.
  void sn_readonly(bool value) noexcept;
  // Why the last false was refused; nullopt when it was not.
  const std::optional<Error>& ReadonlyRefusal() const noexcept { return refusal_; }

  // Keeps db and makes its connection the shared one (and its workspace gWorkspace).
  void DB(std::shared_ptr<cDb> db);

  void BeginTrans();
  void CommitTrans();
  void RollBack();

 private:
  Connection& Workspace(const char* member) const;

  std::shared_ptr<cDb> db_;
  bool sn_merge_option_ = false;
  bool sn_readonly_ = false;
  std::optional<Error> refusal_;
};

}  // namespace nimbrel
