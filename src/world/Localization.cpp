/*
 * Loads a comma-separated table into a map from lower-cased keys to the texts of one language, and
 * looks texts up in it. Translate is the way in: it finds the table of the current scene,
 * initialises it when it is newly found, and then asks Lookup. Awake sends the scene's labels
 * through the same path. Trouble in the table brings warnings on standard error, and a key without
 * a translation comes back unchanged.
 */
#include "world/Localization.h"

#include <algorithm>
#include <cctype>
#include <iostream>
#include <string_view>

#include "engine/core/Device.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Scene.h"
#include "engine/core/Utf8.h"
#include "engine/ui/Text.h"

namespace cf {

namespace {

Handle<Localization>& instance() {
    static Handle<Localization> localization;
    return localization;
}

const std::string escapedComma = "&#44;";
const std::string trimmed = "\"\r\n";

std::string Lower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Empty pieces are kept, so cells stay in their columns: "a,,b" gives three parts, and an empty
// text gives one empty part.
std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t at = text.find(separator); at != std::string::npos;
         at = text.find(separator, start)) {
        parts.emplace_back(text.substr(start, at - start));
        start = at + 1;
    }
    parts.emplace_back(text.substr(start));
    return parts;
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    // The search goes on behind the inserted text. A replacement that contains from, such as "$"
    // translated as "$", would otherwise be found again for ever.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// The escaped commas first, then quotes and line ends from both ends, any number in any order;
// quotes inside stay.
std::string Clean(std::string cell) {
    ReplaceAll(cell, escapedComma, ",");
    const size_t first = cell.find_first_not_of(trimmed);
    if (first == std::string::npos) return "";
    const size_t last = cell.find_last_not_of(trimmed);
    return cell.substr(first, last - first + 1);
}

std::vector<std::string> Cells(std::string_view line) {
    std::vector<std::string> cells = Split(line, ',');
    for (std::string& cell : cells)
        cell = Clean(cell);
    return cells;
}

bool Blank(std::string_view line) {
    return line.find_first_not_of(" \t\r") == std::string::npos;
}

}  // namespace

void Localization::Awake() {
    std::vector<Text*> texts;
    scene().FindObjectsOfType(texts, true);
    for (Text* text : texts) {
        const std::string& tag = text->gameObject().tag;
        if (tag == ignoreTag) continue;
        std::string content = text->text();
        if (tag == moneyTag) {
            // Only the sign is translated and the amount stays: with "€" as the translation, "$5"
            // becomes "€5".
            if (content.find('$') == std::string::npos) continue;
            ReplaceAll(content, "$", Translate("$"));
            text->SetText(content);
        } else if (!content.empty()) {
            // An empty label is one the game fills in later: nothing to look up.
            text->SetText(Translate(content));
        }
    }
}

std::string Localization::Translate(const std::string& key) {
    Handle<Localization>& cached = instance();
    Scene* current = Scene::current();
    // A table found in an earlier scene is dropped once another scene is current. With no current
    // scene, one that still exists stays in use.
    if (!cached || (current && &cached->scene() != current)) {
        cached = current ? current->FindObjectOfType<Localization>(true) : nullptr;
        // Without a table in the scene there is nothing to translate into and nothing to report.
        if (!cached) return key;
        cached->Initialize();
    }
    return cached->Lookup(key);
}

std::string Localization::LanguageOf(const std::string& code) {
    // Cuts region and encoding off: "pt_BR.UTF-8" gives "pt". A code without a separator is kept
    // whole.
    return Lower(code.substr(0, code.find_first_of("-_.@")));
}

