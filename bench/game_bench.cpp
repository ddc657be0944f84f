// What a player feels, each figure beside the floor it is measured against in
// the same run: start-up to the interactive main menu against an empty SDL2
// program that opens the same kind of renderer; a room in play with a
// sticker dragged across its targets against the synthetic scene of
// engine_bench.cpp; a committed preference write against a bare SQLite
// upsert in WAL mode with synchronous=NORMAL.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "FrameCounters.h"
#include "ScratchDir.h"
#include "engine/harness/Harness.h"
#include "engine/prefs/Prefs.h"
#include "game/framework/FrameworkStart.h"

extern char** environ;

namespace fs = std::filesystem;
using namespace engine;

namespace {

// Runs a program to its end; its exit code, or -1 when it could not start.
int runProgram(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (rc != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::string> gameRun(const fs::path& data, const char* scenario) {
    return {SR_GAME_BINARY,  "--headless", "--content",  std::string(SR_SOURCE_DIR) + "/content",
            "--data-dir",    data.string(), "--scenario", std::string(SR_SOURCE_DIR) + "/bench/scenarios/" + scenario};
}

// --- start-up ---------------------------------------------------------------------

void BM_StartupEmptySdlProgram(benchmark::State& state) {
    for (auto _ : state)
        if (runProgram({SR_EMPTY_SDL_BINARY}) != 0) return state.SkipWithError("the empty SDL2 program failed");
}
BENCHMARK(BM_StartupEmptySdlProgram)->Unit(benchmark::kMillisecond)->UseRealTime();

// A second launch (the language already chosen) up to the main menu's Play
// button, the loading bar's 15 seconds of game time run at the fixed step.
void BM_StartupToMainMenu(benchmark::State& state) {
    ScratchDir dir("sr-bench-start-XXXXXX");
    if (runProgram(gameRun(dir.path, "first_launch.scenario")) != 0)
        return state.SkipWithError("the first launch did not reach the main menu");
    for (auto _ : state)
        if (runProgram(gameRun(dir.path, "to_menu.scenario")) != 0)
            return state.SkipWithError("the launch did not reach the main menu");
}
BENCHMARK(BM_StartupToMainMenu)->Unit(benchmark::kMillisecond)->UseRealTime();

// --- a room in play ---------------------------------------------------------------

// Room 1 of a profile that has chosen its language, started from the menu's
// Play button, its preview closed, the tray's first sticker held.
class RoomInPlay {
public:
    RoomInPlay() : dir_("sr-bench-room-XXXXXX") {
        HarnessOptions o;
        o.headless = true;
        o.dataDir = dir_.path;
        o.firstScene = "Gameplay";
        harness_.setGameHook([](Harness&) { KORM::StartFramework(); });
        if (!harness_.setUp(o)) return;
        harness_.prefs().setInt("LAN", 0);
        if (!harness_.loadFirstScene()) return;
        harness_.runFrames(120);
        harness_.tap("Main Menu/Home/Main Buttons/Play");
        harness_.waitRealSeconds(0.7);
        harness_.tap("Gameplay Canvas 1/Demo UI/Panel/Start");
        harness_.runFrames(30);
        holder_ = "Gameplay Canvas 0/Room Holder/Living Room";
        harness_.input().press(harness_.screenPoint(holder_ + "/Tray/Viewport/Content/0"));
        ok_ = true;
    }
    ~RoomInPlay() { harness_.shutDown(); }
    bool ok() const { return ok_; }
    Harness& harness() { return harness_; }
    // A point on a loop over the room picture, i-th of a lap.
    Vec2 along(int i) const {
        const double a = 2 * M_PI * (i % 120) / 120.0;
        return {float(540 + 330 * std::cos(a)), float(1050 + 330 * std::sin(a))};
    }

private:
    ScratchDir dir_;
    Harness harness_;
    std::string holder_;
    bool ok_ = false;
};

// Every frame moves the held sticker, so its triggers enter and leave the
// targets as a finger sweeping the picture makes them.
void BM_FrameRoomDraggingASticker(benchmark::State& state) {
    RoomInPlay run;
    if (!run.ok()) return state.SkipWithError(run.harness().failure().c_str());
    int i = 0;
    // One lap first, so the buffers the first contacts grow are not counted
    // as the steady frame's.
    while (i < 120) run.harness().input().move(run.along(i++));
    FrameCounters count(state, "BM_FrameRoomDraggingASticker");
    for (auto _ : state) run.harness().input().move(run.along(i++));
}
BENCHMARK(BM_FrameRoomDraggingASticker)->Unit(benchmark::kMicrosecond);

// --- the preference store ------------------------------------------------------------

// The floor under a committed write: one upsert in WAL mode with
// synchronous=NORMAL, through a prepared statement.
void BM_SqliteBareWalNormalUpsert(benchmark::State& state) {
    ScratchDir dir("sr-bench-sqlite-XXXXXX");
    sqlite3* db = nullptr;
    sqlite3_open((dir.path / "bare.sqlite3").c_str(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                     "CREATE TABLE kv (key TEXT PRIMARY KEY, value)", nullptr, nullptr, nullptr);
    sqlite3_stmt* put = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO kv (key, value) VALUES ('Gold', ?1) "
                           "ON CONFLICT (key) DO UPDATE SET value = excluded.value", -1, &put, nullptr);
    std::int64_t v = 0;
    for (auto _ : state) {
        sqlite3_bind_int64(put, 1, ++v);
        if (sqlite3_step(put) != SQLITE_DONE) state.SkipWithError(sqlite3_errmsg(db));
        sqlite3_reset(put);
    }
    sqlite3_finalize(put);
    sqlite3_close(db);
}
BENCHMARK(BM_SqliteBareWalNormalUpsert);

}  // namespace
