/*
 * Carries one run of the engine from options to exit code. run() reads the scenario, then goes
 * through setUp(), loadFirstScene(), runLoop() and shutDown() in that order; a step that fails
 * stores its reason and exit code through fail() and returns false. setUp() builds its layers so
 * that each finds the earlier ones standing: content folder, data dir and lock, log file, device,
 * preferences, engine, modules, window, game hook. Everything that makes time pass goes through
 * frame(), whether the loop, a wait or an input action asks for it, so a quit or a closed window
 * stops them all the same way.
 */
#include "engine/harness/Harness.h"

#include <cmath>
#include <ctime>
#include <iostream>
#include <random>
#include <system_error>

#include <unistd.h>

#include <fmt/format.h>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/harness/CommandLine.h"
#include "engine/harness/ContentConfig.h"
#include "engine/harness/DataDir.h"
#include "engine/harness/DevKeys.h"
#include "engine/harness/EngineModules.h"
#include "engine/harness/HarnessError.h"
#include "engine/harness/ObjectLookup.h"
#include "engine/harness/Scenario.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/ContentFailure.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
// 4 x 1,048,576 = 4,194,304 bytes. The test in setUp() is strict, so a log of exactly this size is
// still appended to.
constexpr std::uintmax_t kLogRotateBytes = 4u << 20;
constexpr std::uint32_t kHeadlessSeed = 12345;
}  // namespace

Harness::Harness() = default;
// May run after a set-up that stopped half-way, so shutDown() has to cope with whichever members
// were never created.
Harness::~Harness() { shutDown(); }

// ---------------------------------------------------------------------------
// The whole run
// ---------------------------------------------------------------------------
int Harness::run(int argc, const char* const* argv) {
    // Help and a bad command line return before the harness is touched, so no data dir, log or
    // engine comes into being for them.
    CommandLine cl = parseCommandLine(argc, argv);
    switch (cl.outcome) {
        case CommandLine::Outcome::Help: std::cout << cl.message; return 0;
        case CommandLine::Outcome::Error: std::cerr << cl.message << '\n'; return cl.exitCode();
        case CommandLine::Outcome::Run: break;
    }
    return run(cl.options);
}

int Harness::run(const HarnessOptions& options) {
    // The script is read before anything starts: a typo should not cost a launch.
    std::optional<Scenario> scenario;
    // A syntax error ends with 2, like a bad command line, while a scenario that runs and fails
    // ends with 1. No scenario leaves the optional empty, and runLoop() then gets a null pointer.
    if (!options.scenario.empty()) {
        try {
            scenario = Scenario::load(options.scenario);
        } catch (const ScenarioError& e) {
            std::cerr << e.what() << '\n';
            return 2;
        }
    }
    // The short circuit matters: after a failed setUp() the scene load is not tried, and failure_
    // still holds the reason from set-up.
    if (!setUp(options) || !loadFirstScene()) {
        std::cerr << "sticker-rooms: " << failure_ << '\n';
        int code = exitCode_;
        shutDown();
        return code;
    }
    int code = runLoop(scenario ? &*scenario : nullptr);
    shutDown();
    return code;
}

// Always answers false, so a step can record its reason and leave with a single return. It cleans
// nothing up: members already created stay until shutDown().
bool Harness::fail(int code, std::string message) {
    failure_ = std::move(message);
    exitCode_ = code;
    log::error(failure_);
    return false;
}

