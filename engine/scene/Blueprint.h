#pragma once
// Engine-internal: a content file compiled into a flat tree of object
// descriptions with every template expanded and every override applied.
// Nodes are in file order (depth first), so building them in index order
// creates objects and components in the order the file lists them. Field
// values stay JSON (the component types read them) and point into the
// cached documents, which the blueprint keeps alive.
#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Reflect.h"
#include "engine/scene/ContentFiles.h"

namespace engine::scene::detail {

struct TransformSpec {
    bool rect = false;
    Vec3 position{};
    Vec3 scale{1, 1, 1};
    // Rectangle (defaults are the transform's own).
    Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f}, pivot{0.5f, 0.5f};
    Vec2 pos{}, size{100, 100};
    std::optional<Vec2> offsetMin, offsetMax;
};

struct FieldValue {
    const FieldInfo* info = nullptr;
    const nlohmann::json* value = nullptr;
    int scope = 0;  // the file instance that wrote the value: its references resolve there
};

struct ComponentSpec {
    const TypeInfo* type = nullptr;
    std::optional<bool> enabled;
    std::vector<FieldValue> fields;
    int scope = 0;  // the file instance that added it
};

struct Node {
    std::string name;
    std::string tag = "Untagged";
    bool active = true;
    TransformSpec transform;
    std::vector<ComponentSpec> components;
    int parent = -1;
    std::vector<int> children;
    int end = 0;  // one past the last node of this subtree
};

// One file instance: the file itself for the top file, one per use of a
// template. Ids and paths in values written by that file resolve here.
struct Scope {
    std::string file;         // display name
    bool scene = false;       // paths start at a root name; in a template at its root
    std::vector<int> roots;
    struct Target {
        int node = -1;
        int component = -1;   // -1: the id names the object
    };
    std::unordered_map<std::string, Target> ids;
};

struct Blueprint {
    std::string file;                 // display name of the top file
    bool scene = false;
    std::vector<Node> nodes;
    std::vector<int> roots;           // nodes without a parent
    std::vector<Scope> scopes;        // 0 is the top file
    std::vector<FileStamp> deps;      // every file read, for cache checks
    std::vector<std::shared_ptr<const nlohmann::json>> docs;

    std::string nodePath(int node) const;
    // Where a message points for a value written in `scope`.
    std::string fileOf(int scope) const;
};

enum class FileKind { Scene, Template, Any };

// Compiled and cached by path (re-compiled when any file it read changed).
// Throws SceneError.
std::shared_ptr<const Blueprint> blueprintFor(const std::filesystem::path& file, FileKind kind);

// The node a reference names, -1 for null. Throws a message (no context).
int resolveReference(const Blueprint& bp, int scope, const nlohmann::json& ref, std::string& error);

}  // namespace engine::scene::detail
