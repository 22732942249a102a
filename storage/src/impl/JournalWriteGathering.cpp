/*
 * Puts a write buffer between SQLite and the platform's file for main rollback journals, and
 * leaves other files to the platform. registerVfs copies the platform VFS's limits and fills both
 * method tables once; vfsOpen then places a JournalFile in front of the platform's file, and the
 * library calls the journal methods through it. journalWrite collects adjoining writes, and the
 * operations that depend on the file's content or size first empty the buffer through
 * writeGathered. The globals are set during registration and must stay unchanged while connections
 * use the VFS.
 */
#include "storage/src/impl/JournalWriteGathering.h"

#include <sqlite3.h>

#include <cstring>
#include <mutex>

namespace storage_impl {

namespace {

// At most this much is held per open journal before it is written: about two dozen page
// records. The platform's file writes less than 128 KiB in one call and fails a larger write.
constexpr int kGatherCapacity = 96 * 1024;

struct JournalFile
{
    // Must stay the first member: the library passes a pointer to the start of this struct as an
    // sqlite3_file, and journalOf casts it back.
    sqlite3_file base;
    // The platform's file, in the memory just after this struct.
    sqlite3_file* real;
    // Null when the memory could not be had: every write then goes straight through.
    char* gathered;
    // From 0 to kGatherCapacity; at 0 nothing is held and gatheredOffset means nothing.
    int gatheredSize;
    sqlite3_int64 gatheredOffset;
};

sqlite3_vfs* g_platform = nullptr;
sqlite3_vfs g_vfs;
sqlite3_io_methods g_journalMethods;

JournalFile* journalOf(sqlite3_file* file) { return reinterpret_cast<JournalFile*>(file); }

int writeGathered(JournalFile* journal)
{
    if (journal->gatheredSize == 0)
        return SQLITE_OK;
    const int size = journal->gatheredSize;
    // Cleared before the write, so a failed write is reported once, by the call that caused it,
    // and is not repeated by a later one such as journalClose.
    journal->gatheredSize = 0;
    return journal->real->pMethods->xWrite(
        journal->real, journal->gathered, size, journal->gatheredOffset);
}

// Writes what is gathered, then lets the platform's file do the rest.
template <typename Call> int afterGathered(sqlite3_file* file, Call&& call)
{
    JournalFile* journal = journalOf(file);
    const int written = writeGathered(journal);
    // If the held bytes cannot be written, the platform's operation is not run: a sync, for
    // example, must not report success for a file that lacks them.
    return written != SQLITE_OK ? written : call(journal->real);
}

// Does not use afterGathered, because the platform's file must be closed and the buffer freed even
// when the last write fails. That write's error takes precedence over the result of the close.
int journalClose(sqlite3_file* file)
{
    JournalFile* journal = journalOf(file);
    const int written = writeGathered(journal);
    const int closed = journal->real->pMethods->xClose(journal->real);
    sqlite3_free(journal->gathered);
    journal->gathered = nullptr;
    return written != SQLITE_OK ? written : closed;
}

int journalRead(sqlite3_file* file, void* data, int size, sqlite3_int64 offset)
{
    return afterGathered(
        file, [&](sqlite3_file* real) { return real->pMethods->xRead(real, data, size, offset); });
}

// SQLITE_OK may mean only that the bytes are held, so an error such as a full disk can surface in
// a later write, sync or close. With 512 bytes held from offset 0, a 4-byte write at 512 makes 516
// and a 4096-byte page at 516 makes 4612. A write back at offset 0 then continues nothing, so the
// 4612 bytes go to the file first.
int journalWrite(sqlite3_file* file, const void* data, int size, sqlite3_int64 offset)
{
    JournalFile* journal = journalOf(file);
    // The test for held bytes comes first because an empty buffer keeps a stale offset, and it
    // also implies that the buffer was allocated.
    if (journal->gatheredSize > 0 && offset == journal->gatheredOffset + journal->gatheredSize
        && size <= kGatherCapacity - journal->gatheredSize) {
        std::memcpy(journal->gathered + journal->gatheredSize, data, size_t(size));
        journal->gatheredSize += size;
        return SQLITE_OK;
    }
    // Anything that does not continue what is held goes after it, in the order it came.
    const int written = writeGathered(journal);
    if (written != SQLITE_OK)
        return written;
    // A piece that would fill the whole buffer gains nothing from being copied and goes straight
    // to the file. The buffer is empty by now, so the order of writes is kept.
    if (journal->gathered && size < kGatherCapacity) {
        std::memcpy(journal->gathered, data, size_t(size));
        journal->gatheredSize = size;
        journal->gatheredOffset = offset;
        return SQLITE_OK;
    }
    return journal->real->pMethods->xWrite(journal->real, data, size, offset);
}

int journalTruncate(sqlite3_file* file, sqlite3_int64 size)
{
    return afterGathered(
        file, [&](sqlite3_file* real) { return real->pMethods->xTruncate(real, size); });
}

int journalSync(sqlite3_file* file, int flags)
{
    return afterGathered(
        file, [&](sqlite3_file* real) { return real->pMethods->xSync(real, flags); });
}

int journalFileSize(sqlite3_file* file, sqlite3_int64* size)
{
    return afterGathered(
        file, [&](sqlite3_file* real) { return real->pMethods->xFileSize(real, size); });
}

// Forwarded without writing what is held, since a lock changes neither the content nor the size of
// the file.
int journalLock(sqlite3_file* file, int level)
{
    sqlite3_file* real = journalOf(file)->real;
    return real->pMethods->xLock(real, level);
}

int journalUnlock(sqlite3_file* file, int level)
{
    sqlite3_file* real = journalOf(file)->real;
    return real->pMethods->xUnlock(real, level);
}

int journalCheckReservedLock(sqlite3_file* file, int* isReserved)
{
    sqlite3_file* real = journalOf(file)->real;
    return real->pMethods->xCheckReservedLock(real, isReserved);
}

int journalFileControl(sqlite3_file* file, int operation, void* argument)
{
    return afterGathered(file, [&](sqlite3_file* real) {
        return real->pMethods->xFileControl(real, operation, argument);
    });
}

int journalSectorSize(sqlite3_file* file)
{
    sqlite3_file* real = journalOf(file)->real;
    return real->pMethods->xSectorSize(real);
}

int journalDeviceCharacteristics(sqlite3_file* file)
{
    sqlite3_file* real = journalOf(file)->real;
    return real->pMethods->xDeviceCharacteristics(real);
}

int vfsOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags)
{
    // Write-ahead logs, temporary files and the database itself take this path, so their methods
    // are the platform's and no JournalFile exists for them.
    if ((flags & SQLITE_OPEN_MAIN_JOURNAL) == 0) {
        // Every other file is the platform's own, in the same memory.
        return g_platform->xOpen(g_platform, name, file, flags, outFlags);
    }
    JournalFile* journal = journalOf(file);
    // The library calls xClose even after a failed open if this pointer is set, so it stays null
    // until the platform's open has succeeded.
    journal->base.pMethods = nullptr;
    // With 8-byte pointers JournalFile typically takes 40 bytes, so the platform's struct starts
    // at byte 40. This space is there because registerVfs adds both sizes into szOsFile.
    journal->real = reinterpret_cast<sqlite3_file*>(journal + 1);
    journal->gathered = nullptr;
    journal->gatheredSize = 0;
    journal->gatheredOffset = 0;
    const int opened = g_platform->xOpen(g_platform, name, journal->real, flags, outFlags);
    if (opened != SQLITE_OK) {
        // The library closes only what it was handed open.
        if (journal->real->pMethods)
            journal->real->pMethods->xClose(journal->real);
        return opened;
    }
    journal->gathered = static_cast<char*>(sqlite3_malloc(kGatherCapacity));
    journal->base.pMethods = &g_journalMethods;
    return SQLITE_OK;
}

// The rest is the platform's, asked with its own VFS object.
int vfsDelete(sqlite3_vfs*, const char* name, int syncDirectory)
{
    return g_platform->xDelete(g_platform, name, syncDirectory);
}

int vfsAccess(sqlite3_vfs*, const char* name, int flags, int* result)
{
    return g_platform->xAccess(g_platform, name, flags, result);
}

int vfsFullPathname(sqlite3_vfs*, const char* name, int size, char* out)
{
    return g_platform->xFullPathname(g_platform, name, size, out);
}

void* vfsDlOpen(sqlite3_vfs*, const char* name) { return g_platform->xDlOpen(g_platform, name); }

void vfsDlError(sqlite3_vfs*, int size, char* out) { g_platform->xDlError(g_platform, size, out); }

void (*vfsDlSym(sqlite3_vfs*, void* handle, const char* symbol))(void)
{
    return g_platform->xDlSym(g_platform, handle, symbol);
}

void vfsDlClose(sqlite3_vfs*, void* handle) { g_platform->xDlClose(g_platform, handle); }

int vfsRandomness(sqlite3_vfs*, int size, char* out)
{
    return g_platform->xRandomness(g_platform, size, out);
}

int vfsSleep(sqlite3_vfs*, int microseconds)
{
    return g_platform->xSleep(g_platform, microseconds);
}

int vfsCurrentTime(sqlite3_vfs*, double* now) { return g_platform->xCurrentTime(g_platform, now); }

int vfsGetLastError(sqlite3_vfs*, int size, char* out)
{
    return g_platform->xGetLastError ? g_platform->xGetLastError(g_platform, size, out) : 0;
}

int vfsCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* now)
{
    return g_platform->xCurrentTimeInt64(g_platform, now);
}

