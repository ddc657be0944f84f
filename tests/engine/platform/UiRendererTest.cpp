/*
 * Builds small scenes of canvases, images and texts, renders them offscreen and checks single
 * pixels and the renderer's counters. A test places objects with the fixture's helpers, calls
 * frame() to draw, then reads the surface with at() or looks at lastFrame(), which describes the
 * latest frame drawn. Engine and renderer are new for each test, but the RenderAssets with their
 * text and emoji caches are shared by the suite. Tests of caching therefore compare counts with a
 * value taken earlier in the same test instead of with fixed numbers.
 */
#include "engine/platform/UiRenderer.h"

#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "PixelTools.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/platform/ImageDownloader.h"
#include "engine/platform/OffscreenRenderer.h"
#include "engine/platform/ScreenLabels.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/SkeletonGraphic.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

constexpr Color kRed{1, 0, 0, 1}, kBlue{0, 0, 1, 1}, kWhite{1, 1, 1, 1};

// Makes a sprite that carries no pixels, only its kind and the emoji's UTF-8 text as source; the
// picture is produced when it is drawn.
Sprite emojiSprite(const char* seq) {
    auto s = std::make_shared<SpriteData>();
    s->name = seq;
    s->kind = SpriteData::Kind::Emoji;
    s->source = seq;
    return s;
}

// The default phone (1080 x 1920) with a canvas scaled 1:1, so a canvas
// point (x, y) from the centre is target pixel (540 + x, 960 - y).
class UiRendererTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { assets_ = std::make_unique<RenderAssets>(); }
    static void TearDownTestSuite() { assets_.reset(); }

    // The engine is created first and the canvas last, once the engine and the renderer exist.
    // TearDown goes the other way and drops the renderer while the engine is still alive.
    void SetUp() override {
        engine_ = std::make_unique<Engine>();
        offscreen_ = std::make_unique<OffscreenRenderer>(*assets_);
        canvas = &makeCanvas("Canvas", 0);
    }
    void TearDown() override {
        offscreen_.reset();
        engine_.reset();
    }

    GameObject& makeCanvas(const std::string& name, int order) {
        GameObject& go = GameObject::create(name);
        go.addComponent<Canvas>().sortingOrder = order;
        go.addComponent<CanvasScaler>();
        return go;
    }
    // makeRect() comes before the size and position, which are properties of a rectangle
    // transform. The anchors keep their defaults, and the tests read `pos` as the offset from the
    // parent's centre.
    GameObject& rect(const std::string& name, GameObject& parent, Vec2 pos, Vec2 size) {
        GameObject& go = GameObject::create(name, &parent);
        go.transform().makeRect();
        go.transform().setSizeDelta(size);
        go.transform().setAnchoredPosition(pos);
        return go;
    }
    Image& image(const std::string& name, GameObject& parent, Vec2 pos, Vec2 size, Color c) {
        Image& img = rect(name, parent, pos, size).addComponent<Image>();
        img.setColor(c);
        return img;
    }
    // gtest's ASSERT macros need a function returning void, so a missing surface is recorded here
    // without ending the test.
    SurfacePtr frame() {
        SurfacePtr s = offscreen_->render();
        EXPECT_TRUE(s);
        return s;
    }
    // Canvas y points up and pixel y points down, hence the subtraction: (-200, 300) is read at
    // pixel (340, 660).
    static Rgba8 at(const SurfacePtr& s, Vec2 canvasPoint) {
        return pixelAt(s.get(), int(540 + canvasPoint.x), int(960 - canvasPoint.y));
    }
    // The background as a pixel value; tests compare with it to tell that nothing was drawn at a
    // point.
    Rgba8 clear() const { return toRgba8(offscreen_->ui()->clearColor); }
    UiRenderer& ui() { return *offscreen_->ui(); }

    static std::unique_ptr<RenderAssets> assets_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<OffscreenRenderer> offscreen_;
    GameObject* canvas = nullptr;
};
std::unique_ptr<RenderAssets> UiRendererTest::assets_;

