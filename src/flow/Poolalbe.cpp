/*
 * Derives the pooled state from the hierarchy, so no flag needs keeping.
 */
#include "flow/Poolalbe.h"

#include "engine/core/GameObject.h"

namespace cf {

bool Poolalbe::inPool() const {
    return !gameObject().activeInHierarchy();
}

}  // namespace cf
