#pragma once
// The device services game code reaches through the running engine: the
// sound device, the web picture downloads (polled once per frame) and the
// link opener behind Application::openURL. A window run gets the real
// devices; a headless run records sound and links and still downloads.
#include <memory>

#include "engine/core/Engine.h"
#include "engine/platform/AudioBackend.h"
#include "engine/platform/ImageDownloader.h"
#include "engine/platform/UrlOpener.h"

namespace engine {

struct PlatformOptions {
    bool headless = true;
    DownloadLimits downloads;
};

class PlatformServices : public EngineService {
public:
    PlatformServices(std::unique_ptr<AudioBackend> audio, std::unique_ptr<UrlOpener> urls, DownloadLimits limits);
    ~PlatformServices() override;

    AudioBackend& audio() { return *audio_; }
    ImageDownloader& downloads() { return downloads_; }
    UrlOpener& urls() { return *urls_; }

    static PlatformServices* find();  // of the running engine; null when not installed

private:
    std::unique_ptr<AudioBackend> audio_;
    std::unique_ptr<UrlOpener> urls_;
    ImageDownloader downloads_;
};

// Installs the services into the engine: headless, a RecordingAudio stamped
// with the engine's frame count and real time, and a recording link opener;
// in a window, SdlAudio (silent without a device) and xdg-open. Both get the
// generated clips. The downloads are polled in the dispatch phase. A second
// call answers the services already installed.
PlatformServices& installPlatformServices(Engine& engine, const PlatformOptions& options);

// The running engine's sound device and downloads (installed on first use
// with the headless defaults when the harness has not installed them).
AudioBackend& audio();
ImageDownloader& downloads();

}  // namespace engine
