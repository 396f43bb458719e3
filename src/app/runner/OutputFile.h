#pragma once

#include <filesystem>
#include <fstream>
#include <string>

namespace cf {

// A file the game writes for the player (--state, --record, --screenshot, a script's `state`):
// written beside its target under a temporary name and renamed over it once complete, so a run
// that fails half-way, or a full disk, leaves the old file as it was. A target that exists and is
// not a regular file (a pipe, /dev/null) is written in place: renaming over it would replace it.
class OutputFile {
public:
    // Throws std::runtime_error when the file cannot be created.
    explicit OutputFile(const std::filesystem::path& target);
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    // Without a Commit the temporary file goes and the target stays untouched.
    ~OutputFile();

    std::ostream& stream() { return out; }
    // Makes what was written the target's content; false, with error set, when a write failed.
    bool Commit(std::string& error);

    // The whole of text as the target's content.
    static bool Write(const std::filesystem::path& target, const std::string& text,
                      std::string& error);
    // Why path must not be written to: it is one of the save database's own files in dataDir (the
    // database, its -wal and -shm, its damaged copies, the folder's lock), under any name that
    // reaches it. Empty when path may be written.
    static std::string Refusal(const std::filesystem::path& path, const std::string& dataDir);

private:
    std::filesystem::path target;
    std::filesystem::path temporary;  // empty: written in place
    std::ofstream out;
    bool committed = false;
};

}  // namespace cf
