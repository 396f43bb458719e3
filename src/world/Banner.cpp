#include "world/Banner.h"

#include <algorithm>

#include <glm/vec3.hpp>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Text.h"
#include "world/L10n.h"

namespace cf {

void Banner::Awake() {
    Clear();
}

void Banner::Show(float seconds) {
    const float now = time().unscaledTime;
    leaveAt = seconds > 0 ? now + seconds : 0;
    // Shown again while up: the text stays, the time runs from now. The hints ask every frame,
    // so only a banner coming up looks its text up.
    if (shown) return;
    shown = true;
    shownAt = now;
    if (label) label->SetText(L10n::T(message));
}

void Banner::Hide() {
    if (!shown) return;
    const float now = time().unscaledTime;
    if (leaveAt == 0 || leaveAt > now) leaveAt = now;
}

void Banner::Update() {
    if (!shown) return;
    const float now = time().unscaledTime;
    float scale = EaseValue(Ease::OutBack, std::min(1.0f, (now - shownAt) / popTime));
    if (leaveAt > 0 && now >= leaveAt) {
        const float gone = (now - leaveAt) / popTime;
        if (gone >= 1) {
            Clear();
            return;
        }
        scale = 1 - EaseValue(Ease::InBack, gone);
    }
    transform().SetLocalScale(glm::vec3(scale, scale, 1));
}

void Banner::Clear() {
    shown = false;
    leaveAt = 0;
    transform().SetLocalScale(glm::vec3(0.0f));
    if (label) label->SetText("");
}

}  // namespace cf