// ---------------------------------------------------------------------------
// Set-up
// ---------------------------------------------------------------------------
bool Harness::setUp(const HarnessOptions& options) {
    // A set-up that failed after the engine was created also leaves engine_ set, so another
    // attempt needs shutDown() first.
    if (engine_) return fail(1, "The harness is already set up");
    // The log, the store, the device and the hooks are the running engine's:
    // a second harness fails before it touches any of them.
    const bool anotherEngine = Engine::current() != nullptr;
    options_ = options;
    failure_.clear();
    exitCode_ = 0;
    windowClosed_ = false;

    // Scenarios and tests read the captured log; a long windowed session
    // should not hoard every line in memory.
    captureLog_ = options_.headless || !options_.scenario.empty();
    if (!anotherEngine) {
        log::setEcho(options_.verbose);
        log::setCapture(captureLog_);
        log::clearCaptured();
    }

    std::error_code ec;
    // With no folder named, the search may come back empty, and that gets its own message; a named
    // folder that is missing is caught by the directory check after it. The path is made absolute
    // last, so later file names do not depend on the working directory.
    contentDir_ = options_.contentDir.empty() ? findContentDir({}) : options_.contentDir;
    if (contentDir_.empty()) return fail(1, "No content folder found; pass --content DIR");
    if (!fs::is_directory(contentDir_, ec)) return fail(1, "The content folder " + contentDir_.string() + " does not exist");
    contentDir_ = fs::absolute(contentDir_, ec);

    if (!setUpDataDir()) return false;
    // The lock is tried only in a folder that can be written. Failing to take it for a technical
    // reason is just a warning, and only a lock held by another launch stops the run.
    if (dataDirWritable_) {
        // One launch per data dir: two would interleave their read-add-writes.
        dataDirLock_ = std::make_unique<DataDirLock>(dataDir_);
        if (dataDirLock_->outcome() == DataDirLock::Outcome::HeldElsewhere) {
            dataDirLock_.reset();
            return fail(1, "Sticker Rooms is already running with the data dir " + dataDir_.string() +
                               " (another launch holds " + (dataDir_ / "sticker-rooms.lock").string() +
                               "); close it first or pass another --data-dir");
        }
        if (dataDirLock_->outcome() == DataDirLock::Outcome::Unavailable)
            log::warning("The data dir lock " + dataDirLock_->file().string() + " cannot be taken (" +
                         dataDirLock_->problem() + "); a second launch on this data dir would not be stopped");
    }
    if (anotherEngine) return fail(1, "The engine cannot start: another engine is running in this process");
    // From here on shutDown() may close the log file. A harness refused above leaves this false,
    // so it does not close the log of the engine that is already running.
    ownsProcessState_ = true;
    // Every launch appends; past a few megabytes the older half of the
    // history moves to engine.log.old so the file never grows without end.
    const fs::path logFile = dataDir_ / "engine.log";
    // For a missing file file_size returns the largest uintmax_t, which passes the size test; the
    // check of ec is what keeps a first launch from trying to rename nothing. The rename must come
    // before setFile, so that the run writes to a fresh engine.log.
    if (fs::file_size(logFile, ec) > kLogRotateBytes && !ec) fs::rename(logFile, dataDir_ / "engine.log.old", ec);
    log::setFile(logFile);
    log::info(fmt::format("Sticker Rooms starting ({}): content {}, data {}, device {}",
                          options_.headless ? "headless" : "window", contentDir_.string(), dataDir_.string(),
                          options_.device));

    ContentConfig cfg = loadContentConfig(contentDir_);
    firstSceneFromConfig_ = cfg.firstScene;
    if (!setUpDevice()) return false;

    // A value missing from the content config keeps the default of Application::Config.
    Application::Config app;
    app.dataDir = dataDir_;
    if (cfg.identifier) app.identifier = *cfg.identifier;
    if (cfg.version) app.version = *cfg.version;
    app.android = options_.android;
    Application::config() = app;
    setDevKeysEnabled(options_.devKeys);
    // Headless runs repeat exactly, random draws included; a player's
    // launches differ.
    Random::seed(options_.headless ? kHeadlessSeed : std::random_device{}());

    // The store is published through setPrefs before any module or the game hook runs, so start-up
    // code can already read preferences.
    if (!openPrefs()) return false;

    try {
        EngineConfig ec2;
        ec2.deterministic = options_.headless;
        engine_ = std::make_unique<Engine>(ec2);
    } catch (const std::exception& ex) {
        return fail(1, std::string("The engine cannot start: ") + ex.what());
    }
    if (!options_.headless) {
        // A window shows the player's own clock.
        std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        // tm_gmtoff is in seconds east of UTC: 19800 for UTC+5:30 gives 330 minutes. Headless runs
        // leave the offset alone, so their results do not depend on the machine's time zone.
        engine_->wallClock().setUtcOffsetMinutes(int(local.tm_gmtoff / 60));
    }
    // Both callbacks read this harness when called: a step changed later through options() counts
    // for the next action, and a quit during an action is seen through frame().
    input_ = std::make_unique<InputDriver>(*engine_, [this] { return frame(); }, [this] { return options_.stepUs; });

    try {
        installEngineModules(*engine_, contentDir_, options_);
    } catch (const std::exception& ex) {
        return fail(1, std::string("An engine module cannot start: ") + ex.what());
    }

    // A scenario in a window still shows its frames, but each advances by stepUs instead of the
    // measured time, so its waits take the same number of frames on a fast or slow machine.
    fixedStep_ = options_.headless || !options_.scenario.empty();
    if (!options_.headless) {
        presenter_ = presenterFactory_ ? presenterFactory_() : makePlatformPresenter();
        if (!presenter_)
            return fail(1, "No window is available in this build yet; run with --headless");
        if (!presenter_->open(device_, "Sticker Rooms"))
            return fail(1, "The window could not be opened (see " + (dataDir_ / "engine.log").string() + ")");
    }

    // Runs last in set-up, so the hook can use the engine, the preferences, the input driver and,
    // in windowed runs, the open window. An exception from it becomes an ordinary set-up failure.
    if (gameHook_) {
        try {
            gameHook_(*this);
        } catch (const std::exception& ex) {
            return fail(1, std::string("The game's start-up failed: ") + ex.what());
        }
    }
    return true;
}

