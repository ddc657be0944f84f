// Headless screenshots of a small fixture scene (drawn shapes, a gradient,
// a filled bar, text in the game's four languages with a colour tag, an
// emoji sticker and its silhouette, emoji inside a label), through the same
// path as --screenshot, compared with committed goldens (GoldenImage.h says
// how to regenerate them).
#include <SDL_image.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <random>

#include "GoldenImage.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/harness/ObjectLookup.h"
#include "engine/harness/TestHarness.h"
#include "engine/platform/ImageDiff.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Loads its own small scene from the test folder, so changes to the game's content do not alter
// the golden. Each shot goes through a PNG file and back, which puts the saving under test as
// well.
class FixtureScreenshot : public testing::HarnessFixture {
protected:
    fs::path contentDir() const override { return fs::path(SR_SOURCE_DIR) / "tests/engine/platform/screenshot-fixture"; }
    void configure(HarnessOptions& o) override { o.device = "golden"; }
    void SetUp() override {
        HarnessFixture::SetUp();
        loadScene("Fixture");
    }

    // A frame, then the screenshot a scenario step would write, read back.
    SurfacePtr shoot() {
        step();
        // The counter gives each shot of a test its own file, so an earlier one is not
        // overwritten.
        const fs::path file = dataDir() / fmt::format("shot{}.png", shots_++);
        harness().screenshot(file);
        SurfacePtr png(IMG_Load(file.c_str()));
        // EXPECT rather than ASSERT, because ASSERT returns void and cannot be used in a function
        // that returns a picture.
        EXPECT_TRUE(png) << IMG_GetError();
        return toRgba(png.get());
    }

    int shots_ = 0;
};

TEST_F(FixtureScreenshot, MatchesItsGolden) {
    SurfacePtr shot = shoot();
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->w, 360);
    EXPECT_EQ(shot->h, 640);
    EXPECT_TRUE(test::matchesGolden(shot.get(), "fixture"));
}

// Guards the tolerance from the other side: it must be strict enough that small but real changes
// still fail.
TEST_F(FixtureScreenshot, AMovedMissingOrChangedElementDoesNotMatch) {
    SurfacePtr before = shoot();
    ASSERT_TRUE(before);
    struct Case {
        const char* what;
        std::function<void()> change, undo;
    };
    Transform& dot = find("Canvas/Dot")->transform();
    GameObject& silhouette = *find("Canvas/Silhouette");
    Text& rich = *find("Canvas/Panel/Rich")->getComponent<Text>();
    // The starting position and text are kept so that each case can be undone exactly.
    const Vec2 at = dot.anchoredPosition();
    const std::string level = rich.text();
    const Case cases[] = {
        {"the dot 4 px to the right", [&] { dot.setAnchoredPosition(at + Vec2{4, 0}); },
         [&] { dot.setAnchoredPosition(at); }},
        {"the dot 3 px down", [&] { dot.setAnchoredPosition(at - Vec2{0, 3}); }, [&] { dot.setAnchoredPosition(at); }},
        {"no silhouette", [&] { silhouette.setActive(false); }, [&] { silhouette.setActive(true); }},
        {"another level number", [&] { rich.setText("Level <color=#E8743B><b>8</b></color> of 25"); },
         [&] { rich.setText(level); }},
    };
    // The default values, the same ones matchesGolden uses when a test passes none.
    const ImageTolerance tolerance;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        SurfacePtr after = shoot();
        // Undone right after the shot, so each case differs from the first picture by its own
        // change alone.
        c.undo();
        const ImageComparison cmp = compareImages(before.get(), after.get(), tolerance.channel);
        EXPECT_FALSE(cmp.matches(tolerance)) << cmp.differing << " pixels differ";
    }
    // Undone, it matches again.
    SurfacePtr again = shoot();
    // With a channel tolerance of 0 every pixel has to be equal, so an incomplete undo would show
    // here.
    EXPECT_EQ(compareImages(before.get(), again.get(), 0).differing, 0);
}

TEST_F(FixtureScreenshot, AntialiasingNoiseAndAFewStrayPixelsStillMatch) {
    SurfacePtr shot = shoot();
    ASSERT_TRUE(shot);
    // A second surface to spoil; shot stays as drawn for the comparison.
    SurfacePtr noisy = toRgba(shot.get());
    const ImageTolerance tolerance;
    // A fixed seed, so the noise does not change from run to run.
    std::mt19937 rng(7);
    // Noise up to and including the tolerance, which must not count as a difference on its own.
    std::uniform_int_distribution<int> delta(-tolerance.channel, tolerance.channel);
    // Clamped as an int before narrowing: 252 + 5 would otherwise wrap round to 1 instead of
    // stopping at 255.
    auto nudge = [&](std::uint8_t v) { return static_cast<std::uint8_t>(std::clamp(v + delta(rng), 0, 255)); };
    for (int y = 0; y < noisy->h; ++y)
        for (int x = 0; x < noisy->w; ++x) {
            Rgba8 p = pixelAt(noisy.get(), x, y);
            setPixel(noisy.get(), x, y, {nudge(p.r), nudge(p.g), nudge(p.b), p.a});
        }
    // Scattered pixels far off, as a glyph edge rounded the other way would be.
    const int allowed = static_cast<int>(tolerance.maxDifferingShare * noisy->w * noisy->h);
    std::uniform_int_distribution<int> px(0, noisy->w - 1), py(0, noisy->h - 1);
    int stray = 0;
    // Stops at nine tenths of the allowed number, so 90 where 100 may differ. A pixel picked twice
    // may be turned back, which can only lower the number that differ.
    while (stray < allowed * 9 / 10) {
        const int x = px(rng), y = py(rng);
        Rgba8 p = pixelAt(noisy.get(), x, y);
        // Inverting a middle red hardly changes it (128 becomes 127), so those pixels are passed
        // over. What remains is at most 88 or at least 168 and moves by 79 or more.
        if (std::abs(p.r - 128) < 40) continue;
        setPixel(noisy.get(), x, y, {static_cast<std::uint8_t>(255 - p.r), p.g, p.b, p.a});
        ++stray;
    }
    const ImageComparison cmp = compareImages(shot.get(), noisy.get(), tolerance.channel);
    EXPECT_TRUE(cmp.matches(tolerance)) << cmp.differing << " pixels differ";
    // Shows that the stray pixels were really seen, and that the match came from the allowed
    // share.
    EXPECT_GT(cmp.differing, 0);
    EXPECT_EQ(cmp.largestDelta >= 40, true);
}

