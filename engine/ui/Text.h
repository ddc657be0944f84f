#pragma once
// A label. Every setter that changes what would be rasterised bumps
// changeCount(), so the renderer re-rasterises only when it moved.
#include <cstdint>
#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

// Nine positions of text in its box.
enum class TextAnchor {
    UpperLeft = 0, UpperCenter = 1, UpperRight = 2,
    MiddleLeft = 3, MiddleCenter = 4, MiddleRight = 5,
    LowerLeft = 6, LowerCenter = 7, LowerRight = 8,
};

enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

class Text : public Graphic {
    SR_COMPONENT(Text)
public:
    Text();

    const std::string& text() const { return text_; }
    void setText(std::string s);
    const std::string& font() const { return font_; }  // font name; empty: the default
    void setFont(std::string f);
    int fontSize() const { return fontSize_; }
    void setFontSize(int s);
    FontStyle fontStyle() const { return fontStyle_; }
    void setFontStyle(FontStyle s);
    TextAnchor alignment() const { return alignment_; }
    void setAlignment(TextAnchor a);
    float lineSpacing() const { return lineSpacing_; }
    void setLineSpacing(float s);
    bool supportRichText() const { return richText_; }
    void setSupportRichText(bool on);
    // Break lines to the rectangle's width (else lines overflow).
    bool wrap() const { return wrap_; }
    void setWrap(bool on);
    // Best fit: the text is set at the largest size from minSize to maxSize
    // (canvas units, fontSize is then not used) at which it fits its
    // rectangle, lines broken only between words.
    bool resizeTextForBestFit() const { return bestFit_; }
    void setResizeTextForBestFit(bool on);
    int resizeTextMinSize() const { return minSize_; }
    void setResizeTextMinSize(int s);
    int resizeTextMaxSize() const { return maxSize_; }
    void setResizeTextMaxSize(int s);

    // Colour is Graphic::color; the renderer applies its alpha when drawing.
    std::uint64_t changeCount() const { return changes_; }
    // Bumps the counter (e.g. after the language changed the fonts behind it).
    void markChanged() { ++changes_; }

    static void describe(TypeBuilder<Text>& t);

protected:
    std::string text_;
    std::string font_;
    int fontSize_ = 40;
    FontStyle fontStyle_ = FontStyle::Normal;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    float lineSpacing_ = 1.0f;
    bool richText_ = true;
    bool wrap_ = true;
    bool bestFit_ = false;
    int minSize_ = 10;
    int maxSize_ = 40;
    std::uint64_t changes_ = 1;
};

}  // namespace engine
