#pragma once
// cATTCHset: the attachments of a notice (table attch), family C2 of the
// record-set shape without an ordering property: Init(ntc_id, Null) orders
// the notice's rows by attch_no, always. Reposition searches attch_no for the
// leading number of its text. file_name, extension and text_info load Null
// as ""; on Save file_name and extension write "" as Null, text_info as held.
// AddNew sets only ntc_id; attch_no comes from CurrentObject at Save.
// RemoveALL deletes from the current row to the end.
//
// Owns its selection and current record; opens on Tamblin().gCn.
// Errors: as RecordSetBase.h, sources "cattchset:<member>"; merge refusals
// ":AddNew" and ":Remove".

#include <cstdint>
#include <string>

#include "RecordSet.h"
#include "cATTCH.h"

namespace nimbrel {

class cATTCHset : public RecordSet<cATTCH, SetFamily::C2> {
 public:
  cATTCHset();
  void Init(const Value& ntc_id, const Value& attch_no);
  void AddNew(int32_t ntc_id);

 protected:
  std::string OrderByList() override;
  // text_info reads Null as "" but writes as held, which no column kind says.
  void AfterLoad(Record& rec) override;

 private:
  using RecordSet::orderby;
};

}  // namespace nimbrel
