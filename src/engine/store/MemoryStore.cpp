/*
 * Keeps each value in a map under the type it was set with, with one shared template for reading
 * and one for writing.
 */
#include "engine/store/MemoryStore.h"

namespace cf {

namespace {

template <class T, class Map>
T Read(const Map& entries, std::string_view key, T defaultValue) {
    auto found = entries.find(key);
    if (found == entries.end()) return defaultValue;
    // Nothing is converted: after setInt("a", 3), getFloat("a", 0.5f) returns 0.5, though has("a")
    // is true.
    const T* value = std::get_if<T>(&found->second);
    return value ? *value : defaultValue;
}

template <class T, class Map>
void Write(Map& entries, std::string_view key, T value) {
    // Looked up by view first, so a string is built only for a new key; assigning to a found entry
    // replaces its type too.
    auto found = entries.find(key);
    if (found == entries.end())
        entries.emplace(std::string(key), value);
    else
        found->second = value;
}

}  // namespace

int MemoryStore::getInt(std::string_view key, int defaultValue) const {
    return Read(entries, key, defaultValue);
}

void MemoryStore::setInt(std::string_view key, int value) {
    Write(entries, key, value);
}

float MemoryStore::getFloat(std::string_view key, float defaultValue) const {
    return Read(entries, key, defaultValue);
}

void MemoryStore::setFloat(std::string_view key, float value) {
    Write(entries, key, value);
}

bool MemoryStore::has(std::string_view key) const {
    return entries.find(key) != entries.end();
}

void MemoryStore::deleteAll() {
    entries.clear();
}

}  // namespace cf