bool Harness::setUpDataDir() {
    std::error_code ec;
    dataDir_ = options_.dataDir.empty() ? defaultDataDir() : options_.dataDir;
    fs::create_directories(dataDir_, ec);
    dataDir_ = fs::absolute(dataDir_, ec);
    // A folder that cannot be written still lets the player play: the store
    // then keeps progress in memory and says so (openPrefs).
    dataDirWritable_ = fs::is_directory(dataDir_, ec) && ::access(dataDir_.c_str(), W_OK) == 0;
    if (!dataDirWritable_) {
        // The log file cannot be there either: this line is all the player sees.
        std::cerr << "sticker-rooms: the data folder " << dataDir_.string() << " cannot be written"
                  << (fs::exists(dataDir_, ec) ? "" : " (it cannot be created)") << "; engine.log is not kept\n";
    }
    return true;
}

bool Harness::setUpDevice() {
    auto profiles = loadDeviceProfiles(contentDir_);
    auto it = profiles.find(options_.device);
    // A wrong name ends with 2 like other bad arguments, and the message lists the names that
    // devices.json offers.
    if (it == profiles.end()) {
        std::string known;
        for (auto& [name, p] : profiles) known += (known.empty() ? "" : ", ") + name;
        return fail(2, "Unknown device profile \"" + options_.device + "\" (" + (contentDir_ / "devices.json").string() +
                           " has: " + known + ")");
    }
    device_ = it->second;
    Screen::setProfile(device_);
    return true;
}

bool Harness::openPrefs() {
    try {
        store_ = openPrefsStoreOrMoveAside(prefsFile(), dataDirWritable_);
    } catch (const PrefsError& e) {
        // Busy, locked, unreadable: a message, never a fresh profile.
        return fail(1, std::string("The preference store cannot be opened, so the game stops without touching it: ") +
                           e.what());
    }
    // Other code sees the store as a plain pointer while store_ keeps ownership, so closePrefs()
    // must clear that pointer before it destroys the store.
    setPrefs(store_.get());
    return true;
}

void Harness::closePrefs() {
    if (!store_) return;
    // A failed flush is logged and not passed on: this also runs from the destructor, where an
    // escaping exception would end the process.
    try {
        store_->flush();
    } catch (const std::exception& ex) {
        log::error(std::string("Flushing the preference store failed: ") + ex.what());
    }
    setPrefs(nullptr);
    store_.reset();
}

// The old store is closed before the file is opened again. If opening fails, store_ stays empty
// and prefs() throws from then on.
void Harness::reopenPrefs() {
    closePrefs();
    if (!openPrefs()) throw HarnessError(failure_);
}

