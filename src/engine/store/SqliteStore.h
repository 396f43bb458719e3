#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/store/Store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace cf {

// The saved settings in one SQLite file: one table of key and value, a write-ahead log, and
// synchronous=NORMAL, so every set is its own committed write that survives the game being
// killed at any moment (a power cut may drop the newest few). Main thread only.
class SqliteStore final : public Store {
public:
    // The save database's name inside the data folder.
    static constexpr std::string_view fileName = "save.db";

    // Opens <dataDir>/save.db, creating the folder and the file when they are missing.
    // Throws StoreError as the constructor does, and when the folder cannot be created.
    static std::unique_ptr<SqliteStore> OpenIn(const std::filesystem::path& dataDir);

    // Opens or creates the database at path. A file that is damaged or not this game's database
    // is moved aside to <path>.damaged-<n> together with its -wal and -shm files, one warning
    // line goes to stderr, and the store starts empty. Throws StoreError when the file cannot be
    // opened or created for writing.
    explicit SqliteStore(std::filesystem::path path);
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;
    ~SqliteStore() override;

    const std::filesystem::path& path() const { return file; }

    // A failed read gives the default and a failed write leaves the old value; both print one
    // warning line on stderr, since the game itself has no way to report them.
    int getInt(std::string_view key, int defaultValue) const override;
    void setInt(std::string_view key, int value) override;
    float getFloat(std::string_view key, float defaultValue) const override;
    void setFloat(std::string_view key, float value) override;
    bool has(std::string_view key) const override;
    void deleteAll() override;
    // Checkpoints the log into the main file and truncates it.
    void flush() override;

private:
    struct CloseDatabase {
        void operator()(sqlite3* database) const;
    };
    struct FinalizeStatement {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

    void Connect();
    // Why the file's header rules it out as a save database, or empty when it does not.
    std::string HeaderProblem() const;
    void Disconnect();
    std::filesystem::path MoveAside() const;
    void Execute(const char* sql);
    std::string Pragma(const char* sql);
    Statement Prepare(const char* sql);
    void Check(int result, const char* doing);
    // Steps select for key; true with the row still readable when the key is held.
    bool Find(std::string_view key) const;
    // Binds key beside the value already bound and runs the upsert as its own transaction.
    void Save(std::string_view key);
    void Warn(const std::string& failed) const;

    std::filesystem::path file;
    std::unique_ptr<sqlite3, CloseDatabase> database;
    // Declared after the database so they are finalized before it closes.
    Statement upsert, select, removeAll;
};

}  // namespace cf
