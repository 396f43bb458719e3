#pragma once

// GLSL for every pass, in the subset GLSL ES 3.0 and desktop GLSL 3.30 share (Shader adds the
// version line). Colours are worked in display space: content picks them by eye.
namespace cf::shaders {

// Shared by every lit pass: one soft directional light, a sky/ground hemisphere, a rim term that
// lightens bright bodies and darkens dark ones (so mint cells and red enemies both stand out
// from a mid-tone ground), and the "_Glow" flash towards white.
inline constexpr const char* lighting = R"(
uniform vec3 uLightDir;
uniform vec3 uSkyColour;
uniform vec3 uBounceColour;
uniform vec3 uCameraPos;
uniform vec3 uCameraForward;
uniform float uOrtho;
uniform vec3 uFogColour;
uniform vec2 uFog;

vec3 ViewDir(vec3 world) {
    return uOrtho > 0.5 ? -uCameraForward : normalize(uCameraPos - world);
}

vec3 Ambient(vec3 n) {
    return mix(uBounceColour, uSkyColour, n.y * 0.5 + 0.5);
}

float Wrap(vec3 n) {
    return clamp((dot(n, uLightDir) + 0.3) / 1.3, 0.0, 1.0);
}

// Hemisphere and wrapped sun together: what a surface facing n receives.
vec3 Irradiance(vec3 n) {
    return Ambient(n) * 0.45 + Wrap(n) * vec3(0.74, 0.72, 0.68);
}

// Far things fade into the sky colour: the ground's edge and the scenery beyond never show.
vec3 Fog(vec3 colour, vec3 world) {
    return mix(colour, uFogColour, smoothstep(uFog.x, uFog.y, length(world - uCameraPos)));
}

vec3 Shade(vec3 base, vec3 n, vec3 v, float glow) {
    vec3 colour = base * Irradiance(n);
    vec3 h = normalize(uLightDir + v);
    colour += vec3(0.3) * pow(max(dot(n, h), 0.0), 32.0);
    float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0);
    float luminance = dot(base, vec3(0.299, 0.587, 0.114));
    vec3 rimColour = mix(base * 0.3, mix(base, vec3(1.0), 0.7), smoothstep(0.3, 0.5, luminance));
    colour = mix(colour, rimColour, rim * 0.65);
    return mix(colour, vec3(1.0), clamp(glow, 0.0, 1.0));
}
)";

inline constexpr const char* meshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColour;
layout(location = 7) in float aGlow;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColour;
out float vGlow;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    mat3 linear = mat3(model);
    // Rotation times scale: dividing by the squared axis scales gives the inverse transpose
    // without a per-vertex matrix inverse.
    vec3 scale2 = vec3(dot(linear[0], linear[0]), dot(linear[1], linear[1]),
                       dot(linear[2], linear[2]));
    vNormal = linear * (aNormal / max(scale2, vec3(1e-8)));
    vWorld = world.xyz;
    vColour = aColour;
    vGlow = aGlow;
    gl_Position = uViewProj * world;
}
)";

inline constexpr const char* meshFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColour;
in float vGlow;
uniform float uTwoSided;
out vec4 outColour;
void main() {
    vec3 n = normalize(vNormal);
    vec3 v = ViewDir(vWorld);
    if (uTwoSided > 0.5 && dot(n, v) < 0.0) n = -n;
    outColour = vec4(Fog(Shade(vColour.rgb, n, v, vGlow), vWorld), vColour.a);
}
)";

