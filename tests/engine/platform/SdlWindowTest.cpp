/*
 * Drives a real SdlWindow and Engine through SDL's own event queue and checks what comes out the
 * other side. The fixture's helpers build SDL events and queue them; frame() then lets the window
 * pump them into the engine and advances it by one fixed step, after which tests read Input or the
 * engine's paused state. Drawing is separate: present() must be called for the screen saver
 * setting to be applied. Mouse events use window coordinates, while touches and screenshots are in
 * the device's 1080x1920 pixels.
 */
#include "engine/platform/SdlWindow.h"

#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/platform/OffscreenCapture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"

namespace engine {
namespace {

constexpr std::int64_t kStep = 16667;

// The dummy video driver of the test environment gives a real window with a
// software frame buffer, so the whole window path runs without a display.
class SdlWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = std::make_unique<Engine>();
        ASSERT_TRUE(window.open(Screen::profile(), "Sticker Rooms"));
        SDL_Window* w = window.sdlWindow();
        ASSERT_NE(w, nullptr);
        SDL_GetWindowSize(w, &ww, &wh);
        windowId = SDL_GetWindowID(w);
    }
    // Destroys the engine while the window is still open. Left to the members, the window would go
    // first, because they are destroyed in reverse order of declaration.
    void TearDown() override { engine.reset(); }

    // Takes a copy, so a caller can change one field and push the same event again. The event
    // waits in SDL's queue until the next pumpEvents().
    void push(SDL_Event e) {
        e.common.timestamp = SDL_GetTicks();
        SDL_PushEvent(&e);
    }
    // Coordinates count from the window's top left. Motion is sent with the left button held, so
    // it acts as a drag and not as a hover.
    void mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        if (type == SDL_MOUSEMOTION) {
            e.motion = SDL_MouseMotionEvent{type, 0, windowId, 0, SDL_BUTTON_LMASK, x, y, 0, 0};
        } else {
            e.button = SDL_MouseButtonEvent{type, 0, windowId, 0, SDL_BUTTON_LEFT,
                                            Uint8(type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED), 1, 0, x, y};
        }
        push(e);
    }
    // Sets only the key code and leaves the scancode at zero, so the window has to map keys by
    // keysym.sym.
    void key(Uint32 type, SDL_Keycode k) {
        SDL_Event e{};
        e.key.type = type;
        e.key.windowID = windowId;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = k;
        push(e);
    }
    // Pumping comes first, so events pushed before the call are seen in this same engine frame. A
    // quit event makes the ASSERT fail, which leaves only this helper and skips the engine's
    // frame.
    void frame() {
        ASSERT_TRUE(window.pumpEvents(*engine));
        engine->frame(kStep);
    }

    std::unique_ptr<Engine> engine;
    SdlWindow window;
    int ww = 0, wh = 0;
    Uint32 windowId = 0;
};

