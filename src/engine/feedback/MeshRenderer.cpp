/*
 * Keeps floats and colours in one list of named vec4 values, so a name has a single entry,
 * whichever setter wrote it last. Names match exactly, case included.
 */
#include "engine/feedback/MeshRenderer.h"

namespace cf {

void MeshRenderer::SetFloat(const std::string& name, float value) {
    Set(name, glm::vec4(value, 0.0f, 0.0f, 0.0f));
}

void MeshRenderer::SetColor(const std::string& name, glm::vec4 value) {
    Set(name, value);
}

float MeshRenderer::GetFloat(const std::string& name) const {
    // A name last set as a colour gives its red component here.
    const Property* found = Find(name);
    return found ? found->value.x : 0.0f;
}

glm::vec4 MeshRenderer::GetColor(const std::string& name) const {
    const Property* found = Find(name);
    return found ? found->value : glm::vec4(0.0f);
}

bool MeshRenderer::HasProperty(const std::string& name) const {
    return Find(name) != nullptr;
}

glm::vec4 MeshRenderer::drawColor() const {
    // Being set decides, not the value: a transparent black "_Color" still replaces the base
    // colour.
    const Property* found = Find("_Color");
    return found ? found->value : color;
}

// The pointer reaches into the vector, so it holds only until a property is added or the list is
// cleared.
const MeshRenderer::Property* MeshRenderer::Find(const std::string& name) const {
    for (const Property& property : properties)
        if (property.name == name) return &property;
    return nullptr;
}

void MeshRenderer::Set(const std::string& name, glm::vec4 value) {
    for (Property& property : properties) {
        if (property.name == name) {
            property.value = value;
            return;
        }
    }
    properties.push_back(Property{name, value});
}

}  // namespace cf
