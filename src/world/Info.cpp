#include "world/Info.h"

#include <algorithm>
#include <climits>

#include "engine/core/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "flow/Data.h"
#include "flow/Game.h"
#include "interface/Settings.h"
#include "organs/Effect.h"
#include "world/Banner.h"

namespace cf {

namespace {

// The money label bounces once on every change; the whole display shakes for a second when a
// purchase is refused.
constexpr glm::vec3 punch{0.25f, 0.25f, 0.25f};
constexpr float bounceTime = 0.25f;
constexpr int bounceVibrato = 1;
constexpr float shakeTime = 1.0f;
constexpr int shakeVibrato = 5;
constexpr float elasticity = 1.0f;
constexpr float barTime = 0.25f;

std::string Filled(const char* prefix, long long value) {
    return prefix + std::to_string(value);
}

void Punch(Transform& target, float duration, int vibrato) {
    TweenManager::Of(target.gameObject().scene()).Kill(&target);
    target.SetLocalScale(glm::vec3(1.0f));
    Tweens::PunchScale(target, punch, duration, vibrato, elasticity);
}

}  // namespace

void Info::Awake() {
    if (boss) boss->SetValueWithoutNotify(0);
    if (experience) experience->SetValueWithoutNotify(0);
    UpdateMoney();
    UpdateBoss();
}

void Info::UpdateMoney() {
    if (!moneyLabel) return;
    // Built in place: with six digits the label outgrows a short string, and it changes with
    // every core picked up.
    moneyText.assign("<sprite=0>");
    moneyText += std::to_string(Data::money());
    moneyLabel->SetText(moneyText);
}

void Info::UpdateBoss() {
    // Widened: the largest index a damaged save can hold still counts up instead of wrapping.
    if (bossLabel) bossLabel->SetText(Filled("Boss ", Data::location() + 1LL));
}

void Info::SetLevel(int level) {
    if (levelLabel) levelLabel->SetText(Filled("Level ", level));
}

void Info::AddMoney(int value) {
    // Saturating: a balance at the integer limit plus one core must not wrap round to a debt.
    const long long balance = static_cast<long long>(Data::money()) + value;
    Data::SetMoney(static_cast<int>(std::clamp<long long>(balance, 0, INT_MAX)));
    if (Effect* effect = Effect::active()) effect->Money();
    UpdateMoney();
    if (moneyLabel) Punch(moneyLabel->transform(), bounceTime, bounceVibrato);
}

bool Info::CheckMoney(int count) {
    if (Data::money() >= count) return true;
    if (Effect* effect = Effect::active()) effect->NoMoney();
    if (moneyLabel && moneyLabel->transform().parent())
        Punch(*moneyLabel->transform().parent(), shakeTime, shakeVibrato);
    return false;
}

void Info::Settings() {
    if (Effect* effect = Effect::active()) effect->Click();
    if (Game* game = Game::active(); game && game->settings) game->settings->Show();
}

void Info::SetBoss(int value, int max) {
    if (boss) AnimateBar(*boss, value, max);
}

void Info::SetExperience(int value, int max) {
    if (experience) AnimateBar(*experience, value, max);
}

void Info::ShowBossBanner() {
    if (bossBanner) bossBanner->Show(bossBannerTime);
}

void Info::AnimateBar(Slider& bar, int value, int max) {
    // Unscaled: the bars also move while the game is paused.
    TweenManager& tweens = TweenManager::Of(scene());
    tweens.Kill(&bar);
    tweens
        .To([&bar] { return bar.value(); }, [&bar](float v) { bar.SetValueWithoutNotify(v); },
            static_cast<float>(value) / static_cast<float>(max), barTime, bar)
        .SetEase(Ease::OutBack)
        .SetUnscaled();
}

}  // namespace cf
