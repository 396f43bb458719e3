#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/store/SqliteStore.h"
#include "flow/Data.h"
#include "support/InProcessVfs.h"
#include "support/SqliteMemory.h"

namespace {

namespace fs = std::filesystem;

// One folder for the whole run: each input replaces the save file in it. In memory where the
// machine has such a folder: every input creates, renames and deletes a handful of files.
class RunFolder {
public:
    RunFolder() {
        std::error_code error;
        const fs::path parent =
            fs::is_directory("/dev/shm", error) ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string pattern = (parent / "cellforge-fuzz-store-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        path = pattern;
    }
    RunFolder(const RunFolder&) = delete;
    RunFolder& operator=(const RunFolder&) = delete;
    ~RunFolder() {
        std::error_code error;
        fs::remove_all(path, error);
    }

    fs::path path;
};

const fs::path& Folder() {
    static const RunFolder folder;
    return folder.path;
}

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Empty(const fs::path& folder) {
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        fs::remove_all(entry.path());
}

// Every key the file holds, read past the store so that keys the game never asks for are read
// too; a file the store accepted must also answer this.
std::vector<std::string> KeysIn(const fs::path& file) {
    std::vector<std::string> keys;
    sqlite3* database = nullptr;
    if (sqlite3_open_v2(file.c_str(), &database, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* select = nullptr;
        if (sqlite3_prepare_v2(database, "SELECT key FROM settings", -1, &select, nullptr) ==
            SQLITE_OK) {
            while (sqlite3_step(select) == SQLITE_ROW) {
                const unsigned char* key = sqlite3_column_text(select, 0);
                if (key) keys.emplace_back(reinterpret_cast<const char*>(key));
            }
        }
        sqlite3_finalize(select);
    }
    sqlite3_close_v2(database);
    return keys;
}

// What the game reads at start-up, with the ranges the game relies on.
void ReadAsTheGame() {
    using cf::Data;
    const bool inRange = Data::location() >= 0 && Data::time() >= 0 && Data::speed() >= 0 &&
                         Data::speed() <= 2 && Data::zoom() >= 0 && Data::zoom() <= 2;
    if (!inRange) std::abort();
    Data::size();
    Data::money();
    Data::sound();
    Data::vibro();
    Data::creative();
    Data::ads();
    Data::rateShowed();
    Data::Get("Tutorial", 0);
    Data::Get("PointsCount", 0);
    Data::Get("IndicesCount", 0);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Before SQLite starts up, or it refuses both. The target runs on one thread, and the game's
    // store reads no memory statistics: without them SQLite takes no lock per allocation, and it
    // makes over a thousand per input.
    if (sqlite3_config(SQLITE_CONFIG_SINGLETHREAD) != SQLITE_OK ||
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) != SQLITE_OK)
        std::abort();
    cf::fuzz::SqliteMemory::Install();
    cf::fuzz::InProcessVfs::Install();
    return 0;
}

namespace {

// The input is the save file as found at start-up: whatever it holds, opening it either works or
// fails with a StoreError, and a store that opened reads every key and keeps what it writes.
void Open(const uint8_t* data, size_t size) {
    const fs::path& folder = Folder();
    Empty(folder);
    const fs::path file = folder / cf::SqliteStore::fileName;
    {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    std::unique_ptr<cf::SqliteStore> opened;
    try {
        opened = cf::SqliteStore::OpenIn(folder);
    } catch (const cf::StoreError&) {
        return;
    }
    // A file the store would not use is kept, byte for byte, for the player to recover.
    const fs::path aside = folder / "save.db.damaged-1";
    if (fs::exists(aside) &&
        ReadAll(aside) != std::string_view(reinterpret_cast<const char*>(data), size))
        std::abort();
    cf::SqliteStore& store = cf::Data::Use(std::move(opened));
    for (const std::string& key : KeysIn(file)) {
        store.has(key);
        store.getInt(key, 0);
        store.getFloat(key, 0.0f);
    }
    ReadAsTheGame();

    constexpr int written = 12345;
    store.setInt("Money", written);
    if (store.getInt("Money", 0) != written) std::abort();
    store.flush();
    cf::Data::Reset();  // closes the file
    cf::SqliteStore reopened(file);
    if (reopened.getInt("Money", 0) != written) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const long held = cf::fuzz::SqliteMemory::Outstanding();
    Open(data, size);
    // Every connection is closed again: SQLite holds what it held before, or the store left a
    // statement or a connection of its own behind.
    if (cf::fuzz::SqliteMemory::Outstanding() != held) {
        std::fprintf(stderr, "SQLite holds %ld blocks more after the input than before it\n",
                     cf::fuzz::SqliteMemory::Outstanding() - held);
        std::abort();
    }
    return 0;
}
