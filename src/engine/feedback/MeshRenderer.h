#pragma once

#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"

namespace cf {

// The procedural meshes the renderer builds, centred on the object's origin before its transform
// applies: sphere of diameter 1; capsule and cylinder of radius 0.5 and height 2 along Y; unit
// cube; quad of 1 × 1 in the XY plane facing -Z; cone of radius 0.5 and height 1, apex at +Y;
// torus of outer diameter 1 around Y; blade of length 1 along Y with its edge along X.
enum class MeshKind { Sphere, Capsule, Box, Cylinder, Cone, Torus, Blade, Quad };

// Draws one mesh at its object's transform. Besides its base colour it carries per-object
// material properties by name, as a shader reads them: "_Glow" (0 normal, 1 flashed white) and
// "_Color" (replaces the base colour) are the ones the renderer knows.
class MeshRenderer : public Component {
public:
    MeshKind mesh = MeshKind::Sphere;
    glm::vec4 color{1.0f};    // RGBA, 0 to 1
    bool castShadows = true;  // a blob shadow under it

    void SetFloat(const std::string& name, float value);
    void SetColor(const std::string& name, glm::vec4 value);
    // Unset properties read as 0 and transparent black.
    float GetFloat(const std::string& name) const;
    glm::vec4 GetColor(const std::string& name) const;
    bool HasProperty(const std::string& name) const;
    // Drops every property, as applying a fresh property block does.
    void ClearProperties() { properties.clear(); }

    // What the renderer draws: "_Color" when set, else the base colour, and "_Glow".
    glm::vec4 drawColor() const;
    float glow() const { return GetFloat("_Glow"); }

private:
    struct Property {
        std::string name;
        glm::vec4 value{0.0f};  // a float lives in x
    };

    const Property* Find(const std::string& name) const;
    void Set(const std::string& name, glm::vec4 value);

    std::vector<Property> properties;  // a handful at most: a list beats a map
};

}  // namespace cf
