/*
 * Checks the saved settings: typed values with defaults and limits, lists spread over several
 * keys, the cache in front of the store, and writes grouped into transactions. Most tests put a
 * MemoryStore under Data and compare what Data returns with what the store holds. The restart
 * tests use a database file instead, opened again through a new store, so a value can only come
 * back from disk. Data is global, so each test ends by resetting it.
 */
#include <vector>

#include <gtest/gtest.h>

#include "../support/CommitWatch.h"
#include "../support/TempFolder.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/SqliteStore.h"
#include "flow/Data.h"

namespace cf {
namespace {

// Every typed value, read and written as an int (booleans as 1 and 0).
struct Property {
    const char* key;
    // Plain function pointers are enough because the lambdas in the table capture nothing.
    int (*get)();
    void (*set)(int);
    int defaultValue;
    int changed;  // a valid value other than the default
};

// One row per setting, walked by the tests for defaults, writes, clearing and restarts, so a row
// added here is covered by all four. The changed value must lie within the setting's limits, or it
// would not read back as written.
const Property properties[] = {
    {"Size", [] { return Data::size(); }, [](int v) { Data::SetSize(v); }, 3, 4},
    {"Location", [] { return Data::location(); }, [](int v) { Data::SetLocation(v); }, 0, 5},
    {"Money", [] { return Data::money(); }, [](int v) { Data::SetMoney(v); }, 0, 1250},
    {"Speed", [] { return Data::speed(); }, [](int v) { Data::SetSpeed(v); }, 0, 2},
    {"Zoom", [] { return Data::zoom(); }, [](int v) { Data::SetZoom(v); }, 1, 0},
    {"Sound", [] { return int(Data::sound()); }, [](int v) { Data::SetSound(v); }, 1, 0},
    {"Vibro", [] { return int(Data::vibro()); }, [](int v) { Data::SetVibro(v); }, 1, 0},
    {"Creative", [] { return int(Data::creative()); }, [](int v) { Data::SetCreative(v); }, 0, 1},
    {"Ads", [] { return int(Data::ads()); }, [](int v) { Data::SetAds(v); }, 1, 0},
    {"Fullscreen", [] { return int(Data::fullscreen()); }, [](int v) { Data::SetFullscreen(v); }, 0,
     1},
    {"Time", [] { return Data::time(); }, [](int v) { Data::SetTime(v); }, 0, 370},
    {"RateShowed", [] { return Data::rateShowed(); }, [](int v) { Data::SetRateShowed(v); }, 0,
     120},
};

const std::vector<glm::vec3> points = {{0, 0, 0}, {1, 0, 0.5f}, {-1, 0, 0.25f}};
const std::vector<int> indices = {-1, 0, 0};

class DataTest : public testing::Test {
protected:
    ~DataTest() override { Data::Reset(); }

    // Data owns the store, so this reference is good only until another store is put in its place.
    // The restart tests therefore go through Data::store().
    MemoryStore& store = Data::Use(std::make_unique<MemoryStore>());
};

TEST_F(DataTest, FirstStartReadsDefaultsAndWritesNothing) {
    for (const Property& property : properties)
        EXPECT_EQ(property.get(), property.defaultValue) << property.key;
    EXPECT_EQ(Data::Get("Tutorial", 0), 0);
    EXPECT_TRUE(Data::GetVectors("Points").empty());
    EXPECT_TRUE(Data::GetInts("Indices").empty());
    // Reading a default must not save it.
    EXPECT_EQ(store.size(), 0u);

    Data::SetMoney(10);  // the first change is written at once
    EXPECT_EQ(store.getInt("Money", 0), 10);
    EXPECT_EQ(store.size(), 1u);
}

TEST_F(DataTest, EachPropertyWritesItsKey) {
    for (const Property& property : properties) {
        property.set(property.changed);
        // The fallback of -99 matches no changed value, so a key that was never written fails
        // here.
        EXPECT_EQ(store.getInt(property.key, -99), property.changed) << property.key;
        EXPECT_EQ(property.get(), property.changed) << property.key;
    }
}

TEST_F(DataTest, BooleansAreTrueOnlyForExactlyOne) {
    for (const char* key : {"Sound", "Vibro", "Creative", "Ads"}) {
        // Written straight to the store before Data has read the key, so no cached value hides it.
        store.setInt(key, 2);
    }
    EXPECT_FALSE(Data::sound());
    EXPECT_FALSE(Data::vibro());
    EXPECT_FALSE(Data::creative());
    EXPECT_FALSE(Data::ads());
}

TEST_F(DataTest, OutOfRangeSettingsReadWithinTheirTables) {
    // Speed is cut down to its highest value, 2, while a negative zoom or location rises to 0.
    store.setInt("Speed", 7);
    store.setInt("Zoom", -1);
    store.setInt("Location", -3);
    EXPECT_EQ(Data::speed(), 2);
    EXPECT_EQ(Data::zoom(), 0);
    EXPECT_EQ(Data::location(), 0);
}

TEST_F(DataTest, ReadsComeFromTheCacheOnceAKeyIsKnown) {
    Data::Set("Never", 5);
    // A read that finds nothing caches its fallback as well. Absent therefore stays 7 below,
    // whatever the store holds by then and whatever fallback is passed.
    EXPECT_EQ(Data::Get("Absent", 7), 7);
    EXPECT_EQ(Data::Get("Spot", glm::vec3(1, 2, 3)), glm::vec3(1, 2, 3));
    store.deleteAll();  // behind Data's back
    store.setInt("Absent", 9);
    EXPECT_EQ(Data::Get("Never", 0), 5);
    EXPECT_EQ(Data::Get("Absent", 0), 7);
    EXPECT_EQ(Data::Get("Spot", glm::vec3(0)), glm::vec3(1, 2, 3));
}

TEST_F(DataTest, ListsUseTheCountAndIndexKeys) {
    Data::SetVectors("Points", points);
    Data::SetInts("Indices", indices);
    // A list is stored as its length under the name plus Count, and its elements under the name
    // plus their index. A vector element takes one key for each coordinate, such as Points1.x.
    EXPECT_EQ(store.getInt("PointsCount", 0), 3);
    EXPECT_EQ(store.getFloat("Points1.x", 0), 1.0f);
    EXPECT_EQ(store.getFloat("Points2.z", 0), 0.25f);
    EXPECT_EQ(store.getInt("Indices0", 0), -1);
    EXPECT_EQ(Data::GetVectors("Points"), points);
    EXPECT_EQ(Data::GetInts("Indices"), indices);
}

TEST_F(DataTest, MissingElementsReadAsZero) {
    // The count alone decides the length: two elements come back although only one coordinate was
    // stored, and the gaps are filled with 0.
    store.setInt("PointsCount", 2);
    store.setFloat("Points0.y", 4.0f);
    store.setInt("IndicesCount", 2);
    EXPECT_EQ(Data::GetVectors("Points"), (std::vector<glm::vec3>{{0, 4, 0}, {0, 0, 0}}));
    EXPECT_EQ(Data::GetInts("Indices"), (std::vector<int>{0, 0}));
}

TEST_F(DataTest, ClearBringsBackEveryDefault) {
    for (const Property& property : properties)
        property.set(property.changed);
    Data::SetVectors("Points", points);
    Data::SetInts("Indices", indices);
    // A single vector named like a list element. Clear must drop its cached value too, or the last
    // check would still read 9.
    Data::Set("Points0", glm::vec3(9));

    Data::Clear();
    EXPECT_EQ(store.size(), 0u);
    for (const Property& property : properties)
        EXPECT_EQ(property.get(), property.defaultValue) << property.key;
    EXPECT_TRUE(Data::GetVectors("Points").empty());
    EXPECT_TRUE(Data::GetInts("Indices").empty());
    EXPECT_EQ(Data::Get("Points0", glm::vec3(0)), glm::vec3(0));
}

// Restarts read what the last run left in the file, through fresh caches.
class DataRestart : public DataTest {
protected:
    // This body runs while folder still exists. The base class's own Reset comes after the members
    // are destroyed, which would be too late.
    ~DataRestart() override { Data::Reset(); }  // closes the file before its folder goes
    void Restart() { Data::Use(std::make_unique<SqliteStore>(folder / "save.db")); }

