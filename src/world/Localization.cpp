#include "world/Localization.h"

#include <algorithm>
#include <cctype>
#include <iostream>

#include "engine/core/Device.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Scene.h"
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

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t at = text.find(separator); at != std::string::npos;
         at = text.find(separator, start)) {
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    parts.push_back(text.substr(start));
    return parts;
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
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

std::vector<std::string> Cells(const std::string& line) {
    std::vector<std::string> cells = Split(line, ',');
    for (std::string& cell : cells)
        cell = Clean(cell);
    return cells;
}

bool Blank(const std::string& line) {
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
    if (!cached || (current && &cached->scene() != current)) {
        cached = current ? current->FindObjectOfType<Localization>(true) : nullptr;
        // Without a table in the scene there is nothing to translate into and nothing to report.
        if (!cached) return key;
        cached->Initialize();
    }
    return cached->Lookup(key);
}

std::string Localization::LanguageOf(const std::string& code) {
    return Lower(code.substr(0, code.find_first_of("-_.@")));
}

void Localization::Initialize() {
    words.clear();
    warned.clear();
    const std::vector<std::string> lines = Split(translation, '\n');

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
    const size_t column = keyColumn + static_cast<size_t>(std::max(index, 0));

    const std::vector<std::string> header = Cells(lines.front());
    CheckHeader(header);
    for (size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string> cells = Cells(lines[i]);
        const std::string where = "translation table line " + std::to_string(i + 1);
        if (cells.size() <= column) {
            const bool more = std::any_of(lines.begin() + static_cast<long>(i), lines.end(),
                                          [](const std::string& line) { return !Blank(line); });
            if (more)
                Warn(where + " has no text in column " + std::to_string(column + 1) +
                     "; the table ends there");
            break;
        }
        if (cells.size() != header.size())
            Warn(where + " has " + std::to_string(cells.size()) + " cells where the header has " +
                 std::to_string(header.size()) + " (a comma in a text is written " + escapedComma +
                 ")");
        words[Lower(cells[keyColumn])] = cells[column];
    }
    if (words.empty()) Warn("the translation table has no entries; texts stay as written");
}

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
    if (found != words.end() && !found->second.empty()) return found->second;
    Warn("No translation: " + key);
    return key;
}

void Localization::Warn(const std::string& message) {
    if (!warned.insert(message).second) return;
    std::cerr << "warning: " << message << "\n";
}

}  // namespace cf
