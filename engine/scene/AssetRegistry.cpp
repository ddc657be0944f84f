/*
 * Loads two JSON registries, one for sprites and one for audio clips, into maps from name to
 * shared handle, and answers lookups from those maps. The public lookups first compare the content
 * generation and the file's stamp with those of the last load, and reload when either differs. The
 * detail functions split this in two: refreshAssets does the check, while findSprite and findClip
 * read the maps as they stand, so it has to run before them. An entry that a parser rejects is
 * logged and left out, and its name then looks up as null.
 */
#include "engine/scene/AssetRegistry.h"

#include <nlohmann/json.hpp>

#include <map>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/scene/ContentFiles.h"
#include "engine/scene/ContentRoot.h"
#include "engine/scene/SceneError.h"

namespace engine::scene {

namespace {
using nlohmann::json;

template <class Handle>
struct Registry {
    explicit Registry(const char* f) : file(f) {}
    const char* file;
    std::uint64_t generation = 0;
    detail::FileStamp stamp;
    // The transparent comparator lets lookup search with a string_view without building a
    // std::string.
    std::map<std::string, Handle, std::less<>> entries;
};

Registry<Sprite>& sprites() {
    static Registry<Sprite> r("sprites.json");
    return r;
}
Registry<AudioClip>& clips() {
    static Registry<AudioClip> r("audio.json");
    return r;
}

bool readVec2(const json& j, Vec2& out) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
    out = {j[0].get<float>(), j[1].get<float>()};
    return true;
}

bool readColor(const json& j, Color& out) {
    if (j.is_string()) return parseHexColor(j.get<std::string>(), out);
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) return false;
    for (auto& v : j)
        if (!v.is_number()) return false;
    // Three numbers mean an opaque colour: [1, 0.5, 0] becomes {1, 0.5, 0, 1}.
    out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() == 4 ? j[3].get<float>() : 1.0f};
    return true;
}

// One sprite entry; an empty string when it is well formed, else why not.
std::string parseSprite(const std::string& name, const json& e, SpriteData& d) {
    if (!e.is_object()) return "expected an object";
    d.name = name;
    std::string kind = e.value("kind", std::string());
    if (kind == "emoji") d.kind = SpriteData::Kind::Emoji;
    else if (kind == "file") d.kind = SpriteData::Kind::File;
    else if (kind == "shape") d.kind = SpriteData::Kind::Shape;
    else return "kind must be \"emoji\", \"file\" or \"shape\"";
    auto src = e.find("source");
    if (src == e.end() || !src->is_string()) return "source must be a string";
    d.source = src->get<std::string>();
    // File sprites carry a path the renderer can open as it is.
    if (d.kind == SpriteData::Kind::File) d.source = (contentRoot() / d.source).generic_string();
    // These keys are optional, and one that is absent leaves the SpriteData default. When an error
    // is returned d may be half filled; refresh then discards it.
    for (auto& [key, v] : e.items()) {
        bool ok = true;
        if (key == "kind" || key == "source") continue;
        if (key == "size") ok = readVec2(v, d.size);
        else if (key == "pivot") ok = readVec2(v, d.pivot);
        else if (key == "color") ok = readColor(v, d.color);
        else if (key == "color2") ok = readColor(v, d.color2);
        else if (key == "radius") {
            ok = v.is_number();
            if (ok) d.radius = v.get<float>();
        } else
            return "unknown key '" + key + "'";
        if (!ok) return "bad value of '" + key + "'";
    }
    return {};
}

std::string parseClip(const std::string& name, const json& e, AudioClipData& d) {
    d.name = name;
    const json* path = nullptr;
    if (e.is_string()) path = &e;
    else if (e.is_object()) {
        for (auto& [key, v] : e.items())
            if (key != "path") return "unknown key '" + key + "'";
        // An object without a path is accepted and, like an empty string, leaves d.path unset.
        if (auto it = e.find("path"); it != e.end()) path = &*it;
    } else
        return "expected a path or an object";
    if (path) {
        if (!path->is_string()) return "path must be a string";
        auto p = path->get<std::string>();
        // An empty path names a clip the audio device makes itself.
        if (!p.empty()) d.path = (contentRoot() / p).generic_string();
    }
    return {};
}

template <class Handle, class Data, class Parse>
void refresh(Registry<Handle>& r, Parse parse) {
    if (r.generation == detail::contentGeneration() && detail::unchanged(r.stamp)) return;
    // Generation and stamp are recorded before the file is read, so a file that loadJson rejects
    // is reported once and not parsed again until it or the generation changes.
    r.generation = detail::contentGeneration();
    auto file = contentRoot() / r.file;
    r.stamp = detail::stampOf(file);
    // The old entries go before the new file is parsed, so a rejected file leaves the registry
    // empty, not stale. Each reload makes new data objects: a name keeps one handle between
    // reloads, not across them.
    r.entries.clear();
    if (!r.stamp.exists) return;  // no registry: every name is unknown
    try {
        auto doc = detail::loadJson(file, detail::displayName(file));
        if (!doc->is_object()) {
            log::error(detail::displayName(file) + ": expected an object of names");
            return;
        }
        for (auto& [name, entry] : doc->items()) {
            auto data = std::make_shared<Data>();
            std::string why = parse(name, entry, *data);
            if (!why.empty()) {
                log::error(detail::displayName(file) + ": entry '" + name + "': " + why);
                // A rejected entry costs only its own name; the entries after it are still read.
                continue;
            }
            r.entries.emplace(name, std::move(data));
        }
    } catch (const SceneError& e) {
        log::error(e.what());
    }
}

void refreshSprites() { refresh<Sprite, SpriteData>(sprites(), parseSprite); }
void refreshClips() { refresh<AudioClip, AudioClipData>(clips(), parseClip); }

template <class Handle>
Handle lookup(const Registry<Handle>& r, std::string_view name) {
    auto it = r.entries.find(name);
    return it == r.entries.end() ? Handle{} : it->second;
}
}  // namespace

// Each call re-checks the registry file, so an edit is picked up here at the next lookup. Code
// that resolves many names can call refreshAssets once and then findSprite, which does not log a
// miss.
Sprite sprite(std::string_view name) {
    refreshSprites();
    Sprite s = lookup(sprites(), name);
    if (!s) log::error("Unknown sprite '" + std::string(name) + "' (not in " + sprites().file + ")");
    return s;
}

AudioClip clip(std::string_view name) {
    refreshClips();
    AudioClip c = lookup(clips(), name);
    if (!c) log::error("Unknown audio clip '" + std::string(name) + "' (not in " + clips().file + ")");
    return c;
}

namespace detail {
void refreshAssets() {
    refreshSprites();
    refreshClips();
}
Sprite findSprite(std::string_view name) { return lookup(sprites(), name); }
AudioClip findClip(std::string_view name) { return lookup(clips(), name); }
}  // namespace detail

}  // namespace engine::scene
