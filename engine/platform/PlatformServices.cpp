/*
 * Builds the sound, link and download services for one engine and wires them into its frame loop.
 * installPlatformServices picks the backends, hands them to the engine as one service, then routes
 * URL opening and two dispatch-phase polls to them through raw pointers. audio() and downloads()
 * look that service up on every call and install headless defaults when there is none.
 */
#include "engine/platform/PlatformServices.h"

#include "engine/core/Application.h"
#include "engine/platform/RecordingAudio.h"
#include "engine/platform/SdlAudio.h"

namespace engine {

PlatformServices::PlatformServices(std::unique_ptr<AudioBackend> audio, std::unique_ptr<UrlOpener> urls,
                                   DownloadLimits limits)
    : audio_(std::move(audio)), urls_(std::move(urls)), downloads_(limits) {}

PlatformServices::~PlatformServices() {
    // Application outlives the engine: its handler must not reach a dead opener.
    Application::setUrlHandler({});
}

PlatformServices* PlatformServices::find() {
    Engine* e = Engine::current();
    return e ? e->findService<PlatformServices>() : nullptr;
}

PlatformServices& installPlatformServices(Engine& engine, const PlatformOptions& options) {
    // The options of a repeated call are ignored, and no second URL handler or poll hook is
    // registered.
    if (auto* existing = engine.findService<PlatformServices>()) return *existing;
    std::unique_ptr<AudioBackend> audio;
    std::unique_ptr<UrlOpener> urls;
    if (options.headless) {
        auto rec = std::make_unique<RecordingAudio>();
        Engine* e = &engine;
        rec->setClock([e] { return RecordingAudio::Stamp{e->clocks().frameCount, e->clocks().realUs}; });
        audio = std::move(rec);
        urls = std::make_unique<UrlOpener>(UrlOpener::Mode::Record);
    } else {
        audio = std::make_unique<SdlAudio>();
        urls = std::make_unique<UrlOpener>(UrlOpener::Mode::Desktop);
    }
    // Clips are made off the start path; the dispatch phase takes them in.
    audio->addGeneratedClipsInBackground();
    // Ownership of audio and urls is given up here, so the pointers captured below come from the
    // service.
    auto& s = engine.addService<PlatformServices>(std::move(audio), std::move(urls), options.downloads);
    UrlOpener* opener = &s.urls();
    Application::setUrlHandler([opener](const std::string& url) { opener->open(url); });
    ImageDownloader* dl = &s.downloads();
    engine.addPhaseHook(Phase::Dispatch, [dl] { dl->poll(); });
    AudioBackend* sound = &s.audio();
    engine.addPhaseHook(Phase::Dispatch, [sound] { sound->poll(); });
    return s;
}

namespace {
// An existing service wins, so a window run has to call installPlatformServices before anything
// reaches here; otherwise the recording backends stay for that engine.
PlatformServices& services() {
    if (auto* s = PlatformServices::find()) return *s;
    return installPlatformServices(Engine::get(), PlatformOptions{});
}
}  // namespace

AudioBackend& audio() { return services().audio(); }
ImageDownloader& downloads() { return services().downloads(); }

}  // namespace engine