TEST_F(FixtureScreenshot, AMismatchSavesTheDrawnPictureTheGoldenAndTheirDiff) {
    // Both folders lie in the test's own data, away from the committed goldens. Update mode is
    // given as false outright, so SR_UPDATE_GOLDEN in the environment has no effect here.
    test::GoldenFiles files{dataDir() / "golden", dataDir() / "out", false};
    SurfacePtr shot = shoot();
    ASSERT_TRUE(shot);

    // No golden yet: the drawn picture is kept, and the way to make one named.
    auto missing = test::matchesGolden(shot.get(), "probe", {}, files);
    EXPECT_FALSE(missing);
    EXPECT_THAT(missing.message(), ::testing::HasSubstr("SR_UPDATE_GOLDEN=1"));
    EXPECT_TRUE(fs::exists(files.outputDir / "probe.actual.png"));

    files.update = true;
    // In update mode the picture is written and accepted without comparing, so the golden now
    // holds the dot in its first place.
    ASSERT_TRUE(test::matchesGolden(shot.get(), "probe", {}, files));
    ASSERT_TRUE(fs::exists(files.goldenDir / "probe.png"));
    // Back to comparing, or the moved dot below would simply become the new golden.
    files.update = false;

    Transform& dot = find("Canvas/Dot")->transform();
    const Vec2 at = dot.anchoredPosition();
    dot.setAnchoredPosition(at + Vec2{0, 30});
    SurfacePtr moved = shoot();
    auto result = test::matchesGolden(moved.get(), "probe", {}, files);
    ASSERT_FALSE(result);
    for (const char* name : {"probe.actual.png", "probe.expected.png", "probe.diff.png"}) {
        SCOPED_TRACE(name);
        EXPECT_THAT(result.message(), ::testing::HasSubstr((files.outputDir / name).string()));
        EXPECT_TRUE(fs::exists(files.outputDir / name));
    }
    // The diff marks the dot's old and new places, nothing far from them.
    SurfacePtr diff = toRgba(SurfacePtr(IMG_Load((files.outputDir / "probe.diff.png").c_str())).get());
    ASSERT_TRUE(diff);
    // Measured while the dot is still moved, so this is its new place.
    const Vec2 centre = screenCentreOf(*find("Canvas/Dot"));
    // Screen y counts up from the bottom and picture rows count down from the top, so y = 200 in a
    // 640-row picture is row 440.
    const int cx = int(centre.x), cy = diff->h - int(centre.y);
    EXPECT_EQ(pixelAt(diff.get(), cx, cy), (Rgba8{255, 0, 0, 255}));
    // The dot moved 30 up, so its old place is 30 rows further down.
    EXPECT_EQ(pixelAt(diff.get(), cx, cy + 30), (Rgba8{255, 0, 0, 255}));
    EXPECT_NE(pixelAt(diff.get(), 20, 20), (Rgba8{255, 0, 0, 255}));

    // Back in place it matches, and the stale pictures are cleared away.
    dot.setAnchoredPosition(at);
    // The temporary surface lives until the whole expression ends, long enough for the comparison.
    EXPECT_TRUE(test::matchesGolden(shoot().get(), "probe", {}, files));
    EXPECT_FALSE(fs::exists(files.outputDir / "probe.diff.png"));
}

TEST(ImageDiffTest, PicturesOfAnotherSizeNeverMatch) {
    SurfacePtr a = makeRgbaSurface(10, 10), b = makeRgbaSurface(10, 11);
    const ImageComparison c = compareImages(a.get(), b.get(), 255);
    EXPECT_FALSE(c.sameSize);
    // Even a tolerance that lets every channel and every pixel differ does not excuse another
    // size.
    EXPECT_FALSE(c.matches({255, 1.0}));
    EXPECT_TRUE(compareImages(a.get(), a.get(), 0).matches({0, 0.0}));
    // A missing picture counts as a mismatch.
    EXPECT_FALSE(compareImages(a.get(), nullptr, 0).matches({}));
}

}  // namespace
}  // namespace engine
