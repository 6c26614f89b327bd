#pragma once
// cMANUFACTset: the satellite manufacturers of a network system (table
// manufact), NetworkSystemRecordSet.h. Reposition searches seq_no for the
// leading number of its text.
//
// Owns its selection and current record; opens on Tamblin().gCn.
// Errors: as RecordSetBase.h, sources "cMANUFACTset:<member>" (":RemoveAll"),
// "cManufactset:Renumseq_no"; merge refusals ":AddNew", ":REMOVE".

#include "NetworkSystemRecordSet.h"
#include "cMANUFACT.h"

namespace nimbrel {

class cMANUFACTset : public NetworkSystemRecordSet<cMANUFACT> {
 public:
  cMANUFACTset();
};

}  // namespace nimbrel
