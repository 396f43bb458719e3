/*
 * Splits a label's string into character and sprite runs and keeps the size that fits its box.
 * SetText parses at once but leaves the fit to the next FittedSize call, which measures the parsed
 * runs.
 */
#include "engine/ui/Text.h"

#include <charconv>
#include <string_view>

#include "engine/ui/TextFit.h"

namespace cf {

namespace {

constexpr std::string_view spriteTag = "<sprite=";
// Far more sprites than any atlas holds; longer numbers are not tags.
constexpr size_t maxIndexDigits = 4;

// The sprite index of a well-formed tag at the start of text, and the tag's length.
bool ReadSpriteTag(std::string_view text, int& index, size_t& length) {
    if (!text.starts_with(spriteTag)) return false;
    const size_t close = text.find('>', spriteTag.size());
    if (close == std::string_view::npos) return false;
    const std::string_view digits = text.substr(spriteTag.size(), close - spriteTag.size());
    if (digits.empty() || digits.size() > maxIndexDigits) return false;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    // Digits must be consumed to the end, so "1a" is refused; from_chars accepts a minus sign,
    // hence the check for negatives.
    if (error != std::errc() || end != digits.data() + digits.size() || index < 0) return false;
    length = close + 1;
    return true;
}

}  // namespace

void Text::SetText(std::string_view value) {
    if (value == content) return;
    content.assign(value);
    Parse(content, parsed);
    // Marks the kept fit as stale, since no positive font size equals -1.
    fittedFor = -1.0f;
}

float Text::FittedSize(glm::vec2 box) const {
    if (fittedFor != fontSize || fittedBox != box) {
        fitted = TextFit::Size(parsed, fontSize, box);
        fittedFor = fontSize;
        fittedBox = box;
    }
    return fitted;
}

std::vector<TextRun> Text::Parse(const std::string& text) {
    std::vector<TextRun> runs;
    Parse(text, runs);
    return runs;
}

void Text::Parse(std::string_view text, std::vector<TextRun>& runs) {
    runs.clear();
    std::string_view rest(text);
    std::string pending;
    while (!rest.empty()) {
        int index = 0;
        size_t length = 0;
        if (ReadSpriteTag(rest, index, length)) {
            // Characters before the tag go out first to keep the order: "+5<sprite=0>" becomes
            // "+5", then sprite 0.
            if (!pending.empty()) runs.push_back(TextRun{std::move(pending), -1});
            // A moved-from string has unspecified contents, so it is emptied before reuse.
            pending.clear();
            runs.push_back(TextRun{"", index});
            rest.remove_prefix(length);
        } else {
            // A malformed tag gives up one byte at a time, so a valid tag starting inside it is
            // still found.
            pending.push_back(rest.front());
            rest.remove_prefix(1);
        }
    }
    if (!pending.empty()) runs.push_back(TextRun{std::move(pending), -1});
}

}  // namespace cf
