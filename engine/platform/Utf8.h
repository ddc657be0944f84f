#pragma once
// UTF-8 decoding for the text layout. Malformed bytes decode as U+FFFD, one
// per byte, so a broken string still lays out instead of stopping.
#include <string>
#include <string_view>
#include <vector>

namespace engine::utf8 {

struct Codepoint {
    char32_t value;
    std::size_t offset;  // byte offset of its first byte
    std::size_t length;  // bytes it takes
};

std::vector<Codepoint> decode(std::string_view text);
void append(std::string& out, char32_t cp);

}  // namespace engine::utf8
