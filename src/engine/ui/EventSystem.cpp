/*
 * Turns touches, the mouse and queued slides into presses, drags and releases on the controls of
 * the registered canvases, and answers what is shown or lies under a point. BeginFrame does the
 * frame's work, and EndFrame then forgets the pointers released in it, so both must run each
 * frame. Between them a released pointer stays in the list, which lets currentSelected still
 * report its control. Hit tests rebuild a shared target list in draw order and search it from the
 * end.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

namespace cf {

namespace {

// One enabled raycast target is enough for an object without an active control to block what lies
// beneath it.
bool Shields(const GameObject& object) {
    std::vector<Graphic*> graphics;
    object.GetComponents(graphics);
    return std::any_of(graphics.begin(), graphics.end(), [](const Graphic* g) {
        return g->raycastTarget && g->isActiveAndEnabled();
    });
}

// Only a trailing star is a wildcard: "Play*" matches "Play" and "PlayAgain", and "*" alone
// matches every name.
bool NameMatches(const std::string& pattern, const std::string& name) {
    if (!pattern.empty() && pattern.back() == '*')
        return name.starts_with(std::string_view(pattern).substr(0, pattern.size() - 1));
    return name == pattern;
}

}  // namespace

void EventSystem::BeginFrame() {
    for (Canvas* canvas : canvases)
        canvas->Refresh();
    // Runs before the input is read, so a control that has stopped accepting pointers cannot be
    // clicked by a release in this same frame.
    DropRefusedHolds();
    PlayScriptedSlides();
    const Input& input = scene.system<Input>();
    if (input.touchCount() > 0) {
        // The mouse is not heard while a finger touches the screen, its release included: a hold
        // it kept past that release would take the next click for itself.
        if (!input.GetMouseButton(0)) Up(mouseId, input.mousePosition(), true);
        const std::vector<Touch> touches = input.touches();
        for (const Touch& touch : touches) {
            switch (touch.phase) {
                case TouchPhase::Began:
                    Down(touch.fingerId, touch.position);
                    break;
                case TouchPhase::Moved:
                case TouchPhase::Stationary:
                    Drag(touch.fingerId, touch.position);
                    break;
                case TouchPhase::Ended:
                case TouchPhase::Canceled:
                    Up(touch.fingerId, touch.position, touch.phase == TouchPhase::Canceled);
                    break;
            }
        }
        return;
    }
    const glm::vec2 mouse = input.mousePosition();
    if (input.GetMouseButtonDown(0))
        Down(mouseId, mouse);
    else if (input.GetMouseButton(0))
        Drag(mouseId, mouse);
    else if (input.GetMouseButtonUp(0))
        Up(mouseId, mouse, false);
}

void EventSystem::EndFrame() {
    std::erase_if(pointers, [](const Pointer& p) { return p.released || !p.held; });
}

// The earliest press still in the list wins. Handles whose control is gone are passed over.
Selectable* EventSystem::currentSelected() const {
    for (const Pointer& pointer : pointers)
        if (Selectable* held = pointer.held.get()) return held;
    return nullptr;
}

// True over a shielding graphic as well, not just over a control. With several touches only the
// first is tested.
bool EventSystem::IsPointerOverControl() const {
    const Input& input = scene.system<Input>();
    const glm::vec2 at =
        input.touchCount() > 0 ? input.GetTouch(0).position : input.mousePosition();
    return TopmostAt(at, Targets()) != nullptr;
}

// Only the topmost target counts: if it is a shield or a control that refuses pointers, the result
// is null and nothing below it is tried.
Selectable* EventSystem::ControlAt(glm::vec2 screen) const {
    const Target* hit = TopmostAt(screen, Targets());
    return hit && hit->control && hit->control->acceptsPointer() ? hit->control : nullptr;
}

// With several matches the first in draw order is returned, so one on the lowest canvas comes
// before those on top.
Selectable* EventSystem::FindControl(const std::string& name) const {
    std::vector<Selectable*> shown;
    ShownControls(shown);
    for (Selectable* control : shown)
        if (NameMatches(name, control->controlName)) return control;
    return nullptr;
}

void EventSystem::ShownControls(std::vector<Selectable*>& out) const {
    std::vector<Canvas*>& order = KeptCanvases();
    for (const Canvas* canvas : order)
        canvas->Visit([&](RectTransform& rect, const glm::mat4&,
                          float) { rect.gameObject().GetComponents(out); },
                      false);
}

void EventSystem::ShownCanvases(std::vector<Canvas*>& out) const {
    // Sorts only what this call appended, leaving earlier entries of out in place.
    const size_t first = out.size();
    for (Canvas* canvas : canvases)
        if (canvas->isShown()) out.push_back(canvas);
    // Creation order tells every two canvases apart, so a plain sort is stable enough; a stable
    // sort would take a buffer from the heap on every call, and the focus keys call every frame.
    std::sort(out.begin() + static_cast<long>(first), out.end(),
              [](const Canvas* a, const Canvas* b) {
                  if (a->sortOrder != b->sortOrder) return a->sortOrder < b->sortOrder;
                  return a->gameObject().creationOrder() < b->gameObject().creationOrder();
              });
}

void EventSystem::CollectDrawItems(std::vector<UiDrawItem>& out) const {
    std::vector<Canvas*> order;
    ShownCanvases(order);
    for (const Canvas* canvas : order)
        canvas->CollectDrawItems(out);
}

void EventSystem::QueueSlide(Slider& slider, float value) {
    slides.push_back(ScriptedSlide{Handle<Slider>(&slider), value});
}

void EventSystem::Register(Canvas& canvas) {
    if (std::find(canvases.begin(), canvases.end(), &canvas) == canvases.end())
        canvases.push_back(&canvas);
}

void EventSystem::Unregister(Canvas& canvas) {
    std::erase(canvases, &canvas);
}

// The returned list is a reused member, valid until the next call refills it.
std::vector<Canvas*>& EventSystem::KeptCanvases() const {
    shownCanvases.clear();
    ShownCanvases(shownCanvases);
    return shownCanvases;
}

// Lists targets from bottom to top. An active control is listed even when it refuses pointers, so
// it still blocks what it covers; a disabled one counts only if its graphics shield. Press scaling
// is off, so the hit area stays the same while the control is drawn smaller.
const std::vector<EventSystem::Target>& EventSystem::Targets() const {
    std::vector<Target>& out = targets;
    out.clear();
    for (const Canvas* canvas : KeptCanvases()) {
        canvas->Visit(
            [&](RectTransform& rect, const glm::mat4& toScreen, float) {
                GameObject& object = rect.gameObject();
                Selectable* control = object.GetComponent<Selectable>();
                if (control && control->isActiveAndEnabled())
                    out.push_back(Target{control, toScreen, &rect});
                else if (Shields(object))
                    out.push_back(Target{nullptr, toScreen, &rect});
            },
            false);
    }
    return out;
}

const EventSystem::Target* EventSystem::TopmostAt(glm::vec2 screen,
                                                  const std::vector<Target>& targets) const {
    // Backwards, because the last target drawn is the one on top. The result points into the given
    // list, so it must be used before Targets refills it.
    for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
        glm::vec2 local;
        if (RectTransform::ScreenToLocal(it->toScreen, screen, local) &&
            it->rect->rect().Contains(local))
            return &*it;
    }
    return nullptr;
}

EventSystem::Pointer* EventSystem::Find(int id) {
    for (Pointer& pointer : pointers)
        if (pointer.id == id) return &pointer;
    return nullptr;
}

void EventSystem::Down(int id, glm::vec2 screen) {
    // An id stays taken until its entry is removed, so a second press under it is ignored.
    if (Find(id)) return;
    Selectable* control = ControlAt(screen);
    if (!control) return;
    pointers.push_back(Pointer{id, Handle<Selectable>(control), false});
    control->pressed = true;
    control->OnPointerDown(screen);
}

void EventSystem::Drag(int id, glm::vec2 screen) {
    Pointer* pointer = Find(id);
    Selectable* control = pointer ? pointer->held.get() : nullptr;
    if (!control || pointer->released) return;
    const Target* hit = TopmostAt(screen, Targets());
    // The hold survives leaving the control: pressed goes off outside and comes back on return,
    // while the drag calls continue either way.
    control->pressed = hit && hit->control == control;
    control->OnPointerDrag(screen);
}

void EventSystem::Up(int id, glm::vec2 screen, bool canceled) {
    Pointer* pointer = Find(id);
    Selectable* control = pointer ? pointer->held.get() : nullptr;
    if (!control || pointer->released) return;
    // The entry is only marked here and removed in EndFrame. The mark makes later drags and
    // releases of this pointer do nothing.
    pointer->released = true;
    control->pressed = false;
    // Needs the control to be topmost and still accepting pointers at the release point. A
    // canceled pointer never counts as over.
    const bool over = !canceled && ControlAt(screen) == control;
    control->OnPointerUp(screen, over);
}

void EventSystem::PlayScriptedSlides() {
    std::vector<ScriptedSlide> queued;
    // Swapping empties the queue first, so a slide queued from within SetValue waits for the next
    // frame and does not disturb this loop.
    queued.swap(slides);
    for (const ScriptedSlide& slide : queued) {
        Slider* slider = slide.slider.get();
        if (!slider || !slider->acceptsPointer()) continue;
        // Entered as already released: the slider counts as held for this frame only, and EndFrame
        // removes the entry.
        pointers.push_back(Pointer{scriptId, Handle<Selectable>(slider), true});
        slider->SetValue(slide.value);
    }
}

void EventSystem::DropRefusedHolds() {
    for (Pointer& pointer : pointers) {
        Selectable* control = pointer.held.get();
        if (!control || control->acceptsPointer()) continue;
        control->pressed = false;
        // The hold is cleared before the control is told, and over is false, so the control sees
        // the press end without a click. Its own centre stands in for a pointer position.
        pointer.held.reset();
        control->OnPointerUp(control->ScreenCenter(), false);
    }
    // Also removes pointers whose control no longer exists, which the loop skipped.
    std::erase_if(pointers, [](const Pointer& p) { return !p.held; });
}

}  // namespace cf
