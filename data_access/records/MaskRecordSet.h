#pragma once
// MaskRecordSet<Rec>: what the three mask-definition sets (mask_info,
// mask_eirp, mask_pfd) share: family C2 of the record-set shape, opened not
// on the shared connection but on the connection the caller hands them in
// MaskCN (borrowed: the set neither opens nor closes it). The merge option
// is still the library-wide one. Save writes through the UpdateRecord step,
// whose engine failures carry the "<class>:UpdateRecord" source.
//
// Errors: as RecordSetBase.h; 91 (object not set) from every member that
// reaches the database while MaskCN is not set.

#include <memory>
#include <string>
#include <utility>

#include "RecordSet.h"
#include "RecordSetSqlText.h"
#include "TamblinState.h"

namespace nimbrel {

template <class Rec>
class MaskRecordSet : public RecordSet<Rec, SetFamily::C2> {
 public:
  const std::shared_ptr<Connection>& MaskCN() const noexcept { return mask_cn_; }
  void MaskCN(std::shared_ptr<Connection> cn) noexcept { mask_cn_ = std::move(cn); }

  void Save() {
    try {
      try {
        this->WriteRecord();
      } catch (...) {
        RaiseAs(this->Source("UpdateRecord"));
      }
    } catch (...) {
      RaiseAs(this->Source("Save"));
    }
  }

 protected:
  explicit MaskRecordSet(const RecordSetDef& def) : RecordSet<Rec, SetFamily::C2>(def) {}

  // Runs f with MaskCN standing in for the shared connection, which the
  // record-set machinery opens on; the shared connection is put back after.
  // A recordset opened meanwhile keeps MaskCN.
  template <class F>
  void OnMaskConnection(F&& f) {
    struct Restore {
      std::shared_ptr<Connection> shared;
      ~Restore() { Tamblin().gCn = std::move(shared); }
    } restore{std::exchange(Tamblin().gCn, mask_cn_)};
    f();
  }

  // The caller's ordering list (checked against the table's columns), else
  // the selection's own order.
  std::string OrderOr(std::string_view own) {
    const std::string_view table = this->Def().table;
    if (this->orderby_.empty()) return NanAsNullOrder(this->Cn(), table, own);
    return NanAsNullOrder(this->Cn(), table,
                          CheckedOrderBy(this->Cn(), table, this->orderby_, this->Source(this->Def().members.init)));
  }

  std::shared_ptr<Connection> mask_cn_;
};

}  // namespace nimbrel
