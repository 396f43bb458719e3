#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

namespace cf {

class Collider;
class Mark;
class Transform;

// The first-run guide: places in the level that the creature must walk into, one after another.
// The current place carries a bobbing, spinning arrow and is pointed at by the status bar's
// marker. The number of places reached is saved, so the guide resumes at the first place still
// open and, once finished, switches itself off on every later start.
class Tutorial : public Component {
public:
    // Set in the scene.
    Transform* arrow = nullptr;
    // The trigger volume of the current place; armed only while a place is shown.
    Collider* coll = nullptr;
    // The places in order; their number is the number of steps.
    std::vector<Transform*> positions;
    // delays[k]: seconds of game time before step k shows; entry 0 is unused (step 0 shows at
    // once). A missing entry counts as no wait.
    std::vector<float> delays;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;

    // The saved "Tutorial": the next step to show. A damaged save reads within 0..steps.
    int index() const;
    void SetIndex(int value);
    bool isComplete() const;
    Mark* mark() const;

private:
    void Show();
    void Next();
    void Reached();
    void Hide();
    void StartArrow();
    void Grow();
    float DelayBefore(int step) const;

    // The arrow's motions; a level's teardown stops every tween, so a step shown after one
    // starts them again.
    Tween bobbing;
    Tween spinning;
    glm::vec3 arrowRest{0.0f};
    // The current place is shown (armed), and has grown to its full size.
    bool shown = false;
    bool grown = false;
    Tween growing;
};

}  // namespace cf