bool Harness::loadFirstScene() {
    // The scene given in the options wins over the one from the content config.
    std::string name = options_.firstScene.empty() ? firstSceneFromConfig_ : options_.firstScene;
    if (name.empty())
        return fail(1, "No first scene: pass --scene NAME or set \"firstScene\" in " +
                           (contentDir_ / "config.json").string());
    // The loader logs why a scene fails; the message repeats it, as the
    // log itself is not on screen.
    log::setCapture(true);
    // Remembers where the log stood, so that only errors logged by this load are quoted and not
    // those from set-up.
    std::size_t before = log::captured().size();
    bool ok = loadScene(name);
    std::string why;
    if (!ok) {
        auto lines = log::captured();
        for (std::size_t i = before; i < lines.size(); ++i)
            if (lines[i].level == LogLevel::Error) why += "\n  " + lines[i].text;
    }
    log::setCapture(captureLog_);
    if (!ok) return fail(1, "The first scene \"" + name + "\" did not load" + why);
    // From here on a scene or room that fails while the game runs ends the run.
    engine_->service<scene::ContentFailureWatch>().armed = true;
    return true;
}

bool Harness::loadScene(std::string_view name) {
    if (!engine_) return false;
    // A load asked for by a test or a scenario answers false; it does not end the run.
    auto& watch = engine_->service<scene::ContentFailureWatch>();
    // The earlier value is put back rather than simply true: during the first load the watch is
    // not armed yet, and loadFirstScene() arms it only after success.
    const bool armed = watch.armed;
    watch.armed = false;
    const bool ok = SceneManager::loadScene(name);
    watch.armed = armed;
    return ok;
}

const std::string* Harness::contentFailure() const {
    // No engine, no watch service and an empty message all count as no failure. The pointer refers
    // into the service, so it must not be used after the engine is gone.
    auto* watch = engine_ ? engine_->findService<scene::ContentFailureWatch>() : nullptr;
    return watch && !watch->failure.empty() ? &watch->failure : nullptr;
}

Engine& Harness::engine() {
    if (!engine_) throw HarnessError("the harness is not set up");
    return *engine_;
}

PrefsStore& Harness::prefs() {
    if (!store_) throw HarnessError("the harness has no preference store open");
    return *store_;
}

// ---------------------------------------------------------------------------
// The loop
// ---------------------------------------------------------------------------
int Harness::runLoop(const Scenario* scenario) {
    if (!engine_) return exitCode_ ? exitCode_ : 1;
    int code = 0;
    if (scenario && (options_.frames || options_.seconds))
        log::warning("A scenario decides the length of its run; --frames and --seconds are ignored");
    if (scenario) {
        ScenarioResult r = runScenario(*scenario, *this);
        if (r.passed) {
            std::cout << "Scenario " << scenario->fileName() << " passed (" << r.stepsRun << " steps, "
                      << engine_->clocks().frameCount << " frames)\n";
        } else {
            std::cerr << r.message << '\n';
            code = 1;
        }
    } else {
        // The limit is tested before each frame, so --frames 0 runs none here.
        while (!limitReached() && frame()) {
        }
    }
    // Checked after scenarios too: one whose steps all passed still ends with 1 when content
    // failed during the run.
    if (const std::string* failure = contentFailure()) {
        // Never a frozen loading bar: the player learns why the game stops.
        std::cerr << "sticker-rooms: the game cannot go on: " << *failure << '\n';
        if (presenter_) presenter_->showFatalMessage(*failure);
        code = 1;
    }
    // Taken after failed runs as well, while engine and window still stand. A screenshot that
    // cannot be written turns a 0 into 1 but leaves another code as it is.
    if (!options_.screenshot.empty()) {
        try {
            screenshot(options_.screenshot);
        } catch (const HarnessError& e) {
            std::cerr << "sticker-rooms: " << e.what() << '\n';
            if (code == 0) code = 1;
        }
    }
    return code;
}

