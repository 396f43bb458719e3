#include "render/UiRenderer.h"

#include <algorithm>

#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/feedback/TrailRenderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "render/IconArt.h"
#include "render/ShaderSources.h"

namespace cf {

namespace {

// Icon tiles: 96 texels with the distance spread inside.
constexpr int iconTexels = 96;
// The text shadow falls down and to the right by these shares of the font size.
const glm::vec2 shadowOffset{0.03f, -0.05f};
const glm::vec4 shadowColour{0.02f, 0.03f, 0.1f, 1.0f};
constexpr float pressedShade = 0.85f;
// How far towards white the focused control is lit, and the brightness it is never lit past:
// above it the white label on a gold or green button washes out, and such a button is marked by
// its focused size alone.
constexpr float focusLight = 0.35f;
constexpr float focusBrightest = 0.55f;

Rect CentredSquare(const Rect& rect) {
    const float side = std::min(rect.width(), rect.height());
    const glm::vec2 half(0.5f * side);
    return {rect.center() - half, rect.center() + half};
}

}  // namespace

UiRenderer::UiRenderer(FontAtlas& atlas)
    : atlas(atlas), shader("ui", shaders::uiVertex, shaders::uiFragment) {
    batch = std::make_unique<GpuBatch>(
        nullptr, 0, sizeof(Vertex),
        std::initializer_list<VertexAttribute>{{0, 2, offsetof(Vertex, position)},
                                               {1, 2, offsetof(Vertex, local)},
                                               {2, 4, offsetof(Vertex, colour)},
                                               {3, 4, offsetof(Vertex, shape)},
                                               {4, 2, offsetof(Vertex, uv)}},
        std::vector<uint32_t>{}, 0, std::initializer_list<VertexAttribute>{});
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, FontAtlas::size, FontAtlas::size, 0, GL_RED,
                 GL_UNSIGNED_BYTE, atlas.pixels().data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    atlas.MarkUploaded();
}

UiRenderer::~UiRenderer() {
    glDeleteTextures(1, &texture);
}

const FontAtlas::Glyph* UiRenderer::IconFor(const std::string& name) {
    if (const FontAtlas::Glyph* icon = atlas.Icon(name)) return icon;
    if (missingIcons.count(name)) return nullptr;
    if (!atlas.AddIcon(name, iconTexels, iconTexels, IconArt::Draw(name, iconTexels))) {
        missingIcons.insert(name);
        return nullptr;
    }
    return atlas.Icon(name);
}

void UiRenderer::Draw(const Scene& scene, glm::ivec2 viewport) {
    calls = 0;
    items.clear();
    if (const EventSystem* events = scene.findSystem<EventSystem>())
        events->CollectDrawItems(items);
    Build(items, vertices);
    UploadAtlas();
    if (vertices.empty()) return;
    glViewport(0, 0, viewport.x, viewport.y);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    shader.Use();
    glUniform2f(shader.Uniform("uScreen"), static_cast<float>(viewport.x),
                static_cast<float>(viewport.y));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glUniform1i(shader.Uniform("uAtlas"), 0);
    batch->SetVertices(vertices.data(), vertices.size() * sizeof(Vertex));
    batch->DrawTriangles(vertices.size());
    ++calls;
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

void UiRenderer::UploadAtlas() {
    const int top = atlas.dirtyTop(), bottom = atlas.dirtyBottom();
    if (bottom <= top) return;
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, top, FontAtlas::size, bottom - top, GL_RED,
                    GL_UNSIGNED_BYTE,
                    atlas.pixels().data() + static_cast<size_t>(top) * FontAtlas::size);
    atlas.MarkUploaded();
}

void UiRenderer::Build(const std::vector<UiDrawItem>& list, std::vector<Vertex>& out) {
    out.clear();
    for (const UiDrawItem& item : list) {
        if (item.trail) {
            AddTrail(item, *item.trail, out);
            continue;
        }
        glm::vec4 colour = StateColour(item);
        colour.w *= item.alpha;
        if (colour.w <= 0.0f) continue;
        if (auto* image = dynamic_cast<const Image*>(item.graphic))
            AddImage(item, *image, colour, out);
        else if (auto* text = dynamic_cast<const Text*>(item.graphic))
            AddText(item, *text, colour, out);
    }
}

const Selectable* UiRenderer::StateOf(const Graphic& graphic) {
    const GameObject& object = graphic.gameObject();
    if (const Selectable* own = object.GetComponent<Selectable>()) return own;
    // A slider is drawn by the parts below it (the track, and the fill and handle on it):
    // without this its focus showed only in its size, next to rows that light up.
    for (const Transform* above = object.transform().parent(); above; above = above->parent()) {
        const GameObject& holder = above->gameObject();
        if (const Selectable* control = holder.GetComponent<Selectable>())
            return holder.GetComponent<Graphic>() ? nullptr : control;
    }
    return nullptr;
}

glm::vec4 UiRenderer::StateColour(const UiDrawItem& item) {
    glm::vec4 colour = item.graphic->color;
    const Selectable* control = StateOf(*item.graphic);
    if (!control) return colour;
    if (!control->interactable) {
        const float grey = (colour.x + colour.y + colour.z) / 3.0f;
        return {glm::mix(glm::vec3(colour), glm::vec3(grey), 0.7f) * 0.8f, colour.w * 0.7f};
    }
    if (control->isPressed()) return {glm::vec3(colour) * pressedShade, colour.w};
    if (!control->isFocused()) return colour;
    // A part of a control without a face carries no label, so it takes the whole light: a
    // slider's fill is as bright as a gold button and would otherwise never change.
    if (&control->gameObject() != &item.graphic->gameObject())
        return {glm::mix(glm::vec3(colour), glm::vec3(1.0f), focusLight), colour.w};
    return {FocusLit(glm::vec3(colour)), colour.w};
}

glm::vec3 UiRenderer::FocusLit(glm::vec3 colour) {
    const float brightness = Brightness(colour);
    if (brightness >= focusBrightest) return colour;
    // Mixing towards white raises the brightness in step with the mix.
    const float room = (focusBrightest - brightness) / (1.0f - brightness);
    return glm::mix(colour, glm::vec3(1.0f), std::min(focusLight, room));
}

float UiRenderer::Brightness(glm::vec3 colour) {
    return glm::dot(colour, glm::vec3(0.2126f, 0.7152f, 0.0722f));
}

void UiRenderer::AddImage(const UiDrawItem& item, const Image& image, glm::vec4 colour,
                          std::vector<Vertex>& out) {
    const Rect& rect = item.rect;
    const glm::vec2 half = rect.size() * 0.5f;
    if (half.x <= 0.0f || half.y <= 0.0f) return;
    switch (image.shape) {
        case ImageShape::RoundedRectangle: {
            const float fill = std::clamp(image.fillAmount, 0.0f, 1.0f);
            if (fill <= 0.0f) return;
            // The quad stops at the fill; the shape stays the whole rectangle's, so a bar's
            // right end is cut straight while its left end keeps its rounding.
            Rect quad = rect;
            quad.max.x = rect.min.x + rect.width() * fill;
            const float radius = std::clamp(image.cornerRadius, 0.0f, std::min(half.x, half.y));
            AddQuad(item.toScreen, quad, rect.center(), colour, {half, radius, Panel}, {}, {}, out);
            return;
        }
        case ImageShape::Circle:
            AddQuad(item.toScreen, rect, rect.center(), colour, {half, 0, Disc}, {}, {}, out);
            return;
        case ImageShape::Icon: {
            const Rect square = CentredSquare(rect);
            const glm::vec2 squareHalf = square.size() * 0.5f;
            if (image.icon == "coin") {
                AddQuad(item.toScreen, square, square.center(), colour, {squareHalf, 0, Coin}, {},
                        {}, out);
                return;
            }
            // An icon the art does not know draws nothing rather than a wrong picture.
            if (const FontAtlas::Glyph* icon = IconFor(image.icon))
                AddQuad(item.toScreen, square, square.center(), colour, {squareHalf, 0, IconShape},
                        icon->uvMin, icon->uvMax, out);
            return;
        }
    }
}

void UiRenderer::AddText(const UiDrawItem& item, const Text& text, glm::vec4 colour,
                         std::vector<Vertex>& out) {
    glyphs.clear();
    const float size = text.FittedSize(item.rect.size());
    TextLayout::Lay(text.runs(), size, text.alignment, item.rect, atlas, glyphs);
    const glm::vec2 offset = shadowOffset * size;
    const glm::vec4 shadow{glm::vec3(shadowColour), shadowColour.w * colour.w};
    for (const TextLayout::Quad& glyph : glyphs) {
        if (glyph.sprite >= 0) continue;
        const Rect moved{glyph.rect.min + offset, glyph.rect.max + offset};
        AddQuad(item.toScreen, moved, moved.center(), shadow, {moved.size() * 0.5f, 0, GlyphShadow},
                glyph.uvMin, glyph.uvMax, out);
    }
    for (const TextLayout::Quad& glyph : glyphs) {
        const glm::vec2 half = glyph.rect.size() * 0.5f;
        if (glyph.sprite >= 0)
            // Every sprite index is the money icon: the game has one sprite sheet of one.
            AddQuad(item.toScreen, glyph.rect, glyph.rect.center(), {1, 1, 1, colour.w},
                    {half, 0, Coin}, {}, {}, out);
        else
            AddQuad(item.toScreen, glyph.rect, glyph.rect.center(), colour, {half, 0, Glyph},
                    glyph.uvMin, glyph.uvMax, out);
    }
}

void UiRenderer::AddTrail(const UiDrawItem& item, const TrailRenderer& trail,
                          std::vector<Vertex>& out) {
    const float now = trail.scene().time.time;
    knots.clear();
    trail.Sample(now, [&](glm::vec3 position, float width, glm::vec4 colour) {
        colour.w *= item.alpha;
        knots.push_back({glm::vec2(position), width, colour});
    });
    // Each stretch between two knots is a capsule along it, as wide and as bright as its newer
    // end: round joints without a mitre, and one shape the UI shader already draws.
    for (size_t i = 1; i < knots.size(); ++i) {
        const Knot& from = knots[i - 1];
        const Knot& to = knots[i];
        const glm::vec2 along = to.at - from.at;
        const float length = glm::length(along);
        const float half = 0.5f * to.width;
        if (half <= 0.0f || to.colour.w <= 0.0f) continue;
        const glm::vec2 direction = length > 0 ? along / length : glm::vec2(1, 0);
        glm::mat4 place(1.0f);
        place[0] = glm::vec4(direction, 0, 0);
        place[1] = glm::vec4(-direction.y, direction.x, 0, 0);
        place[3] = glm::vec4(0.5f * (from.at + to.at), 0, 1);
        const glm::vec2 extent(0.5f * length + half, half);
        AddQuad(item.toScreen * place, {-extent, extent}, {0, 0}, to.colour, {extent, half, Panel},
                {}, {}, out);
    }
}

void UiRenderer::AddQuad(const glm::mat4& toScreen, const Rect& quad, glm::vec2 centre,
                         glm::vec4 colour, glm::vec4 shape, glm::vec2 uvMin, glm::vec2 uvMax,
                         std::vector<Vertex>& out) {
    auto corner = [&](float fx, float fy) {
        const glm::vec2 local(quad.min.x + (quad.max.x - quad.min.x) * fx,
                              quad.min.y + (quad.max.y - quad.min.y) * fy);
        const glm::vec4 screen = toScreen * glm::vec4(local, 0.0f, 1.0f);
        const glm::vec2 uv(uvMin.x + (uvMax.x - uvMin.x) * fx, uvMin.y + (uvMax.y - uvMin.y) * fy);
        return Vertex{glm::vec2(screen), local - centre, colour, shape, uv};
    };
    const Vertex a = corner(0, 0), b = corner(1, 0), c = corner(1, 1), d = corner(0, 1);
    out.insert(out.end(), {a, b, c, a, c, d});
}

}  // namespace cf
