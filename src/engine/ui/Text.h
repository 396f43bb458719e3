#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/ui/Graphic.h"

namespace cf {

enum class TextAlignment {
    TopLeft,
    Top,
    TopRight,
    Left,
    Center,
    Right,
    BottomLeft,
    Bottom,
    BottomRight
};

// A piece of a label: plain characters, or an inline sprite (`<sprite=0>` is the money icon).
struct TextRun {
    std::string text;  // empty for a sprite
    int sprite = -1;   // the sprite index; -1 for characters

    bool isSprite() const { return sprite >= 0; }
    bool operator==(const TextRun&) const = default;
};

// A label. Its text may hold inline sprite tags, which runs() splits out for the renderer; the
// parse is kept until the text changes.
class Text : public Graphic {
public:
    std::string labelName;   // "info.moneyLabel": listed in the state's `labels`; empty: not listed
    float fontSize = 48.0f;  // canvas units, the height of a line
    TextAlignment alignment = TextAlignment::Center;

    const std::string& text() const { return content; }
    // Copies into the label's own storage, which a counter that changes every pickup reuses.
    void SetText(std::string_view value);
    const std::vector<TextRun>& runs() const { return parsed; }
    // The size the label is drawn at in a box of this size: fontSize, or smaller where the
    // text would run past the box (TextFit). Kept until the text, the size or the box changes.
    float FittedSize(glm::vec2 box) const;

    // `<sprite=N>` with N a decimal index becomes a sprite run; anything else, malformed tags
    // included, stays text as written.
    static std::vector<TextRun> Parse(const std::string& text);
    // The same into runs, reusing its storage.
    static void Parse(std::string_view text, std::vector<TextRun>& runs);

private:
    std::string content;
    std::vector<TextRun> parsed;
    // The last fit: for this box and fontSize, while the text is unchanged.
    mutable glm::vec2 fittedBox{-1.0f};
    mutable float fittedFor = -1.0f;
    mutable float fitted = 0.0f;
};

}  // namespace cf
