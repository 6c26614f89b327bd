#pragma once
// cATTCH: one row of attch, an attachment of a notice numbered by attch_no.
// file_name and extension load Null as "" and write "" as Null; text_info
// loads Null as "" (the set does that) and writes as held. A value holder
// (Record.h); other programs get it only from cATTCHset's CurrentObject.

#include "Record.h"

namespace nimbrel {

#define NIMBREL_CATTCH_COLUMNS(X)    \
  X(ntc_id, Variant, col::kNone)     \
  X(attch_no, Variant, col::kNone)   \
  X(attch_type, Variant, col::kNone) \
  X(file_name, Text, col::kNone)     \
  X(extension, Text, col::kNone)     \
  X(text_info, Variant, col::kNone)

class cATTCH : public Record {
  NIMBREL_RECORD_MEMBERS(cATTCH, NIMBREL_CATTCH_COLUMNS)
};

}  // namespace nimbrel
