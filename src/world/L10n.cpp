/*
 * Forwards lookups to Localization and puts values into the translated text.
 */
#include "world/L10n.h"

#include "world/Localization.h"

namespace cf {

std::string L10n::T(const std::string& key) {
    return Localization::Translate(key);
}

std::string L10n::F(const std::string& format, std::initializer_list<std::string> values) {
    std::string text = T(format);
    int index = 0;
    for (const std::string& value : values) {
        const std::string placeholder = "{" + std::to_string(index++) + "}";
        // Searched in the text as already filled, first match only: "{0} of {1}" with 3 and 10
        // becomes "3 of {1}", then "3 of 10".
        const size_t at = text.find(placeholder);
        if (at == std::string::npos)
            text += " " + value;
        else
            text.replace(at, placeholder.size(), value);
    }
    return text;
}

}  // namespace cf
