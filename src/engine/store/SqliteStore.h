#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "engine/store/FolderLock.h"
#include "engine/store/Store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace cf {

// The saved settings in one SQLite file: one table of key and value, a write-ahead log, and
// synchronous=NORMAL, so every set (or every group between begin and commit) is its own
// committed write that survives the game being killed at any moment (a power cut may drop the
// newest few). Main thread only.
//
// A write that fails is kept and tried again with every later one, so a disk that fills up and
// frees again loses nothing the game set meanwhile. A file that refuses writes for good (it was
// replaced or moved under the game, or turned read-only) is moved aside like a damaged one, and a
// fresh file takes over with everything the old one still held.
class SqliteStore final : public Store {
public:
    // The save database's name inside the data folder.
    static constexpr std::string_view fileName = "save.db";

    // Opens <dataDir>/save.db, creating the folder and the file when they are missing, and holds
    // the folder for this process alone until the store is destroyed. Throws StoreError as the
    // constructor does, when the folder cannot be created, and when another process holds it.
    static std::unique_ptr<SqliteStore> OpenIn(const std::filesystem::path& dataDir);

    // Opens or creates the database at path. A file that is damaged or not this game's database
    // is moved aside to <path>.damaged-<n> together with its -wal and -shm files (the three
    // newest such copies are kept), one warning line goes to stderr, and the store starts empty.
    // Throws StoreError when the path is something other than a regular file, or when the file
    // cannot be opened or created for writing.
    explicit SqliteStore(std::filesystem::path path);
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;
    ~SqliteStore() override;

    const std::filesystem::path& path() const { return file; }

    // A failed read gives the default and prints one warning line on stderr. A failed write
    // sets trouble() and prints one line when the trouble begins and one when it ends.
    int getInt(std::string_view key, int defaultValue) const override;
    void setInt(std::string_view key, int value) override;
    float getFloat(std::string_view key, float defaultValue) const override;
    void setFloat(std::string_view key, float value) override;
    bool has(std::string_view key) const override;
    void deleteAll() override;
    // Checkpoints the log into the main file and truncates it.
    void flush() override;
    void begin() override;
    void commit() override;
    StoreTrouble trouble() const override { return problem; }
    bool movedAside() const override { return replaced; }

private:
    struct CloseDatabase {
        void operator()(sqlite3* database) const;
    };
    struct FinalizeStatement {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;
    using Value = std::variant<int, float>;

    void Connect();
    // Moves the file aside with the usual warning: what was wrong with it, and what now.
    void SetAside(const std::string& reason, const char* after);
    // Why the file's header rules it out as a save database, or empty when it does not.
    std::string HeaderProblem() const;
    void Disconnect();
    std::filesystem::path MoveAside() const;
    // Keeps the three newest damaged copies.
    void PruneDamaged() const;
    void Execute(const char* sql);
    std::string Pragma(const char* sql);
    Statement Prepare(const char* sql);
    void Check(int result, const char* doing);
    // Steps select for key; true with the row still readable when the key is held.
    bool Find(std::string_view key) const;
    // The value of key the game set but the file does not hold yet, if any.
    const Value* Unsaved(std::string_view key) const;
    void Put(std::string_view key, Value value);
    bool Moved() const;
    // Binds and steps the upsert of one key; the step's result.
    int Upsert(std::string_view key, const Value& value);
    // Writes every unsaved set (and a pending wipe) as one transaction, unless a group is open.
    void WriteOut();
    // One attempt at the transaction; the result code of the first step that failed.
    int TryWrite();
    // The file refuses writes for good: a fresh one takes its place with what it still holds.
    void Replace();
    void SetTrouble(StoreTrouble now, int result);
    void Warn(const std::string& failed) const;

    std::filesystem::path file;
    // Only when the store was opened for a data folder.
    std::unique_ptr<FolderLock> lock;
    std::unique_ptr<sqlite3, CloseDatabase> database;
    // Declared after the database so they are finalized before it closes.
    Statement upsert, select, removeAll;

    std::map<std::string, Value, std::less<>> unsaved;
    // deleteAll was called and the file still holds the old keys.
    bool wipe = false;
    bool grouping = false;
    bool checkpointDue = false;
    StoreTrouble problem = StoreTrouble::None;
    bool replaced = false;
    bool replaceTried = false;
};

}  // namespace cf
