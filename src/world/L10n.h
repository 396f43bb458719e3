#pragma once

#include <initializer_list>
#include <string>

namespace cf {

// A short name for game code that looks a text up: L10n::T("Ads on").
class L10n {
public:
    static std::string T(const std::string& key);
    // The translation of format with "{0}", "{1}" ... replaced by the values in order; a
    // translation that lost a placeholder gets that value after it, so no number is dropped.
    static std::string F(const std::string& format, std::initializer_list<std::string> values);
};

}  // namespace cf
