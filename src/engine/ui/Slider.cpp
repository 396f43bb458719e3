/*
 * Converts between pointer positions and a value kept within a range. Down and drag both go
 * through Follow to SetValue, which constrains the value and lays out the fill and handle before
 * it raises the event. ScreenPointForValue is the reverse of Follow and must keep the same inset.
 */
#include "engine/ui/Slider.h"

#include <algorithm>

#include "engine/core/Maths.h"
#include "engine/ui/RectTransform.h"

namespace cf {

namespace {

// Canvas units at each end of the track that already read as that end's value: both ends then
// lie inside the slider's rectangle, whose right edge is not part of it, so a finger (or a
// script's `slide`) can reach the maximum.
constexpr float endInset = 1.0f;

}  // namespace

void Slider::Awake() {
    // The range fields are public and may have been set since construction; no event is raised
    // here.
    current = Constrain(current);
    UpdateVisuals();
}

void Slider::SetValue(float value) {
    const float previous = current;
    SetValueWithoutNotify(value);
    // Compares constrained values: with whole numbers, going from 2 to 2.3 raises nothing.
    if (current != previous) onValueChanged.raise(current);
}

void Slider::SetValueWithoutNotify(float value) {
    current = Constrain(value);
    UpdateVisuals();
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0.0f;
    return Maths::InverseLerp(minValue, maxValue, current);
}

glm::vec2 Slider::ScreenPointForValue(float value) const {
    const RectTransform* rect = rectTransform();
    if (!rect) return glm::vec2(0.0f);
    const Rect local = rect->rect();
    const float t = maxValue == minValue ? 0.0f : Maths::InverseLerp(minValue, maxValue, value);
    const float inset = std::min(endInset, local.width() * 0.25f);
    const glm::vec2 point(local.min.x + inset + t * (local.width() - 2.0f * inset),
                          local.center().y);
    return glm::vec2(rect->localToScreen() * glm::vec4(point, 0.0f, 1.0f));
}

void Slider::OnPointerDown(glm::vec2 screen) {
    Follow(screen);
}

void Slider::OnPointerDrag(glm::vec2 screen) {
    Follow(screen);
}

float Slider::Constrain(float value) const {
    // The range may run backwards, while std::clamp needs its bounds in order.
    const float low = std::min(minValue, maxValue);
    const float high = std::max(minValue, maxValue);
    value = std::clamp(value, low, high);
    return wholeNumbers ? static_cast<float>(Maths::RoundToInt(value)) : value;
}

void Slider::Follow(glm::vec2 screen) {
    const RectTransform* rect = rectTransform();
    glm::vec2 local;
    if (!rect || !rect->ScreenToLocal(screen, local)) return;
    const Rect area = rect->rect();
    if (area.width() <= 0.0f) return;
    // The quarter-width cap leaves at least half the width between the insets, so the division
    // below stays valid on tiny sliders.
    const float inset = std::min(endInset, area.width() * 0.25f);
    // On a slider 102 wide with a centred pivot, local x 0 gives (0 + 51 - 1) / 100 = 0.5.
    const float t = Maths::Clamp01((local.x - area.min.x - inset) / (area.width() - 2.0f * inset));
    SetValue(minValue + t * (maxValue - minValue));
}

void Slider::UpdateVisuals() {
    const float t = normalizedValue();
    if (RectTransform* fill = fillRect.get()) fill->SetAnchors({0.0f, 0.0f}, {t, 1.0f});
    if (RectTransform* handle = handleRect.get()) handle->SetAnchors({t, 0.0f}, {t, 1.0f});
}

}  // namespace cf
