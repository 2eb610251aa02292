/*
 * Wraps SQLite's default VFS so every file and VFS call is forwarded unchanged, except that each
 * xSync and each delete that asks for a directory sync also bumps a process-wide counter.
 * CountingVfsName runs Register once, which copies the default VFS's limits into the static
 * `layer` and registers it without making it the default. When SQLite opens a file through the
 * layer, Open places the default VFS's file right after a small header in the same buffer. It also
 * points the header at the method table matching that file's version. FlushCount reads the
 * counter.
 */
#include "db/sqlite/CountingVfs.h"

#include "db/sqlite/Errors.h"

#include <sqlite3.h>

#include <atomic>
#include <mutex>

namespace pelmora::db::sqlite {

namespace {

// Name the layer is registered under.
constexpr const char* VfsName = "pelmora-counting";

// Only a tally: relaxed increments and loads are enough, since nothing else is read in step with
// it.
std::atomic<uint64_t> flushes{0};

// Set by Register; stays or becomes nullptr when there is no default VFS or registration fails,
// which CountingVfsName turns into an error.
sqlite3_vfs* base = nullptr; // the default VFS the layer forwards to
// Static storage, because sqlite3_vfs_register keeps the pointer for as long as the VFS stays
// registered.
sqlite3_vfs layer{};

// A file of the layer: its own header followed by the default VFS's file.
struct LayerFile {
    // Must stay the first member, since SQLite hands the layer a sqlite3_file* that the methods
    // cast back to LayerFile*.
    sqlite3_file Header;
    sqlite3_file* Real; // lies right after this struct, in the same allocation
};

// Every file method forwards through this pointer to the default VFS's own method table.
sqlite3_file* Real(sqlite3_file* f) {
    return reinterpret_cast<LayerFile*>(f)->Real;
}

int Close(sqlite3_file* f) {
    return Real(f)->pMethods->xClose(Real(f));
}
int Read(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
    return Real(f)->pMethods->xRead(Real(f), buffer, amount, offset);
}
int Write(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
    return Real(f)->pMethods->xWrite(Real(f), buffer, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    return Real(f)->pMethods->xTruncate(Real(f), size);
}
int Sync(sqlite3_file* f, int flags) {
    // Counted before forwarding, so a sync that then fails is still counted.
    flushes.fetch_add(1, std::memory_order_relaxed);
    return Real(f)->pMethods->xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    return Real(f)->pMethods->xFileSize(Real(f), size);
}
int Lock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xLock(Real(f), level);
}
int Unlock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xUnlock(Real(f), level);
}
int CheckReservedLock(sqlite3_file* f, int* out) {
    return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
    return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int SectorSize(sqlite3_file* f) {
    return Real(f)->pMethods->xSectorSize(Real(f));
}
int DeviceCharacteristics(sqlite3_file* f) {
    return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}
int ShmMap(sqlite3_file* f, int page, int pageSize, int extend, void volatile** out) {
    return Real(f)->pMethods->xShmMap(Real(f), page, pageSize, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) {
    Real(f)->pMethods->xShmBarrier(Real(f));
}
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
    return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
}
int Fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
    return Real(f)->pMethods->xFetch(Real(f), offset, amount, out);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 offset, void* page) {
    return Real(f)->pMethods->xUnfetch(Real(f), offset, page);
}

// The method table of each io_methods version, so a file of the layer offers
// exactly what the default VFS's file offers.
sqlite3_io_methods MethodsOfVersion(int version) {
    // Value-initialised, so the shared-memory and fetch members stay null in the version 1 and 2
    // tables.
    sqlite3_io_methods m{};
    m.iVersion = version;
    m.xClose = Close;
    m.xRead = Read;
    m.xWrite = Write;
    m.xTruncate = Truncate;
    m.xSync = Sync;
    m.xFileSize = FileSize;
    m.xLock = Lock;
    m.xUnlock = Unlock;
    m.xCheckReservedLock = CheckReservedLock;
    m.xFileControl = FileControl;
    m.xSectorSize = SectorSize;
    m.xDeviceCharacteristics = DeviceCharacteristics;
    // Version 2 adds the shared-memory calls WAL needs; version 3 adds memory-mapped page fetches.
    if (version >= 2) {
        m.xShmMap = ShmMap;
        m.xShmLock = ShmLock;
        m.xShmBarrier = ShmBarrier;
        m.xShmUnmap = ShmUnmap;
    }
    if (version >= 3) {
        m.xFetch = Fetch;
        m.xUnfetch = Unfetch;
    }
    return m;
}

// Built once at static initialisation; open files point at these, so they outlive every file.
const sqlite3_io_methods methodsV1 = MethodsOfVersion(1);
const sqlite3_io_methods methodsV2 = MethodsOfVersion(2);
const sqlite3_io_methods methodsV3 = MethodsOfVersion(3);

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    LayerFile* file = reinterpret_cast<LayerFile*>(f);
    file->Header.pMethods = nullptr;
    // SQLite allocates layer.szOsFile bytes for f. For instance, with a 16-byte LayerFile and a
    // base szOsFile of 120, that is 136 bytes, and the real file starts at byte 16.
    file->Real = reinterpret_cast<sqlite3_file*>(file + 1);
    int rc = base->xOpen(base, name, file->Real, flags, outFlags);
    // Takes the version from the real file, so the layer never advertises a method the real file
    // lacks.
    const sqlite3_io_methods* real = file->Real->pMethods;
    if (real != nullptr) {
        // SQLite calls xClose whenever pMethods is set, also after a failed open.
        file->Header.pMethods =
            real->iVersion >= 3 ? &methodsV3 : (real->iVersion == 2 ? &methodsV2 : &methodsV1);
    }
    // The default VFS's result is passed through unchanged, success or failure.
    return rc;
}

