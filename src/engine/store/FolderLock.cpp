/*
 * Takes the lock in the constructor by opening the file, checking its kind and then calling flock,
 * and drops it in the destructor; a failure after the open closes the descriptor before throwing,
 * since the destructor of a half-built object never runs.
 */
#include "engine/store/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "engine/store/Store.h"

namespace cf {

FolderLock::FolderLock(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / fileName;
    // Non-blocking: a FIFO planted under the lock's name must not stall the start.
    descriptor = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW, 0644);
    if (descriptor < 0)
        throw StoreError("cannot lock the data folder " + folder.string() + " (" + file.string() +
                         "): " + std::strerror(errno));
    struct stat info {};
    if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(descriptor);
        throw StoreError("cannot lock the data folder " + folder.string() + ": " + file.string() +
                         " is not a regular file");
    }
    if (flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        // Kept before close, which may overwrite errno, so that the choice of message below rests
        // on flock's own failure.
        const int error = errno;
        close(descriptor);
        if (error == EWOULDBLOCK)
            throw StoreError("the data folder " + folder.string() +
                             " is in use by another copy of the game; close it first");
        throw StoreError("cannot lock the data folder " + folder.string() + ": " +
                         std::strerror(error));
    }
}

FolderLock::~FolderLock() {
    // Closing the descriptor ends the hold; the file itself stays, and the next start opens it
    // again.
    close(descriptor);
}

}  // namespace cf
