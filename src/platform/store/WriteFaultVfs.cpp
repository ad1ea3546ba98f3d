/*
 * Registers an SQLite VFS that sits on top of the default one and forwards its calls, failing or
 * crashing only at writes. faultOpen opens the real file behind a FaultFile header and picks a
 * method table; the small forwarding functions find the real file again by pointer arithmetic.
 * Files of one database share a fail flag through FlagRegistry, so a single store by setWritesFail
 * reaches them together, while the crash counter covers the whole process. name() must have
 * registered the layer before a connection can be opened through it.
 */
#include "platform/store/WriteFaultVfs.h"

#include <signal.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <string>

namespace eng {
namespace {

using FailFlag = std::shared_ptr<std::atomic<bool>>;

// One open file of the layer; the default layer's own file object follows it in memory.
struct FaultFile {
  // Must stay the first member: SQLite holds only a pointer to this base, and faultFile casts it
  // back to the whole struct.
  sqlite3_file base;
  // Stays empty for files opened as neither main database, WAL nor main journal; faultWrite then
  // has no flag to obey. SQLite hands over raw bytes, so faultOpen constructs this by hand and
  // faultClose destroys it.
  FailFlag fail;
};
static_assert(sizeof(FaultFile) % 8 == 0,
              "the default layer's file object must start 8-byte aligned");

sqlite3_file* realFile(sqlite3_file* file) {
  return reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + sizeof(FaultFile));
}

FaultFile* faultFile(sqlite3_file* file) { return reinterpret_cast<FaultFile*>(file); }

const sqlite3_io_methods& realMethods(sqlite3_file* file) { return *realFile(file)->pMethods; }

// The files of one database (main file, WAL, journal) share one flag, found by the
// database's full path when each of them is opened.
class FlagRegistry {
 public:
  FailFlag forDatabase(const std::string& path) {
    std::lock_guard lock(mutex_);
    // The map holds weak pointers, so a flag lives only while an open file holds it. A database
    // reopened after its last file closed therefore starts with a new flag set to false.
    std::erase_if(flags_, [](const auto& item) { return item.second.expired(); });
    auto& slot = flags_[path];
    FailFlag flag = slot.lock();
    if (!flag) {
      flag = std::make_shared<std::atomic<bool>>(false);
      slot = flag;
    }
    return flag;
  }

 private:
  std::mutex mutex_;
  std::map<std::string, std::weak_ptr<std::atomic<bool>>> flags_;
};

FlagRegistry& registry() {
  static FlagRegistry instance;
  return instance;
}

int faultClose(sqlite3_file* file) {
  int rc = realMethods(file).xClose(realFile(file));
  // SQLite frees the buffer without running C++ destructors, so the flag's reference must be
  // released here.
  faultFile(file)->fail.~FailFlag();
  return rc;
}
int faultRead(sqlite3_file* file, void* out, int amount, sqlite3_int64 offset) {
  return realMethods(file).xRead(realFile(file), out, amount, offset);
}
// The write before which the process kills itself (0: never), and the writes counted
// since that was set.
std::atomic<std::uint64_t> crashAt{0};
std::atomic<std::uint64_t> writesCounted{0};

int faultWrite(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
  // Writes are counted only while a crash is set. After crashAtWrite(3) the counter returns 0, 1
  // and 2, and 2 + 1 == 3 kills the process before the third write reaches the file. The count
  // comes before the fail flag, so writes refused with SQLITE_FULL count too.
  if (const std::uint64_t at = crashAt.load(std::memory_order_relaxed); at != 0) {
    if (writesCounted.fetch_add(1, std::memory_order_relaxed) + 1 == at) ::raise(SIGKILL);
  }
  const FailFlag& fail = faultFile(file)->fail;
  if (fail && fail->load(std::memory_order_relaxed)) return SQLITE_FULL;
  return realMethods(file).xWrite(realFile(file), data, amount, offset);
}
int faultTruncate(sqlite3_file* file, sqlite3_int64 size) {
  return realMethods(file).xTruncate(realFile(file), size);
}
int faultSync(sqlite3_file* file, int flags) { return realMethods(file).xSync(realFile(file), flags); }
int faultFileSize(sqlite3_file* file, sqlite3_int64* size) {
  return realMethods(file).xFileSize(realFile(file), size);
}
int faultLock(sqlite3_file* file, int level) { return realMethods(file).xLock(realFile(file), level); }
int faultUnlock(sqlite3_file* file, int level) { return realMethods(file).xUnlock(realFile(file), level); }
int faultCheckReservedLock(sqlite3_file* file, int* out) {
  return realMethods(file).xCheckReservedLock(realFile(file), out);
}
int faultFileControl(sqlite3_file* file, int op, void* arg) {
  return realMethods(file).xFileControl(realFile(file), op, arg);
}
int faultSectorSize(sqlite3_file* file) { return realMethods(file).xSectorSize(realFile(file)); }
int faultDeviceCharacteristics(sqlite3_file* file) {
  return realMethods(file).xDeviceCharacteristics(realFile(file));
}
int faultShmMap(sqlite3_file* file, int page, int pageSize, int extend, void volatile** out) {
  return realMethods(file).xShmMap(realFile(file), page, pageSize, extend, out);
}
int faultShmLock(sqlite3_file* file, int offset, int n, int flags) {
  return realMethods(file).xShmLock(realFile(file), offset, n, flags);
}
void faultShmBarrier(sqlite3_file* file) { realMethods(file).xShmBarrier(realFile(file)); }
int faultShmUnmap(sqlite3_file* file, int deleteFlag) {
  return realMethods(file).xShmUnmap(realFile(file), deleteFlag);
}
int faultFetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** out) {
  return realMethods(file).xFetch(realFile(file), offset, amount, out);
}
int faultUnfetch(sqlite3_file* file, sqlite3_int64 offset, void* page) {
  return realMethods(file).xUnfetch(realFile(file), offset, page);
}

