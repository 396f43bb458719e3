#include "interface/KeyControls.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

#include <glm/geometric.hpp>

#include "creatures/Player.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Slider.h"
#include "flow/Game.h"
#include "interface/Control.h"
#include "interface/Settings.h"

namespace cf {

namespace {

// The screens whose buttons take the focus; the build phase is drawn with the pointer and the
// status bar's gear is Esc.
constexpr std::string_view focusScreens[] = {"upgrade", "win", "fail", "settings"};

struct BuildKey {
    const char* key;
    const char* padButton;
    const char* control;
};
constexpr BuildKey buildKeys[] = {{"return", "a", "scheme.Play"},
                                  {"keypad_enter", nullptr, "scheme.Play"},
                                  {"g", "y", "scheme.Grow"},
                                  {"backspace", "x", "scheme.Clear"}};

struct FocusWay {
    const char* key;
    const char* padButton;
    glm::vec2 way;
};
constexpr FocusWay focusWays[] = {{"up", "dpup", {0, 1}},
                                  {"down", "dpdown", {0, -1}},
                                  {"left", "dpleft", {-1, 0}},
                                  {"right", "dpright", {1, 0}}};

// Not covered by another screen: what a pointer on its centre would press.
bool Reachable(const EventSystem& events, const Selectable& control) {
    return control.acceptsPointer() && events.ControlAt(control.ScreenCenter()) == &control;
}

// Buttons on the panels, and the settings panel's sliders (elsewhere a slider is a progress bar).
bool Focusable(const Selectable& control) {
    const Canvas* canvas = control.canvas();
    if (!canvas) return false;
    if (dynamic_cast<const Slider*>(&control)) return canvas->screenName == "settings";
    return dynamic_cast<const Button*>(&control) &&
           std::find(std::begin(focusScreens), std::end(focusScreens), canvas->screenName) !=
               std::end(focusScreens);
}

// One step of a slider: a whole number, or a tenth of its range.
void Step(Slider& slider, float direction) {
    const float step = slider.wholeNumbers ? 1.0f : (slider.maxValue - slider.minValue) / 10.0f;
    slider.SetValue(slider.value() + direction * step);
}

// How far a button lies in the way: straight ahead counts less than off to the side, and
// nothing behind counts at all.
float Distance(glm::vec2 from, glm::vec2 to, glm::vec2 way) {
    const glm::vec2 offset = to - from;
    const float ahead = glm::dot(offset, way);
    if (ahead <= 0.5f) return std::numeric_limits<float>::infinity();
    const float aside = std::abs(offset.x * way.y - offset.y * way.x);
    return ahead + 2.0f * aside;
}

}  // namespace

void KeyControls::Update() {
    Game* game = Game::active();
    if (!game) return;
    if (PauseKeys(*game)) return;
    if (BuildKeys()) return;
    FocusKeys();
}

bool KeyControls::Pressed(const char* key, const char* padButton) const {
    const Input& input = scene().system<Input>();
    return (key && input.GetKeyDown(key)) || (padButton && input.GetPadButtonDown(padButton));
}

bool KeyControls::PauseKeys(Game& game) {
    Settings* settings = game.settings;
    if (!settings || !settings->canvas) return false;
    if (settings->canvas->enabled()) {
        // Hide waits for the panel to be fully open, as its button does.
        if (!Pressed("escape", "start") && !Pressed(nullptr, "b")) return false;
        settings->Hide();
        return true;
    }
    // The stick is shown exactly while the fight runs: not in the build phase, under a choice
    // or after the level's end.
    const Control* control = Control::active();
    const bool fighting = control && control->stick() && game.player && game.player->enabled();
    if (!fighting || !Pressed("escape", "start")) return false;
    settings->Show();
    return true;
}

bool KeyControls::BuildKeys() {
    const EventSystem* events = scene().findSystem<EventSystem>();
    if (!events) return false;
    for (const BuildKey& key : buildKeys) {
        if (!Pressed(key.key, key.padButton)) continue;
        auto* button = dynamic_cast<Button*>(events->FindControl(key.control));
        if (!button || !Reachable(*events, *button)) continue;
        button->Press();
        return true;
    }
    return false;
}

const std::vector<Selectable*>& KeyControls::Candidates() {
    candidates.clear();
    const EventSystem* events = scene().findSystem<EventSystem>();
    if (!events) return candidates;
    shown.clear();
    events->ShownControls(shown);
    for (Selectable* control : shown)
        if (Focusable(*control) && Reachable(*events, *control)) candidates.push_back(control);
    return candidates;
}

glm::vec2 KeyControls::Way() const {
    for (const FocusWay& way : focusWays)
        if (Pressed(way.key, way.padButton)) return way.way;
    return glm::vec2(0.0f);
}

void KeyControls::FocusKeys() {
    const std::vector<Selectable*>& controls = Candidates();
    if (controls.empty()) {
        SetFocus(nullptr);
        return;
    }
    // A panel that opens, or a focused control that goes away, puts the focus on the first.
    if (std::find(controls.begin(), controls.end(), focus.get()) == controls.end())
        SetFocus(controls.front());
    const glm::vec2 way = Way();
    auto* slider = dynamic_cast<Slider*>(focus.get());
    if (slider && way.x != 0)
        Step(*slider, way.x);
    else if (way != glm::vec2(0.0f))
        Move(controls, way);
    auto* button = dynamic_cast<Button*>(focus.get());
    if (button &&
        (Pressed("return", "a") || Pressed("space", nullptr) || Pressed("keypad_enter", nullptr)))
        button->Press();
}

void KeyControls::Move(const std::vector<Selectable*>& controls, glm::vec2 way) {
    const glm::vec2 from = focus->ScreenCenter();
    Selectable* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (Selectable* control : controls)
        if (const float d = Distance(from, control->ScreenCenter(), way); d < bestDistance) {
            best = control;
            bestDistance = d;
        }
    if (best) SetFocus(best);
}

void KeyControls::SetFocus(Selectable* control) {
    if (focus.get() == control) return;
    if (focus) focus->SetFocused(false);
    focus = control;
    if (control) control->SetFocused(true);
}

}  // namespace cf
