#include "render/FrameBuilder.h"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/geometric.hpp>

#include "engine/core/Scene.h"

namespace cf {

void FrameBuilder::Build(const Scene&, glm::ivec2 viewport, DrawList& list) {
    list.Clear();
    list.viewport = viewport;
    list.view = DefaultView(static_cast<float>(viewport.x) / static_cast<float>(viewport.y));
}

ViewSettings FrameBuilder::DefaultView(float aspect) {
    ViewSettings view;
    const glm::vec3 eye(0, 14, -9), target(0, 0, 1);
    view.position = eye;
    view.forward = glm::normalize(target - eye);
    view.up =
        glm::normalize(glm::cross(view.forward, glm::cross(glm::vec3(0, 1, 0), view.forward)));
    view.view = glm::lookAtLH(eye, target, glm::vec3(0, 1, 0));
    view.projection = glm::perspectiveLH_NO(glm::radians(50.0f), aspect, 0.3f, 1000.0f);
    view.orthographic = false;
    return view;
}

}  // namespace cf
