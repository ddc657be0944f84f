// Engine figures: the cost of a headless frame over a synthetic scene of
// 1,000 UI objects on 3 canvases (100 running tweens, 100 routines waiting
// on mixed clocks, 50 colliders sweeping across 50 triggers), per frame and
// per object, against an empty frame and against the game's room list
// standing idle; and the cost of preference-store writes (each one a
// committed SQLite transaction).
//
// Every frame benchmark also counts the heap allocations its frames make
// (allocs_per_frame): a steady frame should make none.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <string>

#include "FrameCounters.h"
#include "ScratchDir.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/harness/Harness.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/prefs/Prefs.h"
#include "engine/tween/TweenService.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/framework/FrameworkStart.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

constexpr int kUiObjects = 1000;
constexpr int kCanvases = 3;
constexpr int kTweens = 100;
constexpr int kRoutines = 100;
constexpr int kColliderPairs = 50;

// --- the scene's behaviours -----------------------------------------------------

// Ping-pongs its rectangle, as the game's sliding panels do.
class BenchTweener : public Component {
public:
    int index = 0;
    void start() override {
        Vec2 at = transform().anchoredPosition();
        tween::anchorPos(transform(), at + Vec2{40, 20}, 0.5f + 0.01f * float(index % 50))
            .setLoops(-1, LoopType::Yoyo)
            .setEase(Ease::InOutSine);
    }
};

// Waits forever on one of the clocks a routine can wait on.
class BenchWaiter : public Component {
public:
    int index = 0;
    static inline int running = 0;
    void start() override {
        ++running;
        startRoutine(Wait());
    }
    Routine Wait() {
        for (;;) {
            switch (index % 5) {
                case 0: co_await wait::seconds(0.25f); break;
                case 1: co_await wait::realtime(0.1f); break;
                case 2: co_yield nullptr; break;
                case 3: co_await wait::endOfFrame(); break;
                default: {
                    auto due = Time::frameCount() + 7;
                    auto pred = [due] { return Time::frameCount() >= due; };
                    co_await wait::until(pred);
                }
            }
        }
    }
};

// Sweeps back and forth across the row of triggers.
class BenchMover : public Component {
public:
    int index = 0;
    void update() override {
        float t = Time::time() * 0.8f + float(index) * 0.37f;
        transform().setAnchoredPosition({500.0f * std::sin(t), 0});
    }
};

class BenchTrigger : public Component {
public:
    static inline long long contacts = 0;
    void onTriggerEnter2D(Collider2D&) override { ++contacts; }
};

// --- the scene -------------------------------------------------------------------

GameObject& uiChild(const std::string& name, GameObject& parent, Vec2 pos, Vec2 size) {
    GameObject& g = GameObject::create(name, &parent);
    g.transform().makeRect();
    g.transform().setAnchoredPosition(pos);
    g.transform().setSizeDelta(size);
    return g;
}

void buildBenchScene(Scene& scene) {
    GameObject* canvases[kCanvases];
    for (int c = 0; c < kCanvases; ++c) {
        GameObject& go = GameObject::createIn(scene, "Canvas" + std::to_string(c));
        go.transform().makeRect();
        auto& canvas = go.addComponent<Canvas>();
        canvas.renderMode = RenderMode::ScreenSpaceOverlay;
        canvas.sortingOrder = c;
        go.addComponent<CanvasScaler>();
        go.addComponent<GraphicRaycaster>();
        canvases[c] = &go;
    }
    int made = 0;
    // The row of triggers and the colliders sweeping across it, on the first canvas.
    for (int i = 0; i < kColliderPairs; ++i) {
        GameObject& trig = uiChild("Trigger" + std::to_string(i), *canvases[0], {-490.0f + 20.0f * float(i), 0}, {12, 12});
        trig.addComponent<Image>();
        trig.addComponent<BoxCollider2D>().isTrigger = true;
        trig.getComponent<BoxCollider2D>()->size = {12, 12};
        trig.addComponent<BenchTrigger>();
        GameObject& mover = uiChild("Mover" + std::to_string(i), *canvases[0], {0, 0}, {30, 30});
        mover.addComponent<Image>();
        mover.addComponent<BoxCollider2D>().size = {30, 30};
        mover.addComponent<BenchMover>().index = i;
        made += 2;
    }
    // Panels of nine images and labels each, spread over the canvases.
    int tweens = 0, routines = 0, panel = 0;
    while (made < kUiObjects) {
        GameObject& canvas = *canvases[panel % kCanvases];
        GameObject& p = uiChild("Panel" + std::to_string(panel), canvas,
                                {-400.0f + 90.0f * float(panel % 10), -800.0f + 50.0f * float(panel / 10)}, {300, 120});
        p.addComponent<Image>();
        ++made;
        for (int k = 0; k < 9 && made < kUiObjects; ++k, ++made) {
            GameObject& item = uiChild("Item" + std::to_string(k), p, {-120.0f + 30.0f * float(k), 0}, {28, 28});
            if (k % 2) item.addComponent<Text>().setText("x" + std::to_string(made));
            else item.addComponent<Image>();
            if (tweens < kTweens && (k == 1 || k == 5)) item.addComponent<BenchTweener>().index = tweens++;
            else if (routines < kRoutines && (k == 2 || k == 6)) item.addComponent<BenchWaiter>().index = routines++;
        }
        ++panel;
    }
}

