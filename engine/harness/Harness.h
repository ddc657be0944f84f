#pragma once
// One run of the engine: the command line, the data dir with its log file
// and preference store, the device profile, the engine with its modules,
// the game's start-up hook, the first scene, and the loop (a fixed step as
// fast as the CPU allows headless, the window's pace otherwise) until the
// frame or time limit, the scenario's end, Application::quit() or the
// window closing. The engine knows nothing of the game: the app hands its
// start-up in through setGameHook.
//
// Tests and scenarios drive a set-up harness frame by frame through the
// driving section below; both go through the same calls.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/core/Screen.h"
#include "engine/harness/HarnessOptions.h"
#include "engine/harness/InputDriver.h"
#include "engine/platform/Presenter.h"

namespace engine {

class DataDirLock;
class Engine;
class GameObject;
class PrefsStore;
class Scenario;

class Harness {
public:
    using GameHook = std::function<void(Harness&)>;
    using PresenterFactory = std::function<std::unique_ptr<Presenter>()>;

    Harness();
    ~Harness();  // shuts down when still running
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    // --- the whole run -------------------------------------------------------
    // Parses argv, sets up, loads the first scene, runs and shuts down;
    // returns the process's exit code (0 done, 1 failed, 2 bad command line
    // or scenario syntax). Messages go to stdout (--help) or stderr.
    int run(int argc, const char* const* argv);
    int run(const HarnessOptions& options);

    // Called once the engine and its modules stand, before the first scene
    // loads: the game registers its types' start-up, services and hooks here.
    void setGameHook(GameHook hook) { gameHook_ = std::move(hook); }
    // Makes the window of windowed runs; the default is the platform's.
    void setPresenterFactory(PresenterFactory f) { presenterFactory_ = std::move(f); }

    // --- the run in steps (run() and the test fixture use these) -------------
    // Everything up to the first scene. False when the run cannot start;
    // failure() says why and exitCode() what to end with.
    bool setUp(const HarnessOptions& options);
    // The scene named by the options, else by content/config.json.
    bool loadFirstScene();
    // Replaces the loaded scenes (kept objects stay). False (logged) on failure.
    bool loadScene(std::string_view name);
    // Runs frames until the run stops; runs the scenario when one is given.
    // Returns the exit code.
    int runLoop(const Scenario* scenario = nullptr);
    // Quit hooks, engine down, store flushed and closed, log file closed.
    // Idempotent; the destructor calls it.
    void shutDown();

    const std::string& failure() const { return failure_; }
    int exitCode() const { return exitCode_; }

    // --- what the run stands on ------------------------------------------------
    const HarnessOptions& options() const { return options_; }
    HarnessOptions& options() { return options_; }
    Engine& engine();
    PrefsStore& prefs();
    const std::filesystem::path& dataDir() const { return dataDir_; }
    const std::filesystem::path& contentDir() const { return contentDir_; }
    std::filesystem::path prefsFile() const { return dataDir_ / "prefs.sqlite3"; }
    const DeviceProfile& device() const { return device_; }
    Presenter* presenter() const { return presenter_.get(); }
    // Closes the store and opens its file again, as the next launch would.
    void reopenPrefs();

    // --- driving ---------------------------------------------------------------
    // False once the run has stopped: quit requested or window closed.
    bool running() const;
    // The --frames / --seconds limit of a run without a scenario.
    bool limitReached() const;
    // One frame at the fixed step (windowed: events, frame, present).
    // Does nothing and answers false once the run has stopped.
    bool frame();
    void runFrames(std::int64_t n);
    // Frames at the step until this much game time (stands still at time
    // scale 0: throws HarnessError then) or real time has passed.
    void waitGameSeconds(double seconds);
    void waitRealSeconds(double seconds);
    // Blocks until every job handed to a worker thread has finished and its
    // completion has reached the main thread, then runs a frame.
    void waitForWorkers();
    // Moves the wall clock (day changes, long absences) without frames.
    void advanceClock(std::chrono::seconds by);
    // Background / foreground, then a frame so the pause hooks run.
    void setBackground(bool background);

    // Lookups by "/"-separated path (see ObjectLookup.h); throw HarnessError.
    GameObject* findObject(std::string_view path) const;
    GameObject& object(std::string_view path) const;
    // The object's centre on screen; throws when it is missing, inactive or
    // outside the screen (no finger could touch it there).
    Vec2 screenPoint(std::string_view path) const;
    // What its text shows; throws when it holds no text.
    std::string text(std::string_view path) const;

    InputDriver& input() { return *input_; }
    void tap(std::string_view path);
    void drag(std::string_view from, std::string_view to, double seconds = 0.3);
    // Drags the object at path onto its own target (placeTargetOf): pressed
    // at its centre, moved in a straight line over the seconds, released
    // where the object's centre covers the target's. The held object may
    // ride off the finger (a sticker above it): the offset is measured on
    // the first move, so no script needs to know it.
    void place(std::string_view path, double seconds = 0.3);
    void press(std::string_view path);
    void move(std::string_view path);
    void release();

    // Writes the current frame as a PNG through the window or the screenshot
    // hook; throws HarnessError when neither can.
    void screenshot(const std::filesystem::path& file);

private:
    bool fail(int code, std::string message);
    // A content failure reported while the game ran (see ContentFailure.h).
    const std::string* contentFailure() const;
    bool setUpDataDir();
    bool setUpDevice();
    // False (with failure() set) when the store is busy, locked or unreadable.
    bool openPrefs();
    void closePrefs();

    HarnessOptions options_;
    GameHook gameHook_;
    PresenterFactory presenterFactory_;
    std::filesystem::path dataDir_, contentDir_;
    DeviceProfile device_;
    std::string firstSceneFromConfig_;
    std::unique_ptr<DataDirLock> dataDirLock_;
    bool dataDirWritable_ = true;
    std::unique_ptr<PrefsStore> store_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<Presenter> presenter_;
    std::unique_ptr<InputDriver> input_;
    bool windowClosed_ = false;
    bool ownsProcessState_ = false;  // past the check that no other engine runs
    bool captureLog_ = true;
    bool fixedStep_ = true;  // scenarios keep the fixed step even in a window
    std::string failure_;
    int exitCode_ = 0;
};

}  // namespace engine