// Spheres (cells, eyes, cores, squashed pupils): a quad facing the camera, just big enough to
// cover the bounding sphere, whose fragments cast a ray to find the surface's normal and depth;
// ten times cheaper than meshes on llvmpipe. The ray is taken into the sphere's own frame (the
// inverse of its axes), so a squashed or rotated sphere is as exact as a round one: the rays
// are linear across the quad and interpolate.
inline constexpr const char* sphereVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec3 aCentre;
layout(location = 2) in vec3 aAxisX;
layout(location = 3) in vec3 aAxisY;
layout(location = 4) in vec3 aAxisZ;
layout(location = 5) in vec4 aColour;
layout(location = 6) in float aGlow;
uniform mat4 uViewProj;
uniform vec3 uCameraPos;
uniform vec3 uCameraForward;
uniform vec3 uCameraUp;
uniform float uOrtho;
out vec3 vOrigin;
out vec3 vDir;
out vec3 vWorldOrigin;
out vec3 vWorldDir;
flat out mat3 vNormalMatrix;
flat out vec4 vColour;
flat out float vGlow;
void main() {
    mat3 axes = mat3(aAxisX, aAxisY, aAxisZ);
    mat3 toLocal = inverse(axes);
    float r = 0.5 * max(length(aAxisX), max(length(aAxisY), length(aAxisZ)));
    vec3 toCentre = aCentre - uCameraPos;
    float d = length(toCentre);
    vec3 f = uOrtho > 0.5 ? uCameraForward : toCentre / max(d, 1e-6);
    // The tangent cone from the eye cuts the plane through the centre in a circle of this radius.
    float half_ = uOrtho > 0.5 ? r : r * d / sqrt(max(d * d - r * r, 1e-6));
    if (uOrtho < 0.5 && d <= r * 1.001) half_ = 0.0;
    vec3 side = cross(uCameraUp, f);
    if (dot(side, side) < 1e-8) side = cross(vec3(0.0, 0.0, 1.0), f);
    vec3 right = normalize(side);
    vec3 up = cross(f, right);
    // A pixel's margin keeps the antialiased edge inside the quad.
    vec3 world = aCentre + (right * aCorner.x + up * aCorner.y) * half_ * 1.04;
    vWorldOrigin = uOrtho > 0.5 ? world : uCameraPos;
    vWorldDir = uOrtho > 0.5 ? uCameraForward : world - uCameraPos;
    vOrigin = toLocal * (vWorldOrigin - aCentre);
    vDir = toLocal * vWorldDir;
    vNormalMatrix = transpose(toLocal);
    vColour = aColour;
    vGlow = aGlow;
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

inline constexpr const char* sphereFragment = R"(
in vec3 vOrigin;
in vec3 vDir;
in vec3 vWorldOrigin;
in vec3 vWorldDir;
flat in mat3 vNormalMatrix;
flat in vec4 vColour;
flat in float vGlow;
uniform mat4 uViewProj;
out vec4 outColour;
void main() {
    // |o + t d| = 0.5 in the sphere's frame, d unnormalised: the same t walks the world ray.
    float a = dot(vDir, vDir);
    float b = dot(vOrigin, vDir);
    float miss2 = max(dot(vOrigin, vOrigin) - b * b / a, 0.0);
    float miss = sqrt(miss2);
    // Coverage of the outline in pixels, for a smooth edge.
    float coverage = clamp(0.5 + (0.5 - miss) / max(fwidth(miss), 1e-6), 0.0, 1.0);
    if (coverage <= 0.0) discard;
    float t = (-b - sqrt(max(0.25 - miss2, 0.0) * a)) / a;
    vec3 n = normalize(vNormalMatrix * (vOrigin + t * vDir));
    vec3 hit = vWorldOrigin + t * vWorldDir;
    vec4 clip = uViewProj * vec4(hit, 1.0);
    gl_FragDepth = clamp(clip.z / clip.w * 0.5 + 0.5, 0.0, 1.0);
    float alpha = vColour.a * coverage;
    outColour = vec4(Fog(Shade(vColour.rgb, n, ViewDir(hit), vGlow), hit) * alpha, alpha);
}
)";

// Blob shadows go into the framebuffer's alpha (cleared to 0) with a max blend, so crowds of
// overlapping discs darken the ground once instead of stacking into black; the ground then
// multiplies itself by one minus that alpha.
inline constexpr const char* shadowVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aBlob;
uniform mat4 uViewProj;
out vec2 vLocal;
flat out float vStrength;
void main() {
    vec2 ground = aBlob.xy + aCorner * aBlob.z;
    vLocal = aCorner;
    vStrength = aBlob.w;
    gl_Position = uViewProj * vec4(ground.x, 0.0, ground.y, 1.0);
}
)";

