#pragma once
// cPROVIDERset: the launch-service providers of a network system (table
// provider), NetworkSystemRecordSet.h. ConvertgeoCoords derives the current
// record's decimal degrees (NetworkSystemCoords.h); every write does so
// before it writes them. Reposition searches seq_no for the leading number
// of its text.
//
// Owns its selection and current record; opens on Tamblin().gCn.
// Errors: as RecordSetBase.h, sources "cprovIDERset:<member>",
// "cproviderset:Renumseq_no"; merge refusals ":AddNew", ":REMOVE".

#include "NetworkSystemRecordSet.h"
#include "cPROVIDER.h"

namespace nimbrel {

class cPROVIDERset : public NetworkSystemRecordSet<cPROVIDER> {
 public:
  cPROVIDERset();
  void ConvertgeoCoords();

 protected:
  void BeforeWrite(Record& rec) override;
};

}  // namespace nimbrel
