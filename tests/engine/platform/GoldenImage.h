#pragma once
// Golden pictures for screenshot tests. A golden is a committed PNG,
// tests/engine/platform/golden/NAME.png, that the picture a test draws must
// match under an ImageTolerance (ImageDiff.h). On a mismatch the drawn
// picture, the golden and a diff of the two are written to the output
// folder and their paths are part of the failure message:
//   <folder of the test binary>/golden-output/NAME.actual.png
//                                            /NAME.expected.png
//                                            /NAME.diff.png
// (SR_GOLDEN_OUTPUT=DIR writes them to DIR instead).
//
// To accept a change of the drawing on purpose, run the tests with
// SR_UPDATE_GOLDEN=1: every golden check then writes its picture as the new
// golden and passes, saying so. Look at the new files before committing.
//   SR_UPDATE_GOLDEN=1 ctest --preset dev -R Golden
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

#include <fmt/format.h>

#include "engine/platform/ImageDiff.h"
#include "engine/platform/PngCapture.h"
#include "engine/platform/Surface.h"

namespace engine::test {

struct GoldenFiles {
    std::filesystem::path goldenDir = std::filesystem::path(SR_SOURCE_DIR) / "tests/engine/platform/golden";
    std::filesystem::path outputDir = defaultOutputDir();
    bool update = updateRequested();

    static std::filesystem::path defaultOutputDir() {
        if (const char* dir = std::getenv("SR_GOLDEN_OUTPUT"); dir && *dir) return dir;
        std::error_code ec;
        const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        return (ec ? std::filesystem::temp_directory_path() : exe.parent_path()) / "golden-output";
    }
    static bool updateRequested() {
        const char* v = std::getenv("SR_UPDATE_GOLDEN");
        return v && *v && std::string(v) != "0";
    }
};

inline ::testing::AssertionResult matchesGolden(const SDL_Surface* actual, const std::string& name,
                                                const ImageTolerance& tolerance = {}, const GoldenFiles& files = {}) {
    namespace fs = std::filesystem;
    const fs::path golden = files.goldenDir / (name + ".png");
    if (!actual) return ::testing::AssertionFailure() << "no picture to compare with " << golden;
    if (files.update) {
        if (!savePng(actual, files.goldenDir, name + ".png"))
            return ::testing::AssertionFailure() << "cannot write the golden " << golden << " (see the log)";
        std::cout << "[golden] wrote " << golden.string() << '\n';
        return ::testing::AssertionSuccess();
    }
    const fs::path actualFile = files.outputDir / (name + ".actual.png");
    const fs::path expectedFile = files.outputDir / (name + ".expected.png");
    const fs::path diffFile = files.outputDir / (name + ".diff.png");
    std::error_code ec;
    SurfacePtr expected(IMG_Load(golden.c_str()));
    if (!expected) {
        savePng(actual, files.outputDir, actualFile.filename());
        return ::testing::AssertionFailure()
               << "no golden picture " << golden.string() << " (" << IMG_GetError() << ").\n  drawn:  "
               << actualFile.string() << "\n  Run the test with SR_UPDATE_GOLDEN=1 to make the drawn picture the golden.";
    }
    const ImageComparison c = compareImages(expected.get(), actual, tolerance.channel);
    if (c.matches(tolerance)) {
        // Pictures of an earlier failure would only mislead now.
        for (const fs::path& f : {actualFile, expectedFile, diffFile}) fs::remove(f, ec);
        return ::testing::AssertionSuccess();
    }
    savePng(actual, files.outputDir, actualFile.filename());
    savePng(expected.get(), files.outputDir, expectedFile.filename());
    SurfacePtr diff = diffImage(expected.get(), actual, tolerance.channel);
    savePng(diff.get(), files.outputDir, diffFile.filename());
    auto failure = ::testing::AssertionFailure();
    if (!c.sameSize)
        failure << fmt::format("the picture is {}x{}, the golden {}x{}", actual->w, actual->h, c.width, c.height);
    else
        failure << fmt::format(
            "{} pixels ({:.3f}%) differ by more than {} in a channel (at most {:.3f}% may), inside x {}..{}, y {}..{}; "
            "largest difference {}",
            c.differing, c.differingShare() * 100, tolerance.channel, tolerance.maxDifferingShare * 100,
            c.differingBounds.x, c.differingBounds.x + c.differingBounds.w - 1, c.differingBounds.y,
            c.differingBounds.y + c.differingBounds.h - 1, c.largestDelta);
    return failure << " against " << golden.string() << "\n  drawn:    " << actualFile.string()
                   << "\n  golden:   " << expectedFile.string() << "\n  diff:     " << diffFile.string()
                   << "\n  If the change is intended, run with SR_UPDATE_GOLDEN=1 and commit the new golden.";
}

}  // namespace engine::test
