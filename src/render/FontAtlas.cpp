/*
 * Bakes glyphs on first use into a single-channel distance-field image and caches their metrics
 * and texture coordinates. GlyphFor looks in the cache and calls Bake on a miss; Bake and AddIcon
 * both place their bitmaps through Pack, so text and icons share the same space. Pack also widens
 * the band of changed rows, which MarkUploaded resets. Glyph metrics are in line heights, so a
 * caller multiplies them by its text size.
 */
#include "render/FontAtlas.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <stb_truetype.h>

#include "engine/ui/TextMetrics.h"

namespace cf {

namespace {

// Glyphs are baked 40 texels to a line: sharp up to about three times that on screen, and 300
// or so fit the atlas (Latin, Greek and Cyrillic with room to spare).
constexpr float bakeLineHeight = 40.0f;

}  // namespace

FontAtlas::FontAtlas(const std::string& fontFile)
    : font(std::make_unique<stbtt_fontinfo>()), image(static_cast<size_t>(size) * size, 0) {
    std::ifstream in(fontFile, std::ios::binary);
    // stbtt_fontinfo keeps a pointer into this buffer, so it must stay alive and unchanged as long
    // as font is used.
    fontData.assign(std::istreambuf_iterator<char>(in), {});
    if (fontData.empty() || !stbtt_InitFont(font.get(), fontData.data(),
                                            stbtt_GetFontOffsetForIndex(fontData.data(), 0)))
        throw std::runtime_error("cannot read the font " + fontFile);
    // At this scale ascent minus descent is 1, which turns font units into line heights.
    unitScale = stbtt_ScaleForPixelHeight(font.get(), 1.0f);
    bakeScale = stbtt_ScaleForPixelHeight(font.get(), bakeLineHeight);
    texelsPerLine = bakeLineHeight;
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(font.get(), &ascent, &descent, &gap);
    ascentUnits = static_cast<float>(ascent) * unitScale;
}

FontAtlas::~FontAtlas() = default;

const FontAtlas::Glyph& FontAtlas::GlyphFor(uint32_t codepoint) {
    auto found = glyphs.find(codepoint);
    if (found != glyphs.end()) return found->second;
    // Bake may itself add '?' to the cache, so the new entry is inserted only after it returns. A
    // substitute is stored under the requested codepoint too, and later lookups skip the bake.
    return glyphs.emplace(codepoint, Bake(codepoint)).first->second;
}

FontAtlas::Glyph FontAtlas::Bake(uint32_t codepoint) {
    const int index = stbtt_FindGlyphIndex(font.get(), static_cast<int>(codepoint));
    // Index 0 means the font lacks the character. '?' is exempt, or a font without it would
    // recurse forever.
    if (index == 0 && codepoint != '?') return GlyphFor('?');
    Glyph glyph;
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(font.get(), index, &advance, &bearing);
    glyph.advance = static_cast<float>(advance) * unitScale;
    int width = 0, height = 0, xoff = 0, yoff = 0;
    // The outline has value 128 and the field changes by 128 over spread texels: half of spread
    // outside gives 64, the full spread outside gives 0.
    unsigned char* sdf = stbtt_GetGlyphSDF(font.get(), bakeScale, index, spread, 128,
                                           128.0f / spread, &width, &height, &xoff, &yoff);
    // A glyph with no outline, such as a space, keeps its advance but is not marked visible.
    if (!sdf) return glyph;
    const bool packed = Pack(width, height, sdf, glyph.uvMin, glyph.uvMax);
    stbtt_FreeSDF(sdf, nullptr);
    // When the atlas is full, '?' stands in; if '?' itself does not fit, it still advances the pen
    // but stays invisible.
    if (!packed) return codepoint == '?' ? glyph : GlyphFor('?');
    glyph.visible = true;
    // The bitmap's top-left sits (xoff, yoff) texels from the pen, y down.
    glyph.offset = {static_cast<float>(xoff) / texelsPerLine,
                    -static_cast<float>(yoff + height) / texelsPerLine};
    glyph.extent = {static_cast<float>(width) / texelsPerLine,
                    static_cast<float>(height) / texelsPerLine};
    return glyph;
}

float FontAtlas::Kerning(uint32_t left, uint32_t right) const {
    return static_cast<float>(stbtt_GetCodepointKernAdvance(font.get(), static_cast<int>(left),
                                                            static_cast<int>(right))) *
           unitScale;
}

bool FontAtlas::AddIcon(const std::string& name, int width, int height,
                        const std::vector<uint8_t>& sdf) {
    // Pack copies width * height bytes without knowing the buffer's length, so a mismatch has to
    // be refused here.
    if (sdf.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) return false;
    Glyph icon;
    if (!Pack(width, height, sdf.data(), icon.uvMin, icon.uvMax)) return false;
    icon.visible = true;
    icon.extent = {1.0f, 1.0f};
    // Adding a name again replaces its entry, but the earlier bitmap keeps its place in the atlas.
    icons[name] = icon;
    return true;
}

const FontAtlas::Glyph* FontAtlas::Icon(const std::string& name) const {
    auto found = icons.find(name);
    return found == icons.end() ? nullptr : &found->second;
}

bool FontAtlas::Pack(int width, int height, const uint8_t* source, glm::vec2& uvMin,
                     glm::vec2& uvMax) {
    // Shelves, left to right, top to bottom, a texel apart so filtering never bleeds.
    if (penX + width + 1 > size) {
        penX = 1;
        penY += shelfHeight + 1;
        shelfHeight = 0;
    }
    // Tested before any copying, so a refused bitmap leaves the image and the dirty rows
    // untouched. The 2 is a free texel on either side.
    if (width + 2 > size || penY + height + 1 > size) return false;
    for (int row = 0; row < height; ++row)
        std::memcpy(&image[static_cast<size_t>(penY + row) * size + static_cast<size_t>(penX)],
                    source + static_cast<size_t>(row) * static_cast<size_t>(width),
                    static_cast<size_t>(width));
    // Image rows run downwards while glyph y runs upwards, so uvMin takes the bottom row: 30 rows
    // packed at penY 1 give it v = 31 / size and uvMax 1 / size.
    uvMin = {static_cast<float>(penX) / size, static_cast<float>(penY + height) / size};
    uvMax = {static_cast<float>(penX + width) / size, static_cast<float>(penY) / size};
    dirtyLow = std::min(dirtyLow, penY);
    dirtyHigh = std::max(dirtyHigh, penY + height);
    penX += width + 1;
    shelfHeight = std::max(shelfHeight, height);
    return true;
}

void FontAtlas::MarkUploaded() {
    // An empty band, low above high, lets the next Pack's min and max start from its own rows.
    dirtyLow = size;
    dirtyHigh = 0;
}

std::vector<uint32_t> FontAtlas::Decode(const std::string& utf8) {
    std::vector<uint32_t> out;
    TextMetrics::Decode(utf8, out);
    return out;
}

}  // namespace cf