void Localization::Initialize() {
    // Cleared first, so a repeated call keeps no old entries and may report the same trouble
    // again.
    words.clear();
    warned.clear();
    warnings.clear();
    // Labels and the state dump need UTF-8; a table saved in another encoding still shows what it
    // can, its bad bytes drawn as the replacement sign.
    if (const size_t replaced = Utf8::Repair(translation))
        Warn("the translation table is not valid UTF-8: " + std::to_string(replaced) +
             " byte sequences are shown as " + Utf8::replacement);

    const std::string language =
        LanguageOf(test ? testLanguage : scene().system<Device>().language);
    std::vector<std::string> listed;
    for (const std::string& code : languages)
        listed.push_back(LanguageOf(code));
    const auto found = std::find(listed.begin(), listed.end(), language);
    const int index = found == listed.end() ? -1 : static_cast<int>(found - listed.begin());
    if (index < 0 && !language.empty() && !listed.empty())
        Warn("no translation into '" + language + "'; texts stay in '" + listed.front() + "'");
    const size_t keyColumn = static_cast<size_t>(std::max(offset, 0));
    // Languages stand side by side from the key column on, so the first language's text is also
    // the key. With offset 1 and index 2 the text is in column 3; an unlisted language has index
    // -1 and gets the key column.
    const size_t column = keyColumn + static_cast<size_t>(std::max(index, 0));

    // Walked in place: a table of millions of short lines is not copied into as many strings.
    const std::string_view table = translation;
    size_t start = 0;
    auto nextLine = [&table, &start] {
        const size_t end = std::min(table.find('\n', start), table.size());
        const std::string_view line = table.substr(start, end - start);
        // After the last line this lies one past the table's size, which ends the loop below. A
        // table that ends in a line break still yields one empty last line.
        start = end + 1;
        return line;
    };
    const std::vector<std::string> header = Cells(nextLine());
    CheckHeader(header);
    for (size_t number = 2; start <= table.size(); ++number) {
        const std::string_view line = nextLine();
        const std::vector<std::string> cells = Cells(line);
        const std::string where = "translation table line " + std::to_string(number);
        if (cells.size() <= column) {
            // A line too short for the column ends the table. Blank lines at the very end do so
            // silently; a blank line with text after it is reported. The size test comes first
            // because substr throws when start is past the end.
            if (!Blank(line) || (start < table.size() && !Blank(table.substr(start))))
                Warn(where + " has no text in column " + std::to_string(column + 1) +
                     "; the table ends there");
            break;
        }
        if (cells.size() != header.size())
            WarnOfKind(Kind::CellCount, where + " has " + std::to_string(cells.size()) +
                                            " cells where the header has " +
                                            std::to_string(header.size()) +
                                            " (a comma in a text is written " + escapedComma + ")");
        // A line with a wrong cell count is still used, as long as it reaches the column. When a
        // key repeats, the later line wins.
        words[Lower(cells[keyColumn])] = cells[column];
    }
    // Comes after the loop because it needs the final counts.
    EndWarnings();
    if (words.empty()) Warn("the translation table has no entries; texts stay as written");
}

// Compares just the columns that both the header and languages have. A mismatch only warns: the
// order of languages still decides which column is read.
void Localization::CheckHeader(const std::vector<std::string>& header) {
    const size_t keyColumn = static_cast<size_t>(std::max(offset, 0));
    for (size_t k = 0; k < languages.size() && keyColumn + k < header.size(); ++k) {
        const std::string named = LanguageOf(header[keyColumn + k]);
        if (named != LanguageOf(languages[k]))
            Warn("translation table column " + std::to_string(keyColumn + k + 1) + " is '" + named +
                 "' where the game expects '" + LanguageOf(languages[k]) + "'");
    }
}

std::string Localization::Lookup(const std::string& key) {
    auto found = words.find(Lower(key));
    // An empty cell counts as missing, so the caller gets its key back in its own letter case
    // instead of an empty label.
    if (found != words.end() && !found->second.empty()) return found->second;
    Warn("No translation: " + key);
    return key;
}

void Localization::Warn(const std::string& message) {
    // insert reports false for a message already in the set, so a key looked up every frame is
    // reported once per initialisation.
    if (!warned.insert(message).second) return;
    std::cerr << "warning: " << message << "\n";
}

const char* Localization::Summary(Kind kind) {
    switch (kind) {
        case Kind::CellCount:
            return "have more or fewer cells than the header";
    }
    return "are damaged";
}

void Localization::WarnOfKind(Kind kind, const std::string& message) {
    // Counted even when not printed, so that EndWarnings can report the rest: with a limit of 3
    // and 10 bad lines, 3 are printed and 7 summed up.
    const size_t seen = ++warnings[kind];
    if (seen <= warningsShown) std::cerr << "warning: " << message << "\n";
}

void Localization::EndWarnings() {
    for (const auto& [kind, seen] : warnings)
        if (seen > warningsShown)
            std::cerr << "warning: " << seen - warningsShown << " more translation table lines "
                      << Summary(kind) << "\n";
}

}  // namespace cf
