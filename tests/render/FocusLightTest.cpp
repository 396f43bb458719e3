// The focus that the keys and the gamepad move is drawn lighter, as the game's own buttons are
// coloured: the dark cards and rows light up, while the light buttons under a white label (the
// result screens' one button, gold and grey on the settings panel) must not wash out.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "content/GameScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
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

}  // namespace
}  // namespace cf
