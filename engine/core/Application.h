#pragma once
// Application services: identity, quit, platform facts, URLs, randomness.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace engine {

class Application {
public:
    static const std::string& identifier();
    static const std::string& version();
    // The version the build was made as (the project's version).
    static std::string buildVersion();
    static void quit();  // the loop ends after this frame; quit hooks run
    static bool isQuitting();
    static bool isAndroid();
    // Internet reachability as the platform reports it.
    static bool internetReachable();
    static void openURL(const std::string& url);
    static const std::filesystem::path& dataDir();
    static int targetFrameRate();
    static void setTargetFrameRate(int fps);
    // -1 means the screen never sleeps.
    static int sleepTimeout();
    static void setSleepTimeout(int t);
    static bool isPaused();

    // Settings (harness / tests).
    struct Config {
        std::string identifier = "com.stickerrooms.game";
        std::string version = buildVersion();
        bool android = false;
        bool internet = true;
        std::filesystem::path dataDir;
    };
    static Config& config();
    // Where URLs go: the desktop handler in a window; headless records them.
    static void setUrlHandler(std::function<void(const std::string&)> h);
    static const std::vector<std::string>& openedUrls();
};

// A seedable uniform random source.
class Random {
public:
    static void seed(std::uint32_t s);
    // Uniform in [a, b], both ends included.
    static float range(float a, float b);
    // Uniform integer in [a, b), as engines' integer ranges are.
    static int rangeInt(int a, int b);
};

// Random (version 4) GUID as lower-case text.
std::string newGuid();

}  // namespace engine
