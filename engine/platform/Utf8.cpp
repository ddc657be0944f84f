/*
 * Converts between UTF-8 bytes and code points. decode reads the length from the lead byte,
 * gathers the continuation bytes and then checks the value; a failed sequence advances by one
 * byte, so decoding resumes at the next.
 */
#include "engine/platform/Utf8.h"

namespace engine::utf8 {

std::vector<Codepoint> decode(std::string_view text) {
    std::vector<Codepoint> out;
    // Each code point takes at least one byte, so this never has to grow.
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char b = s[i];
        std::size_t len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        char32_t cp = 0xFFFD;
        if (len == 1) {
            cp = b;
        } else if (len > 1 && i + len <= n) {
            // The shift leaves the lead byte's payload bits: for length 3, 0x7F >> 3 is 0x0F.
            cp = b & (0x7F >> len);
            bool ok = true;
            for (std::size_t k = 1; k < len; ++k) {
                if ((s[i + k] & 0xC0) != 0x80) {
                    ok = false;
                    break;
                }
                cp = (cp << 6) | (s[i + k] & 0x3F);
            }
            // Overlong forms, surrogates and values past U+10FFFF are errors.
            static constexpr char32_t minimum[] = {0, 0, 0x80, 0x800, 0x10000};
            // The bytes C0 80 decode to 0, below the two-byte minimum of 0x80, so they give two
            // U+FFFD.
            if (!ok || cp < minimum[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
                cp = 0xFFFD;
                len = 1;
            }
        } else {
            len = 1;
        }
        out.push_back({cp, i, len});
        i += len;
    }
    return out;
}

// U+00E9 takes the second branch and becomes C3 A9.
void append(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace engine::utf8
