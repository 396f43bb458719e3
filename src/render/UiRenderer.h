#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/ui/UiDrawItem.h"
#include "render/FontAtlas.h"
#include "render/GpuBatch.h"
#include "render/Shader.h"
#include "render/TextLayout.h"

namespace cf {

class Graphic;
class Image;
class TrailRenderer;
class Scene;
class Selectable;
class Text;

// Draws the UI model over the world, in one call, in the order the model gives: panels and
// bars as rounded rectangles, discs, icons, and text with a soft shadow. Pressed buttons are
// drawn a shade darker (the model already scales them); controls that are not interactable are
// drawn greyed; the focused one lighter. Needs a current GL context.
class UiRenderer {
public:
    // The vertex layout; local is relative to the shape's centre, in its own units.
    struct Vertex {
        glm::vec2 position;  // screen pixels, origin bottom-left
        glm::vec2 local;
        glm::vec4 colour;
        glm::vec4 shape;  // half width, half height, corner radius, kind
        glm::vec2 uv;
    };
    enum Kind { Panel = 0, Disc = 1, Glyph = 2, GlyphShadow = 3, IconShape = 4, Coin = 5 };

    explicit UiRenderer(FontAtlas& atlas);
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;
    ~UiRenderer();

    void Draw(const Scene& scene, glm::ivec2 viewport);
    // Builds the vertices for the given items (what Draw uploads): no GL involved.
    void Build(const std::vector<UiDrawItem>& items, std::vector<Vertex>& out);
    int drawCalls() const { return calls; }
    // A focused control's fill: lit towards white while a white label stays readable on it.
    static glm::vec3 FocusLit(glm::vec3 colour);
    // The fill's brightness as the eye weighs its channels, 0 to 1.
    static float Brightness(glm::vec3 colour);
    // The control whose press and focus the graphic shows: the one on its own object, or the
    // one above it that has no graphic of its own; null for none.
    static const Selectable* StateOf(const Graphic& graphic);

private:
    void AddImage(const UiDrawItem& item, const Image& image, glm::vec4 colour,
                  std::vector<Vertex>& out);
    // Drawn into the atlas on first use; null for a name IconArt does not know.
    const FontAtlas::Glyph* IconFor(const std::string& name);
    void AddText(const UiDrawItem& item, const Text& text, glm::vec4 colour,
                 std::vector<Vertex>& out);
    void AddTrail(const UiDrawItem& item, const TrailRenderer& trail, std::vector<Vertex>& out);
    static glm::vec4 StateColour(const UiDrawItem& item);
    static void AddQuad(const glm::mat4& toScreen, const Rect& quad, glm::vec2 centre,
                        glm::vec4 colour, glm::vec4 shape, glm::vec2 uvMin, glm::vec2 uvMax,
                        std::vector<Vertex>& out);
    void UploadAtlas();

    // A point of a canvas trail on the screen.
    struct Knot {
        glm::vec2 at;
        float width;
        glm::vec4 colour;
    };

    FontAtlas& atlas;
    Shader shader;
    std::unique_ptr<GpuBatch> batch;
    GLuint texture = 0;
    std::vector<UiDrawItem> items;
    std::vector<Vertex> vertices;
    std::vector<TextLayout::Quad> glyphs;
    std::vector<Knot> knots;
    std::set<std::string> missingIcons;
    int calls = 0;
};

}  // namespace cf
