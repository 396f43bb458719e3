/*
 * Resolves the requested path through its links first, so the final rename replaces the file a
 * link points to and the link itself survives. The constructor then picks one of two routes, and
 * an empty `temporary` is what tells Commit and the destructor that the target was opened in
 * place. Write wraps construction, streaming and Commit and turns exceptions into an error string.
 * Refusal is a separate check for callers to make beforehand: neither the constructor nor Write
 * calls it.
 */
#include "app/runner/OutputFile.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <system_error>

#include "engine/store/FolderLock.h"
#include "engine/store/SqliteStore.h"

namespace cf {

namespace fs = std::filesystem;

namespace {

// The path with every link it passes through followed, as far as it exists.
fs::path Resolved(const fs::path& path) {
    std::error_code error;
    fs::path resolved = fs::weakly_canonical(fs::absolute(path, error), error);
    return error ? path : resolved;
}

// Compares the files themselves, not the spelling of their paths, so hard links match; a path that
// does not exist gives false.
bool SameFile(const fs::path& a, const fs::path& b) {
    std::error_code error;
    return fs::equivalent(a, b, error) && !error;
}

}  // namespace

OutputFile::OutputFile(const fs::path& path) : target(Resolved(path)) {
    std::error_code error;
    const fs::file_status status = fs::status(target, error);
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        out.open(target, std::ios::binary);
    } else {
        // The temporary file sits in the target's own folder because a rename cannot cross file
        // systems. mkstemp fills in the X's in place, so afterwards `pattern` holds the real name.
        std::string pattern = target.string() + ".partial-XXXXXX";
        const int descriptor = mkstemp(pattern.data());
        if (descriptor >= 0) {
            close(descriptor);
            temporary = pattern;
            out.open(temporary, std::ios::binary | std::ios::trunc);
        }
    }
    if (!out.is_open())
        throw std::runtime_error("cannot write '" + path.string() + "': " + std::strerror(errno));
}

OutputFile::~OutputFile() {
    if (committed || temporary.empty()) return;
    out.close();
    std::error_code error;
    fs::remove(temporary, error);
}

bool OutputFile::Commit(std::string& error) {
    out.flush();
    const bool written = static_cast<bool>(out);
    out.close();
    if (!written) {
        error = "cannot write '" + target.string() + "' (is the disk full?)";
        return false;
    }
    // From here the destructor leaves the temporary file alone, so a failed rename has to remove
    // it below. After a failed write the flag stays false and the destructor does it.
    committed = true;
    if (temporary.empty()) return true;
    std::error_code renamed;
    fs::rename(temporary, target, renamed);
    if (renamed) {
        error = "cannot write '" + target.string() + "': " + renamed.message();
        fs::remove(temporary, renamed);
        return false;
    }
    return true;
}

bool OutputFile::Write(const fs::path& target, const std::string& text, std::string& error) {
    try {
        OutputFile file(target);
        file.stream() << text;
        return file.Commit(error);
    } catch (const std::runtime_error& failed) {
        error = failed.what();
        return false;
    }
}

std::string OutputFile::Refusal(const fs::path& path, const std::string& dataDir) {
    if (dataDir.empty()) return "";
    const fs::path output = Resolved(path);
    const std::string database(SqliteStore::fileName);
    const bool inDataFolder = SameFile(output.parent_path(), Resolved(dataDir));
    // rfind from position 0 matches only at the start, so the database name followed by any suffix
    // counts as well.
    const std::string name = output.filename().string();
    // The lock too: a file renamed over it would let a second copy of the game in.
    const bool databaseName = name.rfind(database, 0) == 0 || name == FolderLock::fileName;
    // A hard link elsewhere is the same file too.
    bool linked = false;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(dataDir, error))
        if (entry.path().filename().string().rfind(database, 0) == 0 &&
            SameFile(entry.path(), output))
            linked = true;
    if ((inDataFolder && databaseName) || linked)
        return "'" + path.string() + "' is the saved progress (" + database +
               " in the data folder); writing there would destroy it";
    return "";
}

}  // namespace cf
