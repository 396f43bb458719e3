#pragma once

#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace cf {

class Banner;
class Button;
class GameObject;
class RectTransform;
class Scene;
class Transform;

// The small pieces every screen is built from, in canvas units at the 1080×1920 reference.
class UiBuilders {
public:
    // A root object with a canvas; screenName lists it under the state's `screens` (empty: not
    // listed).
    static GameObject& CanvasObject(Scene& scene, const std::string& name, int sortOrder,
                                    const std::string& screenName);
    static RectTransform& Element(Scene& scene, const std::string& name, Transform& parent,
                                  glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                                  glm::vec2 pivot = {0.5f, 0.5f});
    static Image& AddImage(RectTransform& rect, glm::vec4 color,
                           ImageShape shape = ImageShape::RoundedRectangle, float corner = 0);
    // White text; labelName lists it under the state's `labels`.
    static Text& AddText(RectTransform& rect, const std::string& text, float fontSize,
                         const std::string& labelName = "",
                         TextAlignment alignment = TextAlignment::Center);
    // Tags a label that the game writes its own formats into ("Level 3", money amounts): the
    // scene's translation at start-up passes it by.
    static Text& GameWritten(Text& label);
    // A rounded button named controlName, for the runner's `press`.
    static Button& AddButton(Scene& scene, const std::string& controlName, Transform& parent,
                             glm::vec2 anchor, glm::vec2 position, glm::vec2 size, glm::vec4 color,
                             glm::vec2 pivot = {0.5f, 0.5f});
    // A pill with one line of text that pops in and out (Banner); message is the English text.
    static Banner& AddBanner(Scene& scene, const std::string& name, Transform& parent,
                             glm::vec2 anchor, glm::vec2 position, glm::vec2 size, glm::vec4 color,
                             const std::string& message, const std::string& labelName,
                             float fontSize);
    // The dim backdrop under a modal screen. It takes every touch, so nothing under the screen
    // (the ground that draws cells, the stick) reacts while it is open.
    static Image& Shade(Scene& scene, Transform& root);
};

}  // namespace cf
