#pragma once

#include <sqlite3.h>

namespace cf::fuzz {

// SQLite's own file system for this platform, but with the file locks and the write-ahead log's
// shared memory kept in the process and syncs skipped: a fuzz target is one process on one
// thread, whose files vanish when the run ends, and whose inputs each open a save file three or
// four times. Locks behave between the connections of this process exactly as the platform's
// do (a second connection is refused what a first one holds); the platform's file system still
// reads, writes, renames and deletes every file, so the store's own checks of the folder see what
// SQLite made. Made the default for the rest of the process by Install.
class InProcessVfs {
public:
    static void Install();
};

}  // namespace cf::fuzz
