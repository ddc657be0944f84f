/*
 * Saves surfaces as PNG files below a base folder and reads them back, then tries paths that must
 * be refused. Each test works in a temporary folder named after the process, which TearDown
 * removes with all it holds.
 */
#include "engine/platform/PngCapture.h"

#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/platform/Surface.h"

namespace engine {
namespace {

class PngCaptureTest : public ::testing::Test {
protected:
    // remove_all accepts a folder that does not exist, which matters when a test's saves were all
    // refused.
    void TearDown() override { std::filesystem::remove_all(base); }
    std::filesystem::path base = std::filesystem::temp_directory_path() / ("sr_capture_" + std::to_string(::getpid()));
};

TEST_F(PngCaptureTest, WritesThePictureCreatingItsFolder) {
    SurfacePtr s = makeRgbaSurface(9, 4);
    // In a 9 x 4 surface (8, 3) is the last pixel of the last row, so a picture cut short or
    // flipped would lose it.
    setPixel(s.get(), 8, 3, {10, 20, 30, 255});
    const auto written = savePng(s.get(), base, "Screenshots/63871234567.25.png");
    ASSERT_TRUE(written);
    EXPECT_EQ(*written, base / "Screenshots" / "63871234567.25.png");
    SurfacePtr back(IMG_Load(written->c_str()));
    ASSERT_TRUE(back);
    // A loaded PNG may come in another pixel layout, so it is converted before pixelAt reads it.
    SurfacePtr rgba = toRgba(back.get());
    EXPECT_EQ(rgba->w, 9);
    EXPECT_EQ(rgba->h, 4);
    EXPECT_EQ(pixelAt(rgba.get(), 8, 3), (Rgba8{10, 20, 30, 255}));
    EXPECT_EQ(pixelAt(rgba.get(), 0, 0).a, 0);
}

TEST_F(PngCaptureTest, RefusesPathsOutsideTheBase) {
    SurfacePtr s = makeRgbaSurface(2, 2);
    log::clearCaptured();
    // "a/../../escape.png" starts inside the base but resolves to "../escape.png". The last two
    // name no file at all. These five and the null surface make the six log entries counted below.
    for (const char* p : {"../escape.png", "/tmp/abs.png", "a/../../escape.png", "", "Screenshots/"})
        EXPECT_FALSE(savePng(s.get(), base, p)) << p;
    EXPECT_FALSE(savePng(nullptr, base, "x.png"));
    EXPECT_EQ(log::count("Capture "), 6u);
    EXPECT_FALSE(std::filesystem::exists(base.parent_path() / "escape.png"));
}

}  // namespace
}  // namespace engine
