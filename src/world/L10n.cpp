#include "world/L10n.h"

#include "world/Localization.h"

namespace cf {

std::string L10n::T(const std::string& key) {
    return Localization::Translate(key);
}

}  // namespace cf
