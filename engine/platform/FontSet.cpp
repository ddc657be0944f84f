/*
 * Opens the font files through SDL2_ttf, keeps one handle per face, size and style, and chooses a
 * face for a code point. open() checks the files, starts the library and opens the first handles;
 * font() adds others on demand, and provides() and faceFor() build on it. A font that is missing
 * or cannot be opened is logged and thrown as FontError.
 */
#include "engine/platform/FontSet.h"

#include <SDL_ttf.h>
#include <fmt/format.h>

#include <system_error>

#include "engine/core/Log.h"

namespace engine {
namespace {

[[noreturn]] void fail(const std::string& text) {
    log::error(text);
    throw FontError(text);
}

void checkFile(const std::filesystem::path& file, const char* package) {
    std::error_code ec;
    // With the error_code overload a failed lookup returns false instead of throwing, so it ends
    // in the same message as a missing file.
    if (!std::filesystem::is_regular_file(file, ec))
        fail(fmt::format("Font file missing: {} (install the Debian package {})", file.string(), package));
}

bool isEmojiBlock(char32_t cp) {
    return (cp >= 0x1F000 && cp <= 0x1FAFF) || cp == 0x2B50 || cp == 0x2B55 || (cp >= 0x231A && cp <= 0x231B) ||
           (cp >= 0x23E9 && cp <= 0x23F3) || (cp >= 0x25FD && cp <= 0x25FE);
}

}  // namespace

std::shared_ptr<FontSet> FontSet::open(const FontPaths& paths) {
    checkFile(paths.sans, "fonts-dejavu-core");
    checkFile(paths.sansBold, "fonts-dejavu-core");
    checkFile(paths.devanagari, "fonts-lohit-deva");
    checkFile(paths.emoji, "fonts-noto-color-emoji");
    // Has to succeed before the set exists, because the destructor calls TTF_Quit. If a font()
    // call below throws, the shared pointer destroys the set and so balances this call.
    if (TTF_Init() != 0) fail(fmt::format("Fonts: SDL2_ttf failed to start: {}", TTF_GetError()));
    std::shared_ptr<FontSet> set(new FontSet(paths));
    // Open one size of each now, so a corrupt file fails at start-up too.
    for (FontFace f : {FontFace::Sans, FontFace::Devanagari, FontFace::Emoji}) set->font(f, 16);
    set->font(FontFace::Sans, 16, true);
    return set;
}

FontSet::FontSet(FontPaths paths) : paths_(std::move(paths)) {}

FontSet::~FontSet() {
    // The fonts must be closed before the library shuts down. The set owns the handles, so
    // pointers from font() end with it.
    for (auto& [key, f] : fonts_) TTF_CloseFont(f);
    TTF_Quit();  // reference counted by SDL2_ttf
}

const std::filesystem::path& FontSet::fileFor(FontFace face, bool bold) const {
    switch (face) {
        case FontFace::Sans: return bold ? paths_.sansBold : paths_.sans;
        case FontFace::Devanagari: return paths_.devanagari;
        case FontFace::Emoji: break;
    }
    return paths_.emoji;
}

TTF_Font* FontSet::font(FontFace face, int pixelSize, bool bold, bool italic) {
    if (face == FontFace::Emoji) {
        // Every emoji request shares one size and no style, so all of them end at the same cache
        // entry and callers scale the picture themselves.
        pixelSize = kEmojiStrike;
        bold = italic = false;
    }
    pixelSize = std::max(1, pixelSize);
    const int style = (bold ? TTF_STYLE_BOLD : 0) | (italic ? TTF_STYLE_ITALIC : 0);
    // The key holds the style as asked for, so bold and regular Sans stay apart even though the
    // bold bit is cleared for SDL2_ttf below.
    const Key key{static_cast<int>(face), pixelSize, style};
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;

    const auto& file = fileFor(face, bold);
    TTF_Font* f = TTF_OpenFont(file.c_str(), pixelSize);
    if (!f) fail(fmt::format("Font file unreadable: {}: {}", file.string(), TTF_GetError()));
    // The bold Latin face is a file of its own; elsewhere SDL2_ttf emboldens.
    int ttfStyle = style;
    if (face == FontFace::Sans && bold) ttfStyle &= ~TTF_STYLE_BOLD;
    TTF_SetFontStyle(f, ttfStyle);
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
#if SDL_TTF_VERSION_ATLEAST(2, 20, 0)
    TTF_SetFontDirection(f, TTF_DIRECTION_LTR);
    // Without the script HarfBuzz leaves conjuncts and reordered vowel signs
    // unformed; the other faces let HarfBuzz guess from the text.
    if (face == FontFace::Devanagari && TTF_SetFontScriptName(f, "Deva") != 0) {
        static bool warned = false;
        if (!warned) log::warning("Fonts: this SDL2_ttf has no HarfBuzz; Hindi is drawn unshaped");
        warned = true;
    }
#endif
    fonts_.emplace(key, f);
    return f;
}

bool FontSet::provides(FontFace face, char32_t cp) {
    auto& cache = coverage_[static_cast<int>(face)];
    if (auto it = cache.find(cp); it != cache.end()) return it->second != 0;
    // Coverage depends on the file, not the size, so one small font answers for all sizes. Misses
    // are remembered as well.
    const bool has = TTF_GlyphIsProvided32(font(face, 16), static_cast<Uint32>(cp)) != 0;
    cache.emplace(cp, has ? 1 : 0);
    return has;
}

bool FontSet::joinsPrevious(char32_t cp) {
    return cp == 0xFE0F || cp == 0xFE0E || cp == 0x200D || cp == 0x20E3 || (cp >= 0x1F3FB && cp <= 0x1F3FF) ||
           (cp >= 0xE0020 && cp <= 0xE007F);
}

FontFace FontSet::faceFor(char32_t cp, char32_t next) {
    // A following U+FE0F asks for the emoji picture: U+2764 with it goes to the emoji font if that
    // has the glyph, while U+2764 alone goes to Sans if Sans has it.
    if ((isEmojiBlock(cp) || next == 0xFE0F) && provides(FontFace::Emoji, cp)) return FontFace::Emoji;
    for (FontFace f : {FontFace::Sans, FontFace::Devanagari, FontFace::Emoji})
        if (provides(f, cp)) return f;
    // No face has the character; Sans then draws its missing-glyph mark.
    return FontFace::Sans;
}

}  // namespace engine
