#pragma once

#include <string>
#include <vector>

#include "engine/core/Template.h"

namespace cf {

struct EnemyKind;

// The enemy kinds of the enemies table, each pooled under its own name. Warm hues, one per kind,
// darker and bigger as they get heavier; spikes on every cell and a crown on each boss, so that
// they read apart from the player's smooth cells in silhouette as well as in colour.
class EnemyTemplates {
public:
    static Template Of(const EnemyKind& kind);
    // The kind of the running tables with this name; ContentError when there is none.
    static Template Named(const std::string& name);
    // Every kind of the running tables, for the pool.
    static std::vector<Template> All();
};

}  // namespace cf
