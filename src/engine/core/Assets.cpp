/*
 * Resolves the folder of shipped files and paths inside it. Path asks Folder, which tests the
 * Candidates in order on every call and throws when none is a directory. Nothing is cached.
 */
#include "engine/core/Assets.h"

#include <cstdlib>
#include <system_error>

namespace cf {

namespace {

std::filesystem::path ExecutableFolder() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path{} : self.parent_path();
}

}  // namespace

std::vector<std::filesystem::path> Assets::Candidates() {
    // A non-empty variable is the sole candidate, so a wrong value ends in the error instead of
    // falling back to the installed files.
    if (const char* named = std::getenv("CELLFORGE_ASSETS"); named && *named) return {named};
    const std::filesystem::path here = ExecutableFolder();
    if (here.empty()) return {};
    // Normalized as text, without touching the disk: /opt/bin gives /opt/share/cellforge.
    return {(here / ".." / "share" / "cellforge").lexically_normal(), here / "assets"};
}

std::filesystem::path Assets::Folder() {
    const std::vector<std::filesystem::path> candidates = Candidates();
    std::string lookedIn;
    for (const std::filesystem::path& folder : candidates) {
        std::error_code error;
        if (std::filesystem::is_directory(folder, error)) return folder;
        lookedIn += (lookedIn.empty() ? "" : ", ") + folder.string();
    }
    if (lookedIn.empty()) lookedIn = "nowhere (the executable's own folder is unknown)";
    throw AssetsError("cannot find the game's assets: looked in " + lookedIn +
                      " (set CELLFORGE_ASSETS to the folder that holds translation.csv)");
}

std::filesystem::path Assets::Path(const std::string& name) {
    return Folder() / name;
}

}  // namespace cf
