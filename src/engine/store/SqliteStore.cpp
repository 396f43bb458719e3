#include "engine/store/SqliteStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fstream>
#include <iostream>
#include <set>
#include <string>
#include <system_error>

namespace cf {

namespace {

// Another copy of the game holding the file (a second window, a test harness) is waited for this
// long before a write gives up.
constexpr int busyTimeoutMs = 2000;

// STRICT with an ANY column keeps what was bound: 3 stays an integer and 3.0 a real, where
// every other column affinity would turn one into the other.
constexpr const char* createTable =
    "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, value ANY NOT NULL) "
    "STRICT, WITHOUT ROWID";

// The file cannot be used as it is, but a fresh file in its place can.
class DamagedFile : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Resets a statement when the read that stepped it is done, whatever path it leaves by.
class ResetAfter {
public:
    explicit ResetAfter(sqlite3_stmt* statement) : statement(statement) {}
    ResetAfter(const ResetAfter&) = delete;
    ResetAfter& operator=(const ResetAfter&) = delete;
    ~ResetAfter() {
        if (statement) sqlite3_reset(statement);
    }

private:
    sqlite3_stmt* statement;
};

std::filesystem::path WithSuffix(std::filesystem::path path, const std::string& suffix) {
    path += suffix;
    return path;
}

constexpr const char* companions[] = {"", "-wal", "-shm"};

// Copies of damaged saves kept beside the save; older ones are deleted.
constexpr int keptDamagedCopies = 3;

std::string KindOf(std::filesystem::file_type type) {
    switch (type) {
        case std::filesystem::file_type::directory:
            return "a folder";
        case std::filesystem::file_type::fifo:
            return "a named pipe";
        case std::filesystem::file_type::socket:
            return "a socket";
        case std::filesystem::file_type::block:
        case std::filesystem::file_type::character:
            return "a device";
        default:
            return "not a regular file";
    }
}

// SQLite reports a full disk met while it sets up its log or shared memory as an I/O error.
bool DiskFull(int result, int systemError) {
    return (result & 0xff) == SQLITE_FULL || systemError == ENOSPC || systemError == EDQUOT;
}

}  // namespace

void SqliteStore::CloseDatabase::operator()(sqlite3* handle) const {
    sqlite3_close_v2(handle);
}

void SqliteStore::FinalizeStatement::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

std::unique_ptr<SqliteStore> SqliteStore::OpenIn(const std::filesystem::path& dataDir) {
    std::error_code error;
    std::filesystem::create_directories(dataDir, error);
    if (error)
        throw StoreError("cannot create the data folder " + dataDir.string() + ": " +
                         error.message());
    // Taken before the file is touched: another copy may be moving a damaged one aside.
    auto lock = std::make_unique<FolderLock>(dataDir);
    auto store = std::make_unique<SqliteStore>(dataDir / fileName);
    store->lock = std::move(lock);
    return store;
}

SqliteStore::SqliteStore(std::filesystem::path path) : file(std::move(path)) {
    try {
        Connect();
        return;
    } catch (const DamagedFile& damaged) {
        SetAside(std::string("is damaged (") + damaged.what() + ")", "started with defaults");
    }
    try {
        Connect();
    } catch (const DamagedFile& damaged) {
        throw StoreError("cannot create a new save database " + file.string() + ": " +
                         damaged.what());
    }
}

SqliteStore::~SqliteStore() {
    // A last try for what a full disk held back.
    grouping = false;
    WriteOut();
}

void SqliteStore::SetAside(const std::string& why, const char* after) {
    Disconnect();
    const std::filesystem::path aside = MoveAside();
    PruneDamaged();
    replaced = true;
    std::string reason = why;
    std::replace(reason.begin(), reason.end(), '\n', ' ');  // one line, whatever SQLite says
    std::cerr << "warning: the save database " << file.string() << " " << reason << "; moved it to "
              << aside.filename().string() << " and " << after << "\n";
}

void SqliteStore::Connect() {
    // Anything but a regular file could stall the header check (a named pipe blocks its reader
    // for ever) or be no save at all; the log and shared memory beside it as much as the file.
    for (const char* suffix : companions) {
        const std::filesystem::path at = WithSuffix(file, suffix);
        std::error_code error;
        const auto type = std::filesystem::status(at, error).type();
        if (type != std::filesystem::file_type::not_found &&
            type != std::filesystem::file_type::regular)
            throw StoreError("cannot use " + at.string() + " as the save database: it is " +
                             KindOf(type));
    }
    // Checked before SQLite sees the file: given a file too short to hold a page, SQLite
    // deletes the -wal beside it, which belongs to what we are about to move aside.
    if (const std::string problem = HeaderProblem(); !problem.empty()) throw DamagedFile(problem);
    sqlite3* handle = nullptr;
    const int opened =
        sqlite3_open_v2(file.c_str(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    database.reset(handle);  // a failed open still hands back a handle to close
    if (opened != SQLITE_OK)
        throw StoreError("cannot open the save database " + file.string() + ": " +
                         (handle ? sqlite3_errmsg(handle) : sqlite3_errstr(opened)));
    // SQLite quietly falls back to reading when the file is write-protected; every set would fail.
    if (sqlite3_db_readonly(handle, "main") == 1)
        throw StoreError("cannot write the save database " + file.string() + ": it is read-only");
    sqlite3_extended_result_codes(handle, 1);
    sqlite3_busy_timeout(handle, busyTimeoutMs);

    // Reads first, so that a file which turns out not to be ours is moved aside untouched.
    // The full check, not the quick one: a key out of b-tree order passes the quick check, and
    // a write to it is then silently lost. A settings file holds a few hundred rows: the whole
    // check costs well under 1 ms.
    const std::string check = Pragma("PRAGMA integrity_check");
    if (check != "ok") throw DamagedFile("failed its integrity check: " + check);
    // Our file holds one table and nothing else; any other table, index or view is another
    // program's, and adding ours beside it would take over that program's file.
    const std::string foreign =
        Pragma("SELECT group_concat(name, ', ') FROM sqlite_schema WHERE name <> 'settings'");
    if (!foreign.empty()) throw DamagedFile("not a save database: it holds " + foreign);
    constexpr const char* selectValue = "SELECT value FROM settings WHERE key = ?1";
    if (Pragma("SELECT count(*) FROM sqlite_schema WHERE name = 'settings'") == "1")
        select = Prepare(selectValue);

    // The browser's file system has no shared memory for a write-ahead log, and its SQLite is
    // built without one: there a rollback journal keeps every write whole instead.
    const bool logged = !sqlite3_compileoption_used("OMIT_WAL");
    const std::string wanted = logged ? "wal" : "delete";
    const std::string mode =
        Pragma(logged ? "PRAGMA journal_mode=WAL" : "PRAGMA journal_mode=DELETE");
    if (mode != wanted && DiskFull(0, sqlite3_system_errno(handle)))
        throw StoreError("cannot save in " + file.string() + ": the disk is full");
    if (mode != wanted)
        throw StoreError("cannot keep a " + std::string(logged ? "write-ahead log" : "journal") +
                         " for " + file.string() + " (journal mode stays " + mode + ")");
    // Not persistent, and Debian's build defaults WAL to FULL: 6 times slower per set. A
    // rollback journal needs FULL to survive a crash.
    Execute(logged ? "PRAGMA synchronous=NORMAL" : "PRAGMA synchronous=FULL");
    Execute(createTable);
    if (!select) select = Prepare(selectValue);
    upsert = Prepare(
        "INSERT INTO settings (key, value) VALUES (?1, ?2) "
        "ON CONFLICT (key) DO UPDATE SET value = excluded.value");
    removeAll = Prepare("DELETE FROM settings");
}

std::string SqliteStore::HeaderProblem() const {
    constexpr char magic[] = "SQLite format 3";  // 16 bytes with its terminating zero
    // Byte 18 is the version a writer needs: 1 or 2 here. SQLite reads a file of a later one but
    // refuses every write to it, so the game would play on without ever saving.
    constexpr size_t writeVersion = 18;
    constexpr unsigned char newestWriteVersion = 2;
    std::error_code error;
    if (!std::filesystem::exists(file, error) || std::filesystem::file_size(file, error) == 0)
        return "";  // SQLite creates it, or reports why it cannot
    // Unsigned: read as signed chars, versions 128 to 255 would pass as negative.
    unsigned char header[writeVersion + 1] = {};
    std::ifstream in(file, std::ios::binary);
    in.read(reinterpret_cast<char*>(header), sizeof header);
    if (in.gcount() != sizeof header || std::memcmp(header, magic, sizeof magic) != 0)
        return "not a database";
    if (header[writeVersion] > newestWriteVersion)
        return "written in a format this game cannot write (version " +
               std::to_string(header[writeVersion]) + ")";
    return "";
}

void SqliteStore::Disconnect() {
    upsert.reset();
    select.reset();
    removeAll.reset();
    database.reset();
}

namespace {

// The n of a name "<save>.damaged-<n>" with an optional -wal or -shm, or 0.
int DamagedNumber(const std::string& name, const std::string& save) {
    const std::string prefix = save + ".damaged-";
    if (name.compare(0, prefix.size(), prefix) != 0) return 0;
    std::string rest = name.substr(prefix.size());
    for (const char* suffix : {"-wal", "-shm"})
        if (rest.size() > 4 && rest.compare(rest.size() - 4, 4, suffix) == 0)
            rest.resize(rest.size() - 4);
    if (rest.empty() || rest.size() > 9 ||
        rest.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    return std::stoi(rest);
}

std::set<int> DamagedNumbers(const std::filesystem::path& file) {
    std::set<int> numbers;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path(), error))
        if (const int n = DamagedNumber(entry.path().filename().string(), file.filename().string()))
            numbers.insert(n);
    return numbers;
}

}  // namespace

std::filesystem::path SqliteStore::MoveAside() const {
    // Numbered after the newest copy, so that the highest numbers are always the newest.
    const std::set<int> taken = DamagedNumbers(file);
    const int next = taken.empty() ? 1 : *taken.rbegin() + 1;
    const std::filesystem::path target = WithSuffix(file, ".damaged-" + std::to_string(next));
    // The log goes along: left behind, it would be replayed into the fresh file.
    for (const char* suffix : companions) {
        const std::filesystem::path from = WithSuffix(file, suffix);
        std::error_code error;
        if (!std::filesystem::exists(from, error)) continue;
        std::filesystem::rename(from, WithSuffix(target, suffix), error);
        if (error)
            throw StoreError("cannot move the damaged save database " + from.string() +
                             " aside: " + error.message());
    }
    return target;
}

void SqliteStore::PruneDamaged() const {
    const std::set<int> numbers = DamagedNumbers(file);
    int keep = keptDamagedCopies;
    for (auto n = numbers.rbegin(); n != numbers.rend(); ++n) {
        if (keep-- > 0) continue;
        for (const char* suffix : companions) {
            std::error_code error;  // a copy that will not go is only clutter
            std::filesystem::remove(WithSuffix(file, ".damaged-" + std::to_string(*n) + suffix),
                                    error);
        }
    }
}

void SqliteStore::Execute(const char* sql) {
    Check(sqlite3_exec(database.get(), sql, nullptr, nullptr, nullptr), sql);
}

std::string SqliteStore::Pragma(const char* sql) {
    Statement statement = Prepare(sql);
    const int stepped = sqlite3_step(statement.get());
    Check(stepped, sql);
    if (stepped != SQLITE_ROW) return "";
    const unsigned char* text = sqlite3_column_text(statement.get(), 0);
    return text ? reinterpret_cast<const char*>(text) : "";
}

SqliteStore::Statement SqliteStore::Prepare(const char* sql) {
    sqlite3_stmt* statement = nullptr;
    const int prepared = sqlite3_prepare_v2(database.get(), sql, -1, &statement, nullptr);
    Statement owned(statement);
    // Our own statements only fail to compile against somebody else's table of the same name.
    if ((prepared & 0xff) == SQLITE_ERROR)
        throw DamagedFile(std::string("not a save database: ") + sqlite3_errmsg(database.get()));
    Check(prepared, sql);
    return owned;
}

void SqliteStore::Check(int result, const char* doing) {
    if (result == SQLITE_OK || result == SQLITE_ROW || result == SQLITE_DONE) return;
    const int primary = result & 0xff;
    const std::string reason = DiskFull(result, sqlite3_system_errno(database.get()))
                                   ? "the disk is full"
                                   : sqlite3_errmsg(database.get());
    if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT) throw DamagedFile(reason);
    throw StoreError("cannot use the save database " + file.string() + " (" + doing +
                     "): " + reason);
}

bool SqliteStore::Find(std::string_view key) const {
    sqlite3_stmt* statement = select.get();
    if (!statement || wipe) return false;
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    const int stepped = sqlite3_step(statement);
    if (stepped == SQLITE_ROW) return true;
    if (stepped != SQLITE_DONE) Warn("read '" + std::string(key) + "'");
    return false;
}

const SqliteStore::Value* SqliteStore::Unsaved(std::string_view key) const {
    auto found = unsaved.find(key);
    return found == unsaved.end() ? nullptr : &found->second;
}

int SqliteStore::getInt(std::string_view key, int defaultValue) const {
    if (const Value* value = Unsaved(key)) {
        const int* whole = std::get_if<int>(value);
        return whole ? *whole : defaultValue;
    }
    ResetAfter reset(select.get());
    if (!Find(key) || sqlite3_column_type(select.get(), 0) != SQLITE_INTEGER) return defaultValue;
    const sqlite3_int64 value = sqlite3_column_int64(select.get(), 0);
    return value >= INT_MIN && value <= INT_MAX ? static_cast<int>(value) : defaultValue;
}

float SqliteStore::getFloat(std::string_view key, float defaultValue) const {
    if (const Value* value = Unsaved(key)) {
        const float* real = std::get_if<float>(value);
        return real ? *real : defaultValue;
    }
    ResetAfter reset(select.get());
    if (!Find(key) || sqlite3_column_type(select.get(), 0) != SQLITE_FLOAT) return defaultValue;
    return static_cast<float>(sqlite3_column_double(select.get(), 0));
}

bool SqliteStore::has(std::string_view key) const {
    if (Unsaved(key)) return true;
    ResetAfter reset(select.get());
    return Find(key);
}

void SqliteStore::setInt(std::string_view key, int value) {
    Put(key, value);
}

void SqliteStore::setFloat(std::string_view key, float value) {
    Put(key, value);
}

void SqliteStore::deleteAll() {
    unsaved.clear();
    wipe = true;
    WriteOut();
}

void SqliteStore::flush() {
    if (grouping) {
        checkpointDue = true;
        return;
    }
    WriteOut();
    if (!database) return;
    if (sqlite3_exec(database.get(), "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr,
                     nullptr) != SQLITE_OK)
        Warn("write out the log");
}

void SqliteStore::begin() {
    grouping = true;
}

void SqliteStore::commit() {
    grouping = false;
    WriteOut();
    if (checkpointDue) {
        checkpointDue = false;
        flush();
    }
}

void SqliteStore::Put(std::string_view key, Value value) {
    // The usual case: one set, its own transaction, nothing held back.
    if (!grouping && unsaved.empty() && !wipe && database && !Moved() &&
        Upsert(key, value) == SQLITE_DONE) {
        SetTrouble(StoreTrouble::None, SQLITE_OK);
        Saved();
        return;
    }
    auto found = unsaved.find(key);
    if (found == unsaved.end())
        unsaved.emplace(std::string(key), value);
    else
        found->second = value;
    WriteOut();
}

bool SqliteStore::Moved() const {
    // A file moved or deleted under the game keeps taking writes into a log that nothing will
    // read again: as good as refused.
    int moved = 0;
    return sqlite3_file_control(database.get(), "main", SQLITE_FCNTL_HAS_MOVED, &moved) ==
               SQLITE_OK &&
           moved;
}

int SqliteStore::Upsert(std::string_view key, const Value& value) {
    sqlite3_stmt* statement = upsert.get();
    ResetAfter reset(statement);
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (const int* whole = std::get_if<int>(&value))
        sqlite3_bind_int64(statement, 2, *whole);
    else
        sqlite3_bind_double(statement, 2, std::get<float>(value));
    return sqlite3_step(statement);
}

void SqliteStore::WriteOut() {
    if (grouping || (unsaved.empty() && !wipe)) return;
    int result = TryWrite();
    const int primary = result & 0xff;
    if (primary == SQLITE_READONLY || primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT) {
        Replace();
        result = TryWrite();
    }
    if (result == SQLITE_OK) {
        unsaved.clear();
        wipe = false;
        Saved();
    }
    SetTrouble(result == SQLITE_OK ? StoreTrouble::None
               : DiskFull(result, database ? sqlite3_system_errno(database.get()) : 0)
                   ? StoreTrouble::DiskFull
                   : StoreTrouble::CannotSave,
               result);
}

int SqliteStore::TryWrite() {
    if (!database) {
        // A fresh file could not be made last time; the disk may have room now.
        try {
            Connect();
        } catch (const std::runtime_error&) {
            Disconnect();
            return SQLITE_CANTOPEN;
        }
    }
    sqlite3* handle = database.get();
    if (Moved()) return SQLITE_READONLY_DBMOVED;
    int result = sqlite3_exec(handle, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (result == SQLITE_OK && wipe) {
        ResetAfter reset(removeAll.get());
        if (const int stepped = sqlite3_step(removeAll.get()); stepped != SQLITE_DONE)
            result = stepped;
    }
    for (auto entry = unsaved.begin(); result == SQLITE_OK && entry != unsaved.end(); ++entry)
        if (const int stepped = Upsert(entry->first, entry->second); stepped != SQLITE_DONE)
            result = stepped;
    if (result == SQLITE_OK) result = sqlite3_exec(handle, "COMMIT", nullptr, nullptr, nullptr);
    // A failed step or commit may leave the transaction open; nothing of it may stay.
    if (result != SQLITE_OK && !sqlite3_get_autocommit(handle))
        sqlite3_exec(handle, "ROLLBACK", nullptr, nullptr, nullptr);
    return result;
}

void SqliteStore::Replace() {
    // Once: a file that cannot be moved aside will not move on the next write either.
    if (replaceTried) return;
    replaceTried = true;
    const std::string reason = database ? sqlite3_errmsg(database.get()) : "it cannot be opened";
    try {
        // Everything the old file still reads goes into the fresh one, under what the game set
        // since.
        if (select && !wipe) {
            Statement all = Prepare("SELECT key, value FROM settings");
            while (sqlite3_step(all.get()) == SQLITE_ROW) {
                const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(all.get(), 0));
                const int type = sqlite3_column_type(all.get(), 1);
                if (!key) continue;
                if (type == SQLITE_INTEGER) {
                    const sqlite3_int64 whole = sqlite3_column_int64(all.get(), 1);
                    if (whole >= INT_MIN && whole <= INT_MAX)
                        unsaved.try_emplace(key, static_cast<int>(whole));
                } else if (type == SQLITE_FLOAT) {
                    unsaved.try_emplace(key,
                                        static_cast<float>(sqlite3_column_double(all.get(), 1)));
                }
            }
        }
        SetAside("stopped taking writes (" + reason + ")",
                 "keeps everything it held in a fresh one");
        Connect();
    } catch (const std::runtime_error& failed) {
        Disconnect();
        std::cerr << "warning: could not replace the save database " << file.string() << ": "
                  << failed.what() << "\n";
    }
}

void SqliteStore::SetTrouble(StoreTrouble now, int result) {
    if (now == problem) return;
    if (now == StoreTrouble::None)
        std::cerr << "warning: saving works again in " << file.string() << "\n";
    else
        std::cerr << "warning: could not save in " << file.string() << ": "
                  << (now == StoreTrouble::DiskFull ? "the disk is full"
                      : database                    ? sqlite3_errmsg(database.get())
                                                    : sqlite3_errstr(result))
                  << "; the game keeps trying\n";
    problem = now;
}

void SqliteStore::Warn(const std::string& failed) const {
    std::cerr << "warning: could not " << failed << " in " << file.string() << ": "
              << sqlite3_errmsg(database.get()) << "\n";
}

}  // namespace cf