// Method tables for files whose default-layer methods are of version 1, 2 and 3; a
// table never offers more than the file below it can do.
sqlite3_io_methods makeMethods(int version) {
  // Methods not set below stay null, and iVersion tells SQLite not to call them.
  sqlite3_io_methods m{};
  m.iVersion = version;
  m.xClose = faultClose;
  m.xRead = faultRead;
  m.xWrite = faultWrite;
  m.xTruncate = faultTruncate;
  m.xSync = faultSync;
  m.xFileSize = faultFileSize;
  m.xLock = faultLock;
  m.xUnlock = faultUnlock;
  m.xCheckReservedLock = faultCheckReservedLock;
  m.xFileControl = faultFileControl;
  m.xSectorSize = faultSectorSize;
  m.xDeviceCharacteristics = faultDeviceCharacteristics;
  if (version >= 2) {
    m.xShmMap = faultShmMap;
    m.xShmLock = faultShmLock;
    m.xShmBarrier = faultShmBarrier;
    m.xShmUnmap = faultShmUnmap;
  }
  if (version >= 3) {
    m.xFetch = faultFetch;
    m.xUnfetch = faultUnfetch;
  }
  return m;
}

// Indexed by version minus one. Open files point into this array and isOurFile recognises them by
// an address within it, so the tables must stay together.
const sqlite3_io_methods kMethods[3] = {makeMethods(1), makeMethods(2), makeMethods(3)};

bool isOurFile(const sqlite3_file* file) {
  return file && file->pMethods >= &kMethods[0] && file->pMethods <= &kMethods[2];
}

sqlite3_vfs* below(sqlite3_vfs* vfs) { return static_cast<sqlite3_vfs*>(vfs->pAppData); }

int faultOpen(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
  auto* own = faultFile(file);
  // A null pMethods after xOpen tells SQLite that there is nothing to close, so both objects start
  // that way.
  own->base.pMethods = nullptr;
  new (&own->fail) FailFlag();
  sqlite3_file* real = realFile(file);
  real->pMethods = nullptr;
  int rc = below(vfs)->xOpen(below(vfs), name, real, flags, outFlags);
  // pMethods decides here, not rc: a layer may report an error and still set its methods, and
  // SQLite then calls xClose. The flag must stay alive in that case, for faultClose to destroy.
  if (!real->pMethods) {
    own->fail.~FailFlag();
    return rc;
  }
  if (name) {
    if (flags & SQLITE_OPEN_MAIN_DB) {
      own->fail = registry().forDatabase(name);
    } else if (flags & (SQLITE_OPEN_WAL | SQLITE_OPEN_MAIN_JOURNAL)) {
      // Maps the WAL or journal name back to the database's own name, so the lookup yields the
      // main file's flag.
      own->fail = registry().forDatabase(sqlite3_filename_database(name));
    }
  }
  // Version 2 picks kMethods[1]; anything above 3 is served by the version 3 table.
  int version = std::clamp(real->pMethods->iVersion, 1, 3);
  own->base.pMethods = &kMethods[version - 1];
  return rc;
}

