/*
 * Turns a string and a style into a surface in three stages: clusters() cuts the markup spans into
 * units that must stay together, layout() fills lines with them and places the lines in the box,
 * and rasterize() draws the lines onto one target. Measurer serves both layout() and rasterize(),
 * so glyphs are drawn with the fonts and scale they were measured with. render() keeps finished
 * results in a least-recently-used list with an index into it, while measure() and fitSize() stop
 * after the layout.
 */
#include "engine/platform/TextRasterizer.h"

#include <SDL_ttf.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/RichText.h"
#include "engine/platform/Utf8.h"

namespace engine {
namespace {

// Marks that belong to the cluster before them: combining diacritics and
// the Devanagari vowel signs, nasalisation marks and virama.
bool isCombiningMark(char32_t cp) {
    return (cp >= 0x0300 && cp <= 0x036F) || (cp >= 0x0900 && cp <= 0x0903) || (cp >= 0x093A && cp <= 0x094F) ||
           (cp >= 0x0951 && cp <= 0x0957) || (cp >= 0x0962 && cp <= 0x0963);
}
constexpr char32_t kVirama = 0x094D;
constexpr char32_t kZwj = 0x200D;

// A cluster never splits across a line break or a font change.
struct Cluster {
    // Words are made of Ink; a line may wrap at a Space and must end at a Newline.
    enum class Kind { Ink, Space, Newline };
    Kind kind = Kind::Ink;
    std::string text;
    FontFace face = FontFace::Sans;
    int span = 0;
};

// A run drawn with a single SDL_ttf call. span is the index of the first RichSpan that went into
// it, which supplies its look.
struct Piece {
    std::string text;
    FontFace face;
    int span;
};

// ascent and descent are the largest among the pieces and at least those of the sans font, so a
// line without text has a height too. widths runs parallel to pieces.
struct Line {
    std::vector<Piece> pieces;
    std::vector<int> widths;  // per piece
    int width = 0;
    float ascent = 0, descent = 0, height = 0;
    int x = 0;       // left edge relative to the box
    float top = 0;   // relative to the box
};

}  // namespace

// Pieces refer to spans by index, so the spans travel with the lines. The bounds start from the
// box and grow where content reaches past it, which makes minX and minY zero or negative.
struct TextRasterizer::Layout {
    std::vector<RichSpan> spans;
    std::vector<Line> lines;
    bool hasInk = false;
    int contentWidth = 0, contentHeight = 0;
    int minX = 0, minY = 0, maxX = 0, maxY = 0;  // surface bounds relative to the box
    float contentTop = 0;
};

namespace {

// Keeps references to the style and the spans, so both must outlive it. Emoji are measured at
// their fixed strike and scaled: with a 109 px strike, a text size of 32 gives a scale of about
// 0.29, and a run 120 px wide counts as 35.
class Measurer {
public:
    Measurer(FontSet& fonts, const TextStyle& style, const std::vector<RichSpan>& spans)
        : fonts_(fonts), style_(style), spans_(spans), emojiScale_(style.size / float(FontSet::kEmojiStrike)) {}

    TTF_Font* font(FontFace face, int span) {
        const RichSpan& s = spans_[span];
        return fonts_.font(face, style_.size, s.bold, s.italic);
    }
    float scaleOf(FontFace face) const { return face == FontFace::Emoji ? emojiScale_ : 1.0f; }

    int width(const Piece& p) {
        int w = 0, h = 0;
        // A run that SDL_ttf cannot measure counts as zero wide.
        if (p.text.empty() || TTF_SizeUTF8(font(p.face, p.span), p.text.c_str(), &w, &h) != 0) return 0;
        return static_cast<int>(std::lround(w * scaleOf(p.face)));
    }
    float ascent(FontFace face, int span) { return TTF_FontAscent(font(face, span)) * scaleOf(face); }
    // TTF_FontDescent is negative below the baseline; the sign is turned so that the descent adds
    // to the line's height.
    float descent(FontFace face, int span) { return -TTF_FontDescent(font(face, span)) * scaleOf(face); }

