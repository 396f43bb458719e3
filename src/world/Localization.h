#pragma once

#include "engine/core/Component.h"

namespace cf {

// Translates the scene's texts from the shipped table. The table and its lookups come with the
// translations themselves; until then every label shows the text it was built with.
class Localization : public Component {};

}  // namespace cf
