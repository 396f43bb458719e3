#include "creatures/Health.h"

#include <algorithm>
#include <string>

#include "engine/core/Scene.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace cf {

namespace {

// The bar shows this faintly while nothing happens.
constexpr float restAlpha = 0.1f;
// Seconds of game time: the fast bar's slide; the slow bar's wait and slide; the fade's wait and
// fade. A hit thus fades out 1.5 s after it lands and is faint again at 2 s.
constexpr float slideTime = 0.25f;
constexpr float slowDelay = 0.5f;
constexpr float slowTime = 0.5f;
constexpr float fadeDelay = 0.5f;
constexpr float fadeTime = 0.5f;
// The bar's jolt at a hit: a tenth of its size, out and back once.
constexpr float punchSize = 0.1f;
constexpr float punchTime = 0.25f;

}  // namespace

void Health::OnDisable() {
    TweenManager* tweens = scene().findSystem<TweenManager>();
    if (!tweens) return;
    if (slider) {
        tweens->Kill(&slider->transform());
        tweens->Kill(slider);
    }
    if (sliderSlow) tweens->Kill(sliderSlow);
    if (group) tweens->Kill(group);
}

void Health::SetMax(int newMax) {
    value = max = std::max(0, newMax);
    if (slider) slider->SetValue(1);
    if (sliderSlow) sliderSlow->SetValue(1);
    UpdateLabel();
    if (group) group->alpha = restAlpha;
}

void Health::Change(int delta) {
    value = std::clamp(value + delta, 0, max);
    UpdateLabel();
    TweenManager& tweens = TweenManager::Of(scene());
    const float fraction = max > 0 ? static_cast<float>(value) / static_cast<float>(max) : 0.0f;
    if (slider) {
        Transform& bar = slider->transform();
        tweens.Kill(&bar);
        bar.SetLocalScale({1, 1, 1});
        Tweens::PunchScale(bar, glm::vec3(punchSize), punchTime, 1, 1);
    }
    if (group) {
        tweens.Kill(group);
        group->alpha = 1;
    }
    if (slider) {
        tweens.Kill(slider);
        SlideTo(*slider, fraction, slideTime);
    }
    if (sliderSlow) {
        tweens.Kill(sliderSlow);
        SlideTo(*sliderSlow, fraction, slowTime).SetDelay(slowDelay).OnComplete([this] { Fade(); });
    }
}

void Health::UpdateLabel() {
    if (label) label->SetText(std::to_string(value) + "/" + std::to_string(max));
}

Tween Health::SlideTo(Slider& bar, float fraction, float duration) {
    Slider* target = &bar;
    return TweenManager::Of(scene())
        .To([target] { return target->value(); }, [target](float v) { target->SetValue(v); },
            fraction, duration, bar)
        .SetEase(Ease::Linear);
}

void Health::Fade() {
    if (!group) return;
    CanvasGroup* target = group;
    TweenManager::Of(scene())
        .To([target] { return target->alpha; }, [target](float a) { target->alpha = a; }, restAlpha,
            fadeTime, *group)
        .SetEase(Ease::Linear)
        .SetDelay(fadeDelay);
}

}  // namespace cf
