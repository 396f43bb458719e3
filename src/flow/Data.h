#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/store/Store.h"

namespace cf {

// The game's saved values: integers (booleans as 1 and 0) and float triples under string keys,
// cached on first read and written through to the store on every change. This is the one place
// that names the saved keys and their defaults. Main thread only.
//
// Until the app installs a store, everything goes to an in-memory one: a headless run without a
// data folder plays normally and leaves nothing behind.
class Data {
public:
    // Every set while a transaction lives reaches the store as one write, so a crash keeps the
    // whole step (a purchase's money and size, the body's lists) or none of it. A transaction
    // opened inside another joins it: the outermost one writes.
    class Transaction {
    public:
        Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        ~Transaction();
    };

    // Every later read and write goes to store, which Data owns from here on; what was cached
    // from the previous store is forgotten.
    template <class S>
    static S& Use(std::unique_ptr<S> store) {
        S& installed = *store;
        Install(std::move(store));
        return installed;
    }
    // A fresh in-memory store and empty caches, as at program start: each test begins here.
    static void Reset();
    static Store& store();

    static int Get(const std::string& key, int defaultValue);
    static void Set(const std::string& key, int value);
    // Stored as three floats under key + ".x", ".y" and ".z".
    static glm::vec3 Get(const std::string& key, glm::vec3 defaultValue);
    static void Set(const std::string& key, glm::vec3 value);

    // A list under key is its length under key + "Count" and its elements under key followed by
    // the index ("Points0", "Points1" ...). Elements past the length stay in the store unread.
    static std::vector<glm::vec3> GetVectors(const std::string& key);
    static void SetVectors(const std::string& key, const std::vector<glm::vec3>& list);
    static std::vector<int> GetInts(const std::string& key);
    static void SetInts(const std::string& key, const std::vector<int>& list);

    // Erases the store and writes that out at once; every key reads its default again.
    static void Clear();

    // Cells the body must have; one more slot is bought at a time.
    static int size();
    static void SetSize(int value);
    // Levels won: picks the level and its difficulty. Never reads below 0.
    static int location();
    static void SetLocation(int value);
    // A negative balance (a damaged save) reads 0, with one warning.
    static int money();
    static void SetMoney(int value);
    // Index into Game.timeScales; reads within 0..2.
    static int speed();
    static void SetSpeed(int value);
    // Index into View.zooms; reads within 0..2.
    static int zoom();
    static void SetZoom(int value);
    static bool sound();
    static void SetSound(bool value);
    static bool vibro();
    static void SetVibro(bool value);
    // The music loop, switched apart from the sounds.
    static bool music();
    static void SetMusic(bool value);
    // The desktop window's borderless full screen.
    static bool fullscreen();
    static void SetFullscreen(bool value);
    // First-run hints already done, one bit each (Hint::Draw, Hint::Move): a hint shows until
    // the player has once done what it asks.
    static int hints();
    static void SetHints(int value);
    // Creative mode: the enemy cap is 200.
    static bool creative();
    static void SetCreative(bool value);
    // While true, rewarded ads grant at once and interstitials do nothing.
    static bool ads();
    static void SetAds(bool value);
    // Total game time in seconds, counted in steps of 10. Never reads below 0.
    static int time();
    static void SetTime(int value);
    // The time at which the rating prompt was last shown.
    static int rateShowed();
    static void SetRateShowed(int value);

private:
    static void Install(std::unique_ptr<Store> store);
    static bool GetBool(const std::string& key, bool defaultValue);
    static void SetBool(const std::string& key, bool value);
};

}  // namespace cf
