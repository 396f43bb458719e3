#pragma once

#include <optional>

#include "engine/core/Handle.h"
#include "flow/Poolalbe.h"
#include "interface/UpgradeType.h"

namespace cf {

class Creature;
class MeshRenderer;

// Base of every organ a creature can carry: weapons, movers, turners and the six kinds that
// strengthen the weapons already on the body. Organs are pooled under their UpgradeType's name.
class Organ : public Poolalbe {
public:
    // The owner, set by Use. A handle: a pooled organ outlives the creature it was last used by.
    Handle<Creature> creature;
    // The visible part; weapons aim, recoil and reload by moving it, never the organ itself.
    MeshRenderer* model = nullptr;
    UpgradeType type = UpgradeType::Sword;
    // Wanted dot product between the facing of the side place and its cell's forward axis:
    // 1 prefers the front of the body, -1 the back, 0 its flanks.
    float forwardDot = 1;
    // Goes on a cell's top place instead of a side place.
    bool onTop = false;

    // Joins the organ to its creature. A strengthening organ runs Use again on every organ of the
    // weapon kind it strengthens, so that the level just raised reaches them.
    virtual void Use(Creature* owner);
    // Gives back the shot it holds ready, before the organ itself goes into the pool with the
    // level torn down or its creature dead: whoever takes the organ next loads afresh, and no
    // handler of a finished level stays on a pooled shot.
    virtual void Unload() {}

    // The weapon kind that a strengthening kind works on; none for every other kind.
    static std::optional<UpgradeType> Strengthens(UpgradeType kind);
};

}  // namespace cf
