/*
 * Draws icons from arithmetic instead of image files. Small distance functions (circle, box,
 * segment, polygon, arc) are combined by Union and Cut into one function per icon, held in a table
 * by name. Draw looks a name up, evaluates its function at each texel centre and turns the
 * distance into a byte that is 128 on the outline. Names lists the same table, so each name it
 * returns is one Draw accepts.
 */
#include "render/IconArt.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <map>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "render/FontAtlas.h"

namespace cf {

namespace {

using glm::vec2;
// A shape as a signed distance in icon units: the icon spans -1..1 both ways, y up, negative
// inside.
using Shape = std::function<float(vec2)>;

constexpr float pi = 3.14159265f;

// Turns the point anticlockwise. Applied to the sample point p, it turns the drawn shape the other
// way: Sword(Rotate(p, -45)) leans the blade 45 degrees anticlockwise, its tip moving from (0,
// 0.9) to about (-0.64, 0.64).
vec2 Rotate(vec2 p, float degrees) {
    const float a = degrees * pi / 180.0f, c = std::cos(a), s = std::sin(a);
    return {c * p.x - s * p.y, s * p.x + c * p.y};
}

float Circle(vec2 p, vec2 centre, float radius) {
    return glm::length(p - centre) - radius;
}

// Rounding stays within `half`: with half.x = 0.36 and round = 0.05, a point 0.36 to the side has
// q.x = 0.05, and 0.05 - 0.05 puts it on the outline. The min term gives the negative depth
// inside.
float Box(vec2 p, vec2 centre, vec2 half, float round = 0.0f) {
    const vec2 q = glm::abs(p - centre) - half + round;
    return glm::length(glm::max(q, vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - round;
}

float Segment(vec2 p, vec2 a, vec2 b, float radius) {
    const vec2 pa = p - a, ba = b - a;
    // h is the nearest place along the segment, clamped to its ends, which makes the caps round. a
    // and b must differ, or this divides by zero.
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - radius;
}

// Takes the smallest squared distance to an edge and one root at the end. The sign starts as
// outside and flips at each edge that a horizontal ray from p crosses, so an odd count means
// inside. Concave outlines and either winding work; neighbouring points must differ.
float Polygon(vec2 p, std::initializer_list<vec2> points) {
    const vec2* v = points.begin();
    const size_t n = points.size();
    float d = glm::dot(p - v[0], p - v[0]);
    float sign = 1.0f;
    for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
        const vec2 e = v[j] - v[i], w = p - v[i];
        const vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
    }
    return sign * std::sqrt(d);
}

// A band of the circle of `radius` around centre, from angle `from` to `to` (degrees,
// anticlockwise from +x), `half` thick on each side, with round ends.
float Arc(vec2 p, vec2 centre, float radius, float from, float to, float half) {
    const vec2 q = p - centre;
    float angle = std::atan2(q.y, q.x) * 180.0f / pi;
    // atan2 gives -180 to 180, so an angle is raised into the turn that starts at `from`: for an
    // arc from 122 to 238, -170 becomes 190 and counts as on it. Angles are never lowered, so
    // `from` must not be below -180.
    while (angle < from)
        angle += 360.0f;
    if (angle <= to) return std::abs(glm::length(q) - radius) - half;
    auto end = [&](float degrees) {
        const float a = degrees * pi / 180.0f;
        return centre + radius * vec2(std::cos(a), std::sin(a));
    };
    return std::min(glm::length(p - end(from)), glm::length(p - end(to))) - half;
}

// The outline is exact, but where parts overlap the depth inside may be understated.
float Union(std::initializer_list<float> parts) {
    return std::min(parts);
}

// Inside the hole -hole is positive and wins: at the gear's centre, max(-0.62, 0.26) gives 0.26,
// which is outside.
float Cut(float shape, float hole) {
    return std::max(shape, -hole);
}

// An arrow from a to b: shaft and head.
float Arrow(vec2 p, vec2 a, vec2 b, float shaft, float head) {
    const vec2 direction = glm::normalize(b - a), side(-direction.y, direction.x);
    // The head is 1.4 times as long as its half width, and the shaft stops at its base so that it
    // does not blunt the tip. a and b must differ.
    const vec2 neck = b - direction * head * 1.4f;
    return Union(
        {Segment(p, a, neck, shaft), Polygon(p, {b, neck + side * head, neck - side * head})});
}

// Stands upright about the origin, so callers can lean it with Rotate. Blade, guard, grip and
// pommel overlap slightly to leave no gaps.
float Sword(vec2 p) {
    return Union(
        {Polygon(p,
                 {{-0.12f, -0.2f}, {0.12f, -0.2f}, {0.12f, 0.62f}, {0.0f, 0.9f}, {-0.12f, 0.62f}}),
         Box(p, {0.0f, -0.26f}, {0.36f, 0.07f}, 0.05f),
         Box(p, {0.0f, -0.52f}, {0.07f, 0.2f}, 0.03f), Circle(p, {0.0f, -0.76f}, 0.11f)});
}

float Shield(vec2 p) {
    return Polygon(p, {{-0.62f, 0.72f},
                       {0.0f, 0.82f},
                       {0.62f, 0.72f},
                       {0.6f, 0.05f},
                       {0.35f, -0.5f},
                       {0.0f, -0.85f},
                       {-0.35f, -0.5f},
                       {-0.6f, 0.05f}});
}

float Bolt(vec2 p) {
    return Polygon(p, {{0.2f, 0.92f},
                       {-0.45f, -0.08f},
                       {-0.02f, -0.08f},
                       {-0.22f, -0.92f},
                       {0.48f, 0.18f},
                       {0.05f, 0.18f}});
}

float Bow(vec2 p) {
    const vec2 centre(0.45f, 0.0f);
    // The arc's ends fall at about (-0.05, 0.81) and (-0.05, -0.81), where the string meets them;
    // changing the centre, radius or angles means moving the string too.
    return Union({Arc(p, centre, 0.95f, 122.0f, 238.0f, 0.08f),
                  Segment(p, {-0.05f, 0.8f}, {-0.05f, -0.8f}, 0.025f),
                  Arrow(p, {-0.3f, 0.0f}, {0.9f, 0.0f}, 0.04f, 0.14f)});
}

const std::map<std::string, Shape>& Shapes() {
    static const std::map<std::string, Shape> shapes = {
        {"gear",
         [](vec2 p) {
             // Starts above any real distance so that the first tooth replaces it. Teeth span 0.52
             // to 0.92 from the centre, rooted in the 0.62 disc.
             float teeth = 1e9f;
             for (int k = 0; k < 8; ++k)
                 teeth = std::min(teeth,
                                  Box(Rotate(p, 45.0f * k), {0.0f, 0.72f}, {0.14f, 0.2f}, 0.04f));
             return Cut(Union({Circle(p, {0, 0}, 0.62f), teeth}), Circle(p, {0, 0}, 0.26f));
         }},
        {"hand",
         [](vec2 p) {
             // Pointing up, as a finger taps: index finger, the folded ones, thumb, cuff.
             return Union({Segment(p, {-0.02f, -0.1f}, {-0.02f, 0.74f}, 0.14f),
                           Box(p, {0.12f, -0.4f}, {0.34f, 0.34f}, 0.16f),
                           Circle(p, {0.2f, -0.06f}, 0.13f), Circle(p, {0.4f, -0.12f}, 0.12f),
                           Segment(p, {-0.2f, -0.34f}, {-0.44f, -0.06f}, 0.11f),
                           Box(p, {0.12f, -0.86f}, {0.3f, 0.08f}, 0.03f)});
         }},
        {"sword", [](vec2 p) { return Sword(Rotate(p, -45.0f)); }},
        {"swordlength",
         [](vec2 p) {
             return Union({Sword(Rotate(p + vec2(0.3f, 0.0f), -20.0f)),
                           Arrow(p, {0.62f, -0.6f}, {0.62f, 0.75f}, 0.07f, 0.2f)});
         }},
        {"bow", Bow},
        {"multishot",
         [](vec2 p) {
             // Here Rotate turns the arrow's end point, not the sample, so +28 swings the tip
             // left, to about (-0.4, 0.75).
             return Union({Arrow(p, {0, -0.85f}, {0, 0.85f}, 0.05f, 0.16f),
                           Arrow(p, {0, -0.85f}, Rotate({0, 0.85f}, 28.0f), 0.05f, 0.16f),
                           Arrow(p, {0, -0.85f}, Rotate({0, 0.85f}, -28.0f), 0.05f, 0.16f)});
         }},
        {"throughshot",
         [](vec2 p) {
             // The absolute value of a circle's distance, less 0.09, makes a ring from radius 0.36
             // to 0.54.
             return Union({std::abs(Circle(p, {0.1f, 0}, 0.45f)) - 0.09f,
                           Arrow(p, {-0.9f, 0}, {0.9f, 0}, 0.06f, 0.18f)});
         }},
        {"shield", Shield},
        {"shieldwidth",
         [](vec2 p) {
             // Scaling p up shrinks the shape, and dividing the result brings the distance back to
             // icon units; without that the edge ramp would be too steep. The half width becomes
             // 0.62 / 1.55 = 0.4, clear of the arrows starting at 0.45.
             return Union({Shield(p * 1.55f) / 1.55f,
                           Arrow(p, {-0.45f, 0}, {-0.95f, 0}, 0.06f, 0.16f),
                           Arrow(p, {0.45f, 0}, {0.95f, 0}, 0.06f, 0.16f)});
         }},
        {"electro", Bolt},
        {"multishock",
         [](vec2 p) {
             // The offset is subtracted before scaling, so it stays in icon units.
             return Union({Bolt((p - vec2(-0.35f, 0.1f)) * 1.6f) / 1.6f,
                           Bolt((p - vec2(0.38f, -0.1f)) * 1.6f) / 1.6f});
         }},
        {"move",
         [](vec2 p) {
             auto chevron = [&](float y) {
                 return Union({Segment(p, {-0.55f, y - 0.3f}, {0.0f, y + 0.2f}, 0.12f),
                               Segment(p, {0.55f, y - 0.3f}, {0.0f, y + 0.2f}, 0.12f)});
             };
             return Union({chevron(0.35f), chevron(-0.3f)});
         }},
        {"turn",
         [](vec2 p) {
             // The point at 270 degrees on the arc's circle, (0, -0.58), within the gap between
             // 260 and 300; the head is built around it, pointing right.
             const vec2 tip = 0.58f * vec2(std::cos(pi * 1.5f), std::sin(pi * 1.5f));
             return Union({Arc(p, {0, 0}, 0.58f, -60.0f, 260.0f, 0.12f),
                           Polygon(p, {tip + vec2(0.0f, 0.32f), tip + vec2(0.0f, -0.32f),
                                       tip + vec2(0.36f, 0.0f)})});
         }},
        {"cannon",
         [](vec2 p) {
             // Moves and turns the sample into the barrel's own axes, which raises the muzzle 30
             // degrees to the right.
             const vec2 barrel = Rotate(p - vec2(0.05f, 0.1f), -30.0f);
             return Union({Box(barrel, {0.15f, 0.0f}, {0.65f, 0.22f}, 0.12f),
                           Circle(p, {-0.3f, -0.42f}, 0.3f),
                           Box(p, {0.1f, -0.72f}, {0.7f, 0.07f})});
         }},
        // The target marker: a chevron pointing up, which the marker turns towards its target.
        {"marker",
         [](vec2 p) {
             return Polygon(p, {{0.0f, 0.9f}, {0.8f, -0.6f}, {0.0f, -0.2f}, {-0.8f, -0.6f}});
         }},
        // The boss's badge on the marker: a three-pointed crown over its band.
        {"crown",
         [](vec2 p) {
             return Union({Polygon(p, {{-0.8f, -0.35f},
                                       {-0.85f, 0.6f},
                                       {-0.4f, 0.1f},
                                       {0.0f, 0.75f},
                                       {0.4f, 0.1f},
                                       {0.85f, 0.6f},
                                       {0.8f, -0.35f}}),
                           Box(p, {0, -0.55f}, {0.8f, 0.14f}, 0.05f),
                           Circle(p, {-0.85f, 0.66f}, 0.12f), Circle(p, {0.0f, 0.82f}, 0.12f),
                           Circle(p, {0.85f, 0.66f}, 0.12f)});
         }},
        {"explosionradius",
         [](vec2 p) {
             // Ten spikes, 36 degrees apart, share a base at the centre, and a disc fills the
             // core.
             float star = 1e9f;
             for (int k = 0; k < 10; ++k)
                 star = std::min(star, Polygon(Rotate(p, 36.0f * k),
                                               {{-0.16f, 0.0f}, {0.16f, 0.0f}, {0.0f, 0.62f}}));
             return Union(
                 {star, Circle(p, {0, 0}, 0.3f), std::abs(Circle(p, {0, 0}, 0.86f)) - 0.06f});
         }},
    };
    return shapes;
}

}  // namespace

// Built once from the map, hence in alphabetical order.
const std::vector<std::string>& IconArt::Names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const auto& entry : Shapes())
            out.push_back(entry.first);
        return out;
    }();
    return names;
}

