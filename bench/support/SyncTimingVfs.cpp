/*
 * Registers a SQLite VFS that hands its calls on to the previous default one and measures those
 * that sync. Install has to run before the connections to be measured are opened. Open then places
 * a wrapper ahead of the base VFS's file, and the wrapper's method table leads later file calls
 * through the functions here. Sync, and Delete when it must sync the directory, run inside Timed,
 * which adds to one pair of totals shared by all files opened this way.
 */
#include "SyncTimingVfs.h"

#include <sqlite3.h>

#include <chrono>
#include <cstring>

namespace nimbrel {
namespace {

using Clock = std::chrono::steady_clock;

// The VFS that was the default before ours; a value other than null also tells Install that it has
// already run.
sqlite3_vfs* g_base = nullptr;
// SQLite keeps the pointer it is given at registration, so this object has to outlive every use of
// the VFS.
sqlite3_vfs g_vfs;
int64_t g_syncs = 0;
double g_seconds = 0;

// Our file: the methods table, then the base VFS's own file right behind.
struct TimedFile {
  // Must stay the first member: SQLite knows the file only as a sqlite3_file*, and Real casts that
  // pointer back to TimedFile.
  sqlite3_file base;
  sqlite3_file* real;
};

sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<TimedFile*>(f)->real; }

// Counts the call whatever its result, so a failed sync adds to both totals too. Two syncs of 4 ms
// and 6 ms leave g_syncs at 2 and g_seconds at 0.010.
template <class F>
int Timed(F&& f) {
  const auto t0 = Clock::now();
  const int rc = f();
  g_seconds += std::chrono::duration<double>(Clock::now() - t0).count();
  ++g_syncs;
  return rc;
}

// Closes the base file only; the memory of both files is one block that belongs to SQLite.
int Close(sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); }
int Read(sqlite3_file* f, void* p, int n, sqlite3_int64 o) { return Real(f)->pMethods->xRead(Real(f), p, n, o); }
int Write(sqlite3_file* f, const void* p, int n, sqlite3_int64 o) {
  return Real(f)->pMethods->xWrite(Real(f), p, n, o);
}
int Truncate(sqlite3_file* f, sqlite3_int64 n) { return Real(f)->pMethods->xTruncate(Real(f), n); }
int Sync(sqlite3_file* f, int flags) { return Timed([&] { return Real(f)->pMethods->xSync(Real(f), flags); }); }
int FileSize(sqlite3_file* f, sqlite3_int64* n) { return Real(f)->pMethods->xFileSize(Real(f), n); }
int Lock(sqlite3_file* f, int l) { return Real(f)->pMethods->xLock(Real(f), l); }
int Unlock(sqlite3_file* f, int l) { return Real(f)->pMethods->xUnlock(Real(f), l); }
int CheckReservedLock(sqlite3_file* f, int* r) { return Real(f)->pMethods->xCheckReservedLock(Real(f), r); }
int FileControl(sqlite3_file* f, int op, void* a) { return Real(f)->pMethods->xFileControl(Real(f), op, a); }
int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
int DeviceCharacteristics(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }
int ShmMap(sqlite3_file* f, int i, int sz, int ext, void volatile** pp) {
  return Real(f)->pMethods->xShmMap(Real(f), i, sz, ext, pp);
}
int ShmLock(sqlite3_file* f, int off, int n, int flags) { return Real(f)->pMethods->xShmLock(Real(f), off, n, flags); }
void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
int ShmUnmap(sqlite3_file* f, int del) { return Real(f)->pMethods->xShmUnmap(Real(f), del); }

// The entries follow the field order of sqlite3_io_methods. Version 2 covers the shared-memory
// calls that WAL mode needs; the two nulls are version 3 methods, which SQLite does not call at
// this version.
const sqlite3_io_methods kMethods = {
    2,        Close,      Read,     Write,      Truncate,  Sync,        FileSize, Lock,    Unlock,
    CheckReservedLock,    FileControl,          SectorSize, DeviceCharacteristics, ShmMap,  ShmLock,
    ShmBarrier,           ShmUnmap, nullptr,    nullptr,
};

