/*
 * Puts a thin SQLite file system in front of the "unix" one and hands its calls on to the real
 * file, except that a write is refused while a shared flag is set. Constructing a FullDisk makes
 * the wrapper SQLite's default, so a database opened afterwards goes through Open, which gives the
 * file the wrapping method table. The destructor clears the flag and makes "unix" the default
 * again. The flag and the wrapper belong to the process, not to one FullDisk.
 */
#include "support/full_disk.hpp"

#include <sqlite3.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace lv::test {
namespace {

// Whether the disk is full now: read by SQLite's threads, set by the test's.
std::atomic<bool> diskFull{false};

// A file of the wrapping file system: its own methods, then the file of SQLite's own file system.
struct WrappedFile {
  sqlite3_file base;
  // The real file's bytes follow this struct in the block SQLite allocates, so this + 1 is their
  // address. That holds only while szOsFile counts both parts.
  sqlite3_file* Real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

// WrappingVfs stores the unix file system in pAppData. The forwarders pass this pointer on instead
// of the wrapper, because the real methods expect their own sqlite3_vfs.
sqlite3_vfs* RealVfs(sqlite3_vfs* vfs) { return static_cast<sqlite3_vfs*>(vfs->pAppData); }
sqlite3_file* Real(sqlite3_file* file) { return reinterpret_cast<WrappedFile*>(file)->Real(); }

int Close(sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); }
int Read(sqlite3_file* f, void* out, int amount, sqlite3_int64 offset) {
  return Real(f)->pMethods->xRead(Real(f), out, amount, offset);
}
int Write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
  // The test comes before the real file is touched, so a refused write leaves no partial data.
  // Reads, truncates, syncs and locks do not look at the flag and go on working.
  if (diskFull.load()) {
    // Leaves errno as a failed system write would, for code that looks at it beside the result
    // code.
    errno = ENOSPC;
    return SQLITE_FULL;
  }
  return Real(f)->pMethods->xWrite(Real(f), data, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) { return Real(f)->pMethods->xTruncate(Real(f), size); }
int Sync(sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); }
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); }
int Lock(sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); }
int Unlock(sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); }
int CheckReservedLock(sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); }
int FileControl(sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); }
int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
int DeviceCharacteristics(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }
int ShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
  return Real(f)->pMethods->xShmMap(Real(f), page, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) { return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags); }
void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
int ShmUnmap(sqlite3_file* f, int remove) { return Real(f)->pMethods->xShmUnmap(Real(f), remove); }
int Fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
  return Real(f)->pMethods->xFetch(Real(f), offset, amount, out);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 offset, void* page) { return Real(f)->pMethods->xUnfetch(Real(f), offset, page); }

// Filled by position, so the order must match sqlite3_io_methods. Lock and Unlock, for example,
// have the same signature, and swapping them would still compile. Version 3 tells SQLite that the
// shared-memory calls and Fetch and Unfetch are present.
const sqlite3_io_methods kWrappedMethods = {3,        Close,     Read,   Write,      Truncate, Sync,
                                            FileSize, Lock,      Unlock, CheckReservedLock, FileControl,
                                            SectorSize, DeviceCharacteristics, ShmMap, ShmLock, ShmBarrier,
                                            ShmUnmap, Fetch,     Unfetch};

