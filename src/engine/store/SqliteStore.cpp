#include "engine/store/SqliteStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <fstream>
#include <iostream>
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
    ~ResetAfter() { sqlite3_reset(statement); }

private:
    sqlite3_stmt* statement;
};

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
    return std::make_unique<SqliteStore>(dataDir / fileName);
}

SqliteStore::SqliteStore(std::filesystem::path path) : file(std::move(path)) {
    try {
        Connect();
        return;
    } catch (const DamagedFile& damaged) {
        Disconnect();
        const std::filesystem::path aside = MoveAside();
        std::string reason = damaged.what();
        std::replace(reason.begin(), reason.end(), '\n', ' ');  // one line, whatever SQLite says
        std::cerr << "warning: the save database " << file.string() << " is damaged (" << reason
                  << "); moved it to " << aside.filename().string()
                  << " and started with defaults\n";
    }
    try {
        Connect();
    } catch (const DamagedFile& damaged) {
        throw StoreError("cannot create a new save database " + file.string() + ": " +
                         damaged.what());
    }
}

SqliteStore::~SqliteStore() = default;

void SqliteStore::Connect() {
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
    constexpr const char* selectValue = "SELECT value FROM settings WHERE key = ?1";
    if (Pragma("SELECT count(*) FROM sqlite_schema WHERE name = 'settings'") == "1")
        select = Prepare(selectValue);

    const std::string mode = Pragma("PRAGMA journal_mode=WAL");
    if (mode != "wal")
        throw StoreError("cannot keep a write-ahead log for " + file.string() +
                         " (journal mode stays " + mode + ")");
    // Not persistent, and Debian's build defaults WAL to FULL: 6 times slower per set.
    Execute("PRAGMA synchronous=NORMAL");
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
    constexpr char newestWriteVersion = 2;
    std::error_code error;
    if (!std::filesystem::exists(file, error) || std::filesystem::is_directory(file, error) ||
        std::filesystem::file_size(file, error) == 0)
        return "";  // SQLite creates it, or reports why it cannot
    char header[writeVersion + 1] = {};
    std::ifstream in(file, std::ios::binary);
    in.read(header, sizeof header);
    if (in.gcount() != sizeof header || std::memcmp(header, magic, sizeof magic) != 0)
        return "not a database";
    if (header[writeVersion] > newestWriteVersion)
        return "written in a format this game cannot write (version " +
               std::to_string(static_cast<unsigned char>(header[writeVersion])) + ")";
    return "";
}

void SqliteStore::Disconnect() {
    upsert.reset();
    select.reset();
    removeAll.reset();
    database.reset();
}

std::filesystem::path SqliteStore::MoveAside() const {
    auto withSuffix = [](std::filesystem::path path, const char* suffix) {
        path += suffix;
        return path;
    };
    std::filesystem::path target;
    for (int n = 1;; ++n) {
        target = withSuffix(file, (".damaged-" + std::to_string(n)).c_str());
        if (!std::filesystem::exists(target) &&
            !std::filesystem::exists(withSuffix(target, "-wal")) &&
            !std::filesystem::exists(withSuffix(target, "-shm")))
            break;
    }
    // The log goes along: left behind, it would be replayed into the fresh file.
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const std::filesystem::path from = withSuffix(file, suffix);
        if (*suffix && !std::filesystem::exists(from)) continue;
        std::error_code error;
        std::filesystem::rename(from, withSuffix(target, suffix), error);
        if (error)
            throw StoreError("cannot move the damaged save database " + from.string() +
                             " aside: " + error.message());
    }
    return target;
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
    const std::string reason = sqlite3_errmsg(database.get());
    if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT) throw DamagedFile(reason);
    throw StoreError("cannot use the save database " + file.string() + " (" + doing +
                     "): " + reason);
}

bool SqliteStore::Find(std::string_view key) const {
    sqlite3_stmt* statement = select.get();
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    const int stepped = sqlite3_step(statement);
    if (stepped == SQLITE_ROW) return true;
    if (stepped != SQLITE_DONE) Warn("read '" + std::string(key) + "'");
    return false;
}

int SqliteStore::getInt(std::string_view key, int defaultValue) const {
    ResetAfter reset(select.get());
    if (!Find(key) || sqlite3_column_type(select.get(), 0) != SQLITE_INTEGER) return defaultValue;
    const sqlite3_int64 value = sqlite3_column_int64(select.get(), 0);
    return value >= INT_MIN && value <= INT_MAX ? static_cast<int>(value) : defaultValue;
}

float SqliteStore::getFloat(std::string_view key, float defaultValue) const {
    ResetAfter reset(select.get());
    if (!Find(key) || sqlite3_column_type(select.get(), 0) != SQLITE_FLOAT) return defaultValue;
    return static_cast<float>(sqlite3_column_double(select.get(), 0));
}

bool SqliteStore::has(std::string_view key) const {
    ResetAfter reset(select.get());
    return Find(key);
}

void SqliteStore::setInt(std::string_view key, int value) {
    sqlite3_bind_int64(upsert.get(), 2, value);
    Save(key);
}

void SqliteStore::setFloat(std::string_view key, float value) {
    sqlite3_bind_double(upsert.get(), 2, value);
    Save(key);
}

void SqliteStore::Save(std::string_view key) {
    sqlite3_stmt* statement = upsert.get();
    ResetAfter reset(statement);
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(statement) != SQLITE_DONE) Warn("save '" + std::string(key) + "'");
}

void SqliteStore::deleteAll() {
    ResetAfter reset(removeAll.get());
    if (sqlite3_step(removeAll.get()) != SQLITE_DONE) Warn("delete every key");
}

void SqliteStore::flush() {
    if (sqlite3_exec(database.get(), "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr,
                     nullptr) != SQLITE_OK)
        Warn("write out the log");
}

void SqliteStore::Warn(const std::string& failed) const {
    std::cerr << "warning: could not " << failed << " in " << file.string() << ": "
              << sqlite3_errmsg(database.get()) << "\n";
}

}  // namespace cf
