/*
 * Decides which script answers the game's remote-configuration reads and installs it in the SDK's
 * shared object. connect tries three sources in turn: a web address, the given file, then the
 * default file under the content directory. Each way through it ends in one setScript call, the
 * last with an empty answer set.
 */
#include "game/services/RemoteConfigConnection.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <optional>
#include <sstream>

#include "engine/core/Log.h"
#include "sdk/remoteconfig/RemoteConfig.h"

namespace remoteconfig {

namespace {

// The SDK objects this file reaches.
sdk::RemoteConfig& sdkRemoteConfig() { return sdk::RemoteConfig::instance(); }

// Empty covers both an unreadable file and a script that does not parse. Either has been logged by
// then, so connect only has to move on to its next source.
std::optional<sdk::RemoteConfigScript> load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        engine::log::error(fmt::format("Remote config: cannot read {}", file.string()));
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    sdk::RemoteConfigScript script;
    if (auto problem = sdk::parseRemoteConfigScript(text.str(), script)) {
        engine::log::error(fmt::format("Remote config: {}: {}", file.string(), *problem));
        return std::nullopt;
    }
    return script;
}

}  // namespace

bool isWebAddress(const std::string& source) {
    std::string head = source.substr(0, 8);
    std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return std::tolower(c); });
    return head.rfind("http://", 0) == 0 || head.rfind("https://", 0) == 0;
}

void connect(const std::filesystem::path& contentDir, const std::string& source) {
    auto& config = sdkRemoteConfig();
    if (isWebAddress(source)) {
        sdk::RemoteConfigScript script = sdk::RemoteConfigScript::answering({});
        script.url = source;
        engine::log::info("Remote config: values from " + source);
        config.setScript(std::move(script));
        return;
    }
    const std::filesystem::path fallback = contentDir / kDefaultFile;
    // An empty source goes straight to the default file without an error line.
    if (!source.empty()) {
        if (auto script = load(source)) {
            engine::log::info("Remote config: values from " + source);
            config.setScript(std::move(*script));
            return;
        }
        engine::log::error("Remote config: using " + fallback.string() + " instead");
    }
    if (auto script = load(fallback)) {
        config.setScript(std::move(*script));
        return;
    }
    engine::log::error("Remote config: no usable values; every setting takes its missing-key default");
    config.setScript(sdk::RemoteConfigScript::answering({}));
}

}  // namespace remoteconfig
