#pragma once

#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace cf {

// A content table is wrong: the message names the file, the entry and the field.
class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Checked reads from one entry of a content table. Every read names its field and its range, so
// a typo, a wrong type or a value out of range is one readable error instead of a silent default;
// Finish() then refuses any field that no read asked for (a misspelt name would otherwise be
// ignored).
class ContentReader {
public:
    // where: "file: entry" as the messages name it.
    ContentReader(const nlohmann::json& value, std::string where);

    float Float(const std::string& field, float min, float max);
    int Int(const std::string& field, int min, int max);
    bool Bool(const std::string& field);
    std::string String(const std::string& field);
    // One of names; returns its position in the list.
    size_t Choice(const std::string& field, const std::vector<std::string>& names);
    // Channels from 0 to 1, alpha included.
    glm::vec4 Color(const std::string& field);
    glm::vec3 Vector3(const std::string& field, float limit);
    glm::vec2 Vector2(const std::string& field, float limit);
    // Exactly count numbers, each in range.
    std::vector<float> Numbers(const std::string& field, size_t count, float min, float max);
    // Two numbers in range, the first not above the second: what a value is drawn between.
    glm::vec2 Span(const std::string& field, float min, float max);
    bool Has(const std::string& field) const;
    // A nested object, read with the same checks; its place is named after this one.
    ContentReader Object(const std::string& field);
    // A list of objects, each named by its "name" field when it has one, else by its position.
    std::vector<ContentReader> Objects(const std::string& field, size_t minCount);
    std::vector<std::string> Strings(const std::string& field, size_t minCount);

    // Throws for fields that were never read.
    void Finish() const;
    [[noreturn]] void Fail(const std::string& field, const std::string& problem) const;
    const std::string& where() const { return place; }

private:
    const nlohmann::json& Field(const std::string& field);

    const nlohmann::json& value;
    std::string place;
    std::vector<std::string> read;
};

}  // namespace cf