// A headless harness over a scratch folder that goes with the run.
class ScratchRun {
public:
    explicit ScratchRun(const char* pattern) : scratch_(pattern), root_(scratch_.path) {}
    ~ScratchRun() { harness_.shutDown(); }  // before the folder goes
    ScratchRun(const ScratchRun&) = delete;
    ScratchRun& operator=(const ScratchRun&) = delete;
    bool ok() const { return ok_; }
    Harness& harness() { return harness_; }

protected:
    ScratchDir scratch_;
    const fs::path& root_;
    Harness harness_;
    bool ok_ = false;
};

// A headless harness over a scratch data dir and content folder.
class BenchRun : public ScratchRun {
public:
    explicit BenchRun(bool withScene) : ScratchRun("sr-bench-XXXXXX") {
        fs::create_directories(root_ / "content");
        std::ofstream(root_ / "content" / "config.json") << R"({"firstScene": "Bench"})";
        HarnessOptions o;
        o.headless = true;
        o.dataDir = root_ / "data";
        o.contentDir = root_ / "content";
        harness_.setGameHook([](Harness&) {
            SceneManager::setLoader([](Scene& s, std::string_view name) {
                if (name != "Bench") return false;
                buildBenchScene(s);
                return true;
            });
        });
        ok_ = harness_.setUp(o) && (!withScene || harness_.loadFirstScene());
        harness_.runFrames(10);  // everything started, tweens and routines under way
    }
};

void perObject(benchmark::State& state, int objects) {
    state.counters["per_object"] = benchmark::Counter(double(state.iterations()) * objects,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_FrameEmpty(benchmark::State& state) {
    BenchRun run(false);
    if (!run.ok()) return state.SkipWithError(run.harness().failure().c_str());
    {
        FrameCounters count(state, "BM_FrameEmpty");
        for (auto _ : state) run.harness().frame();
    }
}
BENCHMARK(BM_FrameEmpty);

void BM_FrameSyntheticScene(benchmark::State& state) {
    BenchWaiter::running = 0;
    BenchRun run(true);
    if (!run.ok()) return state.SkipWithError(run.harness().failure().c_str());
    BenchTrigger::contacts = 0;
    {
        FrameCounters count(state, "BM_FrameSyntheticScene");
        for (auto _ : state) run.harness().frame();
    }
    perObject(state, kUiObjects);
    state.counters["tweens"] = double(TweenService::get().activeCount());
    state.counters["routines"] = double(BenchWaiter::running);
    state.counters["colliders"] = double(Physics2D::get().liveColliders());
    state.counters["enters_per_frame"] = double(BenchTrigger::contacts) / double(state.iterations());
}
BENCHMARK(BM_FrameSyntheticScene);

// --- the game's own scenes ------------------------------------------------------------

// A shipped scene standing idle (the room list of a first launch), run as the
// app runs it: the game's start-up hook, the content folder beside the build
// tree, a fresh data dir.
class GameRun : public ScratchRun {
public:
    explicit GameRun(const char* scene) : ScratchRun("sr-bench-game-XXXXXX") {
        HarnessOptions o;
        o.headless = true;
        o.dataDir = root_;
        o.firstScene = scene;
        harness_.setGameHook([](Harness&) { KORM::StartFramework(); });
        ok_ = harness_.setUp(o) && harness_.loadFirstScene();
        harness_.runFrames(120);  // laid out, started, its opening tweens over
    }
};

std::size_t objectCount() {
    std::size_t n = 0;
    forEachObject([&](GameObject&) { return ++n, true; });
    return n;
}

void BM_FrameGameScene(benchmark::State& state, const char* scene) {
    GameRun run(scene);
    if (!run.ok()) return state.SkipWithError(run.harness().failure().c_str());
    {
        FrameCounters count(state, std::string("BM_FrameGameScene/") + scene);
        for (auto _ : state) run.harness().frame();
    }
    state.counters["objects"] = double(objectCount());
}
BENCHMARK_CAPTURE(BM_FrameGameScene, Rooms, "Rooms");

// --- the preference store -----------------------------------------------------------

class StoreFile {
public:
    StoreFile() : dir_("sr-bench-prefs-XXXXXX") { store = PrefsStore::open(dir_.path / "prefs.sqlite3"); }
    ~StoreFile() { store.reset(); }  // closed before its folder goes

private:
    ScratchDir dir_;

public:
    std::unique_ptr<PrefsStore> store;
};

void BM_PrefsSetInt(benchmark::State& state) {
    StoreFile f;
    int32_t v = 0;
    for (auto _ : state) f.store->setInt("Gold", ++v);
}
BENCHMARK(BM_PrefsSetInt);

// A JSON record of the size the room records reach (about 2 KB).
void BM_PrefsSetRecord(benchmark::State& state) {
    StoreFile f;
    std::string record = "{\"rooms\":[";
    for (int i = 0; i < 60; ++i) record += "{\"id\":" + std::to_string(i) + ",\"attempts\":0,\"done\":false},";
    record.back() = ']';
    record += "}";
    state.counters["bytes"] = double(record.size());
    // A different record each time, as a store may skip rewriting an equal value.
    const std::size_t digit = record.find("\"id\":") + 5;
    int n = 0;
    for (auto _ : state) {
        record[digit] = char('0' + (++n % 10));
        f.store->setString("RoomData", record);
    }
}
BENCHMARK(BM_PrefsSetRecord);

void BM_PrefsGetInt(benchmark::State& state) {
    StoreFile f;
    f.store->setInt("Gold", 100);
    for (auto _ : state) benchmark::DoNotOptimize(f.store->getInt("Gold"));
}
BENCHMARK(BM_PrefsGetInt);

}  // namespace

BENCHMARK_MAIN();
