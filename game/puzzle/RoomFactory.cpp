/*
 * Turns a room's compact JSON into a RoomTemplate and a template into a tree of game objects.
 * load() reads the file and hands its text to parse(), which checks it field by field and reports
 * the first fault as text. instantiate() then builds the picture, the tray and the banner under an
 * inactive root, runs checkRoomTree() over the result, and wakes the tree or destroys it. Stickers
 * are tied together by index throughout: sprite, target, silhouette, flag and tray item i belong
 * to sticker i of the file. drawPicture() uses the same drawing code for a picture without
 * stickers.
 */
#include "game/puzzle/RoomFactory.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "engine/json/Tree.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/scene/ContentRoot.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "game/framework/Debug.h"
#include "game/puzzle/ArrangeableItem.h"
#include "game/puzzle/PlacedEffect.h"
#include "game/puzzle/Room.h"
#include "game/puzzle/RoomTemplate.h"
#include "game/state/ContentSorter.h"
#include "game/state/ObjectsTag.h"

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vec2;
using engine::Vec3;
using nlohmann::json;

namespace {

// --- layout of a room on the gameplay canvas (1080 x 1920 or larger) --------------
// The picture sits centred in the play area: above the power-up row and below
// the top bar, which keeps clear of the safe area's top edge.
constexpr float kPlayBottom = 640;       // the power-up row's top (615) and a margin
constexpr float kPlayTopClearance = 200; // the top bar's bottom (185) and a margin
// Taken off both sides: a canvas 1080 wide leaves 1040 for the picture.
constexpr float kPlaySideMargin = 20;
constexpr float kTrayHeight = 330;
constexpr float kTrayBottom = 40;
constexpr float kTraySpacing = 10;
constexpr float kStickerHitFraction = 0.5f;  // the sticker's trigger box against its picture
const Color kSilhouette{0.12f, 0.12f, 0.18f, 0.85f};

// --- sprites ----------------------------------------------------------------------

// One handle per distinct picture, so equal stickers share their raster.
engine::Sprite emojiSprite(const std::string& emoji, float size) {
    static std::map<std::pair<std::string, int>, engine::Sprite> cache;
    // The size is rounded for the key, so 100.2 and 100.4 share one sprite, which keeps the exact
    // size of whichever was asked for first.
    auto key = std::make_pair(emoji, static_cast<int>(std::lround(size)));
    auto& slot = cache[key];
    if (!slot) {
        auto d = std::make_shared<engine::SpriteData>();
        d->name = fmt::format("emoji:{}@{}", emoji, key.second);
        d->kind = engine::SpriteData::Kind::Emoji;
        d->source = emoji;
        d->size = {size, size};
        slot = d;
    }
    return slot;
}

using engine::shapeSprite;

// The picture of the finished room for the level preview and the victory
// screen: rendered from the room itself by tools/room_pictures.cpp (run by
// scripts/room-pictures) into images/rooms/<file name>.png, at most 400 units
// on its longer side. A room without one (a test's own) shows its demo sticker.
engine::Sprite finishedPicture(const RoomTemplate& r) {
    constexpr float kPictureSide = 400;
    const std::filesystem::path rel =
        std::filesystem::path("images/rooms") / (std::filesystem::path(r.file).stem().string() + ".png");
    const std::filesystem::path full = engine::scene::contentRoot() / rel;
    static std::map<std::string, engine::Sprite> cache;
    auto& slot = cache[full.string()];
    if (!slot) {
        std::error_code ec;
        // The fallback returns before the slot is filled, so a missing picture is looked for again
        // on the next call and is found once the file exists.
        if (!std::filesystem::is_regular_file(full, ec)) return emojiSprite(r.demoEmoji, 512);
        auto d = std::make_shared<engine::SpriteData>();
        d->name = "room picture " + rel.string();
        d->kind = engine::SpriteData::Kind::File;
        d->source = full.string();
        // Scales the longer side to 400 and keeps the proportions: a 1000 x 800 picture gets 400 /
        // 1000 = 0.4 and becomes 400 x 320.
        d->size = r.pictureSize * (kPictureSide / std::max(r.pictureSize.x, r.pictureSize.y));
        slot = d;
    }
    return slot;
}

// --- objects ----------------------------------------------------------------------

Transform& rectChild(GameObject& parent, const std::string& name) {
    GameObject& go = GameObject::create(name, &parent);
    go.transform().makeRect();
    return go.transform();
}

// Anchors and pivot both lie at the middle, so pos is the offset from the parent's centre to the
// child's centre. This is the coordinate system of the room file, whose positions are passed in
// unchanged.
Transform& centred(GameObject& parent, const std::string& name, Vec2 pos, Vec2 size) {
    Transform& t = rectChild(parent, name);
    t.setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    t.setPivot({0.5f, 0.5f});
    t.setAnchoredPosition(pos);
    t.setSizeDelta(size);
    return t;
}

// With the anchors at the parent's corners, a zero size delta means exactly the parent's
// rectangle. Layers made this way over one parent share a frame, so a position means the same spot
// in each of them.
Transform& stretched(GameObject& parent, const std::string& name) {
    Transform& t = rectChild(parent, name);
    t.setAnchors({0, 0}, {1, 1});
    t.setPivot({0.5f, 0.5f});
    t.setAnchoredPosition({0, 0});
    t.setSizeDelta({0, 0});
    return t;
}

// Images ignore the pointer unless hits is set, which the tray and its stickers do; decoration
// would otherwise get in the way of what lies under it.
engine::Image& image(Transform& t, engine::Sprite sprite, Color color = {1, 1, 1, 1}, bool hits = false) {
    auto& img = t.gameObject().addComponent<engine::Image>();
    // Emoji rasters are square; the glyph keeps its shape inside the wider box.
    img.preserveAspect = sprite && sprite->kind == engine::SpriteData::Kind::Emoji;
    img.setSprite(std::move(sprite));
    img.setColor(color);
    img.raycastTarget = hits;
    return img;
}

engine::BoxCollider2D& trigger(Transform& t, Vec2 size) {
    auto& box = t.gameObject().addComponent<engine::BoxCollider2D>();
    box.isTrigger = true;
    box.size = size;
    return box;
}

// --- the compact file --------------------------------------------------------------

struct ParseError {
    // The place in the file and then the fault, for example "a.json.picture.size: must be
    // positive". It is thrown by fail() and turned into the caller's error text in parse().
    std::string message;
};

// Being noreturn, it can stand as the last branch of a choice without a dummy value after it.
[[noreturn]] void fail(const std::string& where, const std::string& what) { throw ParseError{where + ": " + what}; }

// Returns a reference into obj, so the parsed document must outlive its use. A value that is not
// an object finds no key and gets the same "is missing" message.
const json& member(const json& obj, const char* key, const std::string& where) {
    auto it = obj.find(key);
    if (it == obj.end()) fail(where, fmt::format("\"{}\" is missing", key));
    return *it;
}

float number(const json& v, const std::string& where) {
    if (!v.is_number()) fail(where, "expected a number");
    return v.get<float>();
}

// The default stands in for an absent key alone: a key that is present with null or a string still
// fails in number().
float numberOr(const json& obj, const char* key, float def, const std::string& where) {
    auto it = obj.find(key);
    return it == obj.end() ? def : number(*it, where + "." + key);
}

std::string text(const json& v, const std::string& where) {
    if (!v.is_string()) fail(where, "expected a string");
    return v.get<std::string>();
}

Vec2 vec2(const json& v, const std::string& where) {
    if (!v.is_array() || v.size() != 2) fail(where, "expected [x, y]");
    return {number(v[0], where + "[0]"), number(v[1], where + "[1]")};
}

// "#RRGGBB" or "#RRGGBBAA".
Color color(const json& v, const std::string& where) {
    const std::string s = text(v, where);
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') fail(where, "expected a colour \"#RRGGBB\"");
    // Reads two hex digits starting at the given index, the '#' being index 0. In "#FF8000"
    // channel(3) sees '8' and '0', builds 8 * 16 + 0 = 128 and returns 128 / 255, about 0.502.
    auto channel = [&](std::size_t at) {
        unsigned value = 0;
        for (std::size_t i = at; i < at + 2; ++i) {
            const char c = s[i];
            value <<= 4;
            if (c >= '0' && c <= '9') value |= unsigned(c - '0');
            else if (c >= 'a' && c <= 'f') value |= unsigned(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F') value |= unsigned(c - 'A' + 10);
            else fail(where, "expected a colour \"#RRGGBB\"");
        }
        return static_cast<float>(value) / 255.0f;
    };
    // Seven characters carry no alpha, so the colour is opaque.
    return {channel(1), channel(3), channel(5), s.size() == 9 ? channel(7) : 1.0f};
}

// The sticker's picture box (emoji cells are a little wider than tall) within the picture.
bool inside(Vec2 centre, Vec2 box, Vec2 picture) {
    // Lets a sticker that touches the picture's edge pass despite float rounding. In a picture
    // 1000 wide, a box 100 wide centred at x = 450 reaches 450 + 50 = 500, which is just the half
    // width and is accepted.
    const float eps = 1e-3f;
    return std::fabs(centre.x) + box.x / 2 <= picture.x / 2 + eps && std::fabs(centre.y) + box.y / 2 <= picture.y / 2 + eps;
}

// The order is top, then bottom; callers unpack it with std::tie and rely on that.
std::pair<Color, Color> gradientPair(const json& obj, const char* key, const std::string& where) {
    const json& g = member(obj, key, where);
    const std::string w = where + "." + key;
    if (!g.is_object()) fail(w, "expected {\"top\": colour, \"bottom\": colour}");
    return {color(member(g, "top", w), w + ".top"), color(member(g, "bottom", w), w + ".bottom")};
}

RoomTemplate::Shape parseShape(const json& s, const std::string& where) {
    using Kind = RoomTemplate::Shape::Kind;
    if (!s.is_object()) fail(where, "expected an object");
    RoomTemplate::Shape shape;
    // The "emoji" key decides first: an entry that has it is read as an emoji even if "shape" is
    // there too, and its colour is not looked at.
    if (s.contains("emoji")) {
        shape.kind = Kind::Emoji;
        shape.emoji = text(s["emoji"], where + ".emoji");
        shape.pos = vec2(member(s, "pos", where), where + ".pos");
        const float size = number(member(s, "size", where), where + ".size");
        if (size <= 0) fail(where + ".size", "must be positive");
        // The file gives the height; the width follows from the emoji cell's aspect, as it does
        // for stickers.
        shape.size = {size * kEmojiAspect, size};
        return shape;
    }
    const std::string kind = text(member(s, "shape", where), where + ".shape");
    shape.color = color(member(s, "color", where), where + ".color");
    // Gives color2 a defined value for the kinds that have one colour; a gradient overwrites it
    // below.
    shape.color2 = shape.color;
    if (kind == "circle") {
        shape.kind = Kind::Circle;
        shape.pos = vec2(member(s, "center", where), where + ".center");
        const float r = number(member(s, "radius", where), where + ".radius");
        if (r <= 0) fail(where + ".radius", "must be positive");
        // Sizes are full extents, so the radius is doubled: radius 50 gives a box of 100 x 100.
        shape.size = {2 * r, 2 * r};
        return shape;
    }
    if (kind == "rect") shape.kind = Kind::Rect;
    else if (kind == "round") shape.kind = Kind::Round;
    else if (kind == "gradient") shape.kind = Kind::Gradient;
    else fail(where + ".shape", fmt::format("unknown shape \"{}\"", kind));
    const json& rect = member(s, "rect", where);
    if (!rect.is_array() || rect.size() != 4) fail(where + ".rect", "expected [x, y, w, h]");
    const float x = number(rect[0], where + ".rect"), y = number(rect[1], where + ".rect");
    const float w = number(rect[2], where + ".rect"), h = number(rect[3], where + ".rect");
    if (w <= 0 || h <= 0) fail(where + ".rect", "needs a positive width and height");
    // The file names a corner and a size, while centred() wants the middle: [-100, 50, 200, 80]
    // becomes centre (0, 90) with size 200 x 80.
    shape.pos = {x + w / 2, y + h / 2};
    shape.size = {w, h};
    // Required for "round" and not read for the other rectangles, so a stray "radius" there goes
    // unnoticed.
    if (shape.kind == Kind::Round) shape.radius = number(member(s, "radius", where), where + ".radius");
    if (shape.kind == Kind::Gradient) shape.color2 = color(member(s, "color2", where), where + ".color2");
    return shape;
}

RoomTemplate parseRoom(const json& doc, const std::string& file) {
    if (!doc.is_object()) fail(file, "expected an object");
    RoomTemplate r;
    r.file = file;
    const json& id = member(doc, "id", file);
    if (!id.is_number_integer()) fail(file + ".id", "expected an integer");
    r.id = id.get<int>();
    // The id alone decides: 1000 is still an ordinary room, 1001 is a big one. Big rooms get the
    // clipping view in buildPicture() and the name that the big-room checks in checkRoomTree()
    // look for.
    r.big = r.id > 1000;
    r.key = text(member(doc, "key", file), file + ".key");
    const std::string name = text(member(doc, "name", file), file + ".name");
    if (name.empty()) fail(file + ".name", "is empty");
    // The room tells a big room by its name.
    r.roomName = r.big && name.find("Big") == std::string::npos ? "Big " + name : name;
    std::tie(r.bgTop, r.bgBottom) = gradientPair(doc, "bg", file);
    r.demoEmoji = text(member(doc, "demo", file), file + ".demo");

    const json& picture = member(doc, "picture", file);
    const std::string pw = file + ".picture";
    if (!picture.is_object()) fail(pw, "expected an object");
    r.pictureSize = vec2(member(picture, "size", pw), pw + ".size");
    // Later code divides by these sides when it fits the picture into an area, so zero has to be
    // refused here.
    if (r.pictureSize.x <= 0 || r.pictureSize.y <= 0) fail(pw + ".size", "must be positive");
    std::tie(r.pictureTop, r.pictureBottom) = gradientPair(picture, "background", pw);
    const json& shapes = member(picture, "shapes", pw);
    if (!shapes.is_array()) fail(pw + ".shapes", "expected an array");
    for (std::size_t i = 0; i < shapes.size(); ++i)
        r.shapes.push_back(parseShape(shapes[i], fmt::format("{}.shapes[{}]", pw, i)));

    const json& stickers = member(doc, "stickers", file);
    if (!stickers.is_array() || stickers.empty()) fail(file + ".stickers", "expected a non-empty array");
    if (stickers.size() > RoomFactory::kMaxStickers)
        fail(file + ".stickers", fmt::format("{} stickers, more than the limit of {} a room may have", stickers.size(),
                                             RoomFactory::kMaxStickers));
    // The index in this array becomes the sticker's itemID and object name, so reordering the file
    // renumbers the stickers.
    for (std::size_t i = 0; i < stickers.size(); ++i) {
        const std::string where = fmt::format("{}.stickers[{}]", file, i);
        const json& s = stickers[i];
        if (!s.is_object()) fail(where, "expected an object");
        RoomTemplate::Sticker st;
        st.emoji = text(member(s, "emoji", where), where + ".emoji");
        if (st.emoji.empty()) fail(where + ".emoji", "is empty");
        st.target = vec2(member(s, "pos", where), where + ".pos");
        st.size = number(member(s, "size", where), where + ".size");
        if (st.size <= 0) fail(where + ".size", "must be positive");
        // The whole box must fit, not just its centre. This relies on pictureSize having been read
        // above. Shapes have no such limit.
        if (!inside(st.target, {st.size * kEmojiAspect, st.size}, r.pictureSize))
            fail(where + ".pos", "puts the sticker outside the picture");
        // 0, also the value for an absent key, means "use the default"; buildTray() then takes
        // 0.65.
        st.trayScale = numberOr(s, "tray", 0.0f, where);
        if (st.trayScale < 0 || st.trayScale > 1) fail(where + ".tray", "must lie in 0..1");
        r.stickers.push_back(std::move(st));
    }
    return r;
}

// --- building ---------------------------------------------------------------------------

struct PlayArea {
    float centreY = 0;  // above the room root's centre
    Vec2 size{1040, 1080};
};

// The free area of the room's parent, which spans the screen on the
// gameplay canvas. Its canvas is fitted first: a canvas that has not been
// shown yet still has the size it was created with.
PlayArea playArea(Transform& roomRoot) {
    GameObject* parent = roomRoot.gameObject().parent();
    engine::Canvas::fitRootAbove(roomRoot.gameObject());
    // Used when the parent is missing, is no rectangle or has no area yet.
    Vec2 span{1080, 1920};
    if (parent && parent->transform().isRect()) {
        const engine::Rect pr = parent->transform().rect();
        if (pr.width > 0 && pr.height > 0) span = {pr.width, pr.height};
    }
    const engine::Rect safe = engine::Screen::safeArea();
    // At least 1, because the next line divides by it.
    const float screenH = static_cast<float>(std::max(1, engine::Screen::height()));
    // The safe area is in pixels and the layout in canvas units. A canvas 1920 high on a screen of
    // 2400 pixels gives 0.8 units per pixel.
    const float unitsPerPixel = span.y / screenH;
    // The strip above the safe area, never negative, plus the top bar's room. With 2400 pixels, y
    // = 0 and a safe height of 2300, the strip is 100 pixels or 80 units, so topInset is 280.
    const float topInset = std::max(0.0f, screenH - (safe.y + safe.height)) * unitsPerPixel + kPlayTopClearance;
    PlayArea a;
    // Continuing that example, the height is 1920 - 280 - 640 = 1000. The floor of 100 keeps the
    // fit scale positive on a very low canvas.
    a.size = {span.x - 2 * kPlaySideMargin, std::max(100.0f, span.y - topInset - kPlayBottom)};
    // Midway between the area's lower and upper edge, measured from the canvas centre instead of
    // its bottom: (640 + 1640) / 2 - 960 = 180 in the same example.
    a.centreY = (kPlayBottom + (span.y - topInset)) * 0.5f - span.y * 0.5f;
    return a;
}

// The room's picture without its stickers: the background and the drawn shapes.
Transform& drawnPicture(const RoomTemplate& r, GameObject& parent) {
    // The background image sits on the picture object itself, not on a child, because
    // checkRoomTree() wants an Image there for a big room. The object is also the parent of the
    // target and placement layers.
    Transform& picture = centred(parent, "Picture", {0, 0}, r.pictureSize);
    image(picture, shapeSprite("rect vgradient", r.pictureTop, r.pictureBottom, r.pictureSize));

    using Kind = RoomTemplate::Shape::Kind;
    Transform& shapes = stretched(picture.gameObject(), "Shapes");
    // The shapes become children in file order, so the order in the file has to be kept.
    for (std::size_t i = 0; i < r.shapes.size(); ++i) {
        const auto& s = r.shapes[i];
        Transform& t = centred(shapes.gameObject(), fmt::format("shape {}", i), s.pos, s.size);
        switch (s.kind) {
            case Kind::Rect: image(t, shapeSprite("rect", s.color, s.color, s.size)); break;
            case Kind::Round: image(t, shapeSprite("rounded", s.color, s.color, s.size, s.radius)); break;
            case Kind::Gradient: image(t, shapeSprite("rect vgradient", s.color, s.color2, s.size)); break;
            case Kind::Circle: image(t, shapeSprite("circle", s.color, s.color, s.size)); break;
            case Kind::Emoji: image(t, emojiSprite(s.emoji, s.size.y)); break;
        }
    }
    return picture;
}

void buildPicture(const RoomTemplate& r, Room& room, Transform& roomRoot,
                  std::vector<engine::Sprite>& stickerSprites) {
    GameObject& rootGo = roomRoot.gameObject();
    const PlayArea area = playArea(roomRoot);
    // A picture larger than the area (every big room) starts shrunk to it; a
    // double tap doubles it.
    const float fit = std::min(area.size.x / (r.pictureSize.x + 28), area.size.y / (r.pictureSize.y + 28));
    // The 28 in fit is the frame's extra width and height, so the frame fits as well. For an area
    // of 1040 x 1000 a picture of 2052 x 1972 gets min(1040 / 2080, 1000 / 2000) = 0.5. An
    // ordinary room is never enlarged beyond 1; a big one takes fit as it comes.
    const float scale = r.big ? fit : std::min(1.0f, fit);
    Transform* holderPtr = nullptr;
    if (r.big) {
        // A zoomed big room shows only through its unzoomed footprint.
        Transform& view = centred(rootGo, "View", {0, area.centreY}, r.pictureSize * scale);
        view.gameObject().addComponent<engine::RectMask2D>();
        holderPtr = &centred(view.gameObject(), "Room Holder", {0, 0}, r.pictureSize);
    } else {
        holderPtr = &centred(rootGo, "Room Holder", {0, area.centreY}, r.pictureSize);
    }
    Transform& holder = *holderPtr;
    // The scale sits on the holder alone, so everything below it can use the room file's units.
    holder.setLocalScale({scale, scale, 1});
    room.roomHolder.reset(&holder);

    // The frame must be made before "Fixed Room": checkRoomTree() expects a big room's picture
    // layer as child 1 of the holder, which makes the frame child 0.
    Transform& frame = centred(holder.gameObject(), "Frame", {0, 0}, r.pictureSize + Vec2{28, 28});
    image(frame, shapeSprite("rounded", {1, 1, 1, 1}, {1, 1, 1, 1}, frame.sizeDelta(), 30),
          Color{0.25f, 0.2f, 0.18f, 0.35f});

    Transform& fixed = stretched(holder.gameObject(), "Fixed Room");
    // Has to be the first child of "Fixed Room", where checkRoomTree() looks for it.
    Transform& picture = drawnPicture(r, fixed.gameObject());

    // Targets, silhouettes and placed stickers lie in separate layers stretched over the same
    // picture, so a sticker's target position holds in all three.
    Transform& targets = stretched(picture.gameObject(), "Targets");
    Transform& silhouettes = stretched(picture.gameObject(), "Silhouettes");
    for (std::size_t i = 0; i < r.stickers.size(); ++i) {
        const auto& s = r.stickers[i];
        const Vec2 box{s.size * kEmojiAspect, s.size};
        Transform& t = centred(targets.gameObject(), fmt::format("pos {}", i), s.target, box);
        t.gameObject().setTag(ObjectsTag::ITEM_POSITION);
        // Each pass adds one entry to each of three tables, which keeps index i on the same
        // sticker and the lengths equal, as checkRoomTree() demands.
        room.boxPositions.emplace_back(&trigger(t, box));

        Transform& black = centred(silhouettes.gameObject(), std::to_string(i), s.target, box);
        image(black, stickerSprites[i], kSilhouette);
        // Silhouettes start hidden but keep their place in the table.
        black.gameObject().setActive(false);
        room.itemBlackPositions.emplace_back(&black.gameObject());
        room.positionsEnable.push_back(true);
    }

    // Stretched over the same parent as the targets, which gives both the one frame that
    // checkRoomTree() compares at its end.
    room.stickedItemsParent.reset(&stretched(picture.gameObject(), "Placed"));
    Transform& vfx = centred(picture.gameObject(), "Placed VFX", {0, 0}, {160, 160});
    room.placedVFX_RT.reset(&vfx);
    room.placedVFX.reset(&vfx.gameObject().addComponent<PlacedEffect>());
}

void buildTray(const RoomTemplate& r, Room& room, Transform& roomRoot,
               const std::vector<engine::Sprite>& stickerSprites) {
    Transform& tray = rectChild(roomRoot.gameObject(), "Tray");
    tray.setAnchors({0, 0}, {1, 0});
    tray.setPivot({0.5f, 0});
    tray.setAnchoredPosition({0, kTrayBottom});
    // The anchors span the parent's width, so -40 means 20 units less on either side: 1040 on a
    // canvas of 1080, the width the background below is drawn for.
    tray.setSizeDelta({-40, kTrayHeight});
    // Takes pointer hits, so the gaps between the stickers also belong to the tray.
    image(tray, shapeSprite("rounded", {1, 1, 1, 1}, {1, 1, 1, 1}, {1040, kTrayHeight}, 40),
          Color{1, 1, 1, 0.55f}, true);
    auto& scroll = tray.gameObject().addComponent<engine::ScrollRect>();

    Transform& viewport = stretched(tray.gameObject(), "Viewport");
    viewport.gameObject().addComponent<engine::RectMask2D>();

    Transform& content = rectChild(viewport.gameObject(), "Content");
    // Pinned to the viewport's left edge over its full height, with the pivot on the left, so the
    // content grows to the right as it gets wider.
    content.setAnchors({0, 0}, {0, 1});
    content.setPivot({0, 0.5f});
    content.setAnchoredPosition({0, 0});
    // The width starts at zero and is left to the size fitter below, which takes it from the
    // layout's preferred width.
    content.setSizeDelta({0, 0});
    auto& layout = content.gameObject().addComponent<engine::HorizontalLayoutGroup>();
    layout.spacing = kTraySpacing;
    layout.padding = engine::RectOffset{30, 30, 0, 0};
    layout.childAlignment = engine::TextAnchor::MiddleLeft;
    // Without forced expansion, spare room is not shared out among the stickers.
    layout.childForceExpandWidth = false;
    layout.childForceExpandHeight = false;
    auto& fitter = content.gameObject().addComponent<engine::ContentSizeFitter>();
    fitter.horizontalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
    room.contentSorter.reset(&content.gameObject().addComponent<ContentSorter>());
    room.scrollViewContentRT.reset(&content);
    scroll.content.reset(&content);
    scroll.viewport.reset(&viewport);
    scroll.horizontal = true;
    scroll.vertical = false;

    for (std::size_t i = 0; i < r.stickers.size(); ++i) {
        const auto& s = r.stickers[i];
        const float trayScale = s.trayScale > 0 ? s.trayScale : 0.65f;
        Transform& t = centred(content.gameObject(), std::to_string(i), {0, 0}, {s.size * kEmojiAspect, s.size});
        // Shrinks the sticker by scale and leaves its size at the picture's own: a height of 200
        // at the default 0.65 shows as 130.
        t.setLocalScale({trayScale, trayScale, trayScale});
        auto& img = image(t, stickerSprites[i], {1, 1, 1, 1}, true);
        // A square taken from the height, smaller than the picture: a sticker of size 200 gets a
        // 100 x 100 box, before the tray scale.
        trigger(t, {s.size * kStickerHitFraction, s.size * kStickerHitFraction});
        auto& item = t.gameObject().addComponent<ArrangeableItem>();
        // Must equal the index in arrangeableItems and the object's name; checkRoomTree() refuses
        // the room otherwise.
        item.itemID = static_cast<int>(i);
        item.itemRect.reset(&t);
        item.image.reset(&img);
        item.SetRoom(&room);
        // Tray scales store 0 for the default, as the authoring step does.
        item.scaleCoef = s.trayScale == 0.65f ? 0 : s.trayScale;
        room.arrangeableItems.emplace_back(&item);
    }
    room.endgameContents.emplace_back(&tray.gameObject());
}

}  // namespace

namespace RoomFactory {

// Draws the background and shapes without stickers or a Room component. The fit has no upper
// limit, so a small picture is enlarged: 1000 x 500 in 400 x 400 gets min(0.4, 0.8) = 0.4 and
// shows as 400 x 200.
engine::GameObject& drawPicture(const RoomTemplate& room, engine::GameObject& parent, engine::Vec2 size) {
    Transform& holder = centred(parent, "Room Picture", {0, 0}, room.pictureSize);
    const float fit = std::min(size.x / room.pictureSize.x, size.y / room.pictureSize.y);
    holder.setLocalScale({fit, fit, 1});
    drawnPicture(room, holder.gameObject());
    return holder.gameObject();
}

// On a file that cannot be loaded it logs the reason, returns false and adds nothing to the
// parent.
bool drawPicture(const std::string& path, engine::GameObject& parent, Vec2 size) {
    std::string error;
    auto room = load(path, &error);
    if (!room) {
        engine::log::warning(error);
        return false;
    }
    drawPicture(*room, parent, size);
    return true;
}

// Returns null for text that is not JSON or not a valid room and puts the reason in error, which
// may be null. The file argument is not opened here: it names the room in messages and is kept in
// the template.
std::shared_ptr<const RoomTemplate> parse(const std::string& textIn, const std::string& file, std::string* error) {
    try {
        json doc = engine::parseJson(textIn);
        // The template holds its own copies of the strings and numbers, so it can outlive doc.
        return std::make_shared<const RoomTemplate>(parseRoom(doc, file));
    } catch (const ParseError& e) {
        if (error) *error = "Room " + e.message;
    } catch (const engine::JsonError& e) {
        if (error) *error = fmt::format("Room {}: not valid JSON ({})", file, e.what());
    } catch (const json::exception& e) {
        // A value of an unexpected kind met while reading the room.
        if (error) *error = fmt::format("Room {}: {}", file, e.what());
    }
    return nullptr;
}

// The path is relative to the content root. Unreadable and invalid files both come back as null,
// told apart by the error text.
std::shared_ptr<const RoomTemplate> load(const std::string& path, std::string* error) {
    std::ifstream in(engine::scene::contentRoot() / path, std::ios::binary);
    if (!in) {
        if (error) *error = fmt::format("Room {}: the file cannot be read", path);
        return nullptr;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    // The path is handed on as the room's file name, from whose stem finishedPicture() later
    // derives the picture to look for.
    return parse(buffer.str(), path, error);
}

// Returns the active room, or null if the finished tree fails its check; in that case the fault is
// logged and the tree destroyed.
GameObject* instantiate(const RoomTemplate& r, GameObject& parent) {
    GameObject& go = GameObject::create(r.roomName, &parent);
    // Built inactive so the room and its stickers wake up with the whole tree in place.
    go.setActive(false);
    Transform& root = go.transform();
    root.makeRect();
    root.setAnchors({0, 0}, {1, 1});
    root.setPivot({0.5f, 0.5f});
    root.setSizeDelta({0, 0});
    root.setAnchoredPosition({0, 0});
    Room& room = go.addComponent<Room>();
    // Set before the check below, which recognises a big room by this name.
    room.roomName = r.roomName;

    std::vector<engine::Sprite> stickerSprites;
    // One sprite per sticker, in file order. The silhouette and the tray item with the same index
    // both take it from here, so they show the same picture. It is made at the box's width, the
    // longer side of an emoji cell.
    for (const auto& s : r.stickers) stickerSprites.push_back(emojiSprite(s.emoji, s.size * kEmojiAspect));
    buildPicture(r, room, root, stickerSprites);
    buildTray(r, room, root, stickerSprites);

    Transform& banner = rectChild(go, "Banner");
    // Fixed to the top edge and as wide as the room, with the pivot on top so that its height of
    // 160 extends downwards.
    banner.setAnchors({0, 1}, {1, 1});
    banner.setPivot({0.5f, 1});
    banner.setSizeDelta({0, 160});
    room.bannerImage.reset(&image(banner, shapeSprite("rect", {1, 1, 1, 1}, {1, 1, 1, 1}, {1080, 160})));

    room.bgSprite = shapeSprite("rect vgradient", r.bgTop, r.bgBottom, {1080, 1920});
    room.demoSprite = finishedPicture(r);

    // Runs while the tree is still inactive, so a broken room is removed before it wakes.
    if (auto fault = checkRoomTree(go)) {
        Debug::LogError(fmt::format("Room {} ({}) is broken: {}", r.file, r.roomName, *fault));
        engine::destroy(&go);
        return nullptr;
    }
    go.setActive(true);
    return &go;
}

// Gives the first fault found as text, or nullopt for a sound tree. The order matters: later
// checks use pointers and table lengths that earlier ones have established.
std::optional<std::string> checkRoomTree(GameObject& go) {
    Room* room = go.getComponent<Room>();
    if (!room) return "no Room component";
    const std::size_t n = room->arrangeableItems.size();
    if (n == 0) return "no stickers";
    // Equal lengths let the loop below index all four tables with one i.
    if (room->boxPositions.size() != n || room->itemBlackPositions.size() != n || room->positionsEnable.size() != n)
        return fmt::format("the item tables differ in length ({} stickers, {} targets, {} silhouettes, {} flags)", n,
                           room->boxPositions.size(), room->itemBlackPositions.size(), room->positionsEnable.size());
    Transform* content = room->scrollViewContentRT.get();
    if (!content) return "no tray content";
    if (!room->contentSorter || &room->contentSorter->gameObject() != &content->gameObject())
        return "the tray content carries no ContentSorter";
    if (!content->gameObject().getComponent<engine::LayoutGroup>()) return "the tray content has no layout";
    // The tree is checked before it wakes, so look up the parents by hand (inactive ones count).
    bool inScrollView = false;
    for (GameObject* g = &content->gameObject(); g && !inScrollView; g = g->parent())
        inScrollView = g->getComponent<engine::ScrollRect>() != nullptr;
    if (!inScrollView) return "the tray content is not inside a scroll view";
    Transform* placed = room->stickedItemsParent.get();
    if (!placed) return "no placed layer";
    if (!room->placedVFX_RT || !room->placedVFX) return "no placement effect";
    Transform* holder = room->roomHolder.get();
    if (!holder) return "no room holder";
    GameObject* fixed = holder->gameObject().findChild("Fixed Room");
    if (!fixed || fixed->childCount() == 0 || !fixed->child(0)->transform().isRect())
        return "the holder has no \"Fixed Room\" with the picture as its first child";
    // A sticker moved between the tray content and the room root would change its visible size if
    // their world scales differed.
    if (std::fabs(content->lossyScale().x - go.transform().lossyScale().x) > 1e-4f)
        return "the tray content and the drag layer differ in world scale";

    // Catches two stickers that share one target: inserting a collider a second time reports
    // false.
    std::set<const engine::Collider2D*> seen;
    Transform* targetsParent = nullptr;
    for (std::size_t i = 0; i < n; ++i) {
        ArrangeableItem* item = room->arrangeableItems[i].get();
        if (!item) return fmt::format("sticker {} is missing", i);
        if (item->itemID != static_cast<int>(i) || item->gameObject().name() != std::to_string(i))
            return fmt::format("sticker {} is numbered {} and named \"{}\"", i, item->itemID, item->gameObject().name());
        if (item->GetRoom() != room) return fmt::format("sticker {} belongs to another room", i);
        if (item->transform().parent() != content) return fmt::format("sticker {} is not in the tray", i);
        auto* hit = item->gameObject().getComponent<engine::Collider2D>();
        if (!hit || !hit->isTrigger) return fmt::format("sticker {} has no trigger collider", i);
        if (!item->image) return fmt::format("sticker {} has no image", i);
        if (!room->positionsEnable[i]) return fmt::format("target {} starts closed", i);
        engine::Collider2D* box = room->boxPositions[i].get();
        if (!box || !seen.insert(box).second) return fmt::format("target {} is missing or shared", i);
        if (!box->isTrigger || !box->gameObject().compareTag(ObjectsTag::ITEM_POSITION) || !box->transform().isRect())
            return fmt::format("target {} is not a tagged trigger rectangle", i);
        // The first target sets the parent that the others must have. There is at least one
        // sticker, so the loop always gets here before the frames are compared.
        if (!targetsParent) targetsParent = box->transform().parent();
        if (box->transform().parent() != targetsParent) return fmt::format("target {} has another parent", i);
        if (!room->itemBlackPositions[i]) return fmt::format("silhouette {} is missing", i);
    }
    auto sameFrame = [](const Transform& a, const Transform& b) {
        const engine::Rect ra = a.worldRect(), rb = b.worldRect();
        // The tolerance grows with the value: 0.001 up to a magnitude of 1, then a thousandth of
        // it, so 500 may differ by just under 0.5.
        auto near = [](float x, float y) { return std::fabs(x - y) < 1e-3f * std::max(1.0f, std::fabs(x)); };
        return near(ra.x, rb.x) && near(ra.y, rb.y) && near(ra.width, rb.width) && near(ra.height, rb.height) &&
               a.pivot() == b.pivot() && near(a.lossyScale().x, b.lossyScale().x);
    };
    // A sticker's position among the targets is the same position in the placed layer only if both
    // rectangles, pivots and scales agree.
    if (!sameFrame(*placed, *targetsParent)) return "the placed layer and the targets do not share a frame";

    // Goes by the name, not the id, so an ordinary room with "Big" in its name must pass these
    // checks too.
    if (room->roomName.find("Big") != std::string::npos) {
        // Child 1 is "Fixed Room", after the frame, and its child 0 is the picture.
        if (holder->childCount() < 2 || holder->getChild(1)->childCount() < 1 ||
            !holder->getChild(1)->getChild(0)->gameObject().getComponent<engine::Image>())
            return "a big room needs its picture (with an image) as child 0 of child 1 of the holder";
        // RoomDragScript stores the holder's anchored position and later tweens the local position
        // back to it, so the two must be equal or the picture would shift when it zooms out.
        const Vec3 local = holder->localPosition();
        const Vec2 anchored = holder->anchoredPosition();
        if (std::fabs(local.x - anchored.x) > 1e-3f || std::fabs(local.y - anchored.y) > 1e-3f)
            return "a big room's holder must have its anchors at its pivot";
    }
    return std::nullopt;
}

}  // namespace RoomFactory
