#include "support/InProcessVfs.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace cf::fuzz {

namespace {

constexpr int shmLocks = SQLITE_SHM_NLOCK;

// What every connection to one file shares: its lock and its log's shared memory.
struct Node {
    // The strongest lock any connection holds, and how many hold at least a shared one.
    int lock = SQLITE_LOCK_NONE;
    int shared = 0;
    // Per shared-memory lock: readers holding it, or -1 for one writer.
    int shmLock[shmLocks] = {};
    int shmUsers = 0;
    std::vector<std::unique_ptr<char[]>> regions;
};

std::map<std::string, Node>& Nodes() {
    static std::map<std::string, Node> nodes;
    return nodes;
}

struct File {
    sqlite3_file base;
    // Temporary files have no name and share nothing: each has a node of its own, under a number
    // (0 for a named file). Nothing here owns heap memory: SQLite's blocks may not be scanned
    // for the pointers they hold.
    long temporary;
    Node* node;
    int lock;
    bool mapped;
    unsigned shmShared;
    unsigned shmExclusive;
    // The platform's file, as large as its file system asks; it must come last.
    sqlite3_file real;
};

sqlite3_vfs* platform = nullptr;
long temporaries = 0;

// A path never is empty: no file's name starts with a zero byte.
std::string TemporaryName(long number) {
    return std::string(1, '\0') + std::to_string(number);
}

File& Of(sqlite3_file* file) {
    return *reinterpret_cast<File*>(file);
}

sqlite3_file* Real(sqlite3_file* file) {
    return &Of(file).real;
}

int Close(sqlite3_file* handle) {
    File& file = Of(handle);
    const int closed = file.real.pMethods->xClose(&file.real);
    if (file.temporary) Nodes().erase(TemporaryName(file.temporary));
    return closed;
}

int Read(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
    return Real(file)->pMethods->xRead(Real(file), buffer, amount, offset);
}

int Write(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
    return Real(file)->pMethods->xWrite(Real(file), buffer, amount, offset);
}

int Truncate(sqlite3_file* file, sqlite3_int64 size) {
    return Real(file)->pMethods->xTruncate(Real(file), size);
}

// Nothing outlives the run that a sync would keep safe.
int Sync(sqlite3_file*, int) {
    return SQLITE_OK;
}

int FileSize(sqlite3_file* file, sqlite3_int64* size) {
    return Real(file)->pMethods->xFileSize(Real(file), size);
}

// As the platform's locks decide between the connections of one process.
int Lock(sqlite3_file* handle, int level) {
    File& file = Of(handle);
    Node& node = *file.node;
    if (file.lock >= level) return SQLITE_OK;
    // Another connection holds a pending lock or more, or holds the one this one wants raised.
    if (file.lock != node.lock && (node.lock >= SQLITE_LOCK_PENDING || level > SQLITE_LOCK_SHARED))
        return SQLITE_BUSY;
    if (level == SQLITE_LOCK_SHARED) {
        ++node.shared;
        file.lock = SQLITE_LOCK_SHARED;
        if (node.lock == SQLITE_LOCK_NONE) node.lock = SQLITE_LOCK_SHARED;
        return SQLITE_OK;
    }
    if (level == SQLITE_LOCK_EXCLUSIVE && node.shared > 1) {
        // Readers still in: the writer waits at pending, and no new reader comes in.
        file.lock = node.lock = SQLITE_LOCK_PENDING;
        return SQLITE_BUSY;
    }
    file.lock = node.lock = level;
    return SQLITE_OK;
}

int Unlock(sqlite3_file* handle, int level) {
    File& file = Of(handle);
    Node& node = *file.node;
    if (file.lock <= level) return SQLITE_OK;
    if (file.lock > SQLITE_LOCK_SHARED) node.lock = SQLITE_LOCK_SHARED;
    if (level == SQLITE_LOCK_NONE && --node.shared == 0) node.lock = SQLITE_LOCK_NONE;
    file.lock = level;
    return SQLITE_OK;
}

int CheckReservedLock(sqlite3_file* handle, int* reserved) {
    *reserved = Of(handle).node->lock > SQLITE_LOCK_SHARED;
    return SQLITE_OK;
}

int FileControl(sqlite3_file* file, int op, void* argument) {
    return Real(file)->pMethods->xFileControl(Real(file), op, argument);
}

int SectorSize(sqlite3_file* file) {
    return Real(file)->pMethods->xSectorSize(Real(file));
}

int DeviceCharacteristics(sqlite3_file* file) {
    return Real(file)->pMethods->xDeviceCharacteristics(Real(file));
}

int ShmMap(sqlite3_file* handle, int region, int size, int extend, void volatile** memory) {
    File& file = Of(handle);
    Node& node = *file.node;
    if (!file.mapped) {
        file.mapped = true;
        ++node.shmUsers;
    }
    const auto wanted = static_cast<size_t>(region) + 1;
    if (node.regions.size() < wanted) {
        if (!extend) {
            *memory = nullptr;
            return SQLITE_OK;
        }
        while (node.regions.size() < wanted)
            node.regions.push_back(std::make_unique<char[]>(static_cast<size_t>(size)));
    }
    *memory = node.regions[static_cast<size_t>(region)].get();
    return SQLITE_OK;
}

int ShmLock(sqlite3_file* handle, int offset, int count, int flags) {
    File& file = Of(handle);
    int* locks = file.node->shmLock;
    const unsigned mask = ((1u << (offset + count)) - 1) & ~((1u << offset) - 1);
    if (flags & SQLITE_SHM_UNLOCK) {
        for (int i = offset; i < offset + count; ++i) {
            if (file.shmExclusive & (1u << i))
                locks[i] = 0;
            else if (file.shmShared & (1u << i))
                --locks[i];
        }
        file.shmShared &= ~mask;
        file.shmExclusive &= ~mask;
        return SQLITE_OK;
    }
    if (flags & SQLITE_SHM_SHARED) {
        if (file.shmShared & mask) return SQLITE_OK;
        if (locks[offset] < 0) return SQLITE_BUSY;
        ++locks[offset];
        file.shmShared |= mask;
        return SQLITE_OK;
    }
    for (int i = offset; i < offset + count; ++i)
        if (!(file.shmExclusive & (1u << i)) && locks[i] != 0) return SQLITE_BUSY;
    for (int i = offset; i < offset + count; ++i)
        locks[i] = -1;
    file.shmExclusive |= mask;
    return SQLITE_OK;
}

void ShmBarrier(sqlite3_file*) {
    __sync_synchronize();
}

// The last connection gone, the memory goes, as the platform's next first opener truncates the
// file: the log's index is then rebuilt from the log.
int ShmUnmap(sqlite3_file* handle, int) {
    File& file = Of(handle);
    if (!file.mapped) return SQLITE_OK;
    file.mapped = false;
    if (--file.node->shmUsers == 0) file.node->regions.clear();
    return SQLITE_OK;
}

const sqlite3_io_methods methods = {
    2,
    Close,
    Read,
    Write,
    Truncate,
    Sync,
    FileSize,
    Lock,
    Unlock,
    CheckReservedLock,
    FileControl,
    SectorSize,
    DeviceCharacteristics,
    ShmMap,
    ShmLock,
    ShmBarrier,
    ShmUnmap,
    nullptr,
    nullptr,
};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* handle, int flags, int* outFlags) {
    File& file = Of(handle);
    file.base.pMethods = nullptr;
    const int opened = platform->xOpen(platform, name, &file.real, flags, outFlags);
    if (opened != SQLITE_OK) return opened;
    file.temporary = name ? 0 : ++temporaries;
    file.node = &Nodes()[name ? std::string(name) : TemporaryName(file.temporary)];
    file.lock = SQLITE_LOCK_NONE;
    file.mapped = false;
    file.shmShared = 0;
    file.shmExclusive = 0;
    file.base.pMethods = &methods;
    return SQLITE_OK;
}

}  // namespace

void InProcessVfs::Install() {
    static sqlite3_vfs vfs;
    if (platform) return;
    platform = sqlite3_vfs_find(nullptr);
    if (!platform) std::abort();
    // Everything but opening a file stays the platform's own: none of it reads the VFS it is
    // called through.
    vfs = *platform;
    vfs.pNext = nullptr;
    vfs.szOsFile = static_cast<int>(offsetof(File, real)) + platform->szOsFile;
    vfs.zName = "cellforge-in-process";
    vfs.xOpen = Open;
    if (sqlite3_vfs_register(&vfs, 1) != SQLITE_OK) std::abort();
}

}  // namespace cf::fuzz
