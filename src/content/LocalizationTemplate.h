#pragma once

#include <string>
#include <vector>

namespace cf {

class Localization;
class Scene;

// The scene's Localization with the shipped table (assets/translation.csv) and its languages.
class LocalizationTemplate {
public:
    // testLanguage, when not empty, is used instead of the device's language (--lang).
    static Localization& Build(Scene& scene, const std::string& testLanguage);
    // The table's language columns, from the key column on: English first.
    static const std::vector<std::string>& Languages();
    static std::string TablePath();
    // The file's text; empty, with a warning, when it cannot be read.
    static std::string ReadTable(const std::string& path);
};

}  // namespace cf