TEST_F(UiRendererTest, DrawsImagesWhereTheirRectanglesAre) {
    // Covers x from -250 to -150 and y from 270 to 330, so each point tested near an edge is 5
    // units from it.
    image("Red", *canvas, {-200, 300}, {100, 60}, kRed);
    auto s = frame();
    ASSERT_EQ(s->w, 1080);
    ASSERT_EQ(s->h, 1920);
    EXPECT_EQ(at(s, {-200, 300}), toRgba8(kRed));
    EXPECT_EQ(at(s, {-245, 325}), toRgba8(kRed));   // inside, near its corner
    EXPECT_EQ(at(s, {-255, 300}), clear());          // just left of it
    EXPECT_EQ(at(s, {-200, 335}), clear());          // just above it
    EXPECT_EQ(at(s, {0, 0}), clear());
}

TEST_F(UiRendererTest, LaterSiblingsAndHigherCanvasesDrawOnTop) {
    image("Under", *canvas, {0, 0}, {200, 200}, kRed);
    Image& over = image("Over", *canvas, {50, 0}, {200, 200}, kBlue);
    EXPECT_EQ(at(frame(), {0, 0}), toRgba8(kBlue));
    // Both squares cover the origin, so changing the sibling order alone must swap the colour
    // there.
    over.gameObject().transform().setAsFirstSibling();
    EXPECT_EQ(at(frame(), {0, 0}), toRgba8(kRed));

    // A canvas with a higher sorting order covers it, whatever the creation order.
    GameObject& top = makeCanvas("Top", 5);
    image("White", top, {0, 0}, {40, 40}, kWhite);
    EXPECT_EQ(at(frame(), {0, 0}), toRgba8(kWhite));
    // -5 sorts below the first canvas, whose order is 0, so its red square hides the white one
    // again.
    top.getComponent<Canvas>()->sortingOrder = -5;
    EXPECT_EQ(at(frame(), {0, 0}), toRgba8(kRed));
}

TEST_F(UiRendererTest, TintAndAlphaBlendOverWhatIsBelow) {
    image("White", *canvas, {0, 0}, {100, 100}, kWhite);
    image("HalfBlue", *canvas, {0, 0}, {100, 100}, {0, 0, 1, 0.5f});
    const Rgba8 p = at(frame(), {0, 0});
    // Half blue over white leaves red and green at 1 x (1 - 0.5), about 127, while blue is 0.5 +
    // 0.5 = 1, which is 255. The margin allows for rounding.
    EXPECT_NEAR(p.r, 127, 3);
    EXPECT_NEAR(p.g, 127, 3);
    EXPECT_EQ(p.b, 255);
}

TEST_F(UiRendererTest, EmojiSpritesAndTheirDarkSilhouette) {
    Image& plant = image("Plant", *canvas, {-150, 0}, {200, 200}, kWhite);
    plant.setSprite(emojiSprite("🪴"));
    Image& shadow = image("Shadow", *canvas, {150, 0}, {200, 200}, {0.1f, 0.1f, 0.1f, 1});
    shadow.setSprite(emojiSprite("🪴"));
    auto s = frame();
    int coloured = 0, dark = 0, light = 0;
    // These rows are the 200 high band around the centre at 960. The plant lies left of x = 540
    // and its shadow right of it.
    for (int y = 860; y < 1060; ++y)
        for (int x = 0; x < 1080; ++x) {
            const Rgba8 p = pixelAt(s.get(), x, y);
            if (p == clear()) continue;
            // Asks for channels more than 40 apart, so grey and near-grey pixels do not count as
            // colour.
            if (x < 540 && (std::abs(p.r - p.g) > 40 || std::abs(p.g - p.b) > 40)) ++coloured;
            // The shadow's tint of 0.1 is about 26 of 255, so a fully covered pixel stays within
            // 30. Brighter ones are partly covered and mix with the background.
            if (x >= 540) {
                (std::max({p.r, p.g, p.b}) <= 30 ? dark : light)++;
            }
        }
    EXPECT_GT(coloured, 3000);
    EXPECT_GT(dark, 3000);
    EXPECT_LT(light, dark / 20);  // only antialiased edges
    EXPECT_EQ(ui().lastFrame().images, 2);
}

