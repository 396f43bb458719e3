/*
 * Exercises SqliteStore on real files in a temporary folder: values across restarts, killed
 * writers, damaged saves, unusable paths, refused writes and save notifications. Most tests put
 * the folder in some state, open a store there, and then check the store's answers, its warnings
 * on stderr and the files left behind. Where the bytes on disk matter, Query reads the database
 * without going through the store. Stores are closed by scope or reset before a file is reopened
 * as a restart would. Tests that risk a hang or need a kill do their work in a forked child.
 */
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../support/FullDisk.h"
#include "../support/Query.h"
#include "../support/TempFolder.h"
#include "engine/store/SqliteStore.h"

namespace cf {
namespace {

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Counts newline characters, so a final line without one is not counted. The tests use it to count
// warnings, one line each.
int CountLines(const std::string& text) {
    int lines = 0;
    for (char c : text)
        lines += c == '\n';
    return lines;
}

class SqliteStoreFile : public testing::Test {
protected:
    // Must stay above path, whose initializer uses it: members are built in the order they are
    // declared.
    TempFolder folder;
    std::filesystem::path path = folder / "save.db";
};

TEST_F(SqliteStoreFile, ValuesSurviveCloseAndReopen) {
    {
        // The inner scope closes this store, so the values checked below can come only from disk.
        SqliteStore store(path);
        store.setInt("Money", 1250);
        store.setInt("Money", 1300);
        store.setFloat("Points0.x", 0.1f);
        store.setFloat("Whole", 2.0f);
    }
    SqliteStore store(path);
    EXPECT_EQ(store.getInt("Money", 0), 1300);
    EXPECT_EQ(store.getFloat("Points0.x", 0.0f), 0.1f);
    EXPECT_EQ(store.getFloat("Whole", 0.0f), 2.0f);
    EXPECT_EQ(store.getInt("Whole", -1), -1);  // a whole float is still a float on disk
    // WAL mode is recorded in the database file itself, so it shows up outside the store that set
    // it.
    EXPECT_EQ(Query(path, "PRAGMA journal_mode"), "wal");
}

TEST_F(SqliteStoreFile, OpenInCreatesTheDataFolder) {
    auto store = SqliteStore::OpenIn(folder / "new" / "deeper");
    store->setInt("Size", 4);
    EXPECT_EQ(store->path(), folder / "new" / "deeper" / "save.db");
    EXPECT_TRUE(std::filesystem::exists(store->path()));
}

TEST_F(SqliteStoreFile, FlushLeavesEverythingInTheMainFile) {
    SqliteStore store(path);
    store.setInt("Money", 7);
    // In WAL mode a commit lands in the log first, so a log with bytes in it shows there is
    // something for flush to move.
    EXPECT_GT(std::filesystem::file_size(folder / "save.db-wal"), 0u);
    store.flush();
    EXPECT_EQ(std::filesystem::file_size(folder / "save.db-wal"), 0u);
    EXPECT_EQ(Query(path, "SELECT value FROM settings WHERE key = 'Money'"), "7");
}

TEST_F(SqliteStoreFile, KilledWriterLosesNoAcknowledgedSet) {
    // Each round kills a writer after a different number of acknowledgements; every set it
    // acknowledged, in every round so far, must be there afterwards with its kind.
    const int killAfter[] = {1, 37, 400, 1500, 5000};
    // Grows across the rounds, so each check also covers what earlier killed writers stored in the
    // same file. The round number in the key keeps them apart: r0.7 and r1.7 are different
    // settings.
    std::vector<std::pair<std::string, int>> acknowledged;
    for (int round = 0; round < 5; ++round) {
        int channel[2];
        ASSERT_EQ(pipe(channel), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(channel[0]);
            SqliteStore store(path);
            for (int i = 0; i < 10'000'000; ++i) {
                const std::string key = "r" + std::to_string(round) + "." + std::to_string(i);
                // Odd numbers go in as floats and even ones as ints: 7 is stored as 7.5 and 8 as
                // 8. The number alone then tells the parent both the value and the kind to expect.
                if (i % 2)
                    store.setFloat(key, i + 0.5f);
                else
                    store.setInt(key, i);
                // Sent after the set has returned, so every number in the pipe stands for a
                // finished write. A set cut short by the kill is not reported and not checked.
                if (write(channel[1], &i, sizeof i) != sizeof i) _exit(1);
            }
            _exit(0);
        }
        // The parent must give up its write end. Otherwise the read loop below would not see end
        // of file when the child dies, and would wait forever.
        close(channel[1]);
        int i = 0, count = 0;
        while (read(channel[0], &i, sizeof i) == sizeof i) {
            acknowledged.emplace_back("r" + std::to_string(round) + "." + std::to_string(i), i);
            // The equality sends the signal once, but reading goes on until the pipe is empty.
            // Numbers sent before the child died still count as acknowledged, so count can end
            // above killAfter.
            if (++count == killAfter[round]) kill(child, SIGKILL);
        }
        close(channel[0]);
        int status = 0;
        waitpid(child, &status, 0);
        // A child that ended by itself was not interrupted while writing, so its round would prove
        // nothing.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "round " << round;
        ASSERT_GE(count, killAfter[round]);

        EXPECT_EQ(Query(path, "PRAGMA integrity_check"), "ok") << "round " << round;
        SqliteStore store(path);
        int lost = 0;
        for (const auto& [key, value] : acknowledged) {
            // Stored values start at 0, so a default of -1 cannot pass for one. A key that is
            // missing or held as the other kind yields the default and counts as lost.
            const bool exact = value % 2 ? store.getFloat(key, -1.0f) == value + 0.5f
                                         : store.getInt(key, -1) == value;
            lost += !exact;
        }
        EXPECT_EQ(lost, 0) << "of " << acknowledged.size() << " after round " << round;
    }
}

// One way to spoil a save, used as a test parameter. The name also becomes part of the test's
// name.
struct Damage {
    const char* name;
    // Turns a valid save at path into a bad one.
    void (*apply)(const std::filesystem::path& path);
};

// Leaves a log next to the bad file as well, so tests can check that the two are moved aside
// together.
void WriteGarbage(const std::filesystem::path& path) {
    WriteAll(path, std::string(3000, 'x') + " not a database");
    WriteAll(path.string() + "-wal", "stale log of the bad file");
}

void SmashHeader(const std::filesystem::path& path) {
    std::string bytes = ReadAll(path);
    // An SQLite file starts with a 16-byte signature. The explicit length of 16 copies the closing
    // zero byte too, so the file keeps its size and the rest of its content.
    bytes.replace(0, 16, "Not SQLite, sor\0", 16);
    WriteAll(path, bytes);
}

void SmashTablePage(const std::filesystem::path& path) {
    // Page 1 is the schema; the pages after it hold the table's b-tree.
    std::string bytes = ReadAll(path);
    // The loop overwrites bytes 4096 to 12287, which are pages 2 and 3 at 4096 bytes a page, so
    // the file has to be longer than three pages.
    ASSERT_GT(bytes.size(), 3 * 4096u);
    for (size_t i = 4096; i < 3 * 4096; ++i)
        bytes[i] = static_cast<char>(i * 31);
    WriteAll(path, bytes);
}

// A healthy database whose table has the expected name but other columns, so a check of the
// table's name alone would accept it.
void ForeignTable(const std::filesystem::path& path) {
    std::filesystem::remove(path);
    Query(path, "CREATE TABLE settings (name TEXT, data BLOB)");
}

// Every page reads well, but one key is renamed in place so that the b-tree's order is wrong: a
// lookup then misses the key and a write of it is silently lost.
void KeysOutOfOrder(const std::filesystem::path& path) {
    std::filesystem::remove(path);
    {
        // Closing the store at the end of this scope brings the rows into the main file, where the
        // byte search below looks for them.
        SqliteStore store(path);
        store.setInt("Location", 1);
        store.setInt("Money", 184);
    }
    std::string bytes = ReadAll(path);
    const size_t at = bytes.find("Location");
    ASSERT_NE(at, std::string::npos);
    // Both words have 8 bytes, so nothing else in the page shifts. The entry that stood before
    // "Money" now reads "Moneyton", which sorts after it.
    bytes.replace(at, 8, "Moneyton");
    WriteAll(path, bytes);
}

// A later file format that SQLite reads but will not write: the game would never save again.
void NewerWriteFormat(const std::filesystem::path& path) {
    std::string bytes = ReadAll(path);
    // Byte 18 of the SQLite header is the write version: 1 for a rollback journal, 2 for WAL. The
    // read version in byte 19 stays as it was, so the file can still be opened and read.
    bytes[18] = 3;
    WriteAll(path, bytes);
}

// The same with the high bit set: read as a signed char it once passed as version -56.
void HighWriteFormat(const std::filesystem::path& path) {
    std::string bytes = ReadAll(path);
    bytes[18] = static_cast<char>(200);
    WriteAll(path, bytes);
}

// Another program's database: adopting it would add our table and switch its journal.
void ForeignSchema(const std::filesystem::path& path) {
    std::filesystem::remove(path);
    Query(path, "CREATE TABLE contacts (name TEXT, phone TEXT)");
}

// GoogleTest finds this function by the argument's type and prints the name in its messages
// instead of the struct's raw bytes.
void PrintTo(const Damage& damage, std::ostream* out) {
    *out << damage.name;
}

class DamagedSave : public SqliteStoreFile, public testing::WithParamInterface<Damage> {
protected:
    // Gives every damage a valid save to start from, closed again before apply edits it. The 400
    // keys alone take 13,890 bytes (400 times 32 characters plus 1,090 digits), more than the
    // 12,288 that SmashTablePage needs.
    void SetUp() override {
        SqliteStore store(path);
        for (int i = 0; i < 400; ++i)
            store.setInt("a key long enough to fill pages " + std::to_string(i), i);
    }
};

TEST_P(DamagedSave, IsMovedAsideWithOneWarningAndTheStoreStartsEmpty) {
    GetParam().apply(path);
    // Taken after the damage and before the store opens, as the copy set aside must match the bad
    // file and not the valid one.
    const std::string badBytes = ReadAll(path);
    const bool hadLog = std::filesystem::exists(folder / "save.db-wal");

    testing::internal::CaptureStderr();
    {
        SqliteStore store(path);
        EXPECT_FALSE(store.has("a key long enough to fill pages 1"));
        store.setInt("Money", 5);
    }
    const std::string warning = testing::internal::GetCapturedStderr();
    EXPECT_EQ(CountLines(warning), 1) << warning;
    EXPECT_NE(warning.find("save.db.damaged-1"), std::string::npos) << warning;

    // Comparing inside EXPECT_TRUE keeps a mismatch from printing both binary files.
    EXPECT_TRUE(ReadAll(folder / "save.db.damaged-1") == badBytes)
        << "the bad file is kept as it was";
    EXPECT_EQ(std::filesystem::exists(folder / "save.db.damaged-1-wal"), hadLog);
    EXPECT_EQ(SqliteStore(path).getInt("Money", 0), 5);  // the fresh file is a working save

    // Damages the replacement too: the second bad file must get the next number and leave the
    // first copy in place.
    WriteGarbage(path);
    testing::internal::CaptureStderr();
    SqliteStore again(path);
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(std::filesystem::exists(folder / "save.db.damaged-2"));
    EXPECT_FALSE(again.has("Money"));
}

// GoogleTest builds test names from the lambda's result, so each name must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Kinds, DamagedSave,
    testing::Values(Damage{"Garbage", WriteGarbage}, Damage{"Header", SmashHeader},
                    Damage{"TablePage", SmashTablePage}, Damage{"ForeignTable", ForeignTable},
                    Damage{"KeysOutOfOrder", KeysOutOfOrder},
                    Damage{"NewerWriteFormat", NewerWriteFormat},
                    Damage{"HighWriteFormat", HighWriteFormat},
                    Damage{"ForeignSchema", ForeignSchema}),
    [](const testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

TEST_F(SqliteStoreFile, UnusableLocationsAreErrorsForTheCaller) {
    WriteAll(folder / "file", "a file where a folder should be");
    std::filesystem::create_directories(folder / "folder.db");
    // The first path has a regular file where its folder should be, and the second is itself a
    // folder. Neither can be set aside as a damaged save, so the constructor must throw and name
    // the path.
    const std::filesystem::path unusable[] = {folder / "file" / "save.db", folder / "folder.db"};
    for (const auto& where : unusable) {
        try {
            SqliteStore store(where);
            ADD_FAILURE() << "opened " << where;
        } catch (const StoreError& error) {
            EXPECT_NE(std::string(error.what()).find(where.string()), std::string::npos)
                << error.what();
        }
    }
    EXPECT_THROW(SqliteStore::OpenIn(folder / "file" / "data"), StoreError);
}

TEST_F(SqliteStoreFile, OnlyTheThreeNewestDamagedCopiesAreKept) {
    // Every round spoils the fresh save the previous one left, which yields copies 1 to 5. With
    // three kept, 1 and 2 must be gone together with their logs.
    for (int round = 1; round <= 5; ++round) {
        WriteGarbage(path);
        testing::internal::CaptureStderr();
        SqliteStore store(path);
        testing::internal::GetCapturedStderr();
    }
    for (int n = 1; n <= 5; ++n) {
        const std::string copy = "save.db.damaged-" + std::to_string(n);
        EXPECT_EQ(std::filesystem::exists(folder / copy), n >= 3) << copy;
        EXPECT_EQ(std::filesystem::exists(folder / (copy + "-wal")), n >= 3) << copy << "-wal";
    }
}

// A named pipe blocks whoever reads it; the game must say what is wrong instead of waiting.
TEST_F(SqliteStoreFile, APathThatIsNotARegularFileIsAnErrorNotAHang) {
    const char* where[] = {"save.db", "save.db-wal", "save.db-shm"};
    for (const char* name : where) {
        TempFolder place;
        ASSERT_EQ(mkfifo((place / name).c_str(), 0644), 0);
        // Opening happens in a child, so a blocked open cannot stall the whole test run.
        const pid_t child = fork();
        if (child == 0) {
            // If the open blocks, SIGALRM ends the child after five seconds and the parent reports
            // "hung".
            alarm(5);
            try {
                SqliteStore store(place / "save.db");
            } catch (const StoreError& error) {
                const std::string message = error.what();
                // Exit 0 means the error named both the file and the pipe, 2 means it left one
                // out, and the 1 below means the store opened. _exit also skips the destructors of
                // objects copied from the parent.
                _exit(message.find(name) != std::string::npos &&
                              message.find("named pipe") != std::string::npos
                          ? 0
                          : 2);
            }
            _exit(1);
        }
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << name << ": " << (WIFSIGNALED(status) ? "hung" : "no clear error");
    }
}

TEST_F(SqliteStoreFile, ADataFolderServesOneCopyOfTheGameAtATime) {
    auto first = SqliteStore::OpenIn(folder.path);
    try {
        SqliteStore::OpenIn(folder.path);
        ADD_FAILURE() << "a second copy opened the folder";
    } catch (const StoreError& error) {
        EXPECT_NE(std::string(error.what()).find("in use"), std::string::npos) << error.what();
    }
    first.reset();
    EXPECT_NO_THROW(SqliteStore::OpenIn(folder.path)) << "the folder is free once the first quits";
}

// The file was moved away under the running game (a sync tool, a player tidying up): SQLite
// refuses every later write, and the game must not play on without saving.
TEST_F(SqliteStoreFile, AFileThatRefusesWritesIsReplacedWithEverythingItHeld) {
    testing::internal::CaptureStderr();
    {
        SqliteStore store(path);
        store.setInt("Size", 4);
        store.setFloat("Points0.x", 0.5f);
        store.setInt("Money", 5);
        // The open connection follows the file to its new name, so nothing is left at path when
        // the next set arrives.
        std::filesystem::rename(path, folder / "elsewhere.db");
        store.setInt("Money", 6);
        // Both hold at once: a file was replaced, yet saving works again, so no trouble remains.
        EXPECT_TRUE(store.movedAside());
        EXPECT_EQ(store.trouble(), StoreTrouble::None);
        store.setInt("Money", 7);
    }
    const std::string warnings = testing::internal::GetCapturedStderr();
    EXPECT_LE(CountLines(warnings), 2) << warnings;
    SqliteStore reopened(path);
    // 7 was set after the replacement, while the size and the point were set before the move and
    // had to be carried over.
    EXPECT_EQ(reopened.getInt("Money", 0), 7);
    EXPECT_EQ(reopened.getInt("Size", 0), 4);
    EXPECT_EQ(reopened.getFloat("Points0.x", 0.0f), 0.5f);
}

TEST_F(SqliteStoreFile, AFullDiskHoldsWritesBackUntilThereIsRoomAgain) {
    FullDisk disk;
    SqliteStore store(path);
    store.setInt("Size", 4);
    testing::internal::CaptureStderr();
    // Two sets are refused from here on, but the warning must come once. The second of the two
    // expected lines marks the recovery.
    disk.full = true;
    store.setInt("Money", 7);
    store.setFloat("Points0.x", 1.5f);
    EXPECT_EQ(store.trouble(), StoreTrouble::DiskFull);
    EXPECT_EQ(store.getInt("Money", 0), 7) << "the game reads what it set";
    disk.full = false;
    // No separate retry is needed: the next set that succeeds also writes the held-back Money and
    // Points0.x.
    store.setInt("Size", 5);
    EXPECT_EQ(store.trouble(), StoreTrouble::None);
    const std::string warnings = testing::internal::GetCapturedStderr();
    EXPECT_EQ(CountLines(warnings), 2) << "when it begins and when it ends: " << warnings;
    EXPECT_NE(warnings.find("disk is full"), std::string::npos) << warnings;

    // The store already answered 7 while the disk was full, so only reading the database itself
    // shows that the values arrived.
    EXPECT_EQ(Query(path, "SELECT value FROM settings WHERE key = 'Money'"), "7");
    EXPECT_EQ(Query(path, "SELECT value FROM settings WHERE key = 'Points0.x'"), "1.5");
    EXPECT_EQ(Query(path, "SELECT value FROM settings WHERE key = 'Size'"), "5");
}

TEST_F(SqliteStoreFile, StartingOnAFullDiskSaysSoInWords) {
    FullDisk disk;
    disk.full = true;
    try {
        SqliteStore store(path);
        ADD_FAILURE() << "opened on a full disk";
    } catch (const StoreError& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("disk is full"), std::string::npos) << message;
        // A full disk must not be reported in SQLite's general wording, which would not tell the
        // player what to do.
        EXPECT_EQ(message.find("I/O error"), std::string::npos) << message;
    }
}

// The browser copies the data folder to lasting storage when told a write reached the file: once
// per set or group, never for a group still open or a write the disk refused.
TEST_F(SqliteStoreFile, SavedIsToldOncePerWriteThatReachedTheFile) {
    FullDisk disk;
    SqliteStore store(path);
    int saved = 0;
    store.SetOnSaved([&] { ++saved; });
    store.setInt("Money", 1);
    EXPECT_EQ(saved, 1);
    store.begin();
    store.setInt("Money", 2);
    store.setInt("Size", 4);
    EXPECT_EQ(saved, 1) << "a group reaches the file at its commit";
    store.commit();
    EXPECT_EQ(saved, 2);
    testing::internal::CaptureStderr();
    disk.full = true;
    store.setInt("Money", 3);
    EXPECT_EQ(saved, 2) << "the disk refused it";
    disk.full = false;
    // One write carries both Money 3 and Size 5 to the file, so the count goes from 2 to 3 and not
    // to 4.
    store.setInt("Size", 5);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(saved, 3) << "the held-back set went out with this one";
    store.deleteAll();
    EXPECT_EQ(saved, 4);
}

}  // namespace
}  // namespace cf
