#pragma once
// The library-wide state of tamblindb: the shared connection every record set
// opens its rows on, the merge and read-only options, the user id and the
// regional settings. One instance per process, reached through Tamblin();
// tests reset it with ResetTamblinState().
//
// The shared connection is borrowed: the cDb (or other object) that opened it
// owns it; replacing gCn never closes the previous one.

#include <memory>
#include <string>

#include "Connection.h"

namespace nimbrel {

struct TamblinState {
  std::shared_ptr<Connection> gCn;   // the shared connection
  // The connection whose transactions the last cTamblinParam.DB brackets
  // (the given cDb's aWorkspace); kept for callers, read by nothing here.
  std::shared_ptr<Connection> gWorkspace;
  std::string gUserId;
  bool gMergeOption = false;         // record sets refuse adds and deletes while true
  bool gReadOnly = false;
  std::string gDateSep;
  std::string gDecimalSep;
  std::string gShortDateFmt;
};

TamblinState& Tamblin();
void ResetTamblinState();

// gCn, or nimbrel::Error 91 (object not set) under `source` when no
// connection has been set: what every routine on the shared connection meets
// before a caller sets one.
Connection& SharedConnection(const std::string& source);

}  // namespace nimbrel
