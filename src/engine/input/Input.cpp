/*
 * Queues pointer, touch, key and pad input as it is fed, and BeginFrame turns it into the snapshot
 * that the getters read for that frame. Key and pad presses last one frame, while holds and the
 * stick persist until changed. Pointer and touch feeds are applied in order until one cannot share
 * the frame with what came before; it and everything behind it wait for the next BeginFrame, so a
 * quick press and release shows over two frames instead of vanishing. Names are lowercased both
 * when fed and when looked up.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cctype>

#include <glm/common.hpp>

namespace cf {

namespace {

std::string Lower(std::string text) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values other
    // than EOF.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

void AddOnce(std::vector<std::string>& names, std::string name) {
    if (std::find(names.begin(), names.end(), name) == names.end())
        names.push_back(std::move(name));
}

// Lowers only the name looked for; the list must hold lower case already.
bool Contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), Lower(name)) != names.end();
}

// Holds and releases in the order fed, so a key let go and pressed again ends up held.
void ApplyHolds(std::vector<std::pair<std::string, bool>>& holds, std::vector<std::string>& held) {
    for (auto& [name, down] : holds) {
        if (down)
            AddOnce(held, name);
        else
            std::erase(held, name);
    }
    holds.clear();
}

// Guards the indexing of the button arrays: a bad number is dropped when fed and reads as false.
bool ValidButton(int button) {
    return button >= 0 && button < Input::buttonCount;
}

}  // namespace

void Input::BeginFrame() {
    // Has to come before the feeds are applied, or it would wipe the edges they set.
    AgeSnapshot();
    // Swapping and then clearing lets both vectors reuse their storage.
    keys.swap(pendingKeys);
    pendingKeys.clear();
    padButtons.swap(pendingPadButtons);
    pendingPadButtons.clear();
    ApplyHolds(pendingHolds, heldKeys);
    ApplyHolds(pendingPadHolds, heldPadButtons);
    stick = pendingStick;
    // Down, Up, Down of one button fed together take three frames, one change in each. Stopping at
    // the first refusal, even for feeds of other buttons or fingers, keeps the fed order.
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
    // These follow what was fed, and can run ahead of the snapshot while feeds wait in the queue.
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
    AddOnce(pendingKeys, Lower(name));
}

void Input::HoldKey(const std::string& name, bool held) {
    pendingHolds.emplace_back(Lower(name), held);
}

void Input::ReleaseKeys() {
    // Queued behind the holds already fed, so the keys read as held until the next BeginFrame.
    for (const std::string& name : heldKeys)
        pendingHolds.emplace_back(name, false);
}

void Input::ReleasePad() {
    for (const std::string& name : heldPadButtons)
        pendingPadHolds.emplace_back(name, false);
    pendingStick = glm::vec2(0.0f);
}

void Input::SetPadStick(glm::vec2 value) {
    // Each axis is clamped alone, so a full diagonal has a length of about 1.41.
    pendingStick = glm::clamp(value, glm::vec2(-1.0f), glm::vec2(1.0f));
}

void Input::PressPadButton(const std::string& name) {
    AddOnce(pendingPadButtons, Lower(name));
}

void Input::HoldPadButton(const std::string& name, bool held) {
    pendingPadHolds.emplace_back(Lower(name), held);
}

void Input::SetScreenSize(int width, int height) {
    // A size of 0 by 0 becomes 1 by 1, so neither side is ever zero.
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
    return Contains(keys, name);
}

bool Input::GetKey(const std::string& name) const {
    return Contains(heldKeys, name);
}

bool Input::GetPadButtonDown(const std::string& name) const {
    return Contains(padButtons, name);
}

bool Input::GetPadButton(const std::string& name) const {
    return Contains(heldPadButtons, name);
}

void Input::AgeSnapshot() {
    for (Button& button : buttons)
        button.down = button.up = false;
    // An ended touch stays readable for one frame and goes here, at the start of the next.
    std::erase_if(fingers, [](const Touch& t) { return t.isEnding(); });
    for (Touch& touch : fingers) {
        touch.phase = TouchPhase::Stationary;
        touch.deltaPosition = glm::vec2(0.0f);
    }
}

bool Input::Apply(const Feed& feed) {
    return feed.isTouch ? ApplyTouch(feed) : ApplyPointer(feed);
}

// False leaves the feed queued. The position is taken only with an accepted feed, so the mouse
// does not run ahead of a waiting press or release.
bool Input::ApplyPointer(const Feed& feed) {
    Button& button = buttons[feed.button];
    switch (feed.action) {
        case PointerAction::Down:
            if (button.up) return false;
            // A repeated Down while held makes no second edge, though its position still counts.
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
    // SetTouch always fills the position, so it can be read unchecked.
    const glm::vec2 position = *feed.position;
    Touch* touch = FindFinger(feed.fingerId);
    const bool lifting = feed.phase == TouchPhase::Ended || feed.phase == TouchPhase::Canceled;
    if (touch && touch->isEnding()) return lifting;  // a finger id reused at once waits a frame
    if (!touch) {
        if (lifting) return true;  // lifting a finger that is not down: nothing to report
        fingers.push_back(Touch{feed.fingerId, TouchPhase::Began, position, glm::vec2(0.0f)});
        return true;
    }
    // The lift waits a frame so that Began is seen first.
    if (lifting && touch->phase == TouchPhase::Began) return false;
    // Summed because several moves can share a frame: from x 10 to 12 and then 15 gives 5.
    touch->deltaPosition += position - touch->position;
    touch->position = position;
    // A finger that lands and moves in one frame stays Began, with the movement in its delta.
    if (lifting)
        touch->phase = feed.phase;
    else if (touch->phase != TouchPhase::Began && touch->deltaPosition != glm::vec2(0.0f))
        touch->phase = TouchPhase::Moved;
    return true;
}

// The pointer is good only until fingers changes; ApplyTouch returns straight after adding one.
Touch* Input::FindFinger(int fingerId) {
    for (Touch& touch : fingers)
        if (touch.fingerId == fingerId) return &touch;
    return nullptr;
}

}  // namespace cf
