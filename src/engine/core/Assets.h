#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace cf {

// The game's assets folder cannot be found; the message names every folder looked in.
class AssetsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Where the files that ship with the game live. The folder that CELLFORGE_ASSETS names wins;
// otherwise the folder beside the executable, as installed (<prefix>/bin/cellforge finds
// <prefix>/share/cellforge) or as built (the build tree links assets/ next to its binaries).
// Nothing is compiled in, so an installed or moved game finds its own files.
class Assets {
public:
    // The folders looked in, best first.
    static std::vector<std::filesystem::path> Candidates();
    // The first candidate that exists; throws AssetsError naming every candidate when none does.
    static std::filesystem::path Folder();
    // A shipped file: Folder() / name.
    static std::filesystem::path Path(const std::string& name);
};

}  // namespace cf