    // Consecutive clusters of one font and one look become one piece, so
    // HarfBuzz shapes them together.
    std::vector<Piece> pieces(const std::vector<const Cluster*>& cs) const {
        std::vector<Piece> out;
        for (const Cluster* c : cs) {
            // A space carries the Sans face, so it joins sans text before it but starts a new
            // piece after text in another font.
            if (!out.empty() && out.back().face == c->face && sameLook(out.back().span, c->span)) {
                out.back().text += c->text;
            } else {
                out.push_back({c->text, c->face, c->span});
            }
        }
        return out;
    }
    int width(const std::vector<const Cluster*>& cs) {
        int w = 0;
        for (const auto& p : pieces(cs)) w += width(p);
        return w;
    }

    // Compares the look and not the index, so neighbouring spans of equal colour and weight are
    // shaped as one run.
    bool sameLook(int a, int b) const {
        const RichSpan &x = spans_[a], &y = spans_[b];
        return x.color == y.color && x.bold == y.bold && x.italic == y.italic;
    }

private:
    FontSet& fonts_;
    const TextStyle& style_;
    const std::vector<RichSpan>& spans_;
    float emojiScale_;
};

// prev starts again at 0 for each span, and joining demands the same span, so a combining mark
// that opens a span begins a cluster of its own.
std::vector<Cluster> clusters(FontSet& fonts, const std::vector<RichSpan>& spans) {
    std::vector<Cluster> out;
    for (int si = 0; si < static_cast<int>(spans.size()); ++si) {
        const auto cps = utf8::decode(spans[si].text);
        char32_t prev = 0;
        for (std::size_t i = 0; i < cps.size(); ++i) {
            const char32_t cp = cps[i].value;
            const char32_t next = i + 1 < cps.size() ? cps[i + 1].value : 0;
            const std::string_view bytes(spans[si].text.data() + cps[i].offset, cps[i].length);
            // A carriage return adds no cluster, so a carriage return and line feed pair gives a
            // single Newline.
            if (cp == '\r') continue;
            if (cp == '\n') {
                out.push_back({Cluster::Kind::Newline, {}, FontFace::Sans, si});
            } else if (cp == ' ' || cp == '\t') {
                // A tab becomes one plain space.
                out.push_back({Cluster::Kind::Space, " ", FontFace::Sans, si});
            } else {
                // Devanagari KA, virama, SSA become one cluster: the virama is a combining mark,
                // and SSA joins because prev is then the virama. The cluster keeps the face chosen
                // for its first codepoint.
                const bool joins = !out.empty() && out.back().kind == Cluster::Kind::Ink && out.back().span == si &&
                                   (FontSet::joinsPrevious(cp) || isCombiningMark(cp) || prev == kZwj ||
                                    prev == kVirama);
                if (joins) {
                    out.back().text += bytes;
                } else {
                    out.push_back({Cluster::Kind::Ink, std::string(bytes), fonts.faceFor(cp, next), si});
                }
            }
            prev = cp;
        }
    }
    return out;
}

// Covers each field of TextStyle, the colour without its alpha; a field added there must be added
// here too, or texts that differ in it would share a result. The text comes last, so a separator
// inside it cannot be mistaken for a style field. Colours that round to the same 8 bits share an
// entry.
std::string cacheKey(std::string_view text, const TextStyle& s) {
    const Rgba8 c = toRgba8(s.color);
    return fmt::format("{}|{:02x}{:02x}{:02x}|{}{}|{}{}|{}|{}x{}|{}{}|", s.size, c.r, c.g, c.b, int(s.bold),
                       int(s.italic), int(s.alignH), int(s.alignV), s.lineSpacing, s.boxWidth, s.boxHeight,
                       int(s.wrap), int(s.richText)) +
           std::string(text);
}

}  // namespace

// At least one entry is kept, so render() does not evict the result it has just added.
TextRasterizer::TextRasterizer(std::shared_ptr<FontSet> fonts, std::size_t cacheCapacity)
    : fonts_(std::move(fonts)), capacity_(std::max<std::size_t>(1, cacheCapacity)) {}

TextRasterizer::~TextRasterizer() = default;

// index_ holds iterators into lru_, so the two are emptied together. Results already handed out
// live on through their shared pointers.
void TextRasterizer::clearCache() {
    lru_.clear();
    index_.clear();
    fits_.clear();
}

// The lines first hold pointers into cs, which is complete and const by then; pieces() copies the
// text, so the returned Layout no longer depends on cs. One line exists from the start, so an
// empty text is still one line high.
TextRasterizer::Layout TextRasterizer::layout(std::string_view text, const TextStyle& style) {
    Layout l;
    Color base = style.color;
    // The style's alpha is dropped here, so that a fade neither changes the pixels nor needs a new
    // cache entry.
    base.a = 1;
    if (style.richText) {
        l.spans = parseRichText(text, base, style.bold, style.italic);
    } else {
        l.spans.push_back({std::string(text), base, style.bold, style.italic});
    }
    if (l.spans.empty()) l.spans.push_back({{}, base, style.bold, style.italic});

    Measurer m(*fonts_, style, l.spans);
    const std::vector<Cluster> cs = clusters(*fonts_, l.spans);
    const bool wrap = style.wrap && style.boxWidth > 0;

    // Greedy line filling: a word goes to the next line when it does not fit
    // after the spaces before it; spaces at a wrap are dropped.
    std::vector<std::vector<const Cluster*>> lines(1);
    // Spaces wait here until the next word shows whether they stay on the line or are dropped.
    std::vector<const Cluster*> spaces;
    int lineWidth = 0;
    auto newLine = [&] {
        lines.emplace_back();
        spaces.clear();
        lineWidth = 0;
    };
    std::size_t i = 0;
    while (i < cs.size()) {
        const Cluster& c = cs[i];
        if (c.kind == Cluster::Kind::Newline) {
            // This clears the waiting spaces too, so those just before a line break add no width.
            newLine();
            ++i;
            continue;
        }
        if (c.kind == Cluster::Kind::Space) {
            spaces.push_back(&c);
            ++i;
            continue;
        }
        std::vector<const Cluster*> word;
        for (; i < cs.size() && cs[i].kind == Cluster::Kind::Ink; ++i) word.push_back(&cs[i]);
        l.hasInk = true;
        int w = m.width(word);
        const int sw = m.width(spaces);
        // An empty line takes the word whatever its width, so no blank line is left above a word
        // that is too wide. With a box of 100, a line at 60 and a space of 8, a word of 32 just
        // fits and one of 33 wraps. Spaces that open a line go in with its first word and so act
        // as indentation.
        if (wrap && !lines.back().empty() && lineWidth + sw + w > style.boxWidth) {
            newLine();
        } else {
            lines.back().insert(lines.back().end(), spaces.begin(), spaces.end());
            lineWidth += sw;
            spaces.clear();
        }
        // A word wider than the whole box stays whole on its own line and
        // overflows: breaking inside a word misreads it ("Pula" / "r"); a best
        // fit size shrinks such a text instead.
        lines.back().insert(lines.back().end(), word.begin(), word.end());
        lineWidth += w;
    }
    // Spaces that end the text without a word after them still count on
    // their line (a label that is only spaces keeps its width).
    lines.back().insert(lines.back().end(), spaces.begin(), spaces.end());

    TTF_Font* sans = fonts_->font(FontFace::Sans, style.size, style.bold, style.italic);
    const float sansAscent = TTF_FontAscent(sans), sansDescent = -TTF_FontDescent(sans);
    // What the font's line skip adds beyond ascent and descent, held at zero where the skip is
    // smaller.
    const float gap = std::max(0.0f, TTF_FontLineSkip(sans) - (sansAscent + sansDescent));
    const float spacing = std::max(0.0f, style.lineSpacing);

    float y = 0;
    for (const auto& cl : lines) {
        Line line;
        line.pieces = m.pieces(cl);
        line.ascent = sansAscent;
        line.descent = sansDescent;
        for (const Piece& p : line.pieces) {
            // Measured again on the merged pieces, because shaping a whole run can give another
            // width than the sum of its words.
            const int w = m.width(p);
            line.widths.push_back(w);
            line.width += w;
            line.ascent = std::max(line.ascent, m.ascent(p.face, p.span));
            line.descent = std::max(line.descent, m.descent(p.face, p.span));
        }
        // Spacing scales the line as a whole, and the extra falls below the glyphs: ascent 30,
        // descent 8, gap 2 and spacing 1.5 give a height of 60, with the baseline still 30 below
        // the top.
        line.height = (line.ascent + line.descent + gap) * spacing;
        line.top = y;
        y += line.height;
        l.contentWidth = std::max(l.contentWidth, line.width);
        l.lines.push_back(std::move(line));
    }
    l.contentHeight = static_cast<int>(std::ceil(y));

    const int bw = style.boxWidth > 0 ? style.boxWidth : l.contentWidth;
    const int bh = style.boxHeight > 0 ? style.boxHeight : l.contentHeight;
    l.minX = 0;
    l.maxX = bw;
    for (auto& line : l.lines) {
        switch (style.alignH) {
            case TextAlignH::Left: line.x = 0; break;
            // floor, not a plain cast, so an overflowing line also rounds to the left: a width of
            // 131 in a box of 100 gives -15.5 and so -16. The surface then runs from -16 to 115,
            // and rasterize() sets boxX to 16.
            case TextAlignH::Center: line.x = static_cast<int>(std::floor((bw - line.width) / 2.0)); break;
            case TextAlignH::Right: line.x = bw - line.width; break;
        }
        l.minX = std::min(l.minX, line.x);
        l.maxX = std::max(l.maxX, line.x + line.width);
    }
    switch (style.alignV) {
        case TextAlignV::Top: l.contentTop = 0; break;
        case TextAlignV::Middle: l.contentTop = std::floor((bh - l.contentHeight) / 2.0f); break;
        case TextAlignV::Bottom: l.contentTop = static_cast<float>(bh - l.contentHeight); break;
    }
    // contentTop is a whole number in all three cases above, so the casts lose nothing.
    l.minY = std::min(0, static_cast<int>(l.contentTop));
    l.maxY = std::max(bh, static_cast<int>(l.contentTop) + l.contentHeight);
    return l;
}

TextMetrics TextRasterizer::measure(std::string_view text, const TextStyle& style) {
    const Layout l = layout(text, style);
    return {l.contentWidth, l.contentHeight, static_cast<int>(l.lines.size())};
}

bool TextRasterizer::fitsBox(const TextMetrics& m, const TextStyle& style) {
    // One pixel of slack for rounding of the box itself.
    return (style.boxWidth <= 0 || m.width <= style.boxWidth + 1) &&
           (style.boxHeight <= 0 || m.height <= style.boxHeight + 1);
}

// Each probe costs a full layout, hence the halving search and the remembered answer. The box in
// the style must already be set, as it is what the sizes are tested against.
int TextRasterizer::fitSize(std::string_view text, const TextStyle& style, int minSize, int maxSize) {
    minSize = std::max(1, minSize);
    maxSize = std::max(minSize, maxSize);
    std::string key = fmt::format("{}-{}|", minSize, maxSize) + cacheKey(text, style);
    if (auto it = fits_.find(key); it != fits_.end()) return it->second;
    TextStyle s = style;
    auto fitsAt = [&](int size) {
        s.size = size;
        return fitsBox(measure(text, s), s);
    };
    int best = minSize;
    if (fitsAt(maxSize)) {
        best = maxSize;
    } else {
        // The largest size that fits; sizes grow monotonically in width and height.
        int lo = minSize, hi = maxSize - 1;
        // With sizes 10 to 40 and 27 as the largest that fits, 40 fails first, then 24 fits, 32
        // and 28 fail, 26 and 27 fit.
        while (lo <= hi) {
            const int mid = (lo + hi) / 2;
            if (fitsAt(mid)) {
                best = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
    }
    // A full table is emptied whole; an answer needed again is simply worked out anew.
    if (fits_.size() >= capacity_) fits_.clear();
    fits_.emplace(std::move(key), best);
    return best;
}

std::shared_ptr<const RenderedText> TextRasterizer::render(std::string_view text, const TextStyle& style) {
    std::string key = cacheKey(text, style);
    if (auto it = index_.find(key); it != index_.end()) {
        // splice moves the node without invalidating iterators, so the one stored in index_ stays
        // right.
        lru_.splice(lru_.begin(), lru_, it->second);
        return it->second->second;
    }
    auto result = rasterize(layout(text, style), style);
    // The list entry comes first, because the index stores an iterator to it.
    lru_.emplace_front(key, result);
    index_.emplace(std::move(key), lru_.begin());
    while (lru_.size() > capacity_) {
        // The index entry goes first, while the key in the last list node can still be read.
        index_.erase(lru_.back().first);
        lru_.pop_back();
    }
    return result;
}

std::shared_ptr<const RenderedText> TextRasterizer::rasterize(const Layout& l, const TextStyle& style) {
    auto out = std::make_shared<RenderedText>();
    out->width = l.maxX - l.minX;
    out->height = l.maxY - l.minY;
    out->boxX = -l.minX;
    out->boxY = -l.minY;
    out->contentWidth = l.contentWidth;
    out->contentHeight = l.contentHeight;
    out->lineCount = static_cast<int>(l.lines.size());
    // A text of spaces or line breaks alone still reports its sizes, but gets no surface and does
    // not count as a rasterisation.
    if (!l.hasInk) return out;

    SurfacePtr target = makeRgbaSurface(out->width, out->height);
    if (!target) {
        log::error(fmt::format("Text: cannot make a {}x{} surface: {}", out->width, out->height, SDL_GetError()));
        return out;
    }
    ++rasterizations_;
    Measurer m(*fonts_, style, l.spans);
    for (const Line& line : l.lines) {
        const float baseline = out->boxY + l.contentTop + line.top + line.ascent;
        int x = out->boxX + line.x;
        for (std::size_t k = 0; k < line.pieces.size(); ++k) {
            const Piece& p = line.pieces[k];
            const RichSpan& span = l.spans[p.span];
            // Blank pieces draw nothing but still move x along.
            const bool blank = p.text.find_first_not_of(' ') == std::string::npos;
            if (!blank) {
                // Colour emoji ignore the colour; everything else takes it.
                const Rgba8 c = p.face == FontFace::Emoji ? Rgba8{255, 255, 255, 255} : toRgba8(span.color);
                SurfacePtr glyphs(TTF_RenderUTF8_Blended(m.font(p.face, p.span), p.text.c_str(), {c.r, c.g, c.b, 255}));
                SurfacePtr rgba = toRgba(glyphs.get());
                if (rgba && p.face == FontFace::Emoji) {
                    const float s = m.scaleOf(p.face);
                    // Uses the same scale as the measured width; a side that would round to 0 is
                    // held at 1 px.
                    rgba = resizeArea(rgba.get(), std::max(1, int(std::lround(rgba->w * s))),
                                      std::max(1, int(std::lround(rgba->h * s))));
                }
                // Alpha from markup is worked into the pixels, since the drawer's fade covers the
                // text as a whole: coverage 200 with alpha 128 becomes 200 * 128 / 255 = 100.
                if (rgba && p.face != FontFace::Emoji && c.a < 255) {
                    for (int yy = 0; yy < rgba->h; ++yy)
                        for (int xx = 0; xx < rgba->w; ++xx) {
                            Rgba8 px = pixelAt(rgba.get(), xx, yy);
                            px.a = static_cast<std::uint8_t>(px.a * c.a / 255);
                            setPixel(rgba.get(), xx, yy, px);
                        }
                }
                if (rgba) {
                    // Subtracting the piece's own ascent, not the line's, puts pieces of different
                    // fonts on one baseline.
                    const int top = static_cast<int>(std::lround(baseline - m.ascent(p.face, p.span)));
                    blendOver(target.get(), rgba.get(), x, top);
                }
            }
            // Advances by the laid-out width and not the surface's, so a piece that could not be
            // drawn keeps its room.
            x += line.widths[k];
        }
    }
    out->surface = share(std::move(target));
    return out;
}

}  // namespace engine