sqlite3_vfs makeVfs() {
  sqlite3_vfs* real = sqlite3_vfs_find(nullptr);
  sqlite3_vfs v{};
  v.iVersion = std::min(real->iVersion, 3);
  // SQLite allocates this many bytes for each file: the FaultFile first, then the default layer's
  // object where realFile looks for it.
  v.szOsFile = static_cast<int>(sizeof(FaultFile)) + real->szOsFile;
  v.mxPathname = real->mxPathname;
  v.zName = "commando-save";
  v.pAppData = real;
  v.xOpen = faultOpen;
  v.xDelete = [](sqlite3_vfs* s, const char* n, int syncDir) { return below(s)->xDelete(below(s), n, syncDir); };
  v.xAccess = [](sqlite3_vfs* s, const char* n, int f, int* out) { return below(s)->xAccess(below(s), n, f, out); };
  v.xFullPathname = [](sqlite3_vfs* s, const char* n, int size, char* out) {
    return below(s)->xFullPathname(below(s), n, size, out);
  };
  v.xDlOpen = [](sqlite3_vfs* s, const char* n) { return below(s)->xDlOpen(below(s), n); };
  v.xDlError = [](sqlite3_vfs* s, int size, char* out) { below(s)->xDlError(below(s), size, out); };
  v.xDlSym = [](sqlite3_vfs* s, void* h, const char* sym) { return below(s)->xDlSym(below(s), h, sym); };
  v.xDlClose = [](sqlite3_vfs* s, void* h) { below(s)->xDlClose(below(s), h); };
  v.xRandomness = [](sqlite3_vfs* s, int size, char* out) { return below(s)->xRandomness(below(s), size, out); };
  v.xSleep = [](sqlite3_vfs* s, int us) { return below(s)->xSleep(below(s), us); };
  v.xCurrentTime = [](sqlite3_vfs* s, double* out) { return below(s)->xCurrentTime(below(s), out); };
  v.xGetLastError = [](sqlite3_vfs* s, int size, char* out) { return below(s)->xGetLastError(below(s), size, out); };
  if (v.iVersion >= 2) {
    v.xCurrentTimeInt64 = [](sqlite3_vfs* s, sqlite3_int64* out) {
      return below(s)->xCurrentTimeInt64(below(s), out);
    };
  }
  if (v.iVersion >= 3) {
    v.xSetSystemCall = [](sqlite3_vfs* s, const char* n, sqlite3_syscall_ptr p) {
      return below(s)->xSetSystemCall(below(s), n, p);
    };
    v.xGetSystemCall = [](sqlite3_vfs* s, const char* n) { return below(s)->xGetSystemCall(below(s), n); };
    v.xNextSystemCall = [](sqlite3_vfs* s, const char* n) { return below(s)->xNextSystemCall(below(s), n); };
  }
  return v;
}

}  // namespace

const char* WriteFaultVfs::name() {
  static sqlite3_vfs vfs = [] {
    // The default layer has to be registered before makeVfs asks for it.
    sqlite3_initialize();
    return makeVfs();
  }();
  // The 0 leaves the default layer the default, so only connections that name this layer use it.
  // SQLite keeps the pointer, hence the static object. A failed registration is remembered, not
  // retried, and later calls return null as well.
  static const bool registered = sqlite3_vfs_register(&vfs, 0) == SQLITE_OK;
  return registered ? vfs.zName : nullptr;
}

bool WriteFaultVfs::setWritesFail(sqlite3* db, bool fail) {
  sqlite3_file* file = nullptr;
  if (!db || sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK) return false;
  // The address check comes first: another layer's file has no FaultFile in front, so reading its
  // flag would read unrelated memory.
  if (!isOurFile(file) || !faultFile(file)->fail) return false;
  faultFile(file)->fail->store(fail, std::memory_order_relaxed);
  return true;
}

void WriteFaultVfs::crashAtWrite(std::uint64_t n) {
  // Restarts the count so that `n` is relative to this call, whatever was counted before.
  writesCounted.store(0, std::memory_order_relaxed);
  crashAt.store(n, std::memory_order_relaxed);
}

}  // namespace eng
