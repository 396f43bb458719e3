/*
 * Builds four pieces of the player's interface as root objects: the movement stick, the camera
 * rig, the build screen and the upgrade screen. Each builder wraps its construction in a Template
 * and instantiates it at once, returning the component that runs the piece. Inside, the component
 * is added first, its visible parts are then made through UiBuilders, and pointers to the parts
 * are stored in its fields. Clicks travel the other way, from a button's onClick to a method of
 * that component.
 */
#include "content/InterfaceScreens.h"

#include <cctype>
#include <vector>

#include <glm/vec4.hpp>

#include "content/UiBuilders.h"
#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/feedback/TrailRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayout.h"
#include "interface/CameraKick.h"
#include "interface/Control.h"
#include "interface/Scheme.h"
#include "interface/Upgrade.h"
#include "interface/View.h"

namespace cf {

namespace {

using Ui = UiBuilders;

// ART: panels deep navy at 90 %, play green, grow and money gold, clear grey.
constexpr glm::vec4 navy{0.07f, 0.11f, 0.25f, 0.9f};
// Opaque and lighter than the panel's navy, so a card stands out from the panel it lies on.
constexpr glm::vec4 cardNavy{0.16f, 0.24f, 0.45f, 1.0f};
constexpr glm::vec4 green{0.30f, 0.78f, 0.40f, 1.0f};
constexpr glm::vec4 gold{0.98f, 0.76f, 0.20f, 1.0f};
constexpr glm::vec4 grey{0.55f, 0.58f, 0.63f, 1.0f};
constexpr glm::vec4 white{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 caption{0.75f, 0.80f, 0.90f, 1.0f};
constexpr float panelCorner = 40;

// Screens draw over the stick, the upgrade choice over the build screen.
constexpr int stickOrder = 5;
constexpr int schemeOrder = 10;
constexpr int upgradeOrder = 20;

// The ring's rest position: low in the middle, where a thumb finds it.
constexpr glm::vec3 stickRest{0.0f, -560.0f, 0.0f};

// A second root made while a template builds must be instantiated itself: only instantiated
// roots get their lifecycle calls once the build is done.
GameObject& SeparateCanvas(Scene& scene, const std::string& name, int sortOrder) {
    // The name is captured by copy, so the template does not depend on the caller's string. The
    // parent argument is ignored, which makes the canvas a root.
    Template canvas{name, 0, [name, sortOrder](Scene& s, Transform*) -> GameObject& {
                        return Ui::CanvasObject(s, name, sortOrder, "");
                    }};
    return scene.Instantiate(canvas);
}

// The colours of each kind's organ, so a card shows what will grow on the body.
glm::vec4 IconColor(UpgradeType type) {
    // An improvement shares the case of the organ it improves, so SwordLength gets the Sword's
    // colour. There is no default: a kind without a case leaves the switch and gets the white
    // below.
    switch (type) {
        case UpgradeType::Sword:
        case UpgradeType::SwordLength:
            return {0.85f, 0.88f, 0.95f, 1.0f};
        case UpgradeType::Bow:
        case UpgradeType::MultiShot:
        case UpgradeType::ThroughShot:
            return {0.72f, 0.50f, 0.28f, 1.0f};
        case UpgradeType::Shield:
        case UpgradeType::ShieldWidth:
            return {0.35f, 0.62f, 0.95f, 1.0f};
        case UpgradeType::Electro:
        case UpgradeType::MultiShock:
            return {0.30f, 0.95f, 0.95f, 1.0f};
        case UpgradeType::Move:
            return {0.55f, 0.90f, 0.45f, 1.0f};
        case UpgradeType::Turn:
            return {0.95f, 0.60f, 0.85f, 1.0f};
        case UpgradeType::Cannon:
        case UpgradeType::ExplosionRadius:
            return {0.40f, 0.42f, 0.48f, 1.0f};
    }
    return white;
}

// The icon's key is the kind's own name in lower case, not the wording of CardLabel, so a card can
// be reworded without losing its picture.
std::string IconName(UpgradeType type) {
    std::string name(NameOf(type));
    // The cast to unsigned char matters: std::tolower is undefined for negative values other than
    // EOF, which a plain char can hold.
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

// The width equals that of the option list in UpgradeScreen. With the list's spacing of 30, three
// cards need 3 * 270 + 2 * 30 = 870 of its 1000 units, while four would need 1170.
constexpr glm::vec2 cardSize{820, 270};

// A card: the icon on the left, the one-line label beside it.
Button& Card(Scene& scene, const std::string& controlName, Transform& list, glm::vec4 color,
             const std::string& icon, glm::vec4 iconColor, const std::string& label,
             const std::string& labelName, Text** labelOut = nullptr) {
    // Anchor and pivot are both the top centre, and the offset stays zero because the cards go
    // into a list whose VerticalLayout spaces them.
    Button& button = Ui::AddButton(scene, controlName, list, {0.5f, 1.0f}, {0, 0}, cardSize, color,
                                   {0.5f, 1.0f});
    Transform& card = button.transform();
    // Centred 145 units in and 200 wide, the icon covers 45 to 245 from the card's left edge. The
    // label starts at 280, which leaves a gap of 35.
    RectTransform& iconRect = Ui::Element(scene, "Icon", card, {0, 0.5f}, {145, 0}, {200, 200});
    Image& picture = Ui::AddImage(iconRect, iconColor, ImageShape::Icon);
    picture.icon = icon;
    RectTransform& textRect =
        Ui::Element(scene, "Label", card, {0, 0.5f}, {280, 0}, {500, 120}, {0, 0.5f});
    // The label is made for a card with a single line, at half height. A caller that needs to move
    // or rewrite it asks for it through labelOut; others may leave that null.
    Text& text = Ui::AddText(textRect, label, 60, labelName, TextAlignment::Left);
    if (labelOut) *labelOut = &text;
    return button;
}

// An option card: the kind's name at the top, what it does under it, its level at the bottom.
Button& OptionCard(Scene& scene, Transform& list, UpgradeType type, Text*& levelLabel) {
    // The control names are built from this name, as in "upgrade." + name, so renaming a kind in
    // NameOf also renames its button, description and level controls.
    const std::string name(NameOf(type));
    Text* title = nullptr;
    Button& card = Card(scene, "upgrade." + name, list, cardNavy, IconName(type), IconColor(type),
                        InterfaceScreens::CardLabel(type), "", &title);
    Transform& at = card.transform();
    const glm::vec2 topLeft{0, 1};
    // Card put the title at half height. Here it moves to the top left, covering 22 to 98 units
    // down, so that the description can begin at 100. The text columns end at 280 + 510 = 790 of
    // the card's 820.
    title->gameObject().GetComponent<RectTransform>()->Place(topLeft, {280, -22}, {510, 76},
                                                             topLeft);
    Text& about =
        Ui::AddText(Ui::Element(scene, "About", at, topLeft, {280, -100}, {510, 100}, topLeft),
                    InterfaceScreens::CardDescription(type), 40, "upgrade." + name + "About",
                    TextAlignment::TopLeft);
    about.color = caption;
    // levelLabel refers to the caller's pointer, so this assignment fills the slot in Upgrade
    // directly. The text starts empty and is marked as written by the game, since the level is
    // known only during play.
    levelLabel = &Ui::GameWritten(
        Ui::AddText(Ui::Element(scene, "Level", at, {0, 0}, {280, 20}, {510, 56}, {0, 0}), "", 44,
                    "upgrade." + name + "Level", TextAlignment::Left));
    levelLabel->color = gold;
    return card;
}

}  // namespace

// Gives the wording on the card, which may differ from the kind's name: Electro reads "Shocker".
// Control names and icons come from NameOf instead and are not touched by a change here.
std::string InterfaceScreens::CardLabel(UpgradeType type) {
    switch (type) {
        case UpgradeType::Sword:
            return "Sword";
        case UpgradeType::Bow:
            return "Bow";
        case UpgradeType::Shield:
            return "Shield";
        case UpgradeType::Electro:
            return "Shocker";
        case UpgradeType::Move:
            return "Walk faster";
        case UpgradeType::Turn:
            return "Turn faster";
        case UpgradeType::SwordLength:
            return "Longer swords";
        case UpgradeType::ShieldWidth:
            return "Wider shields";
        case UpgradeType::MultiShot:
            return "More arrows";
        case UpgradeType::ThroughShot:
            return "Piercing arrows";
        case UpgradeType::MultiShock:
            return "Chain shocks";
        case UpgradeType::Cannon:
            return "Cannon";
        case UpgradeType::ExplosionRadius:
            return "Bigger blasts";
    }
    // A kind without a case still gets a title, its plain name.
    return std::string(NameOf(type));
}

// The text goes into a box of 510 by 100 units at size 40, so a new sentence has to stay short. A
// kind without a case gets an empty description, and its card then shows only title and level.
std::string InterfaceScreens::CardDescription(UpgradeType type) {
    switch (type) {
        case UpgradeType::Sword:
            return "Stabs enemies close to your body";
        case UpgradeType::Bow:
            return "Shoots arrows at enemies far away";
        case UpgradeType::Shield:
            return "Stops arrows and knocks enemies back";
        case UpgradeType::Electro:
            return "Zaps enemies with a lightning bolt";
        case UpgradeType::Move:
            return "Your creature walks faster";
        case UpgradeType::Turn:
            return "Your creature turns faster";
        case UpgradeType::SwordLength:
            return "Every sword reaches further";
        case UpgradeType::ShieldWidth:
            return "Every shield covers more";
        case UpgradeType::MultiShot:
            return "Bows shoot more arrows at once";
        case UpgradeType::ThroughShot:
            return "Arrows pass through more enemies";
        case UpgradeType::MultiShock:
            return "Lightning jumps on to more enemies";
        case UpgradeType::Cannon:
            return "Lobs grenades that explode on landing";
        case UpgradeType::ExplosionRadius:
            return "Grenades explode over a wider area";
    }
    return "";
}

// Makes two roots: one carries only the Control component, the other is the canvas with the ring
// and the knob. The component reaches the second one through the pointers set below.
Control& InterfaceScreens::Stick(Scene& scene) {
    Template stick{"Control", 0, [](Scene& s, Transform*) -> GameObject& {
                       GameObject& root = s.CreateObject("Control");
                       Control& control = root.AddComponent<Control>();

                       // The canvas has to go through SeparateCanvas because it is a second root
                       // made while this template is still building.
                       GameObject& canvasObject = SeparateCanvas(s, "Stick", stickOrder);
                       control.canvas = canvasObject.GetComponent<Canvas>();
                       // ART: a translucent ring of radius 200 with a solid knob.
                       RectTransform& area = Ui::Element(s, "Area", canvasObject.transform(),
                                                         {0.5f, 0.5f}, stickRest, {400, 400});
                       // The ring's centre rests 560 below the screen's centre. With a radius of
                       // 200 its lower edge is 760 down, which leaves 200 units to the bottom of
                       // the 1920 reference.
                       Ui::AddImage(area, {1, 1, 1, 0.25f}, ImageShape::Circle);
                       // As a child of the ring, the knob has a local position that is its offset
                       // from the ring's centre.
                       RectTransform& knob = Ui::Element(s, "Point", area.transform(), {0.5f, 0.5f},
                                                         {0, 0}, {160, 160});
                       Ui::AddImage(knob, {1, 1, 1, 0.85f}, ImageShape::Circle);
                       control.area = &area.transform();
                       control.point = &knob.transform();
                       // Half of the ring's size of 400; the two have to change together.
                       control.radius = 200;
                       return root;
                   }};
    return *scene.Instantiate<Control>(stick);
}

// View sits on the rig's root and CameraKick on the camera below it, so each has a transform of
// its own and the camera's local pose is kept relative to the rig.
View& InterfaceScreens::CameraRig(Scene& scene) {
    Template rig{"View", 0, [](Scene& s, Transform*) -> GameObject& {
                     GameObject& root = s.CreateObject("View");
                     View& view = root.AddComponent<View>();
                     GameObject& cameraObject = s.CreateObject("Camera", &root.transform());
                     cameraObject.tag = "MainCamera";
                     Camera& camera = cameraObject.AddComponent<Camera>();
                     cameraObject.AddComponent<CameraKick>();
                     // A narrow angle, which is why the camera stands as far off as the position
                     // below puts it.
                     camera.fieldOfView = 20;
                     cameraObject.transform().SetLocalEulerAngles({75, 0, 0});
                     // Height and distance fit the tilt: looking down at 75 degrees from 60 up,
                     // the view meets the ground 60 / tan(75) = about 16 units ahead, which is the
                     // rig's own origin. Changing one of the three numbers alone moves the rig off
                     // the middle of the picture.
                     cameraObject.transform().SetLocalPosition({0, 60, -16});
                     view.cam = &camera;
                     return root;
                 }};
    return *scene.Instantiate<View>(rig);
}

// The canvas and the Scheme component share one root here, unlike the stick. The labels for count
// and cost start empty and are marked as written by the game.
Scheme& InterfaceScreens::BuildScreen(Scene& scene) {
    Template screen{
        "Scheme", 0, [](Scene& s, Transform*) -> GameObject& {
            GameObject& root = Ui::CanvasObject(s, "Scheme", schemeOrder, "scheme");
            Scheme& scheme = root.AddComponent<Scheme>();
            scheme.canvas = root.GetComponent<Canvas>();

            // A bar along the bottom edge, leaving the ground over the body free for drawing.
            RectTransform& panel = Ui::Element(s, "Panel", root.transform(), {0.5f, 0.0f}, {0, 80},
                                               {960, 420}, {0.5f, 0.0f});
            Ui::AddImage(panel, navy, ImageShape::RoundedRectangle, panelCorner);
            scheme.panel = &panel.transform();

            RectTransform& count = Ui::Element(s, "Count", panel.transform(), {0.5f, 1.0f},
                                               {0, -30}, {900, 100}, {0.5f, 1.0f});
            scheme.countLabel = &Ui::GameWritten(Ui::AddText(count, "", 80, "scheme.countLabel"));

            Transform& bar = panel.transform();
            const glm::vec2 row{0.5f, 0.0f};
            const glm::vec2 bottom{0.5f, 0.0f};
            // Across the bar the buttons cover -450 to -190, -150 to 150 and 190 to 450. That
            // leaves gaps of 40 between them and 30 to each side of the 960 wide bar.
            Button& clear =
                Ui::AddButton(s, "scheme.Clear", bar, row, {-320, 40}, {260, 190}, grey, bottom);
            // The player reads "Undo", while the control's name and the method it calls say Clear.
            Ui::AddText(
                Ui::Element(s, "Label", clear.transform(), {0.5f, 0.5f}, {0, 0}, {240, 100}),
                "Undo", 60);
            Button& play =
                Ui::AddButton(s, "scheme.Play", bar, row, {0, 40}, {300, 220}, green, bottom);
            Ui::AddText(Ui::Element(s, "Label", play.transform(), {0.5f, 0.5f}, {0, 0}, {280, 110}),
                        "Play", 76);
            Button& grow =
                Ui::AddButton(s, "scheme.Grow", bar, row, {320, 40}, {260, 190}, gold, bottom);
            Ui::AddText(Ui::Element(s, "Label", grow.transform(), {0.5f, 1.0f}, {0, -20}, {240, 70},
                                    {0.5f, 1.0f}),
                        "+1 cell", 48);
            // The price hangs from the button's bottom edge and the "+1 cell" label from its top,
            // so the two share the button without a layout component.
            RectTransform& price = Ui::Element(s, "Cost", grow.transform(), {0.5f, 0.0f}, {0, 25},
                                               {240, 80}, {0.5f, 0.0f});
            scheme.costLabel = &Ui::GameWritten(Ui::AddText(price, "", 56, "scheme.costLabel"));
            scheme.play = &play;
            // The lambdas refer to the component itself, not to the local reference, so they stay
            // valid after the builder returns, for as long as the Scheme lives.
            clear.onClick.add([&scheme] { scheme.Clear(); });
            play.onClick.add([&scheme] { scheme.Play(); });
            grow.onClick.add([&scheme] { scheme.Grow(); });

            // The drawing point sits on the canvas itself: its local position is the canvas
            // position under the finger. The hand and the trail are on it, so both follow it.
            RectTransform& dot =
                Ui::Element(s, "Point", root.transform(), {0.5f, 0.5f}, {0, 0}, {56, 56});
            scheme.point = &Ui::AddImage(dot, white, ImageShape::Circle);
            TrailRenderer& trail = dot.gameObject().AddComponent<TrailRenderer>();
            // The trail tapers from 24 units to nothing and fades to transparent over its 0.35
            // seconds, so its end has no visible edge.
            trail.time = 0.35f;
            trail.startWidth = 24;
            trail.endWidth = 0;
            trail.minVertexDistance = 4;
            trail.startColor = {1, 1, 1, 0.9f};
            trail.endColor = {1, 1, 1, 0};
            // The canvas root is also the parent of the point, so the trail and the point's local
            // position use the same frame.
            trail.space = &root.transform();
            scheme.trail = &trail;
            // The fingertip rests on the point, the hand below and to the right of it.
            RectTransform& hand =
                Ui::Element(s, "Finger", dot.transform(), {0.5f, 0.5f}, {50, -80}, {150, 150});
            // With its centre at (50, -80) and a size of 150, the icon covers x from -25 to 125
            // and y from -155 to -5, so its top edge lies just under the point.
            scheme.finger = &Ui::AddImage(hand, white, ImageShape::Icon);
            scheme.finger->icon = "hand";

            // An arc over the body from its left to its right, about two cells each way (one
            // cell is about 130 canvas units at the default zoom).
            scheme.trajectory = {
                {-260, -40, 0}, {-130, 40, 0}, {0, 70, 0}, {130, 40, 0}, {260, -40, 0}};
            return root;
        }};
    return *scene.Instantiate<Scheme>(screen);
}

// Every card is made up front and left inactive, so showing a choice means switching cards on, not
// building them.
Upgrade& InterfaceScreens::UpgradeScreen(Scene& scene) {
    Template screen{
        "Upgrade", 0, [](Scene& s, Transform*) -> GameObject& {
            GameObject& root = Ui::CanvasObject(s, "Upgrade", upgradeOrder, "upgrade");
            Upgrade& upgrade = root.AddComponent<Upgrade>();
            upgrade.canvas = root.GetComponent<Canvas>();

            Ui::Shade(s, root.transform());

            // A little below the middle: centred, its top corners lay over the status bar's
            // bottom edge (the bar ends 360 units down, the panel began at 350).
            RectTransform& panel =
                Ui::Element(s, "Panel", root.transform(), {0.5f, 0.5f}, {0, -30}, {900, 1220});
            // With the shift of 30 the panel's top lies at 610 - 30 = 580 above the centre. That
            // is 380 below the screen's top edge at 960, 20 clear of the bar.
            Ui::AddImage(panel, navy, ImageShape::RoundedRectangle, panelCorner);
            upgrade.panel = &panel.transform();
            Ui::AddText(Ui::Element(s, "Title", panel.transform(), {0.5f, 1.0f}, {0, -40},
                                    {820, 110}, {0.5f, 1.0f}),
                        "Level up!", 84);

            // The title takes 40 to 150 units from the panel's top; the list begins at 180 and
            // ends at 1180, 40 above the panel's bottom.
            RectTransform& list = Ui::Element(s, "Options", panel.transform(), {0.5f, 1.0f},
                                              {0, -180}, {820, 1000}, {0.5f, 1.0f});
            list.gameObject().AddComponent<VerticalLayout>().spacing = 30;
            // The loop index is the enum's value and also the index into levelLabels and buttons.
            // The kinds must therefore run from 0 without gaps, and both arrays must hold
            // upgradeTypeCount entries.
            for (int t = 0; t < upgradeTypeCount; ++t) {
                const auto type = static_cast<UpgradeType>(t);
                Button& card = OptionCard(s, list.transform(), type, upgrade.levelLabels[t]);
                // The kind is captured by value because it ends with this pass of the loop, while
                // the component outlives the builder and is captured by reference.
                card.onClick.add([&upgrade, type] { upgrade.Select(type); });
                card.gameObject().SetActive(false);
                upgrade.buttons[t] = &card;
            }
            Text* coresLabel = nullptr;
            // The money card uses the plain one-line layout with an empty text and follows the
            // option cards in the list.
            Button& cores = Card(s, "upgrade.Cores", list.transform(), gold, "coin", white, "",
                                 "upgrade.coresLabel", &coresLabel);
            cores.onClick.add([&upgrade] { upgrade.Cores(); });
            cores.gameObject().SetActive(false);
            upgrade.cores = &cores;
            // Card does not mark its label as written by the game, so it is done here, where the
            // text is known to be filled in later.
            upgrade.coresLabel = &Ui::GameWritten(*coresLabel);
            return root;
        }};
    return *scene.Instantiate<Upgrade>(screen);
}

}  // namespace cf