inline constexpr const char* shadowFragment = R"(
in vec2 vLocal;
flat in float vStrength;
out vec4 outColour;
void main() {
    float d = length(vLocal);
    outColour = vec4(0.0, 0.0, 0.0, 0.42 * vStrength * (1.0 - smoothstep(0.25, 1.0, d)));
}
)";

// The ground: one quad under the visible area with a soft lattice of hexagonal cells (a faint
// seam, a tone per cell), larger patches, and fog towards the horizon. Computed, not sampled:
// on llvmpipe one texture read costs more than this arithmetic.
inline constexpr const char* groundVertex = R"(
uniform vec4 uRect;
uniform mat4 uViewProj;
out vec2 vGround;
void main() {
    int i = gl_VertexID;
    vec2 corner = vec2((i == 1 || i == 2 || i == 4) ? 1.0 : 0.0,
                       (i == 2 || i == 4 || i == 5) ? 1.0 : 0.0);
    vGround = mix(uRect.xy, uRect.zw, corner);
    gl_Position = uViewProj * vec4(vGround.x, 0.0, vGround.y, 1.0);
}
)";

inline constexpr const char* groundFragment = R"(
in vec2 vGround;
uniform vec3 uGroundColour;
out vec4 outColour;

float Hash(vec2 p) {
    p = fract(p * vec2(127.1, 311.7));
    p += dot(p, p + 19.19);
    return fract(p.x * p.y);
}

float Noise(vec2 p) {
    vec2 i = floor(p);
    vec2 f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(Hash(i), Hash(i + vec2(1.0, 0.0)), u.x),
               mix(Hash(i + vec2(0.0, 1.0)), Hash(i + vec2(1.0, 1.0)), u.x), u.y);
}

// Distance to the nearest hexagon's edge (0 on the edge, 0.5 at the centre) and its id.
vec3 Hex(vec2 p) {
    const vec2 s = vec2(1.0, 1.7320508);
    vec4 centres = floor(vec4(p, p - vec2(0.5, 1.0)) / s.xyxy) + 0.5;
    vec4 offsets = vec4(p - centres.xy * s, p - (centres.zw + 0.5) * s);
    bool first = dot(offsets.xy, offsets.xy) < dot(offsets.zw, offsets.zw);
    vec2 local = first ? offsets.xy : offsets.zw;
    vec2 id = first ? centres.xy : centres.zw + 0.5;
    vec2 a = abs(local);
    return vec3(0.5 - max(dot(a, s * 0.5), a.x), id);
}

void main() {
    // Cells 2.2 units across, patches about 12.
    vec3 hex = Hex(vGround / 2.2);
    float seam = 1.0 - smoothstep(0.0, 0.04, hex.x);
    float tone = 1.0 + (Hash(hex.yz) - 0.5) * 0.04 + (Noise(vGround * 0.08) - 0.5) * 0.12 -
                 seam * 0.045;
    vec3 colour = uGroundColour * tone * Irradiance(vec3(0.0, 1.0, 0.0));
    outColour = vec4(Fog(colour, vec3(vGround.x, 0.0, vGround.y)), 1.0);
}
)";

// Particles: camera-facing soft discs, premultiplied alpha, unlit (sparks and puffs read as light).
inline constexpr const char* particleVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aParticle;
layout(location = 2) in vec4 aColour;
uniform mat4 uViewProj;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vLocal;
out vec4 vColour;
void main() {
    vec3 world = aParticle.xyz + (uCameraRight * aCorner.x + uCameraUp * aCorner.y) * aParticle.w * 0.5;
    vLocal = aCorner;
    vColour = aColour;
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

inline constexpr const char* particleFragment = R"(
in vec2 vLocal;
in vec4 vColour;
out vec4 outColour;
void main() {
    float d = length(vLocal);
    float alpha = vColour.a * (1.0 - smoothstep(0.55, 1.0, d));
    if (alpha <= 0.0) discard;
    vec3 colour = mix(vColour.rgb, vec3(1.0), (1.0 - smoothstep(0.0, 0.45, d)) * 0.35);
    outColour = vec4(colour * alpha, alpha);
}
)";