TEST_F(UiRendererTest, TextsOfEveryLanguageShowInkInTheirRectangles) {
    const char* texts[] = {"Settings", "Configurações", "सेटिंग्स", "🛋️"};
    for (int i = 0; i < 4; ++i) {
        Text& t = rect("T" + std::to_string(i), *canvas, {0, 600.0f - 300 * i}, {800, 200}).addComponent<Text>();
        t.setText(texts[i]);
        t.setFontSize(60);
        t.setAlignment(TextAnchor::MiddleCenter);
        t.setColor({1, 1, 0, 1});
    }
    auto s = frame();
    EXPECT_EQ(ui().lastFrame().texts, 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(texts[i]);
        // The same centre as a target row: 360, 660, 960 and 1260. The rectangles are 200 high and
        // 300 apart, so ink in one band cannot come from a neighbouring text.
        const int cy = 960 - (600 - 300 * i);
        int ink = 0;
        for (int y = cy - 100; y < cy + 100; ++y)
            for (int x = 140; x < 940; ++x)
                if (!(pixelAt(s.get(), x, y) == clear())) ++ink;
        EXPECT_GT(ink, 300);
    }
}

TEST_F(UiRendererTest, UnchangedFramesAreNotRasterisedOrUploadedAgain) {
    Text& t = rect("Label", *canvas, {0, 0}, {600, 100}).addComponent<Text>();
    t.setText("Level <color=yellow>7</color>");
    image("Couch", *canvas, {0, -300}, {150, 150}, kWhite).setSprite(emojiSprite("🛋️"));
    frame();
    // Counted after a first frame, which is allowed to rasterise and upload. The three frames that
    // follow must add nothing.
    const auto texts = assets_->text().rasterizations(), emoji = assets_->emoji().rasterizations();
    const auto uploads = ui().textures().uploads();
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_EQ(assets_->text().rasterizations(), texts);
    EXPECT_EQ(assets_->emoji().rasterizations(), emoji);
    EXPECT_EQ(ui().textures().uploads(), uploads);
    // A fade only changes how it is drawn.
    t.setColor({0.196f, 0.196f, 0.196f, 0.3f});
    frame();
    EXPECT_EQ(assets_->text().rasterizations(), texts);
    t.setText("Level 8");
    frame();
    EXPECT_EQ(assets_->text().rasterizations(), texts + 1);
}

TEST_F(UiRendererTest, MasksClipTheirChildren) {
    GameObject& viewport = rect("Viewport", *canvas, {0, 0}, {100, 100});
    viewport.addComponent<RectMask2D>();
    image("Content", viewport, {0, 0}, {400, 400}, kRed);
    auto s = frame();
    EXPECT_EQ(at(s, {0, 0}), toRgba8(kRed));
    EXPECT_EQ(at(s, {45, 45}), toRgba8(kRed));
    // Inside the content, which reaches 200 from the centre, but beyond the mask's edge at 50.
    EXPECT_EQ(at(s, {60, 0}), clear());
    EXPECT_EQ(at(s, {0, -150}), clear());
    EXPECT_EQ(ui().lastFrame().clipped, 1);
}

TEST_F(UiRendererTest, FilledImagesDrawTheirFilledPart) {
    Image& bar = image("Bar", *canvas, {0, 0}, {400, 40}, kBlue);
    bar.type = Image::Type::Filled;
    bar.fillMethod = Image::FillMethod::Horizontal;
    bar.setFillAmount(0.25f);
    auto s = frame();
    // Whatever part the image reports, that part and only that is drawn.
    const Rect part = bar.drawRect();
    EXPECT_EQ(at(s, part.center()), toRgba8(kBlue));
    const Rect full = bar.transform().rect();
    // Samples the empty rest only if there is one to the right. A quarter filled from the left
    // ends at -100, and the point tested is then halfway to the right edge at 200, x = 50.
    if (part.xMax() < full.xMax() - 2) {
        EXPECT_EQ(at(s, {(part.xMax() + full.xMax()) / 2, 0}), clear());
    }
}