int Delete(sqlite3_vfs*, const char* name, int syncDirectory) {
    // A delete that asks for a directory sync costs one extra flush.
    if (syncDirectory)
        flushes.fetch_add(1, std::memory_order_relaxed);
    return base->xDelete(base, name, syncDirectory);
}
int Access(sqlite3_vfs*, const char* name, int flags, int* out) {
    return base->xAccess(base, name, flags, out);
}
int FullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return base->xFullPathname(base, name, size, out);
}
void* DlOpen(sqlite3_vfs*, const char* name) {
    return base->xDlOpen(base, name);
}
void DlError(sqlite3_vfs*, int size, char* out) {
    base->xDlError(base, size, out);
}
void (*DlSym(sqlite3_vfs*, void* library, const char* symbol))(void) {
    return base->xDlSym(base, library, symbol);
}
void DlClose(sqlite3_vfs*, void* library) {
    base->xDlClose(base, library);
}
int Randomness(sqlite3_vfs*, int size, char* out) {
    return base->xRandomness(base, size, out);
}
int Sleep(sqlite3_vfs*, int microseconds) {
    return base->xSleep(base, microseconds);
}
int CurrentTime(sqlite3_vfs*, double* out) {
    return base->xCurrentTime(base, out);
}
int GetLastError(sqlite3_vfs*, int size, char* out) {
    // Not every VFS provides xGetLastError; 0 is returned when it is absent.
    return base->xGetLastError ? base->xGetLastError(base, size, out) : 0;
}
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
    return base->xCurrentTimeInt64(base, out);
}
int SetSystemCall(sqlite3_vfs*, const char* name, sqlite3_syscall_ptr call) {
    return base->xSetSystemCall(base, name, call);
}
sqlite3_syscall_ptr GetSystemCall(sqlite3_vfs*, const char* name) {
    return base->xGetSystemCall(base, name);
}
const char* NextSystemCall(sqlite3_vfs*, const char* name) {
    return base->xNextSystemCall(base, name);
}

void Register() {
    base = sqlite3_vfs_find(nullptr);
    if (base == nullptr)
        return;
    // Capped at 3 because only methods up to version 3 are filled in, and kept at or below the
    // base version so the layer never claims more than the base has.
    layer.iVersion = base->iVersion < 3 ? base->iVersion : 3;
    // Room for the header plus the default VFS's file, which Open lays out back to back.
    layer.szOsFile = static_cast<int>(sizeof(LayerFile)) + base->szOsFile;
    layer.mxPathname = base->mxPathname;
    layer.zName = VfsName;
    layer.xOpen = Open;
    layer.xDelete = Delete;
    layer.xAccess = Access;
    layer.xFullPathname = FullPathname;
    layer.xDlOpen = DlOpen;
    layer.xDlError = DlError;
    layer.xDlSym = DlSym;
    layer.xDlClose = DlClose;
    layer.xRandomness = Randomness;
    layer.xSleep = Sleep;
    layer.xCurrentTime = CurrentTime;
    layer.xGetLastError = GetLastError;
    if (layer.iVersion >= 2)
        layer.xCurrentTimeInt64 = CurrentTimeInt64;
    if (layer.iVersion >= 3) {
        layer.xSetSystemCall = SetSystemCall;
        layer.xGetSystemCall = GetSystemCall;
        layer.xNextSystemCall = NextSystemCall;
    }
    // The 0 keeps the default VFS the default; sessions name this layer explicitly.
    if (sqlite3_vfs_register(&layer, 0) != SQLITE_OK)
        base = nullptr;
}

} // namespace

const char* CountingVfsName() {
    static std::once_flag once;
    std::call_once(once, Register);
    // Checked on every call, so failed registration raises each time, not just on the first call.
    if (base == nullptr)
        Raise(DbErrorKind::ConnectionFailed, "SQLite nie ma domyślnej warstwy plików (VFS)");
    return VfsName;
}

uint64_t FlushCount() {
    // The count covers all connections; a benchmark takes the difference around the work it
    // measures.
    return flushes.load(std::memory_order_relaxed);
}

} // namespace pelmora::db::sqlite
