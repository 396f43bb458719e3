/*
 * Keeps one process-wide Saved: the store, a cache for integers, another for vectors, and the
 * transaction depth. A read answers from its cache and asks the store once per key; a write
 * changes cache and store together. Lists, booleans and the named settings are all built on the
 * Get and Set pairs. Where a setting has a valid range, it is enforced on reading, while the
 * setters store what they are given.
 */
#include "flow/Data.h"

#include <algorithm>
#include <iostream>
#include <unordered_map>

#include "engine/store/MemoryStore.h"

namespace cf {

namespace {

// Both settings index three-entry tables (time scales 1, 1.5, 2; three zoom steps): a value
// edited into the file outside that range would index past them.
constexpr int lastSettingStep = 2;

struct Saved {
    std::unique_ptr<Store> store = std::make_unique<MemoryStore>();
    std::unordered_map<std::string, int> values;
    std::unordered_map<std::string, glm::vec3> vectors;
    // Open transactions; only the outermost reaches the store.
    int depth = 0;
    // Set by money()'s first warning; Install clears it, so a newly installed store can warn
    // again.
    bool warnedMoney = false;
};

// Built on first use, so even a call made during static initialisation finds a store in place.
Saved& saved() {
    static Saved instance;
    return instance;
}

std::string ElementKey(const std::string& key, size_t index) {
    return key + std::to_string(index);
}

}  // namespace

// When SetVectors writes two points, depth goes to 1, then to 2 and back for each point, and ends
// at 0: one begin and one commit in all.
Data::Transaction::Transaction() {
    Saved& s = saved();
    if (s.depth++ == 0) s.store->begin();
}

Data::Transaction::~Transaction() {
    Saved& s = saved();
    if (--s.depth == 0) s.store->commit();
}

void Data::Install(std::unique_ptr<Store> store) {
    Saved& s = saved();
    // The caches must go with the old store, or Get would keep answering with its values.
    s.store = std::move(store);
    s.values.clear();
    s.vectors.clear();
    s.depth = 0;
    s.warnedMoney = false;
}

void Data::Reset() {
    Install(std::make_unique<MemoryStore>());
}

Store& Data::store() {
    return *saved().store;
}

// The first default asked for sticks: after Get("Time", 0) on a missing key, Get("Time", 5) still
// gives 0 until the key is set or the caches are emptied.
int Data::Get(const std::string& key, int defaultValue) {
    Saved& s = saved();
    auto cached = s.values.find(key);
    if (cached != s.values.end()) return cached->second;
    // A missing key is cached with its default and not written.
    const int value = s.store->getInt(key, defaultValue);
    s.values.emplace(key, value);
    return value;
}

void Data::Set(const std::string& key, int value) {
    Saved& s = saved();
    s.values[key] = value;
    s.store->setInt(key, value);
}

glm::vec3 Data::Get(const std::string& key, glm::vec3 defaultValue) {
    Saved& s = saved();
    auto cached = s.vectors.find(key);
    if (cached != s.vectors.end()) return cached->second;
    // Each component falls back by itself, so a key with only its .x stored gives that x with the
    // default y and z.
    const glm::vec3 value{s.store->getFloat(key + ".x", defaultValue.x),
                          s.store->getFloat(key + ".y", defaultValue.y),
                          s.store->getFloat(key + ".z", defaultValue.z)};
    s.vectors.emplace(key, value);
    return value;
}

void Data::Set(const std::string& key, glm::vec3 value) {
    // Without the transaction, a crash between the three writes could leave the x of one point
    // beside the y of another.
    Transaction components;
    Saved& s = saved();
    s.vectors[key] = value;
    s.store->setFloat(key + ".x", value.x);
    s.store->setFloat(key + ".y", value.y);
    s.store->setFloat(key + ".z", value.z);
}

// A missing or negative count gives an empty list, and an element missing below the count reads as
// the zero vector.
std::vector<glm::vec3> Data::GetVectors(const std::string& key) {
    const int count = Get(key + "Count", 0);
    std::vector<glm::vec3> list;
    for (int i = 0; i < count; ++i)
        list.push_back(Get(ElementKey(key, i), glm::vec3(0.0f)));
    return list;
}

void Data::SetVectors(const std::string& key, const std::vector<glm::vec3>& list) {
    Transaction whole;
    Set(key + "Count", static_cast<int>(list.size()));
    for (size_t i = 0; i < list.size(); ++i)
        Set(ElementKey(key, i), list[i]);
}

std::vector<int> Data::GetInts(const std::string& key) {
    const int count = Get(key + "Count", 0);
    std::vector<int> list;
    for (int i = 0; i < count; ++i)
        list.push_back(Get(ElementKey(key, i), 0));
    return list;
}

// SetVectors uses the same count key, so one key must not carry a list of each kind: the later
// length would replace the earlier.
void Data::SetInts(const std::string& key, const std::vector<int>& list) {
    Transaction whole;
    Set(key + "Count", static_cast<int>(list.size()));
    for (size_t i = 0; i < list.size(); ++i)
        Set(ElementKey(key, i), list[i]);
}

void Data::Clear() {
    Transaction wipe;
    Saved& s = saved();
    s.store->deleteAll();
    s.store->flush();
    s.values.clear();
    // Vectors too: a vector read after the clear must not see a value the store no longer has.
    s.vectors.clear();
}

// A stored number other than 1 reads as false, so a damaged 2 is false even where the default is
// true.
bool Data::GetBool(const std::string& key, bool defaultValue) {
    return Get(key, defaultValue ? 1 : 0) == 1;
}

void Data::SetBool(const std::string& key, bool value) {
    Set(key, value ? 1 : 0);
}

int Data::size() {
    return Get("Size", 3);
}
void Data::SetSize(int value) {
    Set("Size", value);
}
int Data::location() {
    return std::max(Get("Location", 0), 0);
}
void Data::SetLocation(int value) {
    Set("Location", value);
}
int Data::money() {
    const int balance = Get("Money", 0);
    if (balance >= 0) return balance;
    Saved& s = saved();
    if (!s.warnedMoney)
        std::cerr << "warning: the saved money is negative (" << balance
                  << "), a damaged save; it counts as 0\n";
    s.warnedMoney = true;
    return 0;
}
void Data::SetMoney(int value) {
    Set("Money", value);
}
// A stored 7 reads as 2 and a stored -1 as 0; the value in the store is left as it was.
int Data::speed() {
    return std::clamp(Get("Speed", 0), 0, lastSettingStep);
}
void Data::SetSpeed(int value) {
    Set("Speed", value);
}
int Data::zoom() {
    return std::clamp(Get("Zoom", 1), 0, lastSettingStep);
}
void Data::SetZoom(int value) {
    Set("Zoom", value);
}
bool Data::sound() {
    return GetBool("Sound", true);
}
void Data::SetSound(bool value) {
    SetBool("Sound", value);
}
bool Data::vibro() {
    return GetBool("Vibro", true);
}
void Data::SetVibro(bool value) {
    SetBool("Vibro", value);
}
bool Data::fullscreen() {
    return GetBool("Fullscreen", false);
}
void Data::SetFullscreen(bool value) {
    SetBool("Fullscreen", value);
}
bool Data::music() {
    return GetBool("Music", true);
}
void Data::SetMusic(bool value) {
    SetBool("Music", value);
}
int Data::hints() {
    return Get("Hints", 0);
}
void Data::SetHints(int value) {
    Set("Hints", value);
}
bool Data::creative() {
    return GetBool("Creative", false);
}
void Data::SetCreative(bool value) {
    SetBool("Creative", value);
}
bool Data::ads() {
    return GetBool("Ads", true);
}
void Data::SetAds(bool value) {
    SetBool("Ads", value);
}
int Data::time() {
    // Counts up from 0 in tens; a negative value (a damaged save) would never meet the rating
    // prompt's play times.
    return std::max(Get("Time", 0), 0);
}
void Data::SetTime(int value) {
    Set("Time", value);
}
int Data::rateShowed() {
    return Get("RateShowed", 0);
}
void Data::SetRateShowed(int value) {
    Set("RateShowed", value);
}

}  // namespace cf
