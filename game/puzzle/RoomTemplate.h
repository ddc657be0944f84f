#pragma once
// A room as its content file describes it, in picture units: the drawn
// picture (shapes), then per sticker its emoji, where it belongs, its size
// and its scale in the tray. RoomFactory turns it into the room's objects.
#include <string>
#include <vector>

#include "engine/core/Math.h"

struct RoomTemplate {
    // One drawn part of the picture: a shape or an emoji decoration.
    struct Shape {
        enum class Kind { Rect, Round, Gradient, Circle, Emoji };
        Kind kind = Kind::Rect;
        engine::Color color{1, 1, 1, 1};
        engine::Color color2{1, 1, 1, 1};  // the gradient's bottom
        float radius = 0;                  // round corners
        std::string emoji;                 // decorations
        engine::Vec2 pos;                  // centre, from the picture's centre (y up)
        engine::Vec2 size{100, 100};
    };
    struct Sticker {
        std::string emoji;
        engine::Vec2 target;  // centre of its place, from the picture's centre (y up)
        float size = 120;     // height of its picture when placed
        float trayScale = 0;  // 0: the default 0.65
    };

    std::string file;      // display name of the content file, for messages
    int id = 0;            // 1..n normal, 1000 + n big
    std::string key;       // "room_living_room": the caption's text key
    std::string roomName;  // big rooms carry "Big" in it
    bool big = false;
    engine::Vec2 pictureSize{1000, 1000};
    engine::Color pictureTop{1, 1, 1, 1}, pictureBottom{1, 1, 1, 1};
    engine::Color bgTop{1, 1, 1, 1}, bgBottom{1, 1, 1, 1};  // gameplay background
    std::string demoEmoji;  // the finished room on the preview and victory screens
    std::vector<Shape> shapes;
    std::vector<Sticker> stickers;
};

// Emoji glyph cells are 136 x 128: a picture of height s is this much wider.
inline constexpr float kEmojiAspect = 136.0f / 128.0f;
