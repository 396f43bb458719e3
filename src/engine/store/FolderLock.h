#pragma once

#include <filesystem>

namespace cf {

// An exclusive hold on a data folder for as long as the object lives: two copies of the game on
// one folder would overwrite each other's progress key by key. The hold is an flock on a lock
// file in the folder, so the system drops it when the holder dies, however it dies.
class FolderLock {
public:
    // The lock file's name inside the data folder.
    static constexpr const char* fileName = "save.lock";

    // Throws StoreError when another process holds the folder or the lock file cannot be made.
    explicit FolderLock(const std::filesystem::path& folder);
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

private:
    int descriptor = -1;
};

}  // namespace cf
