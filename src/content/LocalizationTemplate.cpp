/*
 * Creates the Localization object and hands it the raw text of the translation table, the language
 * list and an optional forced language. The table is read in full while the object is being built.
 * A file that cannot be opened gives an empty table and a warning, so the scene still starts.
 */
#include "content/LocalizationTemplate.h"

#include <fstream>
#include <iostream>
#include <sstream>

#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "world/Localization.h"

namespace cf {

// The order has to match the table's columns. The static list makes the returned reference valid
// for the whole run.
const std::vector<std::string>& LocalizationTemplate::Languages() {
    static const std::vector<std::string> languages = {"en", "de", "fr", "es",
                                                       "it", "pt", "ru", "tr"};
    return languages;
}

std::string LocalizationTemplate::TablePath() {
    return Assets::Path("translation.csv").string();
}

std::string LocalizationTemplate::ReadTable(const std::string& path) {
    // Binary mode keeps the bytes as they are, line endings included.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::cerr << "warning: cannot read the translation table " << path << "\n";
        return "";
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

Localization& LocalizationTemplate::Build(Scene& scene, const std::string& testLanguage) {
    Template localization{"Localization", 0, [testLanguage](Scene& s, Transform*) -> GameObject& {
                              GameObject& root = s.CreateObject("Localization");
                              Localization& translator = root.AddComponent<Localization>();
                              translator.translation = ReadTable(TablePath());
                              translator.languages = Languages();
                              // Passing "de" turns the test on; an empty string leaves it off.
                              translator.test = !testLanguage.empty();
                              translator.testLanguage = testLanguage;
                              return root;
                          }};
    return *scene.Instantiate<Localization>(localization);
}

}  // namespace cf
