#include "creatures/Spin.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "flow/Game.h"

namespace cf {

void Spin::Awake() {
    shift = random().Range(0, std::max(1, frames));
}

void Spin::Update() {
    // Content with fewer rotations than frames plays the ones it has.
    const int count = std::min(frames, static_cast<int>(rotations.size()));
    if (count <= 0) return;
    int index = (Game::frame + shift) % count;
    if (index < 0) index += count;
    transform().SetLocalRotation(rotations[static_cast<size_t>(index)]);
}

}  // namespace cf