int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
  auto* wrapped = reinterpret_cast<WrappedFile*>(file);
  // Null until the real open has answered: SQLite calls xClose on any file whose pMethods is set,
  // even if its open failed.
  wrapped->base.pMethods = nullptr;
  const int rc = RealVfs(vfs)->xOpen(RealVfs(vfs), name, wrapped->Real(), flags, outFlags);
  // The real file's pMethods decides, not rc. If a failed open left it set, the real file still
  // needs its close, and SQLite makes that call only when the wrapper's pMethods is set too.
  if (wrapped->Real()->pMethods != nullptr) wrapped->base.pMethods = &kWrappedMethods;
  return rc;
}
int Delete(sqlite3_vfs* vfs, const char* name, int syncDir) { return RealVfs(vfs)->xDelete(RealVfs(vfs), name, syncDir); }
int Access(sqlite3_vfs* vfs, const char* name, int flags, int* out) {
  return RealVfs(vfs)->xAccess(RealVfs(vfs), name, flags, out);
}
int FullPathname(sqlite3_vfs* vfs, const char* name, int size, char* out) {
  return RealVfs(vfs)->xFullPathname(RealVfs(vfs), name, size, out);
}
void* DlOpen(sqlite3_vfs* vfs, const char* name) { return RealVfs(vfs)->xDlOpen(RealVfs(vfs), name); }
void DlError(sqlite3_vfs* vfs, int size, char* out) { RealVfs(vfs)->xDlError(RealVfs(vfs), size, out); }
// Takes the three arguments and returns a pointer to a function, which is the type xDlSym must
// have.
void (*DlSym(sqlite3_vfs* vfs, void* handle, const char* symbol))(void) {
  return RealVfs(vfs)->xDlSym(RealVfs(vfs), handle, symbol);
}
void DlClose(sqlite3_vfs* vfs, void* handle) { RealVfs(vfs)->xDlClose(RealVfs(vfs), handle); }
int Randomness(sqlite3_vfs* vfs, int size, char* out) { return RealVfs(vfs)->xRandomness(RealVfs(vfs), size, out); }
int Sleep(sqlite3_vfs* vfs, int micros) { return RealVfs(vfs)->xSleep(RealVfs(vfs), micros); }
int CurrentTime(sqlite3_vfs* vfs, double* out) { return RealVfs(vfs)->xCurrentTime(RealVfs(vfs), out); }
int GetLastError(sqlite3_vfs* vfs, int size, char* out) { return RealVfs(vfs)->xGetLastError(RealVfs(vfs), size, out); }
int CurrentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* out) {
  return RealVfs(vfs)->xCurrentTimeInt64(RealVfs(vfs), out);
}

// The wrapping file system, made once: the stores opened through it may outlive a FullDisk.
sqlite3_vfs& WrappingVfs() {
  static sqlite3_vfs vfs = [] {
    sqlite3_vfs* real = sqlite3_vfs_find("unix");
    // Version 2 is the least that will do, because CurrentTimeInt64 forwards to a method that
    // version 1 lacks.
    if (real == nullptr || real->iVersion < 2) throw std::runtime_error("SQLite has no unix file system");
    sqlite3_vfs made{};
    // Claiming only version 2 keeps SQLite from using the system-call methods of version 3, which
    // stay null here.
    made.iVersion = 2;
    // Room for the wrapper and the real file behind it. With an 8-byte WrappedFile and a real size
    // of 120, SQLite would allocate 128 bytes for each file.
    made.szOsFile = static_cast<int>(sizeof(WrappedFile)) + real->szOsFile;
    made.mxPathname = real->mxPathname;
    made.zName = "lv-full-disk";
    made.pAppData = real;
    made.xOpen = Open;
    made.xDelete = Delete;
    made.xAccess = Access;
    made.xFullPathname = FullPathname;
    made.xDlOpen = DlOpen;
    made.xDlError = DlError;
    made.xDlSym = DlSym;
    made.xDlClose = DlClose;
    made.xRandomness = Randomness;
    made.xSleep = Sleep;
    made.xCurrentTime = CurrentTime;
    made.xGetLastError = GetLastError;
    made.xCurrentTimeInt64 = CurrentTimeInt64;
    return made;
  }();
  return vfs;
}

}  // namespace

FullDisk::FullDisk() {
  // SQLite keeps the pointer it is given, so the object must be the static one. The 1 makes it the
  // default, and registering it again for a later FullDisk is allowed.
  if (sqlite3_vfs_register(&WrappingVfs(), 1) != SQLITE_OK) throw std::runtime_error("the full disk cannot be made");
}

FullDisk::~FullDisk() {
  // Databases opened through the wrapper keep using it after this, so the flag must be cleared for
  // their writes to succeed.
  Free();
  sqlite3_vfs_register(sqlite3_vfs_find("unix"), 1);
}

void FullDisk::Fill() { diskFull.store(true); }
void FullDisk::Free() { diskFull.store(false); }

}  // namespace lv::test
