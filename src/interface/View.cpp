/*
 * Moves the camera rig and poses the camera inside it. Update smooths the rig towards its targets
 * each frame, while zoom, pose changes and shakes run as tweens on the child camera, so following
 * and posing do not overwrite each other. active() finds the current scene's view and remembers it
 * between calls.
 */
#include "interface/View.h"

#include <algorithm>

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Maths.h"
#include "engine/core/Scene.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "flow/Data.h"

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
    // The empty handle is tested first, so scene() is not called through it. A view from another
    // scene is searched for anew.
    if (!view || (scene && &view->scene() != scene))
        view = scene ? scene->FindObjectOfType<View>(true) : nullptr;
    return view.get();
}

void View::Awake() {
    SetZoom(Data::zoom(), 0);
}

void View::Update() {
    Transform& rig = transform();
    const float dt = time().deltaTime;
    if (Transform* target = move.get())
        rig.SetPosition(Maths::SmoothDamp(rig.position(), target->position(), moveVelocity,
                                          moveTime, Maths::infinity, dt));
    if (Transform* target = look.get()) {
        // Uses the position just set above, so the rig faces its target from where it stands this
        // frame.
        forward = Maths::Normalized(target->position() - rig.position());
        rig.SetForward(
            Maths::SmoothDamp(rig.forward(), forward, lookVelocity, lookTime, Maths::infinity, dt));
    }
}

void View::SetZoom(int index, float duration) {
    if (!cam) return;
    TweenManager& tweens = TweenManager::Of(scene());
    // Comes before both branches: an older zoom still running would overwrite even a value set at
    // once.
    tweens.Kill(cam);
    // The settings slider keeps the index in range, but a damaged save reaches here too.
    const int step = zooms[std::clamp(index, 0, static_cast<int>(zooms.size()) - 1)];
    Camera& camera = *cam;
    // Refers to the camera's own field, which the tween's lambdas read and write after this
    // function has returned.
    float& value = camera.orthographic ? camera.orthographicSize : camera.fieldOfView;
    if (duration <= 0) {
        value = static_cast<float>(step);
        return;
    }
    tweens
        .To([&value] { return value; }, [&value](float v) { value = v; }, static_cast<float>(step),
            duration, camera)
        .SetUnscaled();
}

void View::SchemeMode(std::function<void()> onComplete, float duration) {
    Pose({90, 0, 0}, {0, 40, 0}, std::move(onComplete), duration);
}

void View::PlayMode(std::function<void()> onComplete, float duration) {
    // The offset matches the tilt: atan(60 / 16) is about 75 degrees, so the camera looks at the
    // rig's origin.
    Pose({75, 0, 0}, {0, 60, -16}, std::move(onComplete), duration);
}

void View::Shake(float duration, float strength, int vibrato, float randomness) {
    if (!cam) return;
    shake.Kill(true);
    shake = Tweens::ShakeRotation(cam->transform(), duration, strength, vibrato, randomness, true);
}

void View::Pose(glm::vec3 eulerAngles, glm::vec3 localPosition, std::function<void()> onComplete,
                float duration) {
    if (!cam) return;
    Transform& camera = cam->transform();
    Tweens::LocalRotate(camera, eulerAngles, duration).SetEase(Ease::InOutSine);
    // Shares its duration and ease with the rotation, so one callback here marks the end of both.
    Tween arrive = Tweens::LocalMove(camera, localPosition, duration).SetEase(Ease::InOutSine);
    if (onComplete) arrive.OnComplete(std::move(onComplete));
}

}  // namespace cf
