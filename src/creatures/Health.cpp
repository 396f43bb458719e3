#include "creatures/Health.h"

#include <algorithm>

namespace cf {

void Health::OnDisable() {}

void Health::SetMax(int newMax) {
    value = max = std::max(0, newMax);
}

void Health::Change(int delta) {
    value = std::clamp(value + delta, 0, max);
}

}  // namespace cf