TEST_F(UiRendererTest, DownloadedPicturesShowTheRightWayUp) {
    // 2 x 2: blue top-left, red elsewhere (rows top first, as decoded).
    auto pixels = std::make_shared<std::vector<std::uint8_t>>();
    for (int i = 0; i < 4; ++i) {
        const Rgba8 c = i == 0 ? Rgba8{0, 0, 255, 255} : Rgba8{255, 0, 0, 255};
        pixels->insert(pixels->end(), {c.r, c.g, c.b, c.a});
    }
    RawImage& raw = rect("Icon", *canvas, {0, 0}, {200, 200}).addComponent<RawImage>();
    raw.setTexture(makeSprite(DownloadedImage{2, 2, pixels}, "icon"));
    auto s = frame();
    // Each source pixel is stretched to 100 x 100. The two points are the centres of such blocks,
    // where smoothing between neighbours does not reach.
    EXPECT_EQ(at(s, {-50, 50}), (Rgba8{0, 0, 255, 255}));
    EXPECT_EQ(at(s, {50, -50}), (Rgba8{255, 0, 0, 255}));
    EXPECT_EQ(ui().lastFrame().rawImages, 1);
}

TEST_F(UiRendererTest, ShapeSpritesAreDrawnAtTheirOnScreenSize) {
    auto round = std::make_shared<SpriteData>();
    round->kind = SpriteData::Kind::Shape;
    round->source = "circle";
    round->color = kWhite;
    image("Dot", *canvas, {0, 0}, {300, 300}, kRed).setSprite(round);
    auto s = frame();
    EXPECT_EQ(at(s, {0, 0}), toRgba8(kRed));
    EXPECT_EQ(at(s, {140, 140}), clear());  // outside the circle, inside the square
    // The radius is 150, so this point is 5 units inside the rim and must already be pure red; an
    // edge blurred by enlarging a small picture would fail. The point (140, 140) is about 198 from
    // the centre.
    EXPECT_EQ(at(s, {145, 0}), toRgba8(kRed));
}

TEST_F(UiRendererTest, StandInsForSkeletonsAndParticleEffects) {
    auto& spine = rect("Character", *canvas, {0, 300}, {300, 400}).addComponent<SkeletonGraphic>();
    spine.animationState().setAnimation(0, "idle", true);
    auto s = frame();
    EXPECT_EQ(ui().lastFrame().skeletons, 1);
    // The rectangle covers y from 100 to 500, so 450 is inside it and 550 above it.
    EXPECT_FALSE(at(s, {0, 450}) == clear());
    EXPECT_EQ(at(s, {0, 550}), clear());

    auto& fx = rect("Confetti", *canvas, {0, -400}, {300, 300}).addComponent<ParticleSystem>();
    fx.playOnAwake = false;
    // Stopped before its first frame, so the count of 0 is a baseline and the burst seen later is
    // due to play().
    fx.stop();
    frame();
    EXPECT_EQ(ui().lastFrame().bursts, 0);
    fx.play();
    s = frame();
    EXPECT_EQ(ui().lastFrame().bursts, 1);
    int lit = 0;
    // The effect's centre at canvas y = -400 is row 1360. The area searched reaches 50 pixels past
    // the rectangle on each side.
    for (int y = 1360 - 200; y < 1360 + 200; ++y)
        for (int x = 540 - 200; x < 540 + 200; ++x)
            if (!(pixelAt(s.get(), x, y) == clear())) ++lit;
    EXPECT_GT(lit, 200);
}

