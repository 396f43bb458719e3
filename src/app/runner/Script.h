#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace cf {

// A script error names the file and line; the runner prints it and exits with status 2.
class ScriptError : public std::runtime_error {
public:
    ScriptError(const std::string& file, int line, const std::string& reason)
        : std::runtime_error(file + ":" + std::to_string(line) + ": " + reason) {}
};

// An input script: one command per line, words separated by blanks, `#` starts a comment, and
// "double quotes" make one word of a value with blanks ("Boss 1").
class Script {
public:
    struct Line {
        int number = 0;
        std::string command;
        std::vector<std::string> args;
        std::string text;  // as written, for failure messages
    };

    std::string file;
    std::vector<Line> lines;

    static Script Parse(const std::string& text, const std::string& file);
    // Reads a file, or standard input for "-"; an unreadable file is a ScriptError at line 0.
    static Script Load(const std::string& path);
};

}  // namespace cf