void registerVfs()
{
    g_platform = sqlite3_vfs_find(nullptr);
    // vfsCurrentTimeInt64 needs a method that exists from version 2 on. On this return g_vfs.zName
    // is still null, so the caller gets a null name even though g_platform may be set.
    if (!g_platform || g_platform->iVersion < 2)
        return;
    g_journalMethods = sqlite3_io_methods {};
    // Version 1: a journal is never mapped into memory nor shared.
    g_journalMethods.iVersion = 1;
    g_journalMethods.xClose = journalClose;
    g_journalMethods.xRead = journalRead;
    g_journalMethods.xWrite = journalWrite;
    g_journalMethods.xTruncate = journalTruncate;
    g_journalMethods.xSync = journalSync;
    g_journalMethods.xFileSize = journalFileSize;
    g_journalMethods.xLock = journalLock;
    g_journalMethods.xUnlock = journalUnlock;
    g_journalMethods.xCheckReservedLock = journalCheckReservedLock;
    g_journalMethods.xFileControl = journalFileControl;
    g_journalMethods.xSectorSize = journalSectorSize;
    g_journalMethods.xDeviceCharacteristics = journalDeviceCharacteristics;

    g_vfs = sqlite3_vfs {};
    g_vfs.iVersion = 2;
    g_vfs.szOsFile = int(sizeof(JournalFile)) + g_platform->szOsFile;
    g_vfs.mxPathname = g_platform->mxPathname;
    g_vfs.zName = "journal-write-gathering";
    g_vfs.xOpen = vfsOpen;
    g_vfs.xDelete = vfsDelete;
    g_vfs.xAccess = vfsAccess;
    g_vfs.xFullPathname = vfsFullPathname;
    g_vfs.xDlOpen = vfsDlOpen;
    g_vfs.xDlError = vfsDlError;
    g_vfs.xDlSym = vfsDlSym;
    g_vfs.xDlClose = vfsDlClose;
    g_vfs.xRandomness = vfsRandomness;
    g_vfs.xSleep = vfsSleep;
    g_vfs.xCurrentTime = vfsCurrentTime;
    g_vfs.xGetLastError = vfsGetLastError;
    g_vfs.xCurrentTimeInt64 = vfsCurrentTimeInt64;
    // The 0 keeps the platform's VFS as the default, so only connections opened with this name use
    // the gathering.
    if (sqlite3_vfs_register(&g_vfs, 0) != SQLITE_OK)
        g_platform = nullptr;
}

} // namespace

const char* journalWriteGatheringVfsName()
{
    // Threads that arrive during the first call wait here until registration is finished, so they
    // read the final g_platform and name.
    static std::once_flag registered;
    std::call_once(registered, registerVfs);
    // Without a platform VFS of a known shape, the library's default serves.
    return g_platform ? g_vfs.zName : nullptr;
}

} // namespace storage_impl
