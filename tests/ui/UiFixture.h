#pragma once

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

namespace cf {

// A scene at the reference resolution (one canvas unit = one pixel, origin of the canvas at the
// screen's centre) with helpers to build screens and to play a pointer frame by frame.
struct UiFixture {
    std::unique_ptr<Scene> scene = std::make_unique<Scene>(1);

    UiFixture() { input().SetScreenSize(1080, 1920); }

    Input& input() { return scene->system<Input>(); }
    EventSystem& events() { return scene->system<EventSystem>(); }

    Canvas& AddCanvas(const std::string& screen, int sortOrder = 0) {
        GameObject& object = scene->CreateObject(screen);
        Canvas& canvas = object.AddComponent<Canvas>();
        canvas.screenName = screen;
        canvas.sortOrder = sortOrder;
        return canvas;
    }

    // An element centred at `center` (canvas units from the screen's centre).
    RectTransform& AddElement(Transform& parent, glm::vec2 center, glm::vec2 size,
                              const std::string& name = "Element") {
        GameObject& object = scene->CreateObject(name, &parent);
        RectTransform& rect = object.AddComponent<RectTransform>();
        rect.Place({0.5f, 0.5f}, center, size);
        return rect;
    }

    Button& AddButton(Transform& parent, const std::string& controlName, glm::vec2 center,
                      glm::vec2 size = {200.0f, 200.0f}) {
        RectTransform& rect = AddElement(parent, center, size, controlName);
        Button& button = rect.gameObject().AddComponent<Button>();
        button.controlName = controlName;
        return button;
    }

    Slider& AddSlider(Transform& parent, const std::string& controlName, glm::vec2 center,
                      glm::vec2 size = {600.0f, 100.0f}) {
        RectTransform& rect = AddElement(parent, center, size, controlName);
        Slider& slider = rect.gameObject().AddComponent<Slider>();
        slider.controlName = controlName;
        return slider;
    }

    // The pixel at canvas point p at the reference resolution.
    static glm::vec2 Pixel(glm::vec2 p) { return p + glm::vec2(540.0f, 960.0f); }

    void Frame() { scene->Frame(1.0f / 60.0f); }
    void Down(glm::vec2 canvasPoint) {
        input().SetPointer(PointerAction::Down, Pixel(canvasPoint));
        Frame();
    }
    void Move(glm::vec2 canvasPoint) {
        input().SetPointer(PointerAction::Move, Pixel(canvasPoint));
        Frame();
    }
    void Up() {
        input().SetPointer(PointerAction::Up);
        Frame();
    }
};

// Counts a button's clicks.
struct ClickCounter {
    int clicks = 0;
    void OnClick() { ++clicks; }
    void Watch(Button& button) { button.onClick.add(this, &ClickCounter::OnClick); }
};

}  // namespace cf
