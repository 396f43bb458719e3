#include "creatures/Player.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "creatures/Health.h"
#include "creatures/Organ.h"
#include "creatures/PlayerCell.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Grid.h"
#include "engine/core/Maths.h"
#include "engine/core/Scene.h"
#include "engine/feedback/ParticleSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "flow/Game.h"
#include "flow/Pool.h"
#include "interface/Control.h"
#include "interface/Upgrade.h"
#include "interface/View.h"
#include "organs/Effect.h"
#include "world/Info.h"

namespace cf {

namespace {

const char* const cellId = "PlayerCell";
// A side place this close to a cell's centre is taken by that cell (0.6², squared).
constexpr float occupiedDistance = 0.36f;
// Side places this close to each other point at the same free grid position (0.5², squared).
constexpr float mergeDistance = 0.25f;
// A free position with this many cells around it is too cramped for an organ.
constexpr int crampedCount = 4;
// Stick deflections below 0.2 (0.04 squared) steer but do not turn.
constexpr float turnDeadZone = 0.04f;
// Smoothing time of the yaw, in seconds.
constexpr float turnTime = 0.1f;
// Side places whose scores differ by less than this count as equally well aligned.
constexpr float scoreTolerance = 0.05f;
// Units per second squared: how fast the body reaches the steered velocity.
constexpr float acceleration = 100;
// Seconds: a new cell pops in, an organ flies onto its place, the body slides onto its first cell.
constexpr float popTime = 0.25f;
constexpr float centreTime = 0.25f;
// The camera's jolt at every hit: seconds, degrees, vibrations, degrees of random direction.
constexpr float shakeTime = 0.25f;
constexpr float shakeStrength = 1.5f;
constexpr int shakeVibrato = 3;
constexpr float shakeRandomness = 90;

float SquaredDistance(glm::vec3 a, glm::vec3 b) {
    const glm::vec3 d = a - b;
    return glm::dot(d, d);
}

void Remove(std::vector<Transform*>& list, const Transform* item) {
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (*it == item) {
            list.erase(it);
            return;
        }
    }
}

}  // namespace

void Player::Awake() {
    if (View* view = View::active()) view->move = &transform();
    angles = transform().localEulerAngles();
    if (health) health->gameObject().SetActive(false);
}

void Player::Update() {
    if (Control::stay) {
        direction = {Control::direction.x, 0, Control::direction.y};
        Turn();
    } else if (Control::up) {
        direction = glm::vec3(0);
    }
}

void Player::Turn() {
    if (glm::dot(direction, direction) < turnDeadZone) return;
    targetAngle = Maths::SignedAngle({0, 0, 1}, direction, {0, 1, 0});
    angle = Maths::SmoothDampAngle(angle, targetAngle, angleVelocity, turnTime, turnSpeed,
                                   time().deltaTime);
    if (model) model->SetLocalEulerAngles({angles.x, angle, angles.z});
}

void Player::FixedUpdate() {
    if (!body) return;
    // The whole vector moves, so a vertical speed left by a push decays as well.
    body->SetVelocity(Maths::MoveTowards(body->velocity(), moveSpeed * direction,
                                         acceleration * time().fixedDeltaTime));
}

void Player::AddCell(glm::vec3 point) {
    Pool* pool = Pool::active();
    if (!pool || !model) return;
    PlayerCell* cell = pool->Get<PlayerCell>(cellId, model);
    if (!cell) return;
    Transform& place = cell->transform();
    place.SetLocalScale({1, 1, 1});
    place.SetLocalPosition(point);
    place.SetLocalRotation({1, 0, 0, 0});
    cell->onDamage.add(this, &Player::OnDamage);
    if (cell->eye) cell->eye->gameObject().SetActive(cells.empty());
    AddPlaces(*cell);
    cells.push_back(cell);
    place.SetLocalScale({0, 0, 0});
    Tweens::Scale(place, 1.0f, popTime).SetEase(Ease::OutBack);
}

void Player::AddPlaces(PlayerCell& cell) {
    if (!cells.empty() && cell.top) tops.push_back(cell.top);
    for (Transform* side : cell.sides) {
        sides.push_back(side);
        side->SetLocalRotation(Maths::LookRotation(side->localPosition()));
    }
}

