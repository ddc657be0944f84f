#pragma once
// The game's fonts: DejaVu Sans (Latin with accents, regular and bold),
// Lohit Devanagari (Hindi) and Noto Color Emoji, opened through SDL2_ttf with
// HarfBuzz shaping. Text picks a font per codepoint (see faceFor), so one
// label can mix the three. Main thread only, like SDL2_ttf itself.
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>

typedef struct _TTF_Font TTF_Font;

namespace engine {

enum class FontFace { Sans, Devanagari, Emoji };

// A font file is missing or unreadable; the text names the file and the
// Debian package that ships it.
struct FontError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct FontPaths {
    std::filesystem::path sans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::filesystem::path sansBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    std::filesystem::path devanagari = "/usr/share/fonts/truetype/lohit-devanagari/Lohit-Devanagari.ttf";
    std::filesystem::path emoji = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
};

class FontSet {
public:
    // The colour emoji font only has one bitmap strike; glyphs come out at
    // this em size and are scaled by the caller.
    static constexpr int kEmojiStrike = 109;

    // Checks and opens every file (TTF_Init included); throws FontError,
    // after an error log line, when one is missing or unreadable.
    static std::shared_ptr<FontSet> open(const FontPaths& paths = {});
    ~FontSet();
    FontSet(const FontSet&) = delete;
    FontSet& operator=(const FontSet&) = delete;

    // A font of the face at a pixel size (emoji: always the strike size),
    // with TTF style flags applied; owned by the set, opened on first use.
    // Bold Latin uses the bold file; other faces embolden synthetically.
    TTF_Font* font(FontFace face, int pixelSize, bool bold = false, bool italic = false);

    bool provides(FontFace face, char32_t cp);
    // Which face draws cp, given the codepoint after it (0 at the end):
    // emoji codepoints and anything followed by VS16 go to the emoji font
    // when it has them, then the first of Sans, Devanagari, Emoji that has
    // the glyph; Sans (its missing-glyph box) when none has.
    FontFace faceFor(char32_t cp, char32_t next);
    // Codepoints that never start a run of their own: variation selectors,
    // joiners, skin-tone modifiers, tag characters, the keycap mark.
    static bool joinsPrevious(char32_t cp);

    const FontPaths& paths() const { return paths_; }

private:
    explicit FontSet(FontPaths paths);
    const std::filesystem::path& fileFor(FontFace face, bool bold) const;

    FontPaths paths_;
    struct Key {
        int face, size, style;
        auto operator<=>(const Key&) const = default;
    };
    std::map<Key, TTF_Font*> fonts_;
    std::unordered_map<char32_t, unsigned char> coverage_[3];  // 1 has, 0 lacks
};

}  // namespace engine
