#pragma once
// An engine with the scene loader installed over a scratch content folder
// that each test writes its files into, stepped with a fixed 1/60 s frame.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/scene/Scene.h"
#include "TestComponents.h"

namespace engine::test {

class SceneFixture : public ::testing::Test {
protected:
    static constexpr std::int64_t kStepUs = 16'667;

    void SetUp() override {
        std::string tmpl = (std::filesystem::temp_directory_path() / "sr_scene_XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        root_ = tmpl;
        scene::setContentRoot(root_);
        log::clearCaptured();
        hookLog().clear();
        engine_ = std::make_unique<Engine>();
        scene::installSceneLoader();
    }
    void TearDown() override {
        engine_.reset();
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }

    void write(const std::string& relative, const std::string& text) {
        auto file = root_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine_->frame(kStepUs);
    }
    // Every object of the loaded scenes, inactive ones too.
    static int objectCount();

    std::filesystem::path root_;
    std::unique_ptr<Engine> engine_;
};

}  // namespace engine::test