    TempFolder folder;
};

TEST_F(DataRestart, EverythingSetSurvivesARestart) {
    // The first Restart replaces the fixture's memory store with the file; the second opens that
    // same file again.
    Restart();
    for (const Property& property : properties)
        property.set(property.changed);
    Data::SetVectors("Points", points);
    Data::SetInts("Indices", indices);
    Restart();
    for (const Property& property : properties)
        EXPECT_EQ(property.get(), property.changed) << property.key;
    EXPECT_EQ(Data::GetVectors("Points"), points);
    EXPECT_EQ(Data::GetInts("Indices"), indices);
}

TEST_F(DataRestart, AShorterListHidesTheOldTail) {
    Restart();
    Data::SetVectors("Points", points);
    Data::SetInts("Indices", indices);
    // Only the count shrinks, from 3 to 1. The elements past it keep their keys, so a reader must
    // trust the count and not look for keys.
    Data::SetVectors("Points", {points[0]});
    Data::SetInts("Indices", {-1});
    Restart();
    EXPECT_EQ(Data::GetVectors("Points"), std::vector<glm::vec3>{points[0]});
    EXPECT_EQ(Data::GetInts("Indices"), std::vector<int>{-1});
    EXPECT_TRUE(Data::store().has("Points2.x"));  // left in the store, never read
    EXPECT_TRUE(Data::store().has("Indices2"));
}

TEST(DataTransaction, NestedGroupsReachTheStoreAsOneWrite) {
    int writes = 0;
    // The callback runs once for each write that reaches the store, so a whole group counts as 1.
    // It refers to a local variable, which is why the test resets Data before returning.
    Data::Use(std::make_unique<CommitWatch>(std::make_unique<MemoryStore>(), [&] { ++writes; }));
    {
        // A group lasts as long as its object: closing the inner scope writes nothing, closing the
        // outer one writes everything.
        Data::Transaction outer;
        Data::SetMoney(10);
        {
            Data::Transaction inner;
            Data::SetSize(5);
            Data::SetVectors("Points", points);
        }
        EXPECT_EQ(writes, 0) << "the inner group waits for the outer one";
        EXPECT_EQ(Data::store().getInt("Size", 0), 5) << "reads see the group's sets";
    }
    EXPECT_EQ(writes, 1);
    Data::SetInts("Indices", indices);  // a list alone is one step too
    EXPECT_EQ(writes, 2);
    Data::Reset();
}

TEST_F(DataTest, NegativeMoneyFromADamagedSaveReadsZeroWithOneWarning) {
    store.setInt("Money", -40);
    testing::internal::CaptureStderr();
    EXPECT_EQ(Data::money(), 0);
    // The second read must be silent; the warning is given once, not per read.
    EXPECT_EQ(Data::money(), 0);
    const std::string warning = testing::internal::GetCapturedStderr();
    EXPECT_NE(warning.find("money"), std::string::npos) << warning;
    // The first newline is also the last character, so there is exactly one line. That there is a
    // warning at all is settled by the check above.
    EXPECT_EQ(warning.find('\n'), warning.size() - 1) << "one line: " << warning;
}

}  // namespace
}  // namespace cf
