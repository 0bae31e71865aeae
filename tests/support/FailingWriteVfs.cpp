/*
 * Puts a layer of its own between SQLite and the default file layer. Opening a file gives SQLite a
 * wrapper whose methods pass each call to the real file stored right behind it; only writing does
 * more, charging growth to a budget and reporting a full disk when it is spent. The budget and
 * both layer records are shared by the whole process, so only one FailingWriteVfs may exist at a
 * time.
 */
#include "support/FailingWriteVfs.h"

#include <sqlite3.h>

#include <atomic>
#include <cstring>

namespace {

// Negative means no limit. Atomic, because connections on several threads may draw on it at once.
std::atomic<qint64> budget{-1};
sqlite3_vfs *inner = nullptr;
sqlite3_vfs outer;

// Our file: the machine layer's file follows it in the same block.
struct File {
    // Must stay the first member: SQLite knows only a pointer to this part, and of() casts it back
    // to the whole.
    sqlite3_file base;
    sqlite3_file *real() { return reinterpret_cast<sqlite3_file *>(this + 1); }
};
File *of(sqlite3_file *f) { return reinterpret_cast<File *>(f); }

// As on a disk: only bytes that make a file longer take room; rewriting what is there (a rollback
// playing its journal back) always succeeds.
int fileWrite(sqlite3_file *f, const void *data, int amount, sqlite3_int64 offset) {
    sqlite3_file *real = of(f)->real();
    sqlite3_int64 size = 0;
    // If the size cannot be read, the file counts as empty and the write is charged in full.
    if (real->pMethods->xFileSize(real, &size) != SQLITE_OK) size = 0;
    // In a file of 4096 bytes, writing 200 at offset 4000 grows it by 104; writing 4096 at offset
    // 0 costs nothing.
    const qint64 growth = qMax<qint64>(0, offset + amount - size);
    // A refused write leaves file and budget untouched: of 5000 bytes, a growth of 4096 leaves
    // 904, and the next 4096 fails. When another thread changed the budget meanwhile, the exchange
    // reloads left and the check is repeated.
    for (qint64 left = budget.load(); left >= 0 && growth > 0;) {
        if (left < growth) return SQLITE_FULL;
        if (budget.compare_exchange_weak(left, left - growth)) break;
    }
    return real->pMethods->xWrite(real, data, amount, offset);
}

int fileClose(sqlite3_file *f) { return of(f)->real()->pMethods->xClose(of(f)->real()); }
int fileRead(sqlite3_file *f, void *data, int amount, sqlite3_int64 offset) {
    return of(f)->real()->pMethods->xRead(of(f)->real(), data, amount, offset);
}
int fileTruncate(sqlite3_file *f, sqlite3_int64 size) { return of(f)->real()->pMethods->xTruncate(of(f)->real(), size); }
int fileSync(sqlite3_file *f, int flags) { return of(f)->real()->pMethods->xSync(of(f)->real(), flags); }
int fileSize(sqlite3_file *f, sqlite3_int64 *size) { return of(f)->real()->pMethods->xFileSize(of(f)->real(), size); }
int fileLock(sqlite3_file *f, int lock) { return of(f)->real()->pMethods->xLock(of(f)->real(), lock); }
int fileUnlock(sqlite3_file *f, int lock) { return of(f)->real()->pMethods->xUnlock(of(f)->real(), lock); }
int fileReserved(sqlite3_file *f, int *out) { return of(f)->real()->pMethods->xCheckReservedLock(of(f)->real(), out); }
int fileControl(sqlite3_file *f, int op, void *arg) { return of(f)->real()->pMethods->xFileControl(of(f)->real(), op, arg); }
int fileSectorSize(sqlite3_file *f) { return of(f)->real()->pMethods->xSectorSize(of(f)->real()); }
int fileDevice(sqlite3_file *f) { return of(f)->real()->pMethods->xDeviceCharacteristics(of(f)->real()); }
int fileShmMap(sqlite3_file *f, int page, int size, int extend, void volatile **out) {
    return of(f)->real()->pMethods->xShmMap(of(f)->real(), page, size, extend, out);
}
int fileShmLock(sqlite3_file *f, int offset, int n, int flags) { return of(f)->real()->pMethods->xShmLock(of(f)->real(), offset, n, flags); }
void fileShmBarrier(sqlite3_file *f) { of(f)->real()->pMethods->xShmBarrier(of(f)->real()); }
int fileShmUnmap(sqlite3_file *f, int remove) { return of(f)->real()->pMethods->xShmUnmap(of(f)->real(), remove); }

// Version 2: the rollback journal needs no memory mapping.
const sqlite3_io_methods kMethods = {2,        fileClose,    fileRead,       fileWrite,    fileTruncate,    fileSync,
                                     fileSize, fileLock,     fileUnlock,     fileReserved, fileControl,     fileSectorSize,
                                     fileDevice, fileShmMap, fileShmLock,    fileShmBarrier, fileShmUnmap, nullptr, nullptr};

int vfsOpen(sqlite3_vfs *, const char *name, sqlite3_file *f, int flags, int *outFlags) {
    File *file = of(f);
    // SQLite closes a file after a failed open only if its methods are set, so they are set just
    // when the inner layer set its own.
    file->base.pMethods = nullptr;
    const int rc = inner->xOpen(inner, name, file->real(), flags, outFlags);
    if (file->real()->pMethods) file->base.pMethods = &kMethods;
    return rc;
}

}  // namespace

FailingWriteVfs::FailingWriteVfs() {
    inner = sqlite3_vfs_find(nullptr);
    outer = *inner;
    outer.zName = "failing-write";
    // SQLite allocates this many bytes per file, so it must cover the wrapper and the inner
    // layer's file behind it.
    outer.szOsFile = int(sizeof(File)) + inner->szOsFile;
    outer.xOpen = vfsOpen;
    outer.pNext = nullptr;
    sqlite3_vfs_register(&outer, 1);
    budget = -1;
}

// The inner layer becomes the default again and the limit is lifted, so later tests start as
// before.
FailingWriteVfs::~FailingWriteVfs() {
    sqlite3_vfs_unregister(&outer);
    sqlite3_vfs_register(inner, 1);
    budget = -1;
}

void FailingWriteVfs::SetBudget(qint64 bytes) { budget = bytes; }
