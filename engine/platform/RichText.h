#pragma once
// Rich-text markup of the text components: <color=NAME> / <color=#RRGGBB>
// / <color=#RRGGBBAA> ... </color>, <b>...</b> and <i>...</i>, nested. A tag
// that is not one of these, or is malformed, stays in the text as typed, the
// way the player would see a typo in a translation.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct RichSpan {
    std::string text;
    Color color;
    bool bold = false;
    bool italic = false;
    bool operator==(const RichSpan&) const = default;
};

// Splits markup into spans; base colour and style apply outside every tag.
// Adjacent spans always differ in colour or style.
std::vector<RichSpan> parseRichText(std::string_view markup, Color base, bool bold = false, bool italic = false);

// The named colours of the markup (red, yellow, green, blue, white, black,
// orange, ...; case-insensitive) or "#RRGGBB" / "#RRGGBBAA".
std::optional<Color> parseColor(std::string_view text);

}  // namespace engine
