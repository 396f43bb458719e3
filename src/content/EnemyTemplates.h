#pragma once

#include <vector>

#include "engine/core/Template.h"

namespace cf {

// The enemy kinds, each pooled under its own name. Warm hues, one per kind, darker and bigger as
// they get heavier; spikes on every cell and a crown on each boss, so that they read apart from
// the player's smooth cells in silhouette as well as in colour.
class EnemyTemplates {
public:
    // One cell, quick and fragile: the first kind of every location.
    static Template Runner();
    // Three cells in a row, worth 4.
    static Template Crawler();
    // A big, slow core cell with two shoulders that hits twice as hard.
    static Template Brute();
    // A slow cluster whose spawner releases the location's easier kinds.
    static Template Hive();
    // A fast pair of cells that weaves in from the flanks.
    static Template Darter();
    // Two cells with a bow: it shoots arrows at the player's cells from 9 units out.
    static Template Archer();

    // The bosses, one per location: several cells, a first cell of 15 health and a spawner; the
    // last one also carries an archer's bow.
    static Template MeadowBoss();
    static Template SandBoss();
    static Template IceBoss();

    // Every kind above, for the pool.
    static std::vector<Template> All();
};

}  // namespace cf
