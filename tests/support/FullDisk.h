/*
 * Registers a copy of SQLite's default file system with its open and last-error calls replaced, so
 * databases opened later without naming a file system go through it. Open puts a small header in
 * front of the real file's storage and points SQLite at a shared method table. The methods in that
 * table pass calls on to the real file, except that writes and growth of shared memory first look
 * at the flag. Connections have to be closed before the object goes, since their open files point
 * into it.
 */
#pragma once

#include <sqlite3.h>

#include <cerrno>
#include <cstring>

namespace cf {

// Makes every SQLite file write fail as on a full disk while `full` is set: installed as the
// default file system for as long as the object lives, in front of the real one.
class FullDisk {
public:
    // Can be switched while databases are open, because the hooks read it on each call.
    bool full = false;

    FullDisk() {
        real = sqlite3_vfs_find(nullptr);
        vfs = *real;
        vfs.zName = "cellforge-full-disk";
        // SQLite allocates this many bytes for each file, so there must be room for the header and
        // the real file system's own data right behind it.
        vfs.szOsFile = static_cast<int>(sizeof(File)) + real->szOsFile;
        vfs.pAppData = this;
        vfs.xOpen = Open;
        vfs.xGetLastError = LastError;
        methods = {};
        sqlite3_vfs_register(&vfs, 1);
    }
    // SQLite holds the address of `vfs`, and `pAppData` points back to this object, so a copy
    // would still lead to the first one.
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;
    // Registering the real file system again with 1 makes it the default once more; it was never
    // removed from SQLite's list.
    ~FullDisk() {
        sqlite3_vfs_unregister(&vfs);
        sqlite3_vfs_register(real, 1);
    }

private:
    struct File {
        // Has to stay first: SQLite only knows the sqlite3_file pointer, and Of casts it straight
        // back to File.
        sqlite3_file base;
        FullDisk* disk;
        sqlite3_file* inner() { return reinterpret_cast<sqlite3_file*>(this + 1); }
    };

    static File& Of(sqlite3_file* file) { return *reinterpret_cast<File*>(file); }
    static const sqlite3_io_methods& Inner(sqlite3_file* file) {
        return *Of(file).inner()->pMethods;
    }

    static int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* out, int flags,
                    int* outFlags) {
        FullDisk& disk = *static_cast<FullDisk*>(vfs->pAppData);
        File& file = Of(out);
        file.disk = &disk;
        // SQLite closes a file after a failed open if its method table is set, so it stays null
        // until the real open has succeeded.
        file.base.pMethods = nullptr;
        const int opened = disk.real->xOpen(disk.real, name, file.inner(), flags, outFlags);
        if (opened != SQLITE_OK || !file.inner()->pMethods) return opened;
        disk.Wrap(*file.inner()->pMethods);
        file.base.pMethods = &disk.methods;
        return SQLITE_OK;
    }

    // While full, answers with the system's "no space" error, so that the cause SQLite looks up
    // agrees with the failure.
    static int LastError(sqlite3_vfs* vfs, int size, char* text) {
        FullDisk& disk = *static_cast<FullDisk*>(vfs->pAppData);
        if (!disk.full) return disk.real->xGetLastError(disk.real, size, text);
        if (size > 0) std::strncpy(text, std::strerror(ENOSPC), static_cast<size_t>(size) - 1);
        return ENOSPC;
    }

    // Fills the shared table from the first file opened; a nonzero iVersion marks it as done.
    // Files opened later may have other real methods, which works because Inner looks up the table
    // of the file at hand on each call. The copied iVersion also tells SQLite which of the
    // optional calls it may use.
    void Wrap(const sqlite3_io_methods& inner) {
        if (methods.iVersion) return;
        methods = inner;
        methods.xClose = [](sqlite3_file* f) { return Inner(f).xClose(Of(f).inner()); };
        methods.xRead = [](sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
            return Inner(f).xRead(Of(f).inner(), data, amount, offset);
        };
        methods.xWrite = [](sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
            if (Of(f).disk->full) return SQLITE_FULL;
            return Inner(f).xWrite(Of(f).inner(), data, amount, offset);
        };
        methods.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
            return Inner(f).xTruncate(Of(f).inner(), size);
        };
        methods.xSync = [](sqlite3_file* f, int flags) {
            return Inner(f).xSync(Of(f).inner(), flags);
        };
        methods.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) {
            return Inner(f).xFileSize(Of(f).inner(), size);
        };
        methods.xLock = [](sqlite3_file* f, int level) {
            return Inner(f).xLock(Of(f).inner(), level);
        };
        methods.xUnlock = [](sqlite3_file* f, int level) {
            return Inner(f).xUnlock(Of(f).inner(), level);
        };
        methods.xCheckReservedLock = [](sqlite3_file* f, int* out) {
            return Inner(f).xCheckReservedLock(Of(f).inner(), out);
        };
        methods.xFileControl = [](sqlite3_file* f, int op, void* arg) {
            return Inner(f).xFileControl(Of(f).inner(), op, arg);
        };
        methods.xSectorSize = [](sqlite3_file* f) { return Inner(f).xSectorSize(Of(f).inner()); };
        methods.xDeviceCharacteristics = [](sqlite3_file* f) {
            return Inner(f).xDeviceCharacteristics(Of(f).inner());
        };
        methods.xShmMap = [](sqlite3_file* f, int region, int size, int extend,
                             void volatile** out) {
            // Only growing the shared memory needs disk space; mapping a region that already
            // exists still works when full.
            if (Of(f).disk->full && extend) return SQLITE_IOERR_SHMSIZE;
            return Inner(f).xShmMap(Of(f).inner(), region, size, extend, out);
        };
        methods.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
            return Inner(f).xShmLock(Of(f).inner(), offset, n, flags);
        };
        methods.xShmBarrier = [](sqlite3_file* f) { Inner(f).xShmBarrier(Of(f).inner()); };
        methods.xShmUnmap = [](sqlite3_file* f, int remove) {
            return Inner(f).xShmUnmap(Of(f).inner(), remove);
        };
        methods.xFetch = [](sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
            return Inner(f).xFetch(Of(f).inner(), offset, amount, out);
        };
        methods.xUnfetch = [](sqlite3_file* f, sqlite3_int64 offset, void* page) {
            return Inner(f).xUnfetch(Of(f).inner(), offset, page);
        };
    }

    sqlite3_vfs* real = nullptr;
    sqlite3_vfs vfs{};
    sqlite3_io_methods methods{};
};

}  // namespace cf
