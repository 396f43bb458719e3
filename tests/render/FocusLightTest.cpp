// The focus that the keys and the gamepad move is drawn lighter, as the game's own buttons are
// coloured: the dark cards and rows light up, while the light buttons under a white label (the
// result screens' one button, gold and grey on the settings panel) must not wash out. A slider,
// which has no face of its own, lights the parts it is drawn with.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "content/GameScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "flow/Data.h"
#include "render/UiRenderer.h"
#include "services/Analytics.h"

namespace cf {
namespace {

// Above this brightness a white label, even with its dark shadow, no longer reads well.
constexpr float readableUnderWhite = 0.55f;

std::map<std::string, glm::vec3> ButtonFills() {
    Data::Reset();
    Analytics::Reset();
    Scene scene(1);
    GameScene::Build(scene);
    std::vector<Button*> buttons;
    scene.FindObjectsOfType(buttons, true);
    std::map<std::string, glm::vec3> fills;
    for (const Button* button : buttons)
        if (const Image* face = button->gameObject().GetComponent<Image>())
            fills[button->controlName] = glm::vec3(face->color);
    return fills;
}

TEST(FocusLight, DarkControlsLightUpAndLightOnesKeepTheirLabelsReadable) {
    const std::map<std::string, glm::vec3> fills = ButtonFills();
    struct Case {
        const char* control;
        bool dark;
    };
    const Case cases[] = {{"upgrade.Sword", true},  {"settings.ToggleSound", true},
                          {"fail.Retry", false},    {"win.Next", false},
                          {"settings.Rate", false}, {"settings.Hide", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        ASSERT_TRUE(fills.count(c.control));
        const glm::vec3 fill = fills.at(c.control);
        const float before = UiRenderer::Brightness(fill);
        const float lit = UiRenderer::Brightness(UiRenderer::FocusLit(fill));
        EXPECT_GE(lit, before);
        if (c.dark)
            EXPECT_GT(lit, before + 0.2f);
        else
            EXPECT_LE(lit, std::max(before, readableUnderWhite));
    }
}

// The graphics drawn under a named control's object, by their path below it ("" for its own).
std::map<std::string, const Graphic*> GraphicsOf(const Scene& scene, const std::string& name) {
    std::vector<Selectable*> controls;
    scene.FindObjectsOfType(controls, true);
    std::map<std::string, const Graphic*> graphics;
    for (const Selectable* control : controls) {
        if (control->controlName != name) continue;
        const std::function<void(const Transform&, const std::string&)> visit =
            [&](const Transform& at, const std::string& path) {
                if (const Graphic* graphic = at.gameObject().GetComponent<Graphic>())
                    graphics[path] = graphic;
                for (const Transform* child : at.children())
                    visit(*child, (path.empty() ? "" : path + "/") + child->gameObject().name);
            };
        visit(control->transform(), "");
    }
    return graphics;
}

TEST(FocusLight, ASliderShowsItsStateOnItsTrackAndAButtonOnlyOnItsFace) {
    Data::Reset();
    Analytics::Reset();
    Scene scene(1);
    GameScene::Build(scene);
    const auto slider = GraphicsOf(scene, "settings.zoom");
    const auto row = GraphicsOf(scene, "settings.ToggleSound");
    struct Case {
        const char* what;
        const Graphic* graphic;
        std::string control;  // "" for none
    };
    const Case cases[] = {
        {"the slider's track", slider.count("Track") ? slider.at("Track") : nullptr,
         "settings.zoom"},
        {"the fill on it", slider.count("Track/Fill") ? slider.at("Track/Fill") : nullptr,
         "settings.zoom"},
        {"the row's face", row.count("") ? row.at("") : nullptr, "settings.ToggleSound"},
        {"the row's label", row.count("Label") ? row.at("Label") : nullptr, ""},
        {"the knob of its switch", row.count("Switch/Knob") ? row.at("Switch/Knob") : nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(c.graphic, nullptr);
        const Selectable* control = UiRenderer::StateOf(*c.graphic);
        EXPECT_EQ(control ? control->controlName : "", c.control);
    }
}

}  // namespace
}  // namespace cf
