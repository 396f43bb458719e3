#include "app/runner/Script.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace cf {

namespace {

// Splits a line into words: blanks separate them, a word that opens with a double quote runs to
// the closing one (keeping blanks and `#`), and an unquoted `#` starts a comment. Quotes inside a
// word stay as they are, so a JSON value such as ["Sword","Bow"] is one word. An unclosed quote
// runs to the end of the line.
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    bool quoted = false;
    for (char c : line) {
        if (quoted) {
            if (c == '"')
                quoted = false;
            else
                word += c;
        } else if (c == '"' && !inWord) {
            quoted = true;
            inWord = true;
        } else if (c == '#') {
            break;
        } else if (c == ' ' || c == '\t') {
            if (inWord) words.push_back(std::move(word));
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) words.push_back(std::move(word));
    return words;
}

}  // namespace

Script Script::Parse(const std::string& text, const std::string& file) {
    Script script;
    script.file = file;
    std::istringstream input(text);
    std::string raw;
    int number = 0;
    while (std::getline(input, raw)) {
        ++number;
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        std::vector<std::string> words = Words(raw);
        if (words.empty()) continue;
        Line line;
        line.number = number;
        line.text = raw;
        line.command = words.front();
        line.args.assign(words.begin() + 1, words.end());
        script.lines.push_back(std::move(line));
    }
    return script;
}

Script Script::Load(const std::string& path) {
    if (path == "-") {
        std::stringstream buffer;
        buffer << std::cin.rdbuf();
        return Parse(buffer.str(), "<stdin>");
    }
    // A folder opens as an empty stream: it would run as a script that does nothing.
    std::error_code error;
    if (std::filesystem::is_directory(path, error))
        throw ScriptError(path, 0, "is a folder, not a script file");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ScriptError(path, 0, "cannot read the script file");
    std::stringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) throw ScriptError(path, 0, "cannot read the script file");
    return Parse(buffer.str(), path);
}

}  // namespace cf
