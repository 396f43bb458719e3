#include "content/SettingsScreen.h"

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
#include "interface/Rate.h"
#include "interface/Settings.h"

namespace cf {

namespace {

using Ui = UiBuilders;

// ART: panels deep navy at 90 %, cards a lighter navy, white text; gold for the rate button,
// grey for closing.
constexpr glm::vec4 navy{0.07f, 0.11f, 0.25f, 0.9f};
constexpr glm::vec4 rowColor{0.16f, 0.24f, 0.45f, 1.0f};
constexpr glm::vec4 track{0.02f, 0.04f, 0.10f, 0.8f};
constexpr glm::vec4 teal{0.36f, 0.86f, 0.74f, 1.0f};
constexpr glm::vec4 green{0.30f, 0.78f, 0.40f, 1.0f};
constexpr glm::vec4 gold{0.98f, 0.76f, 0.20f, 1.0f};
constexpr glm::vec4 grey{0.55f, 0.58f, 0.63f, 1.0f};
constexpr glm::vec4 caption{0.75f, 0.80f, 0.90f, 1.0f};
constexpr glm::vec4 white{1.0f, 1.0f, 1.0f, 1.0f};
constexpr float panelCorner = 40;

// Over the status bar (15) and the result screens (25).
constexpr int settingsOrder = 30;

// A tall panel in the middle: within the 60-unit edge margin of the 1920 height.
constexpr glm::vec2 panelSize{900, 1760};
constexpr float rowWidth = 800;
constexpr glm::vec2 switchSize{200, 100};
constexpr float knobSize = 80;
// The slider takes touches over 150 units of height (ART's smallest target); its track is thin.
constexpr glm::vec2 sliderSize{700, 150};
constexpr float trackHeight = 40;
constexpr float handleSize = 110;

// Play times at which a rating may be asked for: 5, 15 and 30 minutes and one hour.
const std::vector<int> rateLevels = {300, 900, 1800, 3600};

const glm::vec2 top{0.5f, 1.0f};

// A knob at one end of a switch's pill.
void Knob(Scene& scene, Transform& pill, bool right) {
    const float inset = switchSize.y * 0.5f;
    RectTransform& knob = Ui::Element(scene, "Knob", pill, {right ? 1.0f : 0.0f, 0.5f},
                                      {right ? -inset : inset, 0}, {knobSize, knobSize});
    Ui::AddImage(knob, white, ImageShape::Circle);
}

// A row that is one big button: the name at the left, a switch at the right. The switch reads
// off as a grey pill with the knob at the left; on lays a green pill with the knob at the right
// over it, so the two differ in colour and in shape.
Button& Toggle(Scene& scene, Transform& panel, const std::string& controlName, float y,
               const std::string& label, const std::string& labelName, Image*& on) {
    Button& row =
        Ui::AddButton(scene, controlName, panel, top, {0, y}, {rowWidth, 170}, rowColor, top);
    Transform& at = row.transform();
    Ui::AddText(Ui::Element(scene, "Label", at, {0, 0.5f}, {50, 0}, {480, 110}, {0, 0.5f}), label,
                64, labelName, TextAlignment::Left);
    RectTransform& off =
        Ui::Element(scene, "Switch", at, {1, 0.5f}, {-50, 0}, switchSize, {1, 0.5f});
    Ui::AddImage(off, grey, ImageShape::RoundedRectangle, switchSize.y * 0.5f);
    Knob(scene, off.transform(), false);
    RectTransform& lit =
        Ui::Element(scene, "On", off.transform(), {0.5f, 0.5f}, {0, 0}, switchSize);
    on = &Ui::AddImage(lit, green, ImageShape::RoundedRectangle, switchSize.y * 0.5f);
    Knob(scene, lit.transform(), true);
    return row;
}

// A caption over a whole-number slider from 0 to 2, with the ends named under its track.
Slider& Steps(Scene& scene, Transform& panel, const std::string& controlName, float y,
              const std::string& label, const std::string& labelName, const std::string& low,
              const std::string& high) {
    Ui::AddText(Ui::Element(scene, "Label", panel, top, {0, y}, {rowWidth, 80}, top), label, 60,
                labelName, TextAlignment::Left);
    RectTransform& area = Ui::Element(scene, controlName, panel, top, {0, y - 80}, sliderSize, top);
    RectTransform& line = Ui::Element(scene, "Track", area.transform(), {0.5f, 0.5f}, {0, 0},
                                      {sliderSize.x, trackHeight});
    Ui::AddImage(line, track, ImageShape::RoundedRectangle, trackHeight * 0.5f);
    // Both lie on the track: the fill spans it up to the value, the handle sits at the value.
    RectTransform& fill = Ui::Element(scene, "Fill", line.transform(), {0, 0}, {0, 0}, {0, 0});
    fill.Stretch();
    Ui::AddImage(fill, teal, ImageShape::RoundedRectangle, trackHeight * 0.5f);
    RectTransform& handle = Ui::Element(scene, "Handle", line.transform(), {0, 0.5f}, {0, 0},
                                        {handleSize, handleSize - trackHeight});
    Ui::AddImage(handle, white, ImageShape::Circle);

    Slider& slider = area.gameObject().AddComponent<Slider>();
    slider.controlName = controlName;
    slider.minValue = 0;
    slider.maxValue = 2;
    slider.wholeNumbers = true;
    slider.fillRect = &fill;
    slider.handleRect = &handle;

    const float below = y - 80 - sliderSize.y + 10;
    const glm::vec2 captionSize{rowWidth * 0.5f, 60};
    Text& lowText = Ui::AddText(
        Ui::Element(scene, "Low", panel, top, {-rowWidth * 0.25f, below}, captionSize, top), low,
        44, "", TextAlignment::Left);
    Text& highText = Ui::AddText(
        Ui::Element(scene, "High", panel, top, {rowWidth * 0.25f, below}, captionSize, top), high,
        44, "", TextAlignment::Right);
    lowText.color = caption;
    highText.color = caption;
    return slider;
}

Button& Labelled(Scene& scene, Transform& panel, const std::string& controlName, float x,
                 glm::vec4 color, const std::string& label, const std::string& labelName) {
    const glm::vec2 size{370, 170};
    Button& button =
        Ui::AddButton(scene, controlName, panel, {0.5f, 0.0f}, {x, 60}, size, color, {0.5f, 0.0f});
    Ui::AddText(Ui::Element(scene, "Label", button.transform(), {0.5f, 0.5f}, {0, 0},
                            size - glm::vec2(40, 40)),
                label, 64, labelName);
    return button;
}

}  // namespace

Settings& SettingsScreen::Build(Scene& scene) {
    Template screen{
        "Settings", 0, [](Scene& s, Transform*) -> GameObject& {
            GameObject& root = Ui::CanvasObject(s, "Settings", settingsOrder, "settings");
            Settings& settings = root.AddComponent<Settings>();
            settings.canvas = root.GetComponent<Canvas>();
            root.AddComponent<Rate>().levels = rateLevels;

            Ui::Shade(s, root.transform());
            RectTransform& panel =
                Ui::Element(s, "Panel", root.transform(), {0.5f, 0.5f}, {0, 0}, panelSize);
            Ui::AddImage(panel, navy, ImageShape::RoundedRectangle, panelCorner);
            settings.panel = &panel.transform();
            Transform& at = panel.transform();
            Ui::AddText(Ui::Element(s, "Title", at, top, {0, -50}, {820, 130}, top), "Settings", 96,
                        "settings.title");

            Toggle(s, at, "settings.ToggleSound", -200, "Sound", "settings.soundLabel",
                   settings.soundOn)
                .onClick.add([&settings] { settings.ToggleSound(); });
            Toggle(s, at, "settings.ToggleMusic", -390, "Music", "settings.musicLabel",
                   settings.musicOn)
                .onClick.add([&settings] { settings.ToggleMusic(); });
            Toggle(s, at, "settings.ToggleVibro", -580, "Vibration", "settings.vibroLabel",
                   settings.vibroOn)
                .onClick.add([&settings] { settings.ToggleVibro(); });

            settings.zoom =
                &Steps(s, at, "settings.zoom", -790, "Zoom", "settings.zoomLabel", "Near", "Far");
            settings.zoom->onValueChanged.add([&settings](float) { settings.ChangeZoom(); });
            settings.speed = &Steps(s, at, "settings.speed", -1110, "Speed", "settings.speedLabel",
                                    "Normal", "Fast");
            settings.speed->onValueChanged.add([&settings](float) { settings.ChangeSpeed(); });

            Labelled(s, at, "settings.Rate", -200, gold, "Rate us", "settings.rateLabel")
                .onClick.add([&settings] { settings.Rate(); });
            Labelled(s, at, "settings.Hide", 200, grey, "Close", "settings.hideLabel")
                .onClick.add([&settings] { settings.Hide(); });
            return root;
        }};
    return *scene.Instantiate<Settings>(screen);
}

}  // namespace cf
