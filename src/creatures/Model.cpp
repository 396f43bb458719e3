#include "creatures/Model.h"

#include "engine/core/Scene.h"
#include "engine/feedback/MeshRenderer.h"
#include "engine/tween/TweenManager.h"

namespace cf {

void Model::OnEnable() {
    if (auto* tweens = scene().findSystem<TweenManager>()) tweens->Play(&transform());
}

void Model::Start() {
    if (color != glm::vec4(1, 1, 1, 1)) SetColor(color);
}

void Model::OnDisable() {
    if (auto* tweens = scene().findSystem<TweenManager>()) tweens->Pause(&transform());
}

void Model::SetColor(glm::vec4 c) {
    if (!rend) return;
    // A fresh set of properties, as a new property block would be.
    rend->ClearProperties();
    rend->SetColor("_Color", c);
}

}  // namespace cf