void Player::RemoveLast() {
    if (cells.empty()) return;
    PlayerCell* cell = CellAt(static_cast<int>(cells.size()) - 1);
    cells.pop_back();
    if (!cell) return;
    cell->onDamage.remove(this, &Player::OnDamage);
    // Enemies the developer panel spawned during the build hunt the first cell, and archers
    // watch any: all of them let go of a cell leaving for the pool as of one that died.
    cell->onKill.raise(cell);
    Remove(tops, cell->top);
    for (Transform* side : cell->sides)
        Remove(sides, side);
    if (Pool* pool = Pool::active()) pool->Put(*cell);
}

void Player::ConnectCells(int i, int j) {
    PlayerCell* follower = CellAt(i);
    PlayerCell* leader = CellAt(j);
    if (i == 0 || !follower || !leader || follower == leader) return;
    // Following the leader's chain must not come back to the follower; cells.size() steps are
    // enough to reach the first cell from anywhere in a tree.
    const Transform* at = &leader->transform();
    for (size_t step = 0; at && step <= cells.size(); ++step) {
        if (at == &follower->transform()) return;
        const PlayerCell* next = at->gameObject().GetComponent<PlayerCell>();
        at = next ? next->connect : nullptr;
    }
    follower->Connect(*leader);
}

PlayerCell* Player::CellAt(int index) const {
    if (index < 0 || index >= static_cast<int>(cells.size())) return nullptr;
    return dynamic_cast<PlayerCell*>(cells[index]);
}

bool Player::CheckSide(const Transform& side) const {
    const glm::vec3 at = side.position();
    for (const Cell* cell : cells)
        if (SquaredDistance(at, cell->transform().position()) < occupiedDistance) return false;
    return true;
}

void Player::MergeSides() {
    for (size_t k = 0; k < sides.size();) {
        if (CheckSide(*sides[k]))
            ++k;
        else
            sides.erase(sides.begin() + static_cast<std::ptrdiff_t>(k));
    }
    for (size_t k = 0; k < sides.size();) {
        const glm::vec3 at = sides[k]->position();
        glm::vec3 sum = sides[k]->forward();
        int count = 1;
        for (size_t m = k + 1; m < sides.size();) {
            if (SquaredDistance(sides[m]->position(), at) < mergeDistance) {
                sum += sides[m]->forward();
                ++count;
                sides.erase(sides.begin() + static_cast<std::ptrdiff_t>(m));
            } else {
                ++m;
            }
        }
        if (count >= crampedCount) {
            sides.erase(sides.begin() + static_cast<std::ptrdiff_t>(k));
            continue;
        }
        // Two places facing each other across a gap cancel out; the earlier one keeps its facing.
        if (glm::dot(sum, sum) > 1e-6f) sides[k]->SetForward(sum / static_cast<float>(count));
        ++k;
    }
}

void Player::Prepare() {
    // A cell drawn just before play may still be popping in: its places are measured at full size.
    if (auto* tweens = scene().findSystem<TweenManager>())
        for (Cell* cell : cells)
            tweens->Complete(&cell->transform());
    MergeSides();
    if (!cells.empty()) {
        const glm::vec3 first = cells[0]->transform().localPosition();
        // Relative and additive, so that it combines with the links' own following.
        for (Cell* cell : cells)
            Tweens::LocalMove(cell->transform(), -first, centreTime)
                .SetRelative()
                .SetAdditive()
                .SetEase(Ease::InOutSine);
    }
    level = 0;
    if (grid) grid->gameObject().SetActive(false);
    if (health) {
        health->gameObject().SetActive(true);
        health->SetMax(static_cast<int>(cells.size()));
    }
}

void Player::Clear() {
    Pool* pool = Pool::active();
    while (!cells.empty()) {
        Cell* cell = cells.front();
        cell->onDamage.remove(this, &Player::OnDamage);
        cells.erase(cells.begin());
        if (pool) pool->Put(*cell);
    }
    while (!organs.empty()) {
        Organ* organ = organs.front();
        organs.erase(organs.begin());
        organ->Unload();
        if (pool) pool->Put(*organ);
    }
    sides.clear();
    tops.clear();
    level = 0;
    experience = 0;
    if (Info* info = StatusBar()) {
        info->SetLevel(0);
        info->SetExperience(0, maxExperience());
    }
}

