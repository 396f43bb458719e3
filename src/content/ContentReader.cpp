/*
 * Turns one JSON object into checked values and throws ContentError, with the path to the field,
 * at the first thing that does not fit. The typed readers fetch through Field, which also notes
 * the name as read; Finish then rejects a key that was never fetched. Call Finish after the last
 * read, since a field still to be read would count as unknown. Nested objects get readers of their
 * own, with a longer path and a separate list of names, so each needs its own Finish.
 */
#include "content/ContentReader.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace cf {

namespace {

std::string Shown(const nlohmann::json& value) {
    std::string text = value.dump();
    // A whole nested table in a message would bury the field it is about.
    constexpr size_t longest = 40;
    if (text.size() > longest) text = text.substr(0, longest) + "...";
    return text;
}

// A stream prints 0.5 as "0.5", where std::to_string would give "0.500000".
std::string Range(float min, float max) {
    std::ostringstream text;
    text << "from " << min << " to " << max;
    return text.str();
}

}  // namespace

ContentReader::ContentReader(const nlohmann::json& value, std::string where)
    : value(value), place(std::move(where)) {
    // The message uses place because where has been moved from by now.
    if (!value.is_object())
        throw ContentError(place + ": expected an object, found " + Shown(value));
}

// Never returns. The callers rely on this: they go on to use the value right after a failed check,
// without an else.
void ContentReader::Fail(const std::string& field, const std::string& problem) const {
    throw ContentError(place + ": " + field + ": " + problem);
}

// Does not mark the field as read. An optional field that is present must still be fetched, or
// Finish reports it as unknown.
bool ContentReader::Has(const std::string& field) const {
    return value.contains(field);
}

const nlohmann::json& ContentReader::Field(const std::string& field) {
    auto found = value.find(field);
    if (found == value.end()) Fail(field, "missing");
    // Noted before the caller checks the type. Reading a field twice adds its name twice, which is
    // harmless because Finish only looks for its presence.
    read.push_back(field);
    return *found;
}

float ContentReader::Float(const std::string& field, float min, float max) {
    const nlohmann::json& item = Field(field);
    if (!item.is_number())
        Fail(field, "expected a number " + Range(min, max) + ", found " + Shown(item));
    const double number = item.get<double>();
    // Both bounds are allowed. NaN needs the separate test, as its comparisons with min and max
    // are false and would let it through.
    if (!std::isfinite(number) || number < min || number > max)
        Fail(field, "expected a number " + Range(min, max) + ", found " + Shown(item));
    return static_cast<float>(number);
}

int ContentReader::Int(const std::string& field, int min, int max) {
    const nlohmann::json& item = Field(field);
    // Compared as long long, so that 3000000000 is refused instead of being narrowed to an int
    // first. A number written as 3.0 is not an integer to the JSON library and fails too.
    if (!item.is_number_integer() || item.get<long long>() < min || item.get<long long>() > max)
        Fail(field, "expected a whole number " +
                        Range(static_cast<float>(min), static_cast<float>(max)) + ", found " +
                        Shown(item));
    return item.get<int>();
}

bool ContentReader::Bool(const std::string& field) {
    const nlohmann::json& item = Field(field);
    if (!item.is_boolean()) Fail(field, "expected true or false, found " + Shown(item));
    return item.get<bool>();
}

std::string ContentReader::String(const std::string& field) {
    const nlohmann::json& item = Field(field);
    if (!item.is_string() || item.get<std::string>().empty())
        Fail(field, "expected a name, found " + Shown(item));
    return item.get<std::string>();
}

