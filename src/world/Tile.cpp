/*
 * Scatters copies of one obstacle template over a ground tile, layer by layer. Start makes one
 * layer per depth, and each grid entry gives one obstacle in it, drawn at random and then clamped
 * into its quadrant's band, clear of both the centre lines and the edge.
 */
#include "world/Tile.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "flow/Game.h"
#include "world/Location.h"

namespace cf {

namespace {

// The band runs from the centre-line offset to the edge offset in the direction's sign; along a
// negative direction its ends swap.
float ClampIntoBand(float value, float direction, float offset, float half) {
    // With half 10 and offset 2, direction 1 gives the band 2 to 8 and direction -1 gives -8 to
    // -2.
    const float low = direction > 0 ? offset * direction : (half - offset) * direction;
    const float high = direction > 0 ? (half - offset) * direction : offset * direction;
    if (value < low) return low;
    if (value > high) return high;
    return value;
}

}  // namespace

void Tile::Start() {
    // A layer without an offset of its own gets zero, so its band reaches from the centre line to
    // the edge.
    for (size_t i = 0; i < depths.size(); ++i)
        GenerateObstacles(depths[i], i < offsets.size() ? offsets[i] : glm::vec2(0.0f));
}

float Tile::size() const {
    const Game* game = Game::active();
    const Location* location = game ? game->location.get() : nullptr;
    if (!location) location = gameObject().GetComponentInParent<Location>();
    return location ? location->tileSize * 0.5f : 0.0f;
}

void Tile::GenerateObstacles(float deep, glm::vec2 offset) {
    if (!prefab.build) return;
    const float half = size();
    for (const glm::vec3& g : grid) {
        const float r1 = random().value();
        const float r2 = random().value();
        const float x = ClampIntoBand(half * r1 * g.x, g.x, offset.x, half);
        const float z = ClampIntoBand(half * r2 * g.z, g.z, offset.y, half);
        GameObject& obstacle = scene().Instantiate(prefab, &transform());
        Transform& place = obstacle.transform();
        // One factor serves all three axes, so the obstacle keeps its proportions.
        place.SetLocalScale(place.localScale() * random().Range(0.75f, 1.25f));
        place.SetLocalPosition({x, deep, z});
    }
}

}  // namespace cf
