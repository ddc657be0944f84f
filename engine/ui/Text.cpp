/*
 * Implements the label's scene binding and its setters, which all go through one helper that
 * stores a value and bumps the change counter only if it differs. The renderer compares that
 * counter to decide when to rasterise again.
 */
#include "engine/ui/Text.h"

#include "engine/core/TypeBuilder.h"

namespace engine {

SR_REGISTER(Text, Graphic, "Text") { Text::describe(t); }

// Binds the members themselves, not the setters, so the counting in setAndCount is not part of
// this path.
void Text::describe(TypeBuilder<Text>& t) {
    t.field("text", &Text::text_)
        .field("font", &Text::font_)
        .field("fontSize", &Text::fontSize_)
        .field("fontStyle", &Text::fontStyle_)
        .field("alignment", &Text::alignment_)
        .field("lineSpacing", &Text::lineSpacing_)
        .field("supportRichText", &Text::richText_)
        .field("wrap", &Text::wrap_)
        .field("resizeTextForBestFit", &Text::bestFit_)
        .field("resizeTextMinSize", &Text::minSize_)
        .field("resizeTextMaxSize", &Text::maxSize_);
}

// The colour belongs to Graphic, so the label's dark grey default is set here and not by a member
// initialiser.
Text::Text() { setColor({0.196f, 0.196f, 0.196f, 1}); }

namespace {
template <class T>
void setAndCount(T& field, T v, std::uint64_t& counter) {
    // Setting the same value every frame therefore costs no re-rasterising: on a new label
    // setFontSize(40) leaves the counter at 1, setFontSize(41) makes it 2.
    if (field == v) return;
    field = std::move(v);
    ++counter;
}
}  // namespace

void Text::setText(std::string s) { setAndCount(text_, std::move(s), changes_); }
void Text::setFont(std::string f) { setAndCount(font_, std::move(f), changes_); }
void Text::setFontSize(int s) { setAndCount(fontSize_, s, changes_); }
void Text::setFontStyle(FontStyle s) { setAndCount(fontStyle_, s, changes_); }
void Text::setAlignment(TextAnchor a) { setAndCount(alignment_, a, changes_); }
void Text::setLineSpacing(float s) { setAndCount(lineSpacing_, s, changes_); }
void Text::setSupportRichText(bool on) { setAndCount(richText_, on, changes_); }
void Text::setWrap(bool on) { setAndCount(wrap_, on, changes_); }
void Text::setResizeTextForBestFit(bool on) { setAndCount(bestFit_, on, changes_); }
void Text::setResizeTextMinSize(int s) { setAndCount(minSize_, s, changes_); }
void Text::setResizeTextMaxSize(int s) { setAndCount(maxSize_, s, changes_); }

}  // namespace engine