void Harness::shutDown() {
    if (engine_) {
        // Quit hooks first, while every object is still there; then the
        // objects' destroy hooks, which may still write preferences.
        engine_->shutdownApp();
        // The driver holds a reference to the engine, so it goes first.
        input_.reset();
        engine_.reset();
        log::info("Sticker Rooms stopped");
    }
    presenter_.reset();
    // Closed after the engine, whose destroy hooks may still write, and before the lock is
    // released, so that another launch cannot take the data dir while this store is open.
    closePrefs();
    dataDirLock_.reset();
    // A harness that never started touched nothing that is shared.
    if (ownsProcessState_) log::setFile({});
    ownsProcessState_ = false;
}

// ---------------------------------------------------------------------------
// Driving
// ---------------------------------------------------------------------------
bool Harness::limitReached() const {
    if (!engine_) return false;
    const Clocks& c = engine_->clocks();
    // Either limit is enough when both are given. Seconds are compared in microseconds of the
    // unscaled clock: 2.5 becomes 2,500,000.
    if (options_.frames && c.frameCount >= *options_.frames) return true;
    if (options_.seconds && c.realUs >= std::llround(*options_.seconds * 1e6)) return true;
    return false;
}

bool Harness::running() const { return engine_ && !engine_->quitRequested() && !windowClosed_; }

bool Harness::frame() {
    if (!running()) return false;
    if (presenter_) {
        if (!presenter_->pumpEvents(*engine_)) {
            // The flag stops this harness at once; the quit request tells the engine the same, so
            // code that looks only there also sees the end.
            windowClosed_ = true;
            engine_->requestQuit();
            return false;
        }
        // Measured on every windowed frame, even when the fixed step is used in its place.
        std::int64_t measured = presenter_->measureStepUs();
        engine_->frame(fixedStep_ ? options_.stepUs : measured);
        presenter_->present(*engine_);
    } else {
        // Headless runs are frame-exact: the stand-ins' worker answers handed
        // out last frame have ended before this frame dispatches them, however
        // busy the machine is.
        engine_->waitForWorkers();
        engine_->frame(options_.stepUs);
    }
    // Asked again after the frame, so a quit requested during it ends the caller's loop without
    // one frame more.
    return running();
}

void Harness::runFrames(std::int64_t n) {
    for (std::int64_t i = 0; i < n && frame(); ++i) {
    }
}

void Harness::waitGameSeconds(double seconds) {
    // Written as a negation so that NaN is refused too. Zero passes and runs no frame.
    if (!(seconds >= 0)) throw HarnessError("cannot wait a negative time");
    const std::int64_t until = engine().clocks().gameUs + std::llround(seconds * 1e6);
    // Real time at which the current hold began, or -1 when game time is not held. It goes back to
    // -1 as soon as the hold ends, so several short ads do not add up; only one unbroken hold of
    // more than 600,000,000 microseconds gives up.
    std::int64_t heldSince = -1;
    while (engine_->clocks().gameUs < until) {
        if (engine_->clocks().timeScale <= 0)
            throw HarnessError("game time stands still at time scale 0; wait in real time instead");
        // A full-screen ad holds game time until it closes; one waiting for
        // its close button would hold it for ever.
        if (!engine_->gameTimeHeld()) heldSince = -1;
        else if (heldSince < 0) heldSince = engine_->clocks().realUs;
        else if (engine_->clocks().realUs - heldSince > 600'000'000)
            throw HarnessError("game time has stood still for 10 minutes under a full-screen ad; tap its close button");
        // A run that stops ends the wait early without an error, so callers that care must ask
        // running().
        if (!frame()) return;
    }
}

void Harness::waitRealSeconds(double seconds) {
    if (!(seconds >= 0)) throw HarnessError("cannot wait a negative time");
    const std::int64_t until = engine().clocks().realUs + std::llround(seconds * 1e6);
    // Needs none of the checks of the game-time wait, as unscaled time moves on at time scale 0
    // and under an ad.
    while (engine_->clocks().realUs < until)
        if (!frame()) return;
}

void Harness::waitForWorkers() {
    // A completion may hand more work to a worker; go round until none is left.
    do {
        // The wait comes first and the frame second, because the frame is what hands completions
        // to the main thread. At least one frame is run for, even with no job pending.
        engine().waitForWorkers();
        if (!frame()) return;
    } while (engine_->pendingWorkerJobs() > 0);
}