// SQLite passes a block of szOsFile bytes, so the base file's part starts right after the
// TimedFile.
int Open(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* out_flags) {
  auto* file = reinterpret_cast<TimedFile*>(f);
  file->real = reinterpret_cast<sqlite3_file*>(file + 1);
  const int rc = g_base->xOpen(g_base, name, file->real, flags, out_flags);
  // SQLite calls xClose only when pMethods is set: leave it null on failure.
  file->base.pMethods = rc == SQLITE_OK && file->real->pMethods != nullptr ? &kMethods : nullptr;
  return rc;
}

// Without a directory sync the delete is passed on untimed; with one, the whole delete is timed,
// the removal of the name included.
int Delete(sqlite3_vfs*, const char* name, int sync_dir) {
  if (sync_dir == 0) return g_base->xDelete(g_base, name, 0);
  return Timed([&] { return g_base->xDelete(g_base, name, sync_dir); });
}
// Here and below g_base replaces our own VFS as the first argument, because the base functions
// expect their own object.
int Access(sqlite3_vfs*, const char* name, int flags, int* out) { return g_base->xAccess(g_base, name, flags, out); }
int FullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
  return g_base->xFullPathname(g_base, name, n, out);
}
void* DlOpen(sqlite3_vfs*, const char* name) { return g_base->xDlOpen(g_base, name); }
void DlError(sqlite3_vfs*, int n, char* out) { g_base->xDlError(g_base, n, out); }
void (*DlSym(sqlite3_vfs*, void* h, const char* sym))(void) { return g_base->xDlSym(g_base, h, sym); }
void DlClose(sqlite3_vfs*, void* h) { g_base->xDlClose(g_base, h); }
int Randomness(sqlite3_vfs*, int n, char* out) { return g_base->xRandomness(g_base, n, out); }
int Sleep(sqlite3_vfs*, int us) { return g_base->xSleep(g_base, us); }
int CurrentTime(sqlite3_vfs*, double* t) { return g_base->xCurrentTime(g_base, t); }
int GetLastError(sqlite3_vfs*, int n, char* out) { return g_base->xGetLastError(g_base, n, out); }
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* t) { return g_base->xCurrentTimeInt64(g_base, t); }

}  // namespace

bool SyncTimingVfs::Install() {
  if (g_base != nullptr) return true;
  // Has to come before the registration: afterwards the default would be our own VFS, and each
  // call would forward to itself without end.
  g_base = sqlite3_vfs_find(nullptr);
  if (g_base == nullptr) return false;
  std::memset(&g_vfs, 0, sizeof g_vfs);
  g_vfs.iVersion = 2;
  // Room for both files in one block: with a TimedFile of 16 bytes and a base file of 120, SQLite
  // allocates 136.
  g_vfs.szOsFile = static_cast<int>(sizeof(TimedFile)) + g_base->szOsFile;
  g_vfs.mxPathname = g_base->mxPathname;
  g_vfs.zName = "nimbrel-sync-timing";
  g_vfs.xOpen = Open;
  g_vfs.xDelete = Delete;
  g_vfs.xAccess = Access;
  g_vfs.xFullPathname = FullPathname;
  g_vfs.xDlOpen = DlOpen;
  g_vfs.xDlError = DlError;
  g_vfs.xDlSym = DlSym;
  g_vfs.xDlClose = DlClose;
  g_vfs.xRandomness = Randomness;
  g_vfs.xSleep = Sleep;
  g_vfs.xCurrentTime = CurrentTime;
  g_vfs.xGetLastError = GetLastError;
  g_vfs.xCurrentTimeInt64 = CurrentTimeInt64;
  return sqlite3_vfs_register(&g_vfs, 1) == SQLITE_OK;
}

int64_t SyncTimingVfs::Syncs() { return g_syncs; }
double SyncTimingVfs::SyncSeconds() { return g_seconds; }
void SyncTimingVfs::Reset() {
  g_syncs = 0;
  g_seconds = 0;
}

}  // namespace nimbrel
