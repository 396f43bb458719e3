#include "engine/input/Input.h"

#include <algorithm>
#include <cctype>

namespace cf {

namespace {

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool ValidButton(int button) {
    return button >= 0 && button < Input::buttonCount;
}

}  // namespace

void Input::BeginFrame() {
    AgeSnapshot();
    keys.swap(pendingKeys);
    pendingKeys.clear();
    size_t applied = 0;
    while (applied < pending.size() && Apply(pending[applied]))
        ++applied;
    pending.erase(pending.begin(), pending.begin() + static_cast<long>(applied));
}

void Input::SetPointer(PointerAction action, std::optional<glm::vec2> position, int button) {
    if (!ValidButton(button)) return;
    Feed feed;
    feed.action = action;
    feed.button = button;
    feed.position = position;
    pending.push_back(feed);
    if (position) fedMouse = *position;
    if (action == PointerAction::Down) fedDown[button] = true;
    if (action == PointerAction::Up) fedDown[button] = false;
}

void Input::SetTouch(int fingerId, TouchPhase phase, glm::vec2 position) {
    Feed feed;
    feed.isTouch = true;
    feed.fingerId = fingerId;
    feed.phase = phase;
    feed.position = position;
    pending.push_back(feed);
}

void Input::PressKey(const std::string& name) {
    std::string key = Lower(name);
    if (std::find(pendingKeys.begin(), pendingKeys.end(), key) == pendingKeys.end())
        pendingKeys.push_back(std::move(key));
}

void Input::SetScreenSize(int width, int height) {
    screen = {std::max(width, 1), std::max(height, 1)};
}

bool Input::GetMouseButtonDown(int button) const {
    return ValidButton(button) && buttons[button].down;
}

bool Input::GetMouseButton(int button) const {
    return ValidButton(button) && buttons[button].held;
}

bool Input::GetMouseButtonUp(int button) const {
    return ValidButton(button) && buttons[button].up;
}

bool Input::GetKeyDown(const std::string& name) const {
    return std::find(keys.begin(), keys.end(), Lower(name)) != keys.end();
}

void Input::AgeSnapshot() {
    for (Button& button : buttons)
        button.down = button.up = false;
    std::erase_if(fingers, [](const Touch& t) { return t.isEnding(); });
    for (Touch& touch : fingers) {
        touch.phase = TouchPhase::Stationary;
        touch.deltaPosition = glm::vec2(0.0f);
    }
}

bool Input::Apply(const Feed& feed) {
    return feed.isTouch ? ApplyTouch(feed) : ApplyPointer(feed);
}

bool Input::ApplyPointer(const Feed& feed) {
    Button& button = buttons[feed.button];
    switch (feed.action) {
        case PointerAction::Down:
            if (button.up) return false;
            if (!button.held) button.held = button.down = true;
            break;
        case PointerAction::Up:
            if (button.down) return false;
            if (button.held) {
                button.held = false;
                button.up = true;
            }
            break;
        case PointerAction::Move:
            break;
    }
    if (feed.position) mouse = *feed.position;
    return true;
}

bool Input::ApplyTouch(const Feed& feed) {
    const glm::vec2 position = *feed.position;
    Touch* touch = FindFinger(feed.fingerId);
    const bool lifting = feed.phase == TouchPhase::Ended || feed.phase == TouchPhase::Canceled;
    if (touch && touch->isEnding()) return lifting;  // a finger id reused at once waits a frame
    if (!touch) {
        if (lifting) return true;  // lifting a finger that is not down: nothing to report
        fingers.push_back(Touch{feed.fingerId, TouchPhase::Began, position, glm::vec2(0.0f)});
        return true;
    }
    if (lifting && touch->phase == TouchPhase::Began) return false;
    touch->deltaPosition += position - touch->position;
    touch->position = position;
    if (lifting)
        touch->phase = feed.phase;
    else if (touch->phase != TouchPhase::Began && touch->deltaPosition != glm::vec2(0.0f))
        touch->phase = TouchPhase::Moved;
    return true;
}

Touch* Input::FindFinger(int fingerId) {
    for (Touch& touch : fingers)
        if (touch.fingerId == fingerId) return &touch;
    return nullptr;
}

}  // namespace cf
