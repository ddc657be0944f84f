// libFuzzer target: the scene loader on arbitrary scene files. Whatever the
// file, building it answers a scene or a SceneError naming the file, never
// another exception, undefined behaviour or a crash. Templates and sprites
// come from the shipped content, so a file may use them.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/ContentRoot.h"
#include "engine/scene/SceneError.h"
#include "engine/scene/SceneLoader.h"

namespace fs = std::filesystem;

namespace {

fs::path root;
// Never destroyed: the engine's teardown resets process-wide state (the content
// root and caches), and at exit those statics may already be gone.
engine::Engine* engineForRun = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const fs::path shipped = fs::path(SR_SOURCE_DIR) / "content";
    root = fs::temp_directory_path() / ("sr-scene-fuzz-" + std::to_string(::getpid()));
    fs::create_directories(root / "scenes");
    for (const char* part : {"templates", "sprites.json", "audio.json", "resources"}) {
        std::error_code ec;
        fs::create_symlink(shipped / part, root / part, ec);
    }
    engine::log::setCapture(false);
    engineForRun = new engine::Engine();
    std::atexit([] {
        std::error_code ec;
        fs::remove_all(root, ec);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path file = root / "scenes" / "Fuzz.json";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    // Drops every cache, so this input is read afresh.
    engine::scene::setContentRoot(root);
    try {
        engine::scene::validateFile(file);
    } catch (const engine::scene::SceneError& e) {
        if (e.file().find("Fuzz.json") == std::string::npos) std::abort();  // a message must name the file
    }
    return 0;
}
