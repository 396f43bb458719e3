#pragma once

#include <string>

#include "engine/core/Component.h"

namespace cf {

// Base of every kind that the pool hands out and takes back (cells, creatures, organs, cores,
// arrows, grenades, lightning). The pool sets both fields from the template it builds from.
class Poolalbe : public Component {
public:
    // The pool group: every template and copy of one kind shares it.
    std::string id;
    // Copies the pool creates of this template when it initialises.
    int initialCount = 0;

    // True while the object is not active in the hierarchy: lying in the pool (whose object is
    // inactive), or otherwise switched off.
    bool inPool() const;
};

}  // namespace cf