std::vector<uint8_t> IconArt::Draw(const std::string& name, int size) {
    auto found = Shapes().find(name);
    if (found == Shapes().end()) return {};
    std::vector<uint8_t> texels(static_cast<size_t>(size) * static_cast<size_t>(size));
    // The shapes keep within 0.95 of the edge, so the field's spread fits inside the tile.
    const float texelsPerUnit = 0.5f * static_cast<float>(size - 2 * FontAtlas::spread);
    for (int row = 0; row < size; ++row) {
        for (int column = 0; column < size; ++column) {
            // Samples texel centres, and flips y because rows run downwards while icon y runs up.
            const vec2 p((static_cast<float>(column) + 0.5f - 0.5f * size) / texelsPerUnit,
                         (0.5f * size - static_cast<float>(row) - 0.5f) / texelsPerUnit);
            const float distance = found->second(p) * texelsPerUnit;
            // Three texels outside gives 128 - 64 = 64, and six gives 0. Six inside would give
            // 256, so the clamp is needed before the cast to a byte.
            const float value = 128.0f - distance * (128.0f / FontAtlas::spread);
            texels[static_cast<size_t>(row) * size + static_cast<size_t>(column)] =
                static_cast<uint8_t>(std::clamp(value, 0.0f, 255.0f));
        }
    }
    return texels;
}

}  // namespace cf
