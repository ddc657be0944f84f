// Renders every room finished, from the room itself: the game's own room
// builder makes it, the finished-room fill puts every sticker on its target,
// and the headless software renderer draws it. The picture is cut out and
// written as content/images/rooms/<room file name>.png, no larger than
// kMaxSide on either side; the level preview and the victory screen show it.
// scripts/room-pictures builds and runs this; run it again after a room changes.
//   room-pictures [CONTENT_DIR]
#include <SDL.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/harness/Harness.h"
#include "engine/harness/HarnessOptions.h"
#include "engine/platform/OffscreenRenderer.h"
#include "engine/platform/PngCapture.h"
#include "engine/platform/RenderAssets.h"
#include "engine/platform/Surface.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "game/puzzle/ArrangeableItem.h"
#include "game/puzzle/Room.h"
#include "game/puzzle/RoomFactory.h"
#include "game/state/Common.h"

namespace {

// Caps the longer side of the written picture; the shorter side follows in proportion, and a
// picture already within the cap keeps its size.
constexpr int kMaxSide = 400;

// Projects two opposite corners of the world rect through the main camera. The minimum and the
// absolute difference keep the origin at the low corner and the size non-negative, whichever
// corner lands first on screen.
engine::Rect screenRectOf(const engine::Transform& t) {
    const engine::Rect w = t.worldRect();
    const auto& cam = engine::Camera::main();
    const engine::Vec2 a = cam.worldToScreenPoint({w.xMin(), w.yMin(), 0});
    const engine::Vec2 b = cam.worldToScreenPoint({w.xMax(), w.yMax(), 0});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

// One room: built, filled, drawn, cut out and written. False after a message.
bool renderRoom(engine::Harness& h, engine::OffscreenRenderer& offscreen, engine::GameObject& parent,
                const std::string& file, const std::filesystem::path& content) {
    std::string error;
    auto room = RoomFactory::load(file, &error);
    if (!room) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    engine::GameObject* go = RoomFactory::instantiate(*room, parent);
    if (!go) {
        std::fprintf(stderr, "%s: the room could not be built\n", file.c_str());
        return false;
    }
    Room& r = *go->getComponent<Room>();
    h.runFrames(2);
    for (auto& item : r.arrangeableItems)
        if (item) item->FillItemInCompleteRoom();
    // Endgame contents are switched off so they do not show in the picture. Both lists may hold
    // null entries, hence the check in each loop.
    for (auto& content : r.endgameContents)
        if (content) content->setActive(false);
    h.waitRealSeconds(1.0);  // the fill's flights and settling

    // The first child of "Fixed Room" sets the area that is cut out, so a room without that
    // object, or with it empty, yields no picture and counts as a failure.
    engine::GameObject* fixed = r.roomHolder ? r.roomHolder->gameObject().findChild("Fixed Room") : nullptr;
    if (!fixed || fixed->childCount() == 0) {
        std::fprintf(stderr, "%s: no picture\n", file.c_str());
        return false;
    }
    engine::SurfacePtr frame = offscreen.render();
    if (!frame) return false;
    const engine::Rect px = screenRectOf(fixed->child(0)->transform());
    // Screen y grows upwards while surface rows count down, so the top row is the frame height
    // minus yMax. In a frame 1000 high, a rect with y 200 and height 300 has yMax 500 and fills
    // rows 500 to 799. Limiting the size to what is left after x0 and y0 keeps the copy below from
    // reading past the right or bottom edge.
    const int x0 = std::max(0, int(std::lround(px.x))), w = std::min(frame->w - x0, int(std::lround(px.width)));
    const int y0 = std::max(0, int(std::lround(frame->h - px.yMax()))),
              hgt = std::min(frame->h - y0, int(std::lround(px.height)));
    engine::SurfacePtr cut = engine::makeRgbaSurface(w, hgt);
    if (!cut) return false;
    for (int y = 0; y < hgt; ++y)
        for (int x = 0; x < w; ++x) engine::setPixel(cut.get(), x, y, engine::pixelAt(frame.get(), x0 + x, y0 + y));
    // A 1000x600 cut gets a scale of 0.4 and becomes 400x240; a 300x200 cut stays at 1. The lower
    // bound of 1 pixel matters for thin cuts: at 2000x1 the height would round from 0.2 to 0.
    const float s = std::min(1.0f, float(kMaxSide) / float(std::max(w, hgt)));
    engine::SurfacePtr small = engine::resizeArea(cut.get(), std::max(1, int(std::lround(w * s))),
                                                  std::max(1, int(std::lround(hgt * s))));
    // Only the stem is kept, so rooms/big/a.json becomes images/rooms/a.png. The folder is
    // dropped, so room file names must differ across normal and big.
    const std::filesystem::path out = std::filesystem::path("images/rooms") /
                                      (std::filesystem::path(file).stem().string() + ".png");
    if (!small || !engine::savePng(small.get(), content, out)) return false;
    std::printf("%s -> %s (%dx%d)\n", file.c_str(), out.string().c_str(), small->w, small->h);
    // The next room goes under the same parent, so this one is destroyed and a frame is run before
    // returning.
    engine::destroy(go);
    h.runFrames(1);
    return true;
}

}  // namespace

// Exits with 2 when there is no rooms folder, 1 when setup or at least one room fails, and 0
// otherwise. A failed room does not stop the ones after it.
int main(int argc, char** argv) {
    std::filesystem::path content = argc > 1 ? argv[1] : "content";
    if (!std::filesystem::is_directory(content / "rooms")) {
        std::fprintf(stderr, "usage: room-pictures [CONTENT_DIR] (no rooms under %s)\n", content.string().c_str());
        return 2;
    }
    // mkdtemp replaces the trailing X characters in place, so it needs a writable string, and
    // scratch then holds the real directory name.
    std::string scratch = (std::filesystem::temp_directory_path() / "sr-room-pictures-XXXXXX").string();
    if (!mkdtemp(scratch.data())) return 1;
    int failures = 0;
    {
        // The harness lives in this inner block so that it is torn down before its data directory,
        // scratch, is deleted below.
        engine::HarnessOptions o;
        o.headless = true;
        o.contentDir = content;
        o.dataDir = scratch;
        o.device = "phone";
        engine::Harness h;
        if (!h.setUp(o)) {
            std::fprintf(stderr, "%s\n", h.failure().c_str());
            return 1;
        }
        Utilities::Common::isBigLevel = false;  // drawn as it stands, not as a pannable room
        engine::GameObject& canvasGo = engine::GameObject::create("Canvas");
        canvasGo.transform().makeRect();
        canvasGo.addComponent<engine::Canvas>();
        canvasGo.addComponent<engine::CanvasScaler>().screenMatchMode = engine::CanvasScaler::ScreenMatchMode::Expand;
        engine::GameObject& parent = engine::GameObject::create("Room Holder", &canvasGo);
        parent.transform().makeRect();
        parent.transform().setAnchors({0, 0}, {1, 1});
        parent.transform().setSizeDelta({0, 0});
        h.runFrames(1);
        // Declared before the renderer that is built on it, so it is destroyed after it. Both
        // serve all the rooms.
        engine::RenderAssets assets;
        engine::OffscreenRenderer offscreen(assets);
        std::vector<std::string> files;
        for (const char* kind : {"normal", "big"})
            for (const auto& e : std::filesystem::directory_iterator(content / "rooms" / kind))
                if (e.path().extension() == ".json") files.push_back(fmt::format("rooms/{}/{}", kind, e.path().filename().string()));
        // Directory iteration has no set order; sorting makes the rooms run in the same order each
        // time, big before normal.
        std::sort(files.begin(), files.end());
        for (const auto& f : files)
            if (!renderRoom(h, offscreen, parent, f, content)) ++failures;
    }
    // With an error code passed in, a failed clean-up neither throws nor alters the exit code.
    std::error_code ec;
    std::filesystem::remove_all(scratch, ec);
    return failures == 0 ? 0 : 1;
}
