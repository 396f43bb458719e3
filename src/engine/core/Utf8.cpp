#include "engine/core/Utf8.h"

namespace cf {

namespace {

bool Continuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// The length of the valid sequence at text[at], or 0 when it is not one. The ranges of the second
// byte rule out overlong forms, surrogates and code points past U+10FFFF.
size_t SequenceAt(const std::string& text, size_t at) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (at + length > text.size()) return 0;
    if (byte(1) < low || byte(1) > high) return 0;
    for (size_t i = 2; i < length; ++i)
        if (!Continuation(byte(i))) return 0;
    return length;
}

}  // namespace

size_t Utf8::Repair(std::string& text) {
    size_t at = 0;
    while (at < text.size()) {
        const size_t length = SequenceAt(text, at);
        if (length == 0) break;
        at += length;
    }
    if (at == text.size()) return 0;  // the common case: valid, and nothing copied

    std::string repaired(text, 0, at);
    size_t replaced = 0;
    while (at < text.size()) {
        const size_t length = SequenceAt(text, at);
        if (length > 0) {
            repaired.append(text, at, length);
            at += length;
            continue;
        }
        // One replacement for the lead byte and the continuation bytes that follow it.
        ++replaced;
        repaired += replacement;
        ++at;
        while (at < text.size() && Continuation(static_cast<unsigned char>(text[at])))
            ++at;
    }
    text = std::move(repaired);
    return replaced;
}

}  // namespace cf
