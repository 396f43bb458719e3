#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

struct stbtt_fontinfo;

namespace cf {

// The UI's one texture: signed-distance glyphs of the game's font, baked on first use, and the
// interface icons (IconArt) packed beside them. Distance fields keep text crisp at every size and
// give the soft shadow for free. Metrics are in line units: a line of text is 1 high.
class FontAtlas {
public:
    static constexpr int size = 1024;  // texels per side; one byte each
    // 0.5 of the range lies on the outline; one unit of distance is `spread` texels.
    static constexpr int spread = 6;

    struct Glyph {
        glm::vec2 uvMin{0.0f}, uvMax{0.0f};
        // The quad relative to the pen on the baseline (y up), in line units.
        glm::vec2 offset{0.0f}, extent{0.0f};
        float advance = 0.0f;
        bool visible = false;  // a space has an advance and nothing to draw
    };

    // Throws std::runtime_error when the font cannot be read.
    explicit FontAtlas(const std::string& fontFile);
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;
    ~FontAtlas();

    // Bakes the glyph if it is new; a character the font lacks (or that no longer fits) is
    // drawn as '?'.
    const Glyph& GlyphFor(uint32_t codepoint);
    float Kerning(uint32_t left, uint32_t right) const;
    float ascent() const { return ascentUnits; }  // baseline to the top of a line

    // Packs a distance-field image (same conventions as the glyphs); false when it does not fit.
    bool AddIcon(const std::string& name, int width, int height, const std::vector<uint8_t>& sdf);
    // Null when there is no such icon.
    const Glyph* Icon(const std::string& name) const;

    const std::vector<uint8_t>& pixels() const { return image; }
    // Rows changed since the last MarkUploaded, for a partial texture update; empty range when
    // nothing changed.
    int dirtyTop() const { return dirtyLow; }
    int dirtyBottom() const { return dirtyHigh; }
    void MarkUploaded();

    // "é" and friends: decodes UTF-8, with U+FFFD for malformed bytes.
    static std::vector<uint32_t> Decode(const std::string& utf8);

private:
    bool Pack(int width, int height, const uint8_t* source, glm::vec2& uvMin, glm::vec2& uvMax);
    Glyph Bake(uint32_t codepoint);

    std::vector<uint8_t> fontData;
    std::unique_ptr<stbtt_fontinfo> font;
    float unitScale = 1.0f;  // font units to line units
    float bakeScale = 1.0f;  // font units to texels
    float texelsPerLine = 1.0f;
    float ascentUnits = 0.8f;
    std::unordered_map<uint32_t, Glyph> glyphs;
    std::unordered_map<std::string, Glyph> icons;
    std::vector<uint8_t> image;
    int penX = 1, penY = 1, shelfHeight = 0;
    int dirtyLow = 0, dirtyHigh = size;
};

}  // namespace cf
