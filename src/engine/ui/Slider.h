#pragma once

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/ui/Selectable.h"

namespace cf {

class RectTransform;

// A horizontal value control, and the bar of every progress display. A pointer down on it sets the
// value under the pointer and dragging follows it, left edge minValue, right edge maxValue. The
// fill and the handle, when set, are laid out from the value: the fill's anchors span from the
// left to the value, the handle's sit at the value.
class Slider : public Selectable {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;  // values round to the nearest integer, halves to even
    Event<float> onValueChanged;
    Handle<RectTransform> fillRect;
    Handle<RectTransform> handleRect;

    void Awake() override;

    float value() const { return current; }
    // Clamps (and rounds) the value; raises onValueChanged when it changed.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    // The value as a fraction of the range, 0 to 1.
    float normalizedValue() const;
    // The pixel a finger would put down on to choose value: centred vertically on the slider.
    glm::vec2 ScreenPointForValue(float value) const;

protected:
    void OnPointerDown(glm::vec2 screen) override;
    void OnPointerDrag(glm::vec2 screen) override;

private:
    float Constrain(float value) const;
    void Follow(glm::vec2 screen);
    void UpdateVisuals();

    float current = 0.0f;
};

}  // namespace cf