void Harness::advanceClock(std::chrono::seconds by) { engine().wallClock().advance(by); }

void Harness::setBackground(bool background) {
    engine().setPaused(background);
    frame();
}

GameObject* Harness::findObject(std::string_view path) const {
    if (!engine_) throw HarnessError("the harness is not set up");
    return findObjectByPath(path);
}

GameObject& Harness::object(std::string_view path) const {
    GameObject* go = findObject(path);
    if (!go) throw HarnessError("no object at " + std::string(path));
    return *go;
}

Vec2 Harness::screenPoint(std::string_view path) const {
    GameObject& go = object(path);
    if (!go.activeInHierarchy()) throw HarnessError(std::string(path) + " is inactive");
    Vec2 p = screenCentreOf(go);
    // The edges count as on screen, and the negation also turns away a NaN coordinate.
    if (!(p.x >= 0 && p.y >= 0 && p.x <= float(Screen::width()) && p.y <= float(Screen::height())))
        throw HarnessError(fmt::format("{} is off screen (its centre is at {:.0f}, {:.0f}; the screen is {} x {})", path,
                                       p.x, p.y, Screen::width(), Screen::height()));
    return p;
}

std::string Harness::text(std::string_view path) const {
    GameObject& go = object(path);
    auto t = readText(go);
    if (!t) throw HarnessError(std::string(path) + " holds no text");
    return *t;
}

void Harness::tap(std::string_view path) { input().tap(screenPoint(path)); }
void Harness::drag(std::string_view from, std::string_view to, double seconds) {
    // Both ends are looked up before the finger goes down, so a missing or hidden target throws
    // without leaving a press behind.
    Vec2 a = screenPoint(from), b = screenPoint(to);
    input().drag(a, b, seconds);
}
void Harness::place(std::string_view path, double seconds) {
    GameObject& held = object(path);
    const GameObject* target = placeTargetOf(held);
    if (!target) throw HarnessError(std::string(path) + " has no target of its own to be placed on");
    if (!target->activeInHierarchy()) throw HarnessError("the target of " + std::string(path) + " is inactive");
    const Vec2 from = screenPoint(path);
    // At least 1, to keep a zero step out of the division that follows.
    const double step = double(std::max<std::int64_t>(1, options_.stepUs));
    // 0.3 s at 16667 us gives 17.9996, rounded to 18 moves. Two is the least: one to measure the
    // offset and one to reach the drop point, which also keeps moves - 1 above zero below.
    const long moves = std::max(2L, std::lround(std::max(0.0, seconds) * 1e6 / step));
    InputDriver& in = input();
    in.press(from);
    const Vec2 first = lerp(from, screenCentreOf(*target), 1.0f / float(moves));
    in.move(first);
    // Read again after the move: the target may sit in a layer that moved too.
    const Vec2 drop = screenCentreOf(*target) - (screenCentreOf(held) - first);
    // Starts at 2 because the measuring move was the first. With 18 moves the fraction runs from
    // 1/17 to 17/17, so the last move lands on the drop point before the release.
    for (long i = 2; i <= moves; ++i) in.move(lerp(first, drop, float(i - 1) / float(moves - 1)));
    in.release(drop);
}
void Harness::press(std::string_view path) { input().press(screenPoint(path)); }
void Harness::move(std::string_view path) { input().move(screenPoint(path)); }
void Harness::release() { input().release(); }

void Harness::screenshot(const fs::path& file) {
    std::error_code ec;
    // An error here is not reported on its own; the write that follows fails and throws instead.
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    if (presenter_) {
        if (!presenter_->screenshot(file)) throw HarnessError("writing the screenshot " + file.string() + " failed (see engine.log)");
        return;
    }
    // Without a window the hook has to draw the frame. With neither, the call throws rather than
    // pass without leaving a file.
    if (auto& hook = screenshotHook()) {
        if (!hook(file)) throw HarnessError("writing the screenshot " + file.string() + " failed (see engine.log)");
        return;
    }
    throw HarnessError("cannot write the screenshot " + file.string() +
                       ": nothing draws frames in this run (headless runs need the platform's screenshot hook)");
}

}  // namespace engine