TEST_F(SdlWindowTest, OpensPortraitAndMapsTheMouseToDevicePixels) {
    // Portrait, the device's shape.
    EXPECT_GT(wh, ww);
    // The window's size is in whole pixels, so its ratio can only come close to 1.778.
    EXPECT_NEAR(float(wh) / ww, 1920.0f / 1080.0f, 0.02f);

    mouse(SDL_MOUSEBUTTONDOWN, ww / 2, wh / 4);
    frame();
    ASSERT_EQ(Input::touchCount(), 1);
    const Vec2 p = Input::getTouch(0).position;
    // The tolerance is one and a half window pixels in device units: in a window 540 wide, a
    // window pixel spans 2 device pixels and 3 are allowed.
    EXPECT_NEAR(p.x, 540, 1080.0f / ww * 1.5f);
    // A quarter of the way down from the top is three quarters up from the bottom, so y is 1440.
    EXPECT_NEAR(p.y, 1920 * 0.75f, 1920.0f / wh * 1.5f);  // origin bottom-left
    mouse(SDL_MOUSEMOTION, ww / 2, wh / 2);
    frame();
    EXPECT_NEAR(Input::getTouch(0).position.y, 960, 1920.0f / wh * 1.5f);
    mouse(SDL_MOUSEBUTTONUP, ww / 2, wh / 2);
    frame();
    // The first frame delivers the release, and the touch may still be listed in it as ended; the
    // second must be free of it.
    frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(SdlWindowTest, KeysFocusAndClosing) {
    key(SDL_KEYDOWN, SDLK_p);
    key(SDL_KEYDOWN, SDLK_AC_BACK);
    frame();
    EXPECT_TRUE(Input::getKey(Key::P));
    // Android's back key arrives as Escape, so the game handles both in one place.
    EXPECT_TRUE(Input::getKeyDown(Key::Escape));
    key(SDL_KEYUP, SDLK_p);
    frame();
    EXPECT_FALSE(Input::getKey(Key::P));

    SDL_Event focus{};
    focus.window.type = SDL_WINDOWEVENT;
    focus.window.windowID = windowId;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    push(focus);
    frame();
    EXPECT_TRUE(engine->paused());
    focus.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    push(focus);
    frame();
    EXPECT_FALSE(engine->paused());

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    // Pumped directly because frame() asserts that pumping returns true, and here false is the
    // signal to close.
    EXPECT_FALSE(window.pumpEvents(*engine));
}

TEST_F(SdlWindowTest, ScreenshotsHaveTheDeviceResolution) {
    GameObject& canvas = GameObject::create("Canvas");
    canvas.addComponent<Canvas>();
    canvas.addComponent<CanvasScaler>();
    GameObject& box = GameObject::create("Box", &canvas);
    box.transform().makeRect();
    // The box is 200 units wide and high around the middle of the canvas, so the pixel read below
    // lies well inside it.
    box.transform().setSizeDelta({200, 200});
    box.addComponent<Image>().setColor({0, 1, 0, 1});
    frame();
    window.present(*engine);

    const auto dir = std::filesystem::temp_directory_path() / ("sr_window_" + std::to_string(::getpid()));
    // Captures the same scene without using the window. Both pictures must come out at device
    // size, whatever size the window has on the desktop.
    auto capture = makeOffscreenCapture();
    ASSERT_TRUE(window.screenshot(dir / "window.png"));
    ASSERT_TRUE(capture(dir / "offscreen.png"));
    for (const char* name : {"window.png", "offscreen.png"}) {
        SCOPED_TRACE(name);
        SDL_Surface* s = IMG_Load((dir / name).c_str());
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->w, 1080);
        EXPECT_EQ(s->h, 1920);
        Uint8 r, g, b;
        // Finds pixel (540, 960), the centre. Rows are stepped by pitch because a row may be
        // padded, and SDL_GetRGB applies the surface's own format, so the channel order does not
        // matter.
        SDL_GetRGB(*reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + 960 * s->pitch + 540 * s->format->BytesPerPixel),
                   s->format, &r, &g, &b);
        EXPECT_EQ(g, 255);
        EXPECT_EQ(r, 0);
        SDL_FreeSurface(s);
    }
    std::filesystem::remove_all(dir);
}

TEST_F(SdlWindowTest, NeverSleepKeepsTheScreenSaverOff) {
    // The timeout is global and outlives the fixture, so it is put back at the end for later
    // tests.
    const int was = Application::sleepTimeout();
    Application::setSleepTimeout(-2);  // the system's own setting
    window.present(*engine);
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());
    Application::setSleepTimeout(-1);
    // Setting the timeout does not reach SDL by itself; present() applies it, so each change needs
    // one before the check.
    window.present(*engine);
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
    Application::setSleepTimeout(-2);
    window.present(*engine);
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());
    Application::setSleepTimeout(was);
}

// keyFor needs no window, so this test runs without the fixture. Several SDL keys may share one
// engine key, and a key outside the mapping, such as caps lock, gives Key::None.
TEST(SdlWindowKeysTest, MapsTheKeysTheGameReads) {
    struct Case {
        SDL_Keycode sdl;
        Key key;
    } cases[] = {
        {SDLK_p, Key::P},          {SDLK_a, Key::A},          {SDLK_z, Key::Z},        {SDLK_0, Key::Num0},
        {SDLK_9, Key::Num9},       {SDLK_ESCAPE, Key::Escape}, {SDLK_AC_BACK, Key::Escape}, {SDLK_AC_HOME, Key::Home},
        {SDLK_HOME, Key::Home},    {SDLK_MENU, Key::Menu},    {SDLK_SPACE, Key::Space}, {SDLK_F12, Key::F12},
        {SDLK_CAPSLOCK, Key::None},
    };
    for (const auto& c : cases) EXPECT_EQ(SdlWindow::keyFor(c.sdl), c.key) << SDL_GetKeyName(c.sdl);
}

}  // namespace
}  // namespace engine