void Player::Play() {
    playStart = time().time;
    for (Cell* cell : cells)
        cell->Prepare();
    LevelUp();
}

void Player::AddExperience(int value, bool levelUp) {
    experience += value;
    if (value > 0) {
        ++coresTaken;
        moneyEarned += value;
    }
    if (levelUp && experience >= maxExperience()) {
        experience -= maxExperience();
        LevelUp();
    }
    Info* info = StatusBar();
    if (!info) return;
    if (value > 0) info->AddMoney(value);
    info->SetExperience(experience, maxExperience());
}

void Player::LevelUp() {
    // Dead, won, or not in play (the build phase, after the level's end): no choice to take.
    if ((health && health->value <= 0) || isWinner || !enabled()) return;
    level += 1;
    if (Effect* effect = Effect::active()) effect->LevelUp();
    if (Info* info = StatusBar()) info->SetLevel(level);
    Game* game = Game::active();
    if (game && game->upgrade) game->upgrade->Show();
}

void Player::Upgrade(UpgradeType type, bool hasEffect) {
    Pool* pool = Pool::active();
    if (!pool || !model) return;
    Organ* organ = pool->Get<Organ>(std::string(NameOf(type)), model);
    if (!organ) return;
    std::vector<Transform*>& places = organ->onTop ? tops : sides;
    if (places.empty()) {
        pool->Put(*organ);
        return;
    }
    organ->transform().SetLocalPosition({0, 0, 0});
    organ->transform().SetLocalEulerAngles({0, 0, 0});
    organ->Use(this);
    organs.push_back(organ);
    Transform* place =
        organ->onTop ? tops[static_cast<size_t>(random().Range(0, static_cast<int>(tops.size())))]
                     : BestSide(organ->forwardDot);
    Remove(places, place);
    Transform& flying = organ->transform();
    flying.SetParent(place, true);
    // Keeping the world scale would bake the cell's breathing phase into the organ, and the pool
    // hands the same organ back try after try: it would grow with every reuse.
    flying.SetLocalScale(glm::vec3(1));
    Tweens::LocalMove(flying, {0, 0, 0}, popTime).SetEase(Ease::OutBack);
    Tweens::LocalRotate(flying, glm::quat(1, 0, 0, 0), popTime).SetEase(Ease::OutBack);
    if (hasEffect && upgradeEffect) upgradeEffect->Play();
}

Transform* Player::BestSide(float forwardDot) const {
    const glm::vec3 centre = transform().position();
    Transform* best = nullptr;
    float bestScore = Maths::infinity;
    float bestDistance = Maths::infinity;
    for (Transform* side : sides) {
        const glm::vec3 facing = side->parent() ? side->parent()->forward() : glm::vec3(0, 0, 1);
        const float score = std::abs(glm::dot(side->forward(), facing) - forwardDot);
        const float distance = SquaredDistance(centre, side->position());
        if (score + scoreTolerance < bestScore ||
            (score - scoreTolerance < bestScore && distance < bestDistance)) {
            best = side;
            bestScore = score;
            bestDistance = distance;
        }
    }
    return best;
}

void Player::OnDamage(int damage) {
    View* view = View::active();
    if (view) view->Shake(shakeTime, shakeStrength, shakeVibrato, shakeRandomness);
    if (!health) return;
    health->Change(-damage);
    if (health->value <= 0) Kill();
}

void Player::Kill() {
    Pool* pool = Pool::active();
    while (!cells.empty()) {
        Cell* cell = cells.front();
        cells.erase(cells.begin());
        cell->onDamage.remove(this, &Player::OnDamage);
        cell->Kill();
        if (pool) pool->Put(*cell);
    }
    if (Game* game = Game::active()) game->Fail();
}

Info* Player::StatusBar() {
    Game* game = Game::active();
    return game ? game->info : nullptr;
}

void Player::Destroy() {
    Clear();
    scene().Destroy(gameObject());
}

}  // namespace cf
