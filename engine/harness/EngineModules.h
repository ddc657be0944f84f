#pragma once
// The one place that knows which engine modules need wiring at start-up
// (scene loader and content root, UI event system, physics, tweens, the
// platform's renderer and audio) and which window the platform offers.
#include <filesystem>
#include <memory>

namespace engine {

class Engine;
class Presenter;
struct HarnessOptions;

// Installs every module into a fresh engine. Throws std::exception when a
// module cannot start; the harness reports it and ends the run.
void installEngineModules(Engine& engine, const std::filesystem::path& contentDir, const HarnessOptions& options);

// The platform's window for windowed runs; null when this build has none.
std::unique_ptr<Presenter> makePlatformPresenter();

}  // namespace engine
