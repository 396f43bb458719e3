#pragma once

#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"

namespace cf {

// Translates the scene's texts once, when the scene starts, from the shipped table: a text of
// comma-separated rows with one column per language (no quoting; a comma in a text is written
// "&#44;"). Line 0 is a header. Column `offset` holds the key, which is also the text in
// languages[0]; column offset + k holds the texts in languages[k]. The language is the device's,
// or testLanguage while test is set; a language the table lacks shows the key column. Lookups
// ignore case; a text without a translation stays as it is and is reported once in the log.
//
// A damaged table loads what it can and says what it skipped: the table ends at the first line
// without a text in the chosen column, as a blank line in the middle does.
class Localization : public Component {
public:
    // Labels tagged "Money" only have their "$" translated; "IgnoreTranslate" ones are the game's
    // own formats, written later, and stay as they are.
    static constexpr const char* moneyTag = "Money";
    static constexpr const char* ignoreTag = "IgnoreTranslate";

    // Translates every label of the scene, shown or not, in the engine's order.
    void Awake() override;

    // The text of key in the chosen language, or key itself. The first lookup in a scene reads
    // its table.
    static std::string Translate(const std::string& key);
    // A language code as the table's columns name languages: lower case and without region or
    // script ("pt_BR" is "pt", "zh-Hant" is "zh", "DE" is "de").
    static std::string LanguageOf(const std::string& code);

    // Set in the scene.
    std::string translation;
    int offset = 1;
    std::vector<std::string> languages;
    bool test = false;
    std::string testLanguage;

private:
    void Initialize();
    std::string Lookup(const std::string& key);
    // Each warning once per scene: the log shows what is missing, not how often it is asked.
    void Warn(const std::string& message);
    // What a damaged line can be wrong with, each warned about for many lines.
    enum class Kind { CellCount };
    // The first warningsShown lines of a kind are named; the rest are counted in one closing line
    // (EndWarnings), so a table of a million bad lines neither floods the log nor fills memory.
    static constexpr size_t warningsShown = 10;
    void WarnOfKind(Kind kind, const std::string& message);
    // How the closing line names the lines of a kind it only counts.
    static const char* Summary(Kind kind);
    void EndWarnings();
    // The table's header against the languages the scene names: a moved column would otherwise
    // show one language's texts for another.
    void CheckHeader(const std::vector<std::string>& header);

    std::unordered_map<std::string, std::string> words;
    std::set<std::string> warned;
    std::map<Kind, size_t> warnings;
};

}  // namespace cf
