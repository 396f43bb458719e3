#pragma once

#include <string>

namespace cf {

// A short name for game code that looks a text up: L10n::T("Ads on").
class L10n {
public:
    static std::string T(const std::string& key);
};

}  // namespace cf
