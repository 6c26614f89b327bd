#pragma once
// FullDiskVfs: while one lives, the engine's default file system is the
// unix one but for the shared index of a WAL-mode file (the "-shm" file),
// which fails to grow as it does on a full disk: the engine grows it by
// writing single bytes past its end, a write the disk refuses with ENOSPC,
// and reports SQLITE_IOERR_SHMSIZE ("disk I/O error") with that system
// error, as it does on a real full disk when the index does not exist yet:
// the file cannot even be read then.
//
// One at a time, on the test's thread; files opened before it keep the
// unix file system's methods.

#include <sqlite3.h>

#include <cerrno>

namespace nimbrel::test {

class FullDiskVfs {
 public:
  FullDiskVfs() {
    base_ = sqlite3_vfs_find(nullptr);
    vfs_ = *base_;
    vfs_.zName = "nimbrel-full-disk";
    vfs_.xOpen = &Open;
    sqlite3_vfs_register(&vfs_, 1);
  }
  ~FullDiskVfs() {
    sqlite3_vfs_register(base_, 1);
    sqlite3_vfs_unregister(&vfs_);
  }
  FullDiskVfs(const FullDiskVfs&) = delete;
  FullDiskVfs& operator=(const FullDiskVfs&) = delete;

 private:
  static int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* out_flags) {
    const int rc = base_->xOpen(base_, name, file, flags, out_flags);
    if (rc == SQLITE_OK && (flags & SQLITE_OPEN_MAIN_DB) != 0 && file->pMethods != nullptr &&
        file->pMethods->iVersion >= 2) {
      methods_ = *file->pMethods;
      methods_.xShmMap = &ShmMap;
      file->pMethods = &methods_;
    }
    return rc;
  }
  static int ShmMap(sqlite3_file*, int, int, int, void volatile**) {
    errno = ENOSPC;
    return SQLITE_IOERR_SHMSIZE;
  }

  static inline sqlite3_vfs* base_ = nullptr;
  static inline sqlite3_vfs vfs_{};
  static inline sqlite3_io_methods methods_{};
};

}  // namespace nimbrel::test
