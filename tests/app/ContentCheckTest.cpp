// Every shipped scene and template builds with the game's component types:
// a typo in a field, a missing reference or an unknown sprite fails here, not
// in front of a player.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/scene/Scene.h"

namespace {

std::vector<std::filesystem::path> contentFiles(const char* sub) {
    std::vector<std::filesystem::path> out;
    auto root = std::filesystem::path(SR_SOURCE_DIR) / "content" / sub;
    if (!std::filesystem::exists(root)) return out;
    for (auto& e : std::filesystem::recursive_directory_iterator(root))
        if (e.is_regular_file() && e.path().extension() == ".json") out.push_back(e.path());
    return out;
}

TEST(ShippedContent, EveryScenesAndTemplateBuilds) {
    engine::scene::setContentRoot(std::filesystem::path(SR_SOURCE_DIR) / "content");
    auto files = contentFiles("scenes");
    auto templates = contentFiles("templates");
    files.insert(files.end(), templates.begin(), templates.end());
    ASSERT_FALSE(files.empty());
    for (auto& f : files) {
        SCOPED_TRACE(f.string());
        try {
            engine::scene::validateFile(f);
        } catch (const std::exception& ex) {
            ADD_FAILURE() << ex.what();
        }
    }
}

}  // namespace
