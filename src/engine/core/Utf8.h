#pragma once

#include <cstddef>
#include <string>

namespace cf {

// Text read from files anybody can edit may hold bytes that are not UTF-8; the JSON writer and
// the glyph atlas both expect UTF-8.
class Utf8 {
public:
    // Replaces every invalid sequence (a stray or missing continuation byte, an overlong form, a
    // surrogate, a code point past U+10FFFF) with U+FFFD; returns how many it replaced.
    static size_t Repair(std::string& text);

    static constexpr const char* replacement = "\xEF\xBF\xBD";
};

}  // namespace cf
