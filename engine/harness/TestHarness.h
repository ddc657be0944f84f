#pragma once
// The fixture every engine and game test builds on: a headless harness per
// test with its own temporary data dir and preference store, the real
// content folder (or the test's own), and the helpers a test drives a run
// with. Everything goes through the harness, as a scenario would: frames at
// the fixed step, input through the event system, clocks moved by the
// harness. gtest-only code lives here, outside the library.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/harness/Harness.h"
#include "engine/harness/HarnessError.h"
#include "engine/prefs/Prefs.h"

namespace engine::testing {

class HarnessFixture : public ::testing::Test {
protected:
    // --- what a test may override --------------------------------------------
    // The content folder; the project's own by default.
    virtual std::filesystem::path contentDir() const {
#ifdef SR_SOURCE_DIR
        return std::filesystem::path(SR_SOURCE_DIR) / "content";
#else
        return "content";
#endif
    }
    // Adjusts the options before the harness is set up (device, step...).
    virtual void configure(HarnessOptions& options) {}
    // Runs as the game hook: game tests install the game's start-up here.
    virtual void setUpGame(Harness& harness) {}

    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "sr-test-XXXXXX").string();
        if (!mkdtemp(pattern.data())) FAIL() << "cannot create a temporary data dir";
        dataDir_ = pattern;
        HarnessOptions options;
        options.headless = true;
        options.dataDir = dataDir_;
        options.contentDir = contentDir();
        configure(options);
        harness_ = std::make_unique<Harness>();
        harness_->setGameHook([this](Harness& h) { setUpGame(h); });
        ASSERT_TRUE(harness_->setUp(options)) << harness_->failure();
        log::setCapture(true);
    }

    void TearDown() override {
        harness_.reset();
        std::error_code ec;
        // A failed test keeps its data dir for a look at engine.log and the store.
        if (HasFailure()) std::cerr << "data dir kept at " << dataDir_ << '\n';
        else std::filesystem::remove_all(dataDir_, ec);
    }

    // --- the run ---------------------------------------------------------------
    Harness& harness() { return *harness_; }
    Engine& engine() { return harness_->engine(); }
    PrefsStore& prefs() { return harness_->prefs(); }
    const std::filesystem::path& dataDir() const { return dataDir_; }

    // Loads the scene (failing the test when it does not load) and runs one
    // frame, so every component of it has started.
    void loadScene(std::string_view name) {
        std::size_t before = log::captured().size();
        if (!harness_->loadScene(name)) {
            std::string why;
            auto lines = log::captured();
            for (std::size_t i = before; i < lines.size(); ++i)
                if (lines[i].level == LogLevel::Error) why += "\n  " + lines[i].text;
            throw HarnessError("scene \"" + std::string(name) + "\" did not load" + why);
        }
        step();
    }
    void step(int frames = 1) { harness_->runFrames(frames); }
    void waitSeconds(double seconds) { harness_->waitGameSeconds(seconds); }
    void waitReal(double seconds) { harness_->waitRealSeconds(seconds); }
    void waitForWorkers() { harness_->waitForWorkers(); }
    void advanceClock(double seconds) {
        harness_->advanceClock(std::chrono::seconds(std::llround(seconds)));
    }
    void background() { harness_->setBackground(true); }
    void foreground() { harness_->setBackground(false); }
    void reopenPrefs() { harness_->reopenPrefs(); }

    // --- looking -----------------------------------------------------------------
    // The object at a "/"-separated path from a scene root; the test fails
    // (an exception ends it) when there is none.
    GameObject* find(std::string_view path) { return &harness_->object(path); }
    // Null when there is none, for tests that expect absence.
    GameObject* tryFind(std::string_view path) { return harness_->findObject(path); }
    std::string text(std::string_view path) { return harness_->text(path); }
    bool logContains(std::string_view needle) const { return log::contains(needle); }

    // --- acting (the same calls scenario steps make) ---------------------------
    void tap(std::string_view path) { harness_->tap(path); }
    void tap(Vec2 px) { harness_->input().tap(px); }
    void drag(std::string_view from, std::string_view to, double seconds = 0.3) { harness_->drag(from, to, seconds); }
    void drag(Vec2 from, Vec2 to, double seconds = 0.3) { harness_->input().drag(from, to, seconds); }
    void place(std::string_view path, double seconds = 0.3) { harness_->place(path, seconds); }
    void press(std::string_view path) { harness_->press(path); }
    void press(Vec2 px, int finger = 0) { harness_->input().press(px, finger); }
    void move(std::string_view path) { harness_->move(path); }
    void move(Vec2 px, int finger = 0) { harness_->input().move(px, finger); }
    void release(int finger = 0) { harness_->input().release(finger); }
    void release(Vec2 px, int finger = 0) { harness_->input().release(px, finger); }
    void key(std::string_view name) { harness_->input().key(keyNamed(name)); }
    void keyDown(std::string_view name) { harness_->input().keyDown(keyNamed(name)); }
    void keyUp(std::string_view name) { harness_->input().keyUp(keyNamed(name)); }

private:
    static Key keyNamed(std::string_view name) {
        Key k = keyFromName(name);
        if (k == Key::None) throw HarnessError("unknown key \"" + std::string(name) + "\"");
        return k;
    }

    std::filesystem::path dataDir_;
    std::unique_ptr<Harness> harness_;
};

}  // namespace engine::testing
