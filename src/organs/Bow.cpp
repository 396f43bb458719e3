#include "organs/Bow.h"

#include <algorithm>

#include "creatures/Cell.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/feedback/MeshRenderer.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "flow/Pool.h"
#include "interface/Upgrade.h"
#include "organs/Arrow.h"

namespace cf {

namespace {

// The reload's bounce of the whole bow, and the nocked arrow's pulse while the bow draws.
constexpr glm::vec3 reloadPunch{0.25f, 0.25f, 0.25f};
// The draw: the bow widens and flattens towards the target.
constexpr glm::vec3 drawn{1.25f, 1.25f, 0.5f};

}  // namespace

void Bow::OnEnable() {
    // A level torn down mid-run stops the tweens wherever they were: the bow comes back from the
    // pool at rest, and an arrow it kept while switched off goes back on the string.
    RestModel();
    if (arrow && shotPoint) {
        arrow->transform().SetLocalPosition(shotPoint->localPosition());
        arrow->transform().SetLocalScale(glm::vec3(1));
    }
    // The stock is made ahead of the bows in play, so a crowd of archers finds its arrows ready.
    expectedArrows = ArrowsHeld();
    if (Pool* pool = Pool::active()) pool->Expect(arrowPrefab.id, expectedArrows);
    Shoot();
}

void Bow::OnDisable() {
    shooting.Kill();
    if (Pool* pool = Pool::active()) pool->Expect(arrowPrefab.id, -expectedArrows);
    expectedArrows = 0;
}

void Bow::Use(Creature* owner) {
    Organ::Use(owner);
    if (const Upgrade* levels = PlayerLevels(owner)) {
        multiShot = levels->multiShot();
        throughShot = levels->throughShot();
    }
}

void Bow::Shoot() {
    const float quarter = cooldown / 4;
    shooting = TweenManager::Of(scene()).NewSequence();
    shooting.SetTarget(*this);
    if (!armed()) {
        shooting.AppendInterval(quarter).AppendCallback([this] { Shoot(); });
        return;
    }
    Transform& body = model->transform();
    if (!arrow) {
        arrow = GetArrow();
        if (arrow) {
            Transform& nock = arrow->transform();
            nock.SetLocalPosition(glm::vec3(0));
            shooting.Append(Tweens::PunchScale(body, reloadPunch, 2 * quarter, 2, 1));
            shooting.Join(Tweens::LocalMove(nock, shotPoint->localPosition(), 2 * quarter));
        }
    }
    Cell* target = FindTarget(transform());
    if (!target) {
        shooting.AppendInterval(quarter);
    } else {
        shooting.Append(
            Tweens::LookAt(body, target->transform().position(), quarter).SetEase(Ease::OutSine));
        shooting.Join(Tweens::Scale(body, drawn, quarter).SetEase(Ease::OutSine));
        if (arrow)
            shooting.Join(Tweens::PunchScale(arrow->transform(), reloadPunch, quarter, 1, 1));
        shooting.AppendCallback([this, aim = Handle<Cell>(target)] { Volley(aim); });
        shooting.Append(
            Tweens::LocalRotate(body, glm::quat(1, 0, 0, 0), quarter).SetEase(Ease::OutBack));
        shooting.Join(Tweens::Scale(body, glm::vec3(1), quarter).SetEase(Ease::OutBack));
    }
    shooting.AppendCallback([this] { Shoot(); });
}

void Bow::Unload() {
    if (Arrow* nocked = arrow) {
        arrow = nullptr;
        OnArrowHide(nocked);
    }
}

Arrow* Bow::GetArrow() {
    Pool* pool = Pool::active();
    if (!pool || !model) return nullptr;
    Arrow* shot = pool->Get<Arrow>(arrowPrefab.id, &model->transform());
    if (!shot) return nullptr;
    shot->onHide.add(this, &Bow::OnArrowHide);
    shot->Prepare(throughShot);
    if (shotPoint) shot->transform().SetLocalPosition(shotPoint->localPosition());
    return shot;
}

void Bow::OnArrowHide(Arrow* shot) {
    shot->onHide.remove(this, &Bow::OnArrowHide);
    shot->transform().SetLocalScale(glm::vec3(1));
    if (Pool* pool = Pool::active()) pool->Put(*shot);
}

void Bow::Volley(const Handle<Cell>& target) {
    Cell* cell = target.get();
    if (!arrow || !IsTarget(cell)) return;
    Arrow* first = arrow;
    arrow = nullptr;
    first->Shoot(*cell);
    if (multiShot <= 0) return;
    // The rest wait on the string, following the bow's recovery, each until its turn. Arrows not
    // yet loosed when the volley dies (a level torn down) go back to the pool.
    const int id = ++volleys;
    Sequence volley = TweenManager::Of(scene()).NewSequence();
    volley.SetTarget(*this);
    waiting.reserve(static_cast<size_t>(multiShot));
    for (int i = 1; i <= multiShot; ++i) {
        Arrow* next = GetArrow();
        if (!next) break;
        auto free = std::find_if(waiting.begin(), waiting.end(),
                                 [](const Waiting& place) { return !place.arrow; });
        if (free == waiting.end()) free = waiting.insert(waiting.end(), Waiting{});
        *free = Waiting{next, target, id};
        const size_t place = static_cast<size_t>(free - waiting.begin());
        volley.InsertCallback(dt * static_cast<float>(i), [this, place] { Loose(place); });
    }
    volley.OnKill([this, id] {
        for (Waiting& place : waiting)
            if (place.volley == id) {
                Arrow* shot = place.arrow.get();
                place = Waiting{};
                if (shot) OnArrowHide(shot);
            }
    });
}

void Bow::Loose(size_t place) {
    Arrow* shot = waiting[place].arrow.get();
    const Cell* aim = waiting[place].target.get();
    waiting[place] = Waiting{};
    if (!shot) return;
    if (aim)
        shot->Shoot(*aim);
    else
        OnArrowHide(shot);
}

}  // namespace cf