// Trails: ribbons built on the CPU facing the camera; alpha falls off across the ribbon.
inline constexpr const char* trailVertex = R"(
layout(location = 0) in vec4 aPosition;
layout(location = 1) in vec4 aColour;
uniform mat4 uViewProj;
out float vAcross;
out vec4 vColour;
void main() {
    vAcross = aPosition.w;
    vColour = aColour;
    gl_Position = uViewProj * vec4(aPosition.xyz, 1.0);
}
)";

inline constexpr const char* trailFragment = R"(
in float vAcross;
in vec4 vColour;
out vec4 outColour;
void main() {
    float alpha = vColour.a * (1.0 - vAcross * vAcross);
    outColour = vec4(vColour.rgb * alpha, alpha);
}
)";

// The game's own UI, drawn last in screen pixels: rounded panels and discs from their distance
// functions, text and icons from the distance-field atlas, the coin painted in gold. One call
// for everything, in the UI model's order.
inline constexpr const char* uiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aLocal;
layout(location = 2) in vec4 aColour;
layout(location = 3) in vec4 aShape;
layout(location = 4) in vec2 aUv;
uniform vec2 uScreen;
out vec2 vLocal;
out vec4 vColour;
flat out vec4 vShape;
out vec2 vUv;
void main() {
    vLocal = aLocal;
    vColour = aColour;
    vShape = aShape;
    vUv = aUv;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* uiFragment = R"(
in vec2 vLocal;
in vec4 vColour;
flat in vec4 vShape;
in vec2 vUv;
uniform sampler2D uAtlas;
out vec4 outColour;

// Coverage of a pixel by a shape at signed distance d (local units, negative inside).
float Coverage(float d) {
    return clamp(0.5 - d / max(fwidth(d), 1e-4), 0.0, 1.0);
}

vec3 Coin(vec2 p, out float alpha) {
    float r = length(p);
    float px = max(fwidth(r), 1e-4);
    alpha = clamp((1.0 - r) / px + 0.5, 0.0, 1.0);
    vec3 gold = vec3(1.0, 0.8, 0.22);
    vec3 rim = vec3(0.85, 0.5, 0.08);
    vec3 c = mix(gold, rim, smoothstep(0.78 - px, 0.78 + px, r));
    float ring = 1.0 - smoothstep(0.035, 0.035 + 1.5 * px, abs(r - 0.58));
    c = mix(c, rim, ring * 0.7);
    float shine = 1.0 - smoothstep(0.0, 0.32, length(p - vec2(-0.3, 0.32)));
    return mix(c, vec3(1.0, 0.98, 0.85), shine * 0.6);
}

void main() {
    int kind = int(vShape.w + 0.5);
    vec3 rgb = vColour.rgb;
    float alpha = 1.0;
    if (kind == 0) {
        vec2 q = abs(vLocal) - vShape.xy + vShape.z;
        alpha = Coverage(length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vShape.z);
    } else if (kind == 1) {
        alpha = Coverage((length(vLocal / vShape.xy) - 1.0) * min(vShape.x, vShape.y));
    } else if (kind == 5) {
        rgb *= Coin(vLocal / vShape.xy, alpha);
    } else {
        float s = texture(uAtlas, vUv).r;
        float w = max(fwidth(s), 1e-4) * 0.7;
        if (kind == 2) {
            alpha = smoothstep(0.5 - w, 0.5 + w, s);
        } else if (kind == 3) {
            alpha = smoothstep(0.15, 0.6, s) * 0.55;
        } else {
            // Icons: the tint with a darker outline just inside the edge.
            alpha = smoothstep(0.5 - w, 0.5 + w, s);
            rgb = mix(rgb * 0.5, rgb, smoothstep(0.66 - w, 0.66 + w, s));
        }
    }
    float a = vColour.a * alpha;
    outColour = vec4(rgb * a, a);
}
)";

}  // namespace cf::shaders
