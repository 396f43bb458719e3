/*
 * Holds the memory store and the SQLite store to the same behaviour, so code written against Store
 * can use either. Each test is written once against the base class and runs for every Kind, with a
 * new folder and an empty store each time. Defaults are chosen to differ from the stored values,
 * so a fallback cannot pass for a hit.
 */
#include <climits>
#include <functional>
#include <limits>
#include <memory>

#include <gtest/gtest.h>

#include "../support/TempFolder.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/SqliteStore.h"

namespace cf {
namespace {

// What every store must do, run against each implementation.
struct Kind {
    const char* name;
    // Receives the fixture's folder, which a store without files can ignore.
    std::function<std::unique_ptr<Store>(const TempFolder&)> open;
};

class StoreContract : public testing::TestWithParam<Kind> {
protected:
    // Declared before store, which may keep its file here: the folder is made first and removed
    // after the store has closed.
    TempFolder folder;
    std::unique_ptr<Store> store = GetParam().open(folder);
};

TEST_P(StoreContract, IntsAndFloatsStayApart) {
    store->setInt("int", 3);
    store->setFloat("float", 3.0f);
    EXPECT_EQ(store->getInt("int", -1), 3);
    // Asking for the wrong kind gives the default and does not convert the 3.
    EXPECT_EQ(store->getFloat("int", -1.5f), -1.5f);
    EXPECT_EQ(store->getFloat("float", -1.5f), 3.0f);
    EXPECT_EQ(store->getInt("float", -1), -1);

    store->setFloat("int", 0.25f);  // a key holds the kind it was last set as
    EXPECT_EQ(store->getInt("int", -1), -1);
    EXPECT_EQ(store->getFloat("int", -1.5f), 0.25f);
}

TEST_P(StoreContract, ValuesComeBackExactly) {
    const int ints[] = {0, -1, 1, INT_MAX, INT_MIN};
    // 16777217 has no exact float form, so the literal is already 16777216 when it is stored, and
    // that value must come back.
    const float floats[] = {0.1f,
                            -0.0f,
                            1e30f,
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::infinity(),
                            16777217.0f};
    for (int value : ints) {
        store->setInt("i", value);
        EXPECT_EQ(store->getInt("i", 7), value);
    }
    for (float value : floats) {
        store->setFloat("f", value);
        EXPECT_EQ(store->getFloat("f", 7.0f), value);
    }
}

TEST_P(StoreContract, MissingKeysGiveTheDefault) {
    store->setInt("present", 1);
    EXPECT_FALSE(store->has("absent"));
    EXPECT_TRUE(store->has("present"));
    EXPECT_EQ(store->getInt("absent", 42), 42);
    EXPECT_EQ(store->getFloat("absent", 4.5f), 4.5f);
}

TEST_P(StoreContract, DeleteAllForgetsEveryKey) {
    store->setInt("a", 1);
    store->setFloat("b", 2.0f);
    store->deleteAll();
    // The deletion must hold after a flush as well, with no old value coming back.
    store->flush();
    EXPECT_FALSE(store->has("a"));
    EXPECT_FALSE(store->has("b"));
    EXPECT_EQ(store->getInt("a", 9), 9);
    store->setInt("a", 5);  // still usable afterwards
    EXPECT_EQ(store->getInt("a", 9), 5);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, StoreContract,
    testing::Values(Kind{"Memory",
                         [](const TempFolder&) { return std::make_unique<MemoryStore>(); }},
                    Kind{"Sqlite",
                         [](const TempFolder& folder) {
                             return std::make_unique<SqliteStore>(folder / "save.db");
                         }}),
    [](const testing::TestParamInfo<Kind>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace cf
