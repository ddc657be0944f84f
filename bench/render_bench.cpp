// Drawing figures: the demo scene (content/scenes/Demo.json: gradient
// background, rounded panels, ten texts in four languages, a dozen emoji)
// drawn by the software renderer at the phone's 1080 x 1920, as headless
// screenshots and a window without a GPU draw it.
//   DemoDraw           one frame's drawing once every picture is cached
//                      (what a frame costs when nothing changed); the
//                      rasterisations counter must stay 0
//   DemoDrawReadBack   the same plus copying the frame out (a screenshot)
//   DemoDrawCold       the first frame: every text, emoji and shape made
//                      and uploaded, from empty caches
//   DemoEngineFrame    the engine's own frame of the scene, without drawing
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "ScratchDir.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/harness/Harness.h"
#include "engine/platform/OffscreenRenderer.h"
#include "engine/platform/RenderAssets.h"

namespace {

namespace fs = std::filesystem;
using namespace engine;

// A headless run standing in the demo scene, in a data dir of its own.
class DemoRun {
public:
    DemoRun() : dir_("sr-render-bench-XXXXXX") {
        HarnessOptions o;
        o.headless = true;
        o.dataDir = dir_.path;
        o.device = "phone";
        o.firstScene = "Demo";
        ok_ = harness_.setUp(o) && harness_.loadFirstScene();
        if (ok_) harness_.runFrames(2);
    }
    ~DemoRun() { harness_.shutDown(); }  // before the folder goes
    bool ok() const { return ok_; }
    const std::string& failure() const { return harness_.failure(); }
    Harness& harness() { return harness_; }

private:
    ScratchDir dir_;
    Harness harness_;
    bool ok_ = false;
};

std::uint64_t rasterizations(RenderAssets& a) {
    return a.text().rasterizations() + a.emoji().rasterizations() + a.shapes().rasterizations();
}

bool ready(benchmark::State& state, DemoRun& run) {
    if (run.ok() && Screen::width() == 1080 && Screen::height() == 1920) return true;
    state.SkipWithError(("the demo scene did not start: " + run.failure()).c_str());
    return false;
}

void DemoDraw(benchmark::State& state) {
    DemoRun run;
    if (!ready(state, run)) return;
    RenderAssets assets;
    OffscreenRenderer offscreen(assets);
    offscreen.draw();  // every picture made once
    const std::uint64_t before = rasterizations(assets);
    const std::uint64_t uploads = offscreen.ui()->textures().uploads();
    for (auto _ : state) benchmark::DoNotOptimize(offscreen.draw());
    const auto& s = offscreen.ui()->lastFrame();
    state.counters["images"] = s.images;
    state.counters["texts"] = s.texts;
    state.counters["rasterizations"] = double(rasterizations(assets) - before);
    state.counters["uploads"] = double(offscreen.ui()->textures().uploads() - uploads);
}

void DemoDrawReadBack(benchmark::State& state) {
    DemoRun run;
    if (!ready(state, run)) return;
    RenderAssets assets;
    OffscreenRenderer offscreen(assets);
    offscreen.draw();
    for (auto _ : state) benchmark::DoNotOptimize(offscreen.render());
}

void DemoDrawCold(benchmark::State& state) {
    DemoRun run;
    if (!ready(state, run)) return;
    RenderAssets assets;  // the fonts open once, as at start-up
    for (auto _ : state) {
        state.PauseTiming();
        assets.text().clearCache();
        assets.emoji().clearCache();
        assets.shapes().clearCache();
        auto offscreen = std::make_unique<OffscreenRenderer>(assets);  // no textures yet
        state.ResumeTiming();
        benchmark::DoNotOptimize(offscreen->draw());
        state.PauseTiming();
        offscreen.reset();
        state.ResumeTiming();
    }
}

void DemoEngineFrame(benchmark::State& state) {
    DemoRun run;
    if (!ready(state, run)) return;
    const std::int64_t first = run.harness().engine().clocks().frameCount;
    for (auto _ : state) benchmark::DoNotOptimize(run.harness().frame());
    state.counters["frames"] = double(run.harness().engine().clocks().frameCount - first);
}

BENCHMARK(DemoDraw)->Unit(benchmark::kMillisecond);
BENCHMARK(DemoDrawReadBack)->Unit(benchmark::kMillisecond);
BENCHMARK(DemoDrawCold)->Unit(benchmark::kMillisecond);
BENCHMARK(DemoEngineFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