// Returns the position in names, so the order of that list is part of the caller's contract. The
// match is exact, including case.
size_t ContentReader::Choice(const std::string& field, const std::vector<std::string>& names) {
    const std::string name = String(field);
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return i;
    std::string expected = "expected ";
    // Three names read as "a, b or c", two as "a or b", and a single one stands alone.
    for (size_t i = 0; i < names.size(); ++i)
        expected += (i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + names[i];
    Fail(field, expected + ", found \"" + name + "\"");
}

std::vector<float> ContentReader::Numbers(const std::string& field, size_t count, float min,
                                          float max) {
    const nlohmann::json& item = Field(field);
    // Built before the checks because each of them reports the same text, showing the list as a
    // whole rather than the element at fault.
    const std::string expected = "expected " + std::to_string(count) + " numbers " +
                                 Range(min, max) + ", found " + Shown(item);
    if (!item.is_array() || item.size() != count) Fail(field, expected);
    std::vector<float> numbers;
    for (const nlohmann::json& number : item) {
        if (!number.is_number()) Fail(field, expected);
        const double x = number.get<double>();
        if (!std::isfinite(x) || x < min || x > max) Fail(field, expected);
        numbers.push_back(static_cast<float>(x));
    }
    return numbers;
}

glm::vec4 ContentReader::Color(const std::string& field) {
    const std::vector<float> c = Numbers(field, 4, 0, 1);
    return {c[0], c[1], c[2], c[3]};
}

glm::vec3 ContentReader::Vector3(const std::string& field, float limit) {
    // The limit applies to each component, not to the length: with a limit of 5, [5, 5, 5] passes.
    const std::vector<float> v = Numbers(field, 3, -limit, limit);
    return {v[0], v[1], v[2]};
}

glm::vec2 ContentReader::Vector2(const std::string& field, float limit) {
    const std::vector<float> v = Numbers(field, 2, -limit, limit);
    return {v[0], v[1]};
}

glm::vec2 ContentReader::Span(const std::string& field, float min, float max) {
    const std::vector<float> v = Numbers(field, 2, min, max);
    // Equal ends are accepted: [2, 2] is a span of one value, while [3, 2] fails.
    if (v[0] > v[1]) Fail(field, "the first number is above the second");
    return {v[0], v[1]};
}

ContentReader ContentReader::Object(const std::string& field) {
    const nlohmann::json& item = Field(field);
    if (!item.is_object()) Fail(field, "expected an object, found " + Shown(item));
    return ContentReader(item, place + ": " + field);
}

std::vector<ContentReader> ContentReader::Objects(const std::string& field, size_t minCount) {
    const nlohmann::json& item = Field(field);
    if (!item.is_array() || item.size() < minCount)
        Fail(field,
             "expected a list of at least " + std::to_string(minCount) + ", found " + Shown(item));
    std::vector<ContentReader> entries;
    for (size_t i = 0; i < item.size(); ++i) {
        const nlohmann::json& entry = item[i];
        // A look ahead for the error path only: it does not mark "name" as read, so the code that
        // handles the entry must still fetch it. An entry that is not an object gets the numbered
        // label, and its reader's constructor then throws.
        const auto name = entry.is_object() ? entry.find("name") : entry.end();
        const bool named = entry.is_object() && name != entry.end() && name->is_string();
        // Numbered from one for people: the third unnamed entry of "waves" is called "waves 3".
        const std::string label =
            named ? name->get<std::string>() : field + " " + std::to_string(i + 1);
        entries.emplace_back(entry, place + ": " + label);
    }
    return entries;
}

// Keeps the order and any duplicates. One empty or non-string entry fails the whole list.
std::vector<std::string> ContentReader::Strings(const std::string& field, size_t minCount) {
    const nlohmann::json& item = Field(field);
    const std::string expected =
        "expected a list of at least " + std::to_string(minCount) + " names, found " + Shown(item);
    if (!item.is_array() || item.size() < minCount) Fail(field, expected);
    std::vector<std::string> names;
    for (const nlohmann::json& name : item) {
        if (!name.is_string() || name.get<std::string>().empty()) Fail(field, expected);
        names.push_back(name.get<std::string>());
    }
    return names;
}

void ContentReader::Finish() const {
    // Catches misspelt optional fields, which would otherwise be silently ignored. It stops at the
    // first unread key, so several mistakes surface one at a time.
    for (const auto& [key, item] : value.items())
        if (std::find(read.begin(), read.end(), key) == read.end()) Fail(key, "unknown field");
}

}  // namespace cf