TEST_F(UiRendererTest, ScreenLabelsGoOverEverythingInScreenPixels) {
    image("Cover", *canvas, {0, 0}, {1080, 1920}, kBlue);
    // The source is set through a free function and is not part of the fixture, so it has to be
    // cleared again below or it would stay in place for later tests.
    setScreenLabelSource([] {
        TextStyle style;
        style.size = 40;
        style.color = {0, 1, 0, 1};
        return std::vector<ScreenLabel>{{{20, 30, 300, 60}, "16.7 ms", style}};
    });
    auto s = frame();
    setScreenLabelSource({});
    EXPECT_EQ(ui().lastFrame().labels, 1);
    const SDL_Rect ink = [&] {
        // The limits start inverted, so if no green is found ink.x stays at 1080 and the checks
        // fail.
        int x0 = 1080, y0 = 1920, x1 = -1, y1 = -1;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 400; ++x)
                if (pixelAt(s.get(), x, y).g > 200 && pixelAt(s.get(), x, y).b < 100) {
                    x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
                }
        return SDL_Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    }();
    EXPECT_GE(ink.x, 20);
    EXPECT_LT(ink.x, 30);
    EXPECT_GE(ink.y, 30);
    // Label rectangles are in screen pixels from the top left with y downwards: a top of 30 and a
    // height of 60 end at 90.
    EXPECT_LE(ink.y + ink.h, 90);
    // Clearing the source does not touch the figures of a frame already drawn; the count drops to
    // 0 only with the next one.
    EXPECT_EQ(ui().lastFrame().labels, 1);
    frame();
    EXPECT_EQ(ui().lastFrame().labels, 0);
}

TEST_F(UiRendererTest, ACaptureIsAPngOfTheDeviceScreen) {
    image("Red", *canvas, {0, 0}, {100, 100}, kRed);
    // The process id keeps test runs in parallel apart. The directory is not created here, so
    // capture() has to make it.
    const auto file = std::filesystem::temp_directory_path() / ("sr_shot_" + std::to_string(::getpid())) / "a.png";
    ASSERT_TRUE(offscreen_->capture(file));
    SurfacePtr back(IMG_Load(file.c_str()));
    ASSERT_TRUE(back);
    // A loaded PNG may come in another pixel layout, so it is converted before its pixels are
    // read.
    SurfacePtr rgba = toRgba(back.get());
    EXPECT_EQ(rgba->w, 1080);
    EXPECT_EQ(rgba->h, 1920);
    EXPECT_EQ(pixelAt(rgba.get(), 540, 960), toRgba8(kRed));
    // Nothing is drawn in this corner, yet the background must be saved opaque.
    EXPECT_EQ(pixelAt(rgba.get(), 0, 0).a, 255);
    std::filesystem::remove_all(file.parent_path());
}

// A window composes a frame only when the signature moved, so every change a
// player could see must move it, and an unchanged frame must not.
TEST_F(UiRendererTest, TheSignatureMovesExactlyWhenWhatIsDrawnChanges) {
    Image& img = image("Box", *canvas, {0, 0}, {200, 200}, kRed);
    Text& label = rect("Label", *canvas, {0, -400}, {600, 100}).addComponent<Text>();
    label.setText("Play");
    frame();
    UiRenderer& ui = *offscreen_->ui();
    // Taken after a drawn frame, so the baseline describes a scene that has already been through a
    // complete pass.
    const std::uint64_t idle = ui.signature();
    frame();
    EXPECT_EQ(ui.signature(), idle) << "a frame with nothing changed";
    const int drawnImages = ui.lastFrame().images;
    ui.signature();
    EXPECT_EQ(ui.lastFrame().images, drawnImages) << "the signature pass leaves the drawn figures alone";

    std::uint64_t last = idle;
    // Draws the change, then compares with the signature from just before it. `last` moves along
    // each time, so each step has to change the signature by itself and not merely differ from the
    // idle one.
    auto moved = [&](const char* what) {
        frame();
        const std::uint64_t now = ui.signature();
        EXPECT_NE(now, last) << what;
        last = now;
    };
    img.setColor({1, 0, 0, 0.5f});
    moved("a fade");
    img.transform().setAnchoredPosition({10, 0});
    moved("a move");
    img.transform().setLocalScale({1.1f, 1.1f, 1});
    moved("a scale");
    label.setText("Play!");
    moved("a new text");
    img.gameObject().setActive(false);
    moved("a hidden object");
}

}  // namespace
}  // namespace engine
