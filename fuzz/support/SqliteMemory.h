#pragma once

namespace cf::fuzz {

// SQLite's memory for a fuzz target, kept under the address sanitizer's eye at a fraction of its
// allocator's cost. Debian's SQLite has no lookaside, so it allocates over a thousand times per
// opened save, and the sanitizer's allocator (a stack trace, a quarantine and the fuzzer's hooks
// per call) was a third of every input's time. Blocks come from the C library's heap with a
// poisoned red zone behind them and are held poisoned for a while once freed, so the store reading
// past what SQLite handed it, or after SQLite freed it, is still reported. The sanitizer's leak
// check no longer sees them: Outstanding counts them instead, and a target checks it comes back to
// where it was once every connection is closed.
class SqliteMemory {
public:
    // Before SQLite starts up.
    static void Install();
    static long Outstanding();
};

}  // namespace cf::fuzz
