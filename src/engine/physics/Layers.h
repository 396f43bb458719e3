#pragma once

#include <cstdint>

namespace cf {

// The game's collision layers and the fixed matrix of which layers meet. A collider's layer is
// its game object's `layer` field (`object.layer = Layers::PlayerCell`). The matrix is symmetric:
//
//   cell bodies push each other and obstacles: PlayerCell, EnemyCell, Obstacle, Default; but
//   EnemyCell against EnemyCell is left to the grid separation (SeparationMask), so enemies
//   neither touch each other in Bullet nor raise collision events between them
//   PlayerDetector  sees EnemyCell          EnemyDetector  sees PlayerCell
//   PlayerWeapon    sees EnemyCell, EnemyProjectile, PlayerShield (swords, arrows, lightning,
//                   grenades)
//   EnemyProjectile sees PlayerCell, PlayerShield, PlayerWeapon
//   PlayerShield    sees EnemyCell, EnemyProjectile, PlayerWeapon (knocks enemies away, stops
//                   arrows of either side, the creature's own included)
//   Core, Tutorial  see PlayerCell
//
// Default behaves as plain solid scenery, so content that forgets to set a layer can neither
// trigger a sensor nor be seen by one.
class Layers {
public:
    enum Layer : int {
        Default,
        PlayerCell,
        EnemyCell,
        PlayerDetector,
        EnemyDetector,
        PlayerWeapon,
        EnemyProjectile,
        PlayerShield,
        Core,
        Tutorial,
        Obstacle,
        Count
    };

    static bool Collide(int a, int b);
    // The bit of one layer; layers outside the enum have none and meet nothing.
    static uint32_t Bit(int layer);
    // The bits of every layer that layer meets.
    static uint32_t Mask(int layer);
    // The bits of every layer whose balls the grid separation pushes apart from this one's.
    static uint32_t SeparationMask(int layer);
    // The layers any of the given layers meets: for queries ("what would a player weapon hit").
    static uint32_t MaskOf(uint32_t layerBits);
};

}  // namespace cf
