/*
 * Makes a linked cell trail the one it follows and hands its hits on as an event. Connect records
 * the offset and clears the velocities, Update eases position and direction towards the followed
 * cell, and OnDisable drops the link.
 */
#include "creatures/PlayerCell.h"

#include "creatures/Player.h"
#include "engine/core/GameObject.h"
#include "engine/core/Maths.h"
#include "engine/core/Scene.h"
#include "engine/feedback/FeedbackLog.h"
#include "flow/Game.h"
#include "organs/Effect.h"

namespace cf {

void PlayerCell::Update() {
    if (!connect) return;
    // The token is tested before connect is read, since the raw pointer dangles once the followed
    // object is destroyed.
    if (connectLife.expired()) {
        connect = nullptr;
        return;
    }
    // Rotating the offset passes bends down the chain: when the followed cell turns from +Z to +X,
    // an offset of (0, 0, -1) becomes (-1, 0, 0).
    const glm::vec3 target = connect->position() + connect->rotation() * offset;
    position = Maths::SmoothDamp(position, target, positionVelocity, positionTime, Maths::infinity,
                                 time().deltaTime);
    transform().SetPosition(position);
    forward = Maths::SmoothDamp(forward, connect->forward(), forwardVelocity, forawrdTime,
                                Maths::infinity, time().deltaTime);
    transform().SetForward(forward);
}

void PlayerCell::OnDisable() {
    Cell::OnDisable();
    connect = nullptr;
    connectLife.reset();
}

void PlayerCell::TakeDamage(int damage, glm::vec3 point) {
    Game* game = Game::active();
    if (game && game->player && game->player->immortal) return;
    if (Effect* effect = Effect::active()) {
        effect->Damage(point, killColor, killSize, HapticImpact::Medium);
        effect->Hit();
    }
    onDamage.raise(damage);
    GlowOn();
}

void PlayerCell::Connect(PlayerCell& cell) {
    connect = &cell.transform();
    connectLife = cell.life();
    position = transform().position();
    offset = transform().localPosition() - cell.transform().localPosition();
    positionVelocity = glm::vec3(0);
    forward = transform().forward();
    forwardVelocity = glm::vec3(0);
}

}  // namespace cf
