/*
 * Reads config.json and devices.json from the content folder, and finds that folder when asked.
 * Both loaders go through readJson, which logs a missing or malformed file and answers nullopt,
 * leaving them to return defaults. Past that point damage is contained: a bad key or device entry
 * is logged and ignored while the rest of its file still counts.
 */
#include "engine/harness/ContentConfig.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/json/Tree.h"
#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Parses a JSON file; nullopt (after logging) when it is missing or malformed.
std::optional<json> readJson(const fs::path& file, const char* what) {
    std::ifstream in(file);
    if (!in) {
        log::warning(std::string("No ") + what + " at " + file.string() + "; using the defaults");
        return std::nullopt;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    try {
        return engine::parseJson(ss.str());
    } catch (const JsonError& ex) {
        log::error(std::string("Malformed ") + what + " " + file.string() + ": " + ex.what() + "; using the defaults");
        return std::nullopt;
    }
}

// The fallback is whatever DeviceProfile's own member defaults describe, so changing those changes
// it.
DeviceProfile builtInPhone() { return DeviceProfile{}; }

}  // namespace

ContentConfig loadContentConfig(const fs::path& contentDir) {
    ContentConfig cfg;
    auto j = readJson(contentDir / "config.json", "content config");
    if (!j) return cfg;
    if (!j->is_object()) {
        log::error("Content config " + (contentDir / "config.json").string() + " is not an object; using the defaults");
        return cfg;
    }
    // An absent key is normal and stays silent; a key of the wrong type is logged. Both answer
    // nullopt.
    auto text = [&](const char* key) -> std::optional<std::string> {
        auto it = j->find(key);
        if (it == j->end()) return std::nullopt;
        if (!it->is_string()) {
            log::error(std::string("Content config: \"") + key + "\" must be a string; ignored");
            return std::nullopt;
        }
        return it->get<std::string>();
    };
    if (auto s = text("firstScene")) cfg.firstScene = *s;
    cfg.identifier = text("identifier");
    cfg.version = text("version");
    return cfg;
}

std::map<std::string, DeviceProfile> loadDeviceProfiles(const fs::path& contentDir) {
    std::map<std::string, DeviceProfile> out;
    const fs::path file = contentDir / "devices.json";
    auto j = readJson(file, "device profiles");
    if (j && !j->is_object()) log::error("Device profiles " + file.string() + " must be an object of profiles; using the defaults");
    if (j && j->is_object()) {
        for (auto& [name, p] : j->items()) {
            try {
                // Filled completely before it is stored in out, so an entry that throws halfway
                // leaves nothing behind.
                DeviceProfile d;
                d.name = name;
                d.width = p.at("width").get<int>();
                d.height = p.at("height").get<int>();
                // The default covers only an absent key; a dpi of the wrong type throws, and the
                // entry is skipped.
                d.dpi = p.value("dpi", d.dpi);
                if (d.width <= 0 || d.height <= 0) throw std::runtime_error("width and height must be positive");
                // Without a safeArea key the whole screen counts as safe, so this has to follow
                // the width and height.
                d.safeArea = Rect{0, 0, float(d.width), float(d.height)};
                if (auto sa = p.find("safeArea"); sa != p.end()) {
                    // [x, y, width, height] in pixels, origin bottom-left, as Screen::safeArea() answers.
                    if (!sa->is_array() || sa->size() != 4) throw std::runtime_error("safeArea must be [x, y, width, height]");
                    d.safeArea = Rect{(*sa)[0].get<float>(), (*sa)[1].get<float>(), (*sa)[2].get<float>(),
                                      (*sa)[3].get<float>()};
                }
                out[name] = d;
            } catch (const std::exception& ex) {
                log::error("Device profile \"" + name + "\" in " + file.string() + " is malformed (" + ex.what() +
                           "); skipped");
            }
        }
    }
    // Also covers a file whose entries were all skipped, so the caller gets at least one profile.
    if (out.empty()) out["phone"] = builtInPhone();
    return out;
}

fs::path findContentDir(const fs::path& executable) {
    std::error_code ec;
    // The error_code overload makes a folder that cannot be examined count as a miss instead of
    // throwing.
    auto holdsContent = [&](const fs::path& dir) { return fs::exists(dir / "content" / "config.json", ec); };
    if (holdsContent(fs::current_path(ec))) return fs::current_path(ec) / "content";
    fs::path exe = executable;
    // On Linux this link names the running binary, which helps when the given path is empty or
    // does not exist from the working directory.
    if (exe.empty() || !fs::exists(exe, ec)) exe = fs::read_symlink("/proc/self/exe", ec);
    if (exe.empty()) return {};
    fs::path dir = fs::absolute(exe, ec).parent_path();
    // Looks in the binary's folder and at most five parents: /src/build/bin/app tries
    // /src/build/bin, /src/build, /src and then the root, which is its own parent and ends the
    // climb.
    for (int depth = 0; depth < 6 && !dir.empty(); ++depth) {
        if (holdsContent(dir)) return dir / "content";
        if (dir == dir.parent_path()) break;
        dir = dir.parent_path();
    }
    return {};
}

}  // namespace engine
