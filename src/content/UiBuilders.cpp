/*
 * Makes the basic pieces of the interface and hands back references, so that callers can adjust
 * them further. An element is a child object with a placed rectangle; images, text and buttons are
 * components added to that rectangle's own object, which is why an element comes first. The
 * composite pieces, such as the banner and the backdrop, are put together from the same helpers.
 */
#include "content/UiBuilders.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "world/Banner.h"
#include "world/Localization.h"

namespace cf {

namespace {

// ART: white text; buttons are rounded a little less than the panels' 40.
constexpr glm::vec4 white{1.0f, 1.0f, 1.0f, 1.0f};
constexpr float buttonCorner = 32;
constexpr glm::vec4 shadeColor{0, 0, 0, 0.45f};

}  // namespace

GameObject& UiBuilders::CanvasObject(Scene& scene, const std::string& name, int sortOrder,
                                     const std::string& screenName) {
    GameObject& root = scene.CreateObject(name);
    Canvas& canvas = root.AddComponent<Canvas>();
    canvas.sortOrder = sortOrder;
    canvas.screenName = screenName;
    return root;
}

// Anchor, position, size and pivot go to the rectangle together, and the object hangs under parent
// from its creation.
RectTransform& UiBuilders::Element(Scene& scene, const std::string& name, Transform& parent,
                                   glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                                   glm::vec2 pivot) {
    GameObject& object = scene.CreateObject(name, &parent);
    RectTransform& rect = object.AddComponent<RectTransform>();
    rect.Place(anchor, position, size, pivot);
    return rect;
}

Image& UiBuilders::AddImage(RectTransform& rect, glm::vec4 color, ImageShape shape, float corner) {
    Image& image = rect.gameObject().AddComponent<Image>();
    image.color = color;
    image.shape = shape;
    image.cornerRadius = corner;
    return image;
}

Text& UiBuilders::AddText(RectTransform& rect, const std::string& text, float fontSize,
                          const std::string& labelName, TextAlignment alignment) {
    Text& label = rect.gameObject().AddComponent<Text>();
    label.SetText(text);
    label.fontSize = fontSize;
    label.labelName = labelName;
    label.alignment = alignment;
    label.color = white;
    return label;
}

// Returns the label it was given, so the call can wrap AddText. The tag belongs to the whole
// object, not just to its text component.
Text& UiBuilders::GameWritten(Text& label) {
    label.gameObject().tag = Localization::ignoreTag;
    return label;
}

Button& UiBuilders::AddButton(Scene& scene, const std::string& controlName, Transform& parent,
                              glm::vec2 anchor, glm::vec2 position, glm::vec2 size, glm::vec4 color,
                              glm::vec2 pivot) {
    // One name serves as both the object's name and the control's name.
    RectTransform& rect = Element(scene, controlName, parent, anchor, position, size, pivot);
    AddImage(rect, color, ImageShape::RoundedRectangle, buttonCorner);
    Button& button = rect.gameObject().AddComponent<Button>();
    button.controlName = controlName;
    return button;
}

Banner& UiBuilders::AddBanner(Scene& scene, const std::string& name, Transform& parent,
                              glm::vec2 anchor, glm::vec2 position, glm::vec2 size, glm::vec4 color,
                              const std::string& message, const std::string& labelName,
                              float fontSize) {
    RectTransform& rect = Element(scene, name, parent, anchor, position, size);
    // A corner of half the height rounds the ends fully: a banner 120 high gets corners of 60.
    AddImage(rect, color, ImageShape::RoundedRectangle, size.y * 0.5f);
    // Taken off the whole size, so the centred label keeps 30 units free at left and right and 15
    // above and below.
    const glm::vec2 inset{60, 30};
    // The label starts empty; the wording is handed to the banner component as its message.
    Text& label = GameWritten(
        AddText(Element(scene, "Label", rect.transform(), {0.5f, 0.5f}, {0, 0}, size - inset), "",
                fontSize, labelName));
    Banner& banner = rect.gameObject().AddComponent<Banner>();
    banner.label = &label;
    banner.message = message;
    return banner;
}

Image& UiBuilders::Shade(Scene& scene, Transform& root) {
    RectTransform& shade = Element(scene, "Shade", root, {0.5f, 0.5f}, {0, 0}, {0, 0});
    // The zero size above is only a placeholder, as the stretch gives the shade its extent.
    shade.Stretch();
    Image& image = AddImage(shade, shadeColor);
    // Set explicitly because blocking touches depends on it, not on the colour.
    image.raycastTarget = true;
    return image;
}

}  // namespace cf
