/*
 * Leads the player through a saved sequence of places, one trigger at a time. Start either
 * switches the guide off or calls Show, which moves this object to the current place, arms the
 * trigger and lets the place grow. Walking in runs Next, which saves the new index and shrinks the
 * place; Reached then waits out the next delay before Show, or calls Hide after the last place.
 * While a place is shown, Update restarts motions that were stopped.
 */
#include "interface/Tutorial.h"

#include <algorithm>

#include "creatures/Player.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "flow/Data.h"
#include "flow/Game.h"
#include "interface/Mark.h"
#include "world/Info.h"

namespace cf {

namespace {

constexpr const char* key = "Tutorial";
constexpr glm::vec3 bob{0, -0.5f, 0};
constexpr float bobTime = 0.5f;
constexpr float spinTime = 3.0f;
constexpr float growTime = 0.5f;

}  // namespace

void Tutorial::Start() {
    if (isComplete()) {
        Hide();
        return;
    }
    // Taken before the first bob moves the arrow, so later restarts begin from the same height.
    if (arrow) arrowRest = arrow->localPosition();
    StartArrow();
    Show();
}

void Tutorial::Update() {
    // A level's teardown stops every tween: the place shown grows on from where it stood, and
    // its arrow moves again.
    if (!shown) return;
    // Not grown and no tween running means the growth was stopped midway; Grow then takes a full
    // growTime from the present scale.
    if (!grown && !growing.isActive()) Grow();
    StartArrow();
}

void Tutorial::StartArrow() {
    if (!arrow || (bobbing.isActive() && spinning.isActive())) return;
    // One motion alone may have stopped, so both are cleared. The bob is relative: started from a
    // half-bobbed position instead of arrowRest, it would swing around a shifted height.
    TweenManager::Of(scene()).Kill(arrow);
    arrow->SetLocalPosition(arrowRest);
    bobbing = Tweens::LocalMove(*arrow, bob, bobTime)
                  .SetRelative()
                  .SetAdditive()
                  .SetEase(Ease::InOutSine)
                  .SetLoops(-1, LoopType::Yoyo);
    spinning = Tweens::Rotate(*arrow, {0, 360, 0}, spinTime, RotateMode::Beyond360)
                   .SetRelative()
                   .SetEase(Ease::Linear)
                   .SetLoops(-1, LoopType::Restart);
}

int Tutorial::index() const {
    // A damaged save must neither index before the first place nor past the last.
    return std::clamp(Data::Get(key, 0), 0, static_cast<int>(positions.size()));
}

void Tutorial::SetIndex(int value) {
    Data::Set(key, value);
}

// With no places, 0 >= 0 holds: the guide counts as finished, and Start hides it instead of
// letting Show index an empty list.
bool Tutorial::isComplete() const {
    return index() >= static_cast<int>(positions.size());
}

Mark* Tutorial::mark() const {
    const Game* game = Game::active();
    return game && game->info ? game->info->bossMark : nullptr;
}

void Tutorial::Show() {
    const Transform* place = positions[static_cast<size_t>(index())];
    if (place) transform().SetPosition(place->position());
    if (Mark* marker = mark()) marker->Show(&transform());
    if (coll) coll->SetEnabled(true);
    StartArrow();
    TweenManager::Of(scene()).Kill(&transform());
    transform().SetLocalScale(glm::vec3(0.0f));
    shown = true;
    Grow();
}

void Tutorial::Grow() {
    grown = false;
    growing = Tweens::Scale(transform(), 1.0f, growTime).SetEase(Ease::OutBack).OnComplete([this] {
        grown = true;
    });
}

void Tutorial::OnTriggerEnter(Collider& other) {
    if (other.gameObject().GetComponentInParent<Player>()) Next();
}

void Tutorial::Next() {
    // With shown off, Update leaves the scale alone; otherwise it would take the killed growth for
    // an unfinished one and work against the shrink.
    shown = false;
    SetIndex(index() + 1);
    if (Mark* marker = mark()) marker->Hide();
    if (coll) coll->SetEnabled(false);
    TweenManager::Of(scene()).Kill(&transform());
    Tweens::Scale(transform(), 0.0f, growTime).SetEase(Ease::InBack);
    // Timed beside the shrink rather than on its completion: the teardown of a level stops
    // every tween, and the guide must not stall with it.
    Invoke(&Tutorial::Reached, growTime);
}

void Tutorial::Reached() {
    if (isComplete())
        Hide();
    else
        Invoke(&Tutorial::Show, DelayBefore(index()));
}

void Tutorial::Hide() {
    if (arrow) TweenManager::Of(scene()).Kill(arrow);
    gameObject().SetActive(false);
}

float Tutorial::DelayBefore(int step) const {
    const auto at = static_cast<size_t>(step);
    // With delays {0, 2}, step 1 waits 2 s, while step 2 has no entry and waits 0 s. A negative
    // entry also counts as 0.
    return at < delays.size() ? std::max(delays[at], 0.0f) : 0.0f;
}

}  // namespace cf
