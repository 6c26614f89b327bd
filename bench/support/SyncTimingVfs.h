#pragma once
// SyncTimingVfs: a SQLite VFS over the default one that counts and times
// every sync of a file (xSync, which is where the engine's fsync and
// fdatasync happen, the journal's directory included) and every delete that
// asks for its directory to be synced. Install() makes it the default VFS
// of the process, so every connection opened afterwards goes through it;
// everything else passes straight to the default VFS.

#include <cstdint>

namespace nimbrel {

class SyncTimingVfs {
 public:
  // Registers the VFS as the default; returns false when SQLite refuses.
  static bool Install();
  static int64_t Syncs();
  static double SyncSeconds();
  static void Reset();
};

}  // namespace nimbrel
