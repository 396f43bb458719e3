#include "app/runner/Script.h"

#include <fstream>
#include <iostream>
#include <sstream>

namespace cf {

Script Script::Parse(const std::string& text, const std::string& file) {
    Script script;
    script.file = file;
    std::istringstream input(text);
    std::string raw;
    int number = 0;
    while (std::getline(input, raw)) {
        ++number;
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        std::string code = raw.substr(0, raw.find('#'));
        std::istringstream words(code);
        Line line;
        line.number = number;
        line.text = raw;
        if (!(words >> line.command)) continue;
        for (std::string word; words >> word;)
            line.args.push_back(word);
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
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ScriptError(path, 0, "cannot read the script file");
    std::stringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) throw ScriptError(path, 0, "cannot read the script file");
    return Parse(buffer.str(), path);
}

}  // namespace cf
