#include "interface/View.h"

#include "engine/core/Maths.h"
#include "engine/core/Scene.h"

namespace cf {

namespace {

Handle<View>& cached() {
    static Handle<View> view;
    return view;
}

}  // namespace

View* View::active() {
    Handle<View>& view = cached();
    Scene* scene = Scene::current();
    if (!view || (scene && &view->scene() != scene))
        view = scene ? scene->FindObjectOfType<View>(true) : nullptr;
    return view.get();
}

void View::Awake() {}

void View::Update() {
    Transform& rig = transform();
    const float dt = time().deltaTime;
    if (Transform* target = move.get())
        rig.SetPosition(Maths::SmoothDamp(rig.position(), target->position(), moveVelocity,
                                          moveTime, Maths::infinity, dt));
    if (Transform* target = look.get()) {
        forward = Maths::Normalized(target->position() - rig.position());
        rig.SetForward(
            Maths::SmoothDamp(rig.forward(), forward, lookVelocity, lookTime, Maths::infinity, dt));
    }
}

void View::SetZoom(int, float) {}

void View::SchemeMode(std::function<void()> onComplete, float duration) {
    Pose({90, 0, 0}, {0, 40, 0}, std::move(onComplete), duration);
}

void View::PlayMode(std::function<void()> onComplete, float duration) {
    Pose({75, 0, 0}, {0, 60, -16}, std::move(onComplete), duration);
}

void View::Pose(glm::vec3, glm::vec3, std::function<void()>, float) {}

}  // namespace cf
