#pragma once

#include <array>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace cf {

// What a camera sees: the six planes of projection × view, each facing inwards. A ball is out of
// sight when it lies wholly behind any one of them; balls that straddle a corner outside count as
// seen, which costs a few instances and never drops a visible one.
class ViewFrustum {
public:
    explicit ViewFrustum(const glm::mat4& viewProjection);

    bool Sees(glm::vec3 centre, float radius) const;

private:
    std::array<glm::vec4, 6> planes;
};

}  // namespace cf
