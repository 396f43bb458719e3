#pragma once

#include <functional>
#include <string>

namespace cf {

class GameObject;
class Scene;
class Transform;

// A factory for one kind of object hierarchy: "create a copy of a template" calls build, which
// constructs a fresh hierarchy under parent and sets every field. Lifecycle calls (Awake,
// OnEnable) wait until build has returned, so they see the fields it set.
struct Template {
    std::string id;
    int initialCount = 0;
    std::function<GameObject&(Scene&, Transform* parent)> build;
};

}  // namespace cf
