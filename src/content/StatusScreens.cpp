/*
 * Builds the status bar and the win and fail screens out of UI elements. Each public method wraps
 * a builder in a local template, instantiates it once and returns the component that runs the
 * screen. The builder adds that component to the canvas object first, then creates the widgets,
 * stores pointers to them in the component and sends button clicks back to its methods. The win
 * and fail screens share one panel layout and differ in texts, colours and the widgets they keep.
 */
#include "content/StatusScreens.h"

#include <string>

#include <glm/vec4.hpp>

#include "content/UiBuilders.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "world/Fail.h"
#include "world/Info.h"
#include "world/Win.h"

namespace cf {

namespace {

using Ui = UiBuilders;

// ART: panels deep navy at 90 %, white text; next/retry large and centred; money gold.
constexpr glm::vec4 navy{0.07f, 0.11f, 0.25f, 0.9f};
constexpr glm::vec4 track{0.02f, 0.04f, 0.10f, 0.8f};
constexpr glm::vec4 green{0.30f, 0.78f, 0.40f, 1.0f};
// Shared by the boss bar, the boss banner and the fail title, so a change shows in all three.
constexpr glm::vec4 red{0.93f, 0.36f, 0.33f, 1.0f};
// Shared by the money label, the win title and the retry button.
constexpr glm::vec4 gold{0.98f, 0.76f, 0.20f, 1.0f};
constexpr glm::vec4 teal{0.36f, 0.86f, 0.74f, 1.0f};
constexpr glm::vec4 white{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 caption{0.75f, 0.80f, 0.90f, 1.0f};
constexpr float panelCorner = 40;

// Over the build screen (10), under the upgrade choice (20); the result screens over everything
// but the settings panel (30).
constexpr int statusOrder = 15;
constexpr int resultOrder = 25;

// ART: nothing important within 60 px of the edges.
constexpr float margin = 60;

// A button with one centred line of text.
Button& LabelledButton(Scene& scene, const std::string& controlName, Transform& parent,
                       glm::vec2 anchor, glm::vec2 position, glm::vec2 size, glm::vec4 color,
                       const std::string& label, float fontSize) {
    Button& button = Ui::AddButton(scene, controlName, parent, anchor, position, size, color);
    // The text area is 40 units smaller than the button each way, 20 on every side: a 560 by 220
    // button leaves 520 by 180 for its label.
    Ui::AddText(Ui::Element(scene, "Label", button.transform(), {0.5f, 0.5f}, {0, 0},
                            size - glm::vec2(40, 40)),
                label, fontSize);
    return button;
}

// A display bar: a dark track and a fill that the value stretches from the left. It takes no
// input: pressing it must not move it.
Slider& Bar(Scene& scene, const std::string& name, Transform& parent, glm::vec2 anchor,
            glm::vec2 position, glm::vec2 size, glm::vec4 color, glm::vec2 pivot) {
    RectTransform& rect = Ui::Element(scene, name, parent, anchor, position, size, pivot);
    // A corner radius of half the height gives the bar round ends: 22 for the boss bar's height of
    // 44.
    Ui::AddImage(rect, track, ImageShape::RoundedRectangle, size.y * 0.5f);
    RectTransform& fill = Ui::Element(scene, "Fill", rect.transform(), {0, 0}, {0, 0}, {0, 0});
    fill.Stretch();
    Ui::AddImage(fill, color, ImageShape::RoundedRectangle, size.y * 0.5f);
    Slider& slider = rect.gameObject().AddComponent<Slider>();
    slider.interactable = false;
    // No handle is set, so the value shows only as the length of the fill. The value's range is
    // left as Slider sets it.
    slider.fillRect = &fill;
    return slider;
}

// The panel both result screens show: a title, the try's results and room for a hint line over
// one large button.
struct ResultParts {
    // These point at objects in the scene and own nothing.
    RectTransform* panel;
    Button* button;
    Text* results;
    // Kept by the fail screen; the win screen doesn't pass it on to its component.
    Text* hint;
};

// controlName should have the form "screen.Action": the part before the dot names the texts, so
// "fail.Retry" gives "fail.title", "fail.results" and "fail.hint". Without a dot, find returns
// npos and the whole name becomes the prefix.
ResultParts ResultPanel(Scene& scene, GameObject& root, const std::string& title,
                        glm::vec4 titleColor, const std::string& controlName,
                        const std::string& label, glm::vec4 buttonColor) {
    Ui::Shade(scene, root.transform());

    RectTransform& panel =
        Ui::Element(scene, "Panel", root.transform(), {0.5f, 0.5f}, {0, 0}, {860, 1000});
    Ui::AddImage(panel, navy, ImageShape::RoundedRectangle, panelCorner);
    // Listed as the screen's title: "win.title" beside "win.Next".
    const std::string screen = controlName.substr(0, controlName.find('.'));
    // Title, results and hint hang by their top edges from the panel's top, with 20 units between
    // them: 70 + 160 ends at 230, 250 + 190 at 440, and 460 + 130 at 590. Making one taller means
    // moving those below it.
    Text& heading = Ui::AddText(Ui::Element(scene, "Title", panel.transform(), {0.5f, 1.0f},
                                            {0, -70}, {780, 160}, {0.5f, 1.0f}),
                                title, 104, screen + ".title");
    heading.color = titleColor;
    // Starts empty; the screen's component receives the pointer to it.
    Text& results =
        Ui::GameWritten(Ui::AddText(Ui::Element(scene, "Results", panel.transform(), {0.5f, 1.0f},
                                                {0, -250}, {780, 190}, {0.5f, 1.0f}),
                                    "", 64, screen + ".results"));
    Text& hint =
        Ui::GameWritten(Ui::AddText(Ui::Element(scene, "Hint", panel.transform(), {0.5f, 1.0f},
                                                {0, -460}, {780, 130}, {0.5f, 1.0f}),
                                    "", 48, screen + ".hint"));
    hint.color = caption;
    // Anchored to the panel's bottom edge, unlike the texts, so a change of the panel's height
    // alters the gap between the hint and the button.
    Button& button = LabelledButton(scene, controlName, panel.transform(), {0.5f, 0.0f}, {0, 220},
                                    {560, 220}, buttonColor, label, 88);
    // The references name scene objects, not locals, so their addresses stay valid after the
    // return.
    return {&panel, &button, &results, &hint};
}

}  // namespace

Info& StatusScreens::StatusBar(Scene& scene) {
    Template bar{
        "Info", 0, [](Scene& s, Transform*) -> GameObject& {
            // The parent handed to the builder is ignored: the canvas object is the root of its
            // own tree.
            GameObject& root = Ui::CanvasObject(s, "Info", statusOrder, "");
            Info& info = root.AddComponent<Info>();
            info.canvas = root.GetComponent<Canvas>();

            const glm::vec2 top{0.5f, 1.0f};
            // The panel is 1080 - 120 = 960 wide. barDepth counts from the screen's top edge: the
            // panel starts margin below it and is barDepth - margin tall, so its bottom edge lies
            // exactly at barDepth.
            RectTransform& panel = Ui::Element(s, "Panel", root.transform(), top, {0, -margin},
                                               {1080 - 2 * margin, barDepth - margin}, top);
            Ui::AddImage(panel, navy, ImageShape::RoundedRectangle, panelCorner);
            Transform& strip = panel.transform();

            // Top row: money at the left, the level in the middle, the gear at the right.
            const glm::vec2 topLeft{0.0f, 1.0f};
            RectTransform& money =
                Ui::Element(s, "Money", strip, topLeft, {40, -30}, {330, 110}, topLeft);
            RectTransform& moneyText =
                Ui::Element(s, "Label", money.transform(), {0.5f, 0.5f}, {0, 0}, {330, 110});
            info.moneyLabel = &Ui::GameWritten(
                Ui::AddText(moneyText, "", 76, "info.moneyLabel", TextAlignment::Left));
            info.moneyLabel->color = gold;

            RectTransform& level = Ui::Element(s, "Level", strip, top, {0, -30}, {300, 110}, top);
            // The creature has level 0 until play grants the first.
            info.levelLabel =
                &Ui::GameWritten(Ui::AddText(level, "Level 0", 64, "info.levelLabel"));

            // The button's own colour has alpha 0, so only the 120-unit icon shows while the
            // button covers 150 by 150, the smallest touch target ART allows.
            Button& gear = Ui::AddButton(s, "info.Settings", strip, {1.0f, 1.0f}, {-115, -95},
                                         {150, 150}, {0, 0, 0, 0});
            Image& icon = Ui::AddImage(
                Ui::Element(s, "Icon", gear.transform(), {0.5f, 0.5f}, {0, 0}, {120, 120}), white,
                ImageShape::Icon);
            icon.icon = "gear";
            // info is itself a reference, so this capture binds to the component in the scene and
            // not to a local that ends with the builder.
            gear.onClick.add([&info] { info.Settings(); });
            info.settings = &gear.transform();

            // Second row: "Boss N" and its bar; the experience bar along the bottom.
            RectTransform& bossText =
                Ui::Element(s, "Boss", strip, {0.0f, 0.0f}, {40, 80}, {230, 80}, {0.0f, 0.0f});
            // The label spans 40 to 270 across the panel and the bar 290 to 920, which leaves 40
            // at the right of the 960. Both are centred 120 above the panel's bottom: 80 + 80 / 2
            // and 98 + 44 / 2.
            info.bossLabel = &Ui::GameWritten(
                Ui::AddText(bossText, "", 56, "info.bossLabel", TextAlignment::Left));
            info.boss =
                &Bar(s, "BossBar", strip, {0.0f, 0.0f}, {290, 98}, {630, 44}, red, {0.0f, 0.0f});
            // 1080 - 120 - 80 = 880 wide, 40 clear at either side. It takes up 30 to 60 above the
            // bottom edge, below the boss label that starts at 80.
            info.experience = &Bar(s, "ExperienceBar", strip, {0.5f, 0.0f}, {0, 30},
                                   {1080 - 2 * margin - 80, 30}, teal, {0.5f, 0.0f});

            // Under the bar, in the boss's red: the boss is on its way.
            info.bossBanner = &Ui::AddBanner(s, "BossBanner", root.transform(), top, {0, -520},
                                             {640, 190}, red, "Boss!", "info.bossBanner", 120);
            return root;
        }};
    // The builder adds an Info to the root it returns, which is why the result is dereferenced
    // without a check.
    return *scene.Instantiate<Info>(bar);
}

Win& StatusScreens::WinScreen(Scene& scene) {
    Template screen{"Win", 0, [](Scene& s, Transform*) -> GameObject& {
                        GameObject& root = Ui::CanvasObject(s, "Win", resultOrder, "win");
                        Win& win = root.AddComponent<Win>();
                        win.canvas = root.GetComponent<Canvas>();
                        ResultParts parts =
                            ResultPanel(s, root, "Victory!", gold, "win.Next", "Next", green);
                        // The component gets the panel's transform and not the root's, so the
                        // shade behind the panel isn't part of what it holds.
                        win.panel = &parts.panel->transform();
                        win.next = parts.button;
                        win.results = parts.results;
                        // Set while the screen is built, so one press calls Next once however
                        // often the screen is shown.
                        parts.button->onClick.add([&win] { win.Next(); });
                        return root;
                    }};
    return *scene.Instantiate<Win>(screen);
}

Fail& StatusScreens::FailScreen(Scene& scene) {
    Template screen{"Fail", 0, [](Scene& s, Transform*) -> GameObject& {
                        GameObject& root = Ui::CanvasObject(s, "Fail", resultOrder, "fail");
                        Fail& fail = root.AddComponent<Fail>();
                        fail.canvas = root.GetComponent<Canvas>();
                        // The "fail" before the dot matches the name given to the canvas object
                        // above; keep the two alike when renaming.
                        ResultParts parts =
                            ResultPanel(s, root, "Defeated", red, "fail.Retry", "Retry", gold);
                        fail.panel = &parts.panel->transform();
                        fail.retry = parts.button;
                        fail.results = parts.results;
                        // The one widget this screen keeps that the win screen doesn't.
                        fail.hint = parts.hint;
                        parts.button->onClick.add([&fail] { fail.Retry(); });
                        return root;
                    }};
    return *scene.Instantiate<Fail>(screen);
}

}  // namespace cf
