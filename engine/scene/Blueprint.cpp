/*
 * Compiles a scene or template JSON file into a Blueprint: a flat array of nodes in depth-first
 * order, with each template use expanded in place. Every file instance gets its own scope, which
 * holds its ids and top objects, so ids and references keep the meaning they had in the file that
 * wrote them. Later layers (the keys of a template use, then its overrides) are written over what
 * the template set. blueprintFor is the entry point and caches each result until the file or a
 * template it used changes; resolveReference then turns reference values into node indices of the
 * finished blueprint. Errors are thrown as SceneError with file, object path and field.
 */
#include "engine/scene/Blueprint.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <initializer_list>
#include <string_view>

#include "engine/core/Transform.h"
#include "engine/scene/ContentRoot.h"
#include "engine/scene/SceneError.h"

namespace engine::scene::detail {

using nlohmann::json;

// Walks the parent links up to the root and puts each name in front, giving for example
// "Canvas/Panel/Title". A negative node gives an empty path, which is how errors about a whole
// file are reported.
std::string Blueprint::nodePath(int node) const {
    if (node < 0) return {};
    std::string p = nodes[node].name;
    for (int n = nodes[node].parent; n >= 0; n = nodes[n].parent) p = nodes[n].name + "/" + p;
    return p;
}

// A template's error also names the file being compiled, as in "templates/button.json (in
// main.json)", since the same template can be used from many files.
std::string Blueprint::fileOf(int scope) const {
    const std::string& f = scopes[scope].file;
    return f == file ? f : f + " (in " + file + ")";
}

namespace {

const std::initializer_list<std::string_view> kObjectKeys = {"name", "id", "active", "tag", "position",
                                                            "scale", "rect", "components", "children"};
const std::initializer_list<std::string_view> kInstanceKeys = {
    "template", "name", "id", "active", "tag", "position", "scale", "rect", "overrides", "components", "children"};

bool oneOf(std::string_view key, std::initializer_list<std::string_view> keys) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

std::string templateFileName(std::string_view path) {
    std::string p(path);
    if (p.size() > 5 && p.compare(p.size() - 5, 5, ".json") == 0) p.resize(p.size() - 5);
    return p;
}

class Compiler {
public:
    explicit Compiler(Blueprint& bp) : bp_(bp) {}

    // Needs scopes[0] to exist already, with its file name set, because fail reads it. The
    // "objects" key alone decides whether the document is a scene; a kind that is neither Scene
    // nor Template accepts both forms.
    void compileFile(const json& doc, FileKind kind) {
        bool isScene = doc.is_object() && doc.contains("objects");
        if (kind == FileKind::Scene && !isScene)
            fail(0, -1, "objects", "a scene file holds {\"objects\": [...]}");
        if (kind == FileKind::Template && isScene)
            fail(0, -1, {}, "this is a scene file; a template holds a single object");
        bp_.scene = isScene;
        bp_.scopes[0].scene = isScene;
        if (!isScene) {
            compileObject(doc, -1, 0, true);
            return;
        }
        for (auto& [key, v] : doc.items())
            if (key != "objects") fail(0, -1, key, "unknown key (a scene file holds only \"objects\")");
        const json& objects = doc["objects"];
        if (!objects.is_array()) fail(0, -1, "objects", "expected an array of objects");
        for (auto& o : objects) compileObject(o, -1, 0, true);
    }

private:
    [[noreturn]] void fail(int scope, int node, std::string field, std::string detail) {
        throw SceneError(bp_.fileOf(scope), bp_.nodePath(node), std::move(field), std::move(detail));
    }

    // Adding a node can reallocate the array, so a Node reference must not be held across this
    // call; the compiler passes indices around for that reason. Children and roots keep the order
    // in which they are compiled.
    int newNode(int parent) {
        int idx = int(bp_.nodes.size());
        bp_.nodes.emplace_back();
        bp_.nodes[idx].parent = parent;
        if (parent >= 0) bp_.nodes[parent].children.push_back(idx);
        else bp_.roots.push_back(idx);
        return idx;
    }

    // Ids are unique per scope, not per blueprint, so two uses of one template can both hold the
    // id "title". component is -1 when the id names the object itself, else the index of the
    // component in that node.
    void registerId(int scope, int node, const json& id, int component) {
        if (!id.is_string() || id.get_ref<const std::string&>().empty())
            fail(scope, node, "id", "expected a non-empty string");
        const auto& s = id.get_ref<const std::string&>();
        auto [it, fresh] = bp_.scopes[scope].ids.emplace(s, Scope::Target{node, component});
        if (!fresh) fail(scope, node, "id", "duplicate id '" + s + "' in this file");
    }

    // Returns the index of the new node. scopeTop marks an object at the top of its file, which is
    // recorded in the scope's roots so that references can start from it; parent alone cannot
    // tell, as the top object of a nested template has a parent too.
    int compileObject(const json& j, int parent, int scope, bool scopeTop) {
        if (!j.is_object()) fail(scope, parent, {}, "expected an object, got " + std::string(j.type_name()));
        if (j.contains("template")) return expandTemplate(j, parent, scope, scopeTop);
        int idx = newNode(parent);
        if (scopeTop) bp_.scopes[scope].roots.push_back(idx);
        bp_.nodes[idx].name = "GameObject";
        // The name is set ahead of the other keys so that errors in them carry the object's real
        // path and not the default name.
        if (auto it = j.find("name"); it != j.end()) setCommon(idx, "name", *it, scope);
        checkPlacement(j, scope, idx);
        for (auto& [key, v] : j.items()) {
            if (!oneOf(key, kObjectKeys)) fail(scope, idx, key, "unknown key");
            if (key == "name") continue;
            if (key == "id") registerId(scope, idx, v, -1);
            else if (key != "components" && key != "children") setCommon(idx, key, v, scope);
        }
        if (auto it = j.find("components"); it != j.end()) {
            if (!it->is_array()) fail(scope, idx, "components", "expected an array");
            for (auto& c : *it) addComponent(idx, c, scope);
        }
        if (auto it = j.find("children"); it != j.end()) {
            if (!it->is_array()) fail(scope, idx, "children", "expected an array");
            for (auto& c : *it) compileObject(c, idx, scope, false);
        }
        // The whole subtree has been appended by now, so it occupies [idx, end). An object at
        // index 3 with two children, the second having one child of its own, fills 3 to 6 and gets
        // end 7.
        bp_.nodes[idx].end = int(bp_.nodes.size());
        return idx;
    }

    // Compiles the template as if it stood at this place, then applies the keys of the use on top.
    // No node exists for the use until the template is compiled, so the errors before that point
    // name the parent.
    int expandTemplate(const json& j, int parent, int outer, bool scopeTop) {
        for (auto& [key, v] : j.items())
            if (!oneOf(key, kInstanceKeys)) fail(outer, parent, key, "unknown key of a template use");
        const json& t = j["template"];
        if (!t.is_string() || t.get_ref<const std::string&>().empty())
            fail(outer, parent, "template", "expected a template path");
        // Dropping the extension makes "ui/button" and "ui/button.json" the same path, both for
        // the cycle check and for the file name built below.
        std::string path = templateFileName(t.get<std::string>());
        // The stack holds the templates now being expanded, so using one twice side by side is
        // allowed and only nesting is refused. The file that compilation started from is not on
        // it: a template "a" that uses itself is caught one level down, as "a -> a".
        if (std::find(stack_.begin(), stack_.end(), path) != stack_.end()) {
            std::string chain;
            for (auto& s : stack_) chain += s + " -> ";
            fail(outer, parent, "template", "template cycle: " + chain + path);
        }
        auto file = contentRoot() / "templates" / (path + ".json");
        std::string display = "templates/" + path + ".json";
        auto stamp = stampOf(file);
        if (!stamp.exists) fail(outer, parent, "template", "no template '" + path + "' (" + display + " not found)");
        bool known = false;
        for (auto& d : bp_.deps) known = known || d.path == stamp.path;
        // Each template file is listed once however often it is used; the cache later re-checks
        // every stamp in this list. The stamp was taken before the file is read.
        if (!known) bp_.deps.push_back(stamp);
        // Each use gets a fresh scope, even of a template already used. It is kept as an index
        // because nested templates add scopes and can move the array.
        int inner = int(bp_.scopes.size());
        bp_.scopes.emplace_back();
        bp_.scopes[inner].file = display;
        std::shared_ptr<const json> doc;
        try {
            doc = loadJson(file, display);
        } catch (const SceneError& e) {
            throw SceneError(bp_.fileOf(inner), {}, {}, e.detail());
        }
        // Field specs keep pointers into the JSON, so the blueprint has to hold the document for
        // as long as it lives.
        bp_.docs.push_back(doc);
        if (doc->is_object() && doc->contains("objects"))
            fail(inner, -1, {}, "this is a scene file; a template holds a single object");

        stack_.push_back(path);
        int root = compileObject(*doc, parent, inner, true);
        stack_.pop_back();

        // When the top object of the outer file is itself a template use, the same node is the top
        // of both scopes.
        if (scopeTop) bp_.scopes[outer].roots.push_back(root);
        checkPlacement(j, outer, root);
        for (auto& [key, v] : j.items()) {
            if (key == "template" || key == "overrides" || key == "components" || key == "children") continue;
            // This id belongs to the outer file. The same node may also carry an id from the
            // template's own file, registered in the inner scope.
            if (key == "id") registerId(outer, root, v, -1);
            else setCommon(root, key, v, outer);
        }
        // Overrides run after the keys above, so they win where both set the same property, and
        // before the additions below, so their component names and child paths match only what the
        // template brought.
        if (auto it = j.find("overrides"); it != j.end()) applyPatch(root, *it, outer, inner, "overrides");
        if (auto it = j.find("components"); it != j.end()) {
            if (!it->is_array()) fail(outer, root, "components", "expected an array");
            for (auto& c : *it) addComponent(root, c, outer);
        }
        if (auto it = j.find("children"); it != j.end()) {
            if (!it->is_array()) fail(outer, root, "children", "expected an array");
            for (auto& c : *it) compileObject(c, root, outer, false);
        }
        // Extends the end that compileObject set, since the added children come after the
        // template's nodes. With a template at 4 to 6 and two plain children added at 7 and 8, end
        // goes from 7 to 9.
        bp_.nodes[root].end = int(bp_.nodes.size());
        return root;
    }

    // --- object properties ----------------------------------------------------
    Vec2 vec2(const json& v, int scope, int node, const std::string& field) {
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
            fail(scope, node, field, "expected [x, y]");
        return {v[0].get<float>(), v[1].get<float>()};
    }
    // z is used when only two numbers are given. It replaces any z from an earlier layer: position
    // passes 0 and scale passes 1.
    Vec3 vec3(const json& v, int scope, int node, const std::string& field, float z) {
        bool ok = v.is_array() && (v.size() == 2 || v.size() == 3);
        if (ok)
            for (auto& e : v) ok = ok && e.is_number();
        if (!ok) fail(scope, node, field, "expected [x, y] or [x, y, z]");
        return {v[0].get<float>(), v[1].get<float>(), v.size() == 3 ? v[2].get<float>() : z};
    }

    // Catches both keys in one object. Without it the rect, applied after the position, would
    // silently clear it.
    void checkPlacement(const json& j, int scope, int node) {
        if (j.contains("position") && j.contains("rect"))
            fail(scope, node, "position", "a rect object is placed by rect.pos, not position");
    }

    void setCommon(int node, const std::string& key, const json& v, int scope) {
        Node& n = bp_.nodes[node];
        if (key == "name") {
            if (!v.is_string()) fail(scope, node, key, "expected a string");
            n.name = v.get<std::string>();
            // '/' separates the names in object paths, so a name holding one could not be found by
            // path.
            if (n.name.empty() || n.name.find('/') != std::string::npos)
                fail(scope, node, key, "a name is not empty and holds no '/'");
        } else if (key == "tag") {
            if (!v.is_string()) fail(scope, node, key, "expected a string");
            n.tag = v.get<std::string>();
        } else if (key == "active") {
            if (!v.is_boolean()) fail(scope, node, key, "expected true or false");
            n.active = v.get<bool>();
        } else if (key == "position") {
            if (n.transform.rect) fail(scope, node, key, "a rect object is placed by rect.pos, not position");
            n.transform.position = vec3(v, scope, node, key, 0);
        } else if (key == "scale") {
            // A single number scales x and y and leaves z at 1: 2 becomes {2, 2, 1}.
            if (v.is_number()) n.transform.scale = {v.get<float>(), v.get<float>(), 1};
            else n.transform.scale = vec3(v, scope, node, key, 1);
        } else if (key == "rect") {
            applyRect(node, v, scope);
        } else {
            fail(scope, node, key, "unknown key");
        }
    }

    // Changes only the parts that are given, so a template use can move a rect and keep the
    // anchors and pivot of the template.
    void applyRect(int node, const json& r, int scope) {
        if (!r.is_object()) fail(scope, node, "rect", "expected an object");
        TransformSpec& t = bp_.nodes[node].transform;
        t.rect = true;
        // A rect laid over an object that had a position drops that position; the opposite order
        // is refused in setCommon.
        t.position = {};
        bool placed = r.contains("pos") || r.contains("size");
        bool inset = r.contains("offsetMin") || r.contains("offsetMax");
        if (placed && inset) fail(scope, node, "rect", "give pos/size or offsetMin/offsetMax, not both");
        // Handled ahead of the loop so that explicit keys win wherever they stand in the object:
        // stretch with anchorMax [1, 0.5] gives anchors from (0, 0) to (1, 0.5). A false value
        // changes nothing and does not undo an earlier stretch.
        if (auto it = r.find("stretch"); it != r.end()) {
            if (!it->is_boolean()) fail(scope, node, "rect.stretch", "expected true or false");
            if (it->get<bool>()) {
                // Fills the parent unless a size or insets say otherwise.
                t.anchorMin = {0, 0};
                t.anchorMax = {1, 1};
                t.size = {0, 0};
            }
        }
        for (auto& [key, v] : r.items()) {
            std::string field = "rect." + key;
            if (key == "stretch") continue;
            if (key == "anchorMin") t.anchorMin = vec2(v, scope, node, field);
            else if (key == "anchorMax") t.anchorMax = vec2(v, scope, node, field);
            else if (key == "pivot") t.pivot = vec2(v, scope, node, field);
            else if (key == "pos") t.pos = vec2(v, scope, node, field);
            else if (key == "size") t.size = vec2(v, scope, node, field);
            else if (key == "offsetMin") t.offsetMin = vec2(v, scope, node, field);
            else if (key == "offsetMax") t.offsetMax = vec2(v, scope, node, field);
            else fail(scope, node, field, "unknown key of a rect");
        }
        // A later layer's placement replaces an earlier layer's insets and back.
        if (placed) {
            // Insets cleared here can only come from an earlier layer, as one rect giving both
            // forms was refused above.
            t.offsetMin.reset();
            t.offsetMax.reset();
        }
    }

    // --- components -------------------------------------------------------------
    void addComponent(int node, const json& c, int scope) {
        // Counts the components already on the node, including those from a template. If the
        // template brought two, the first one added by its use is components[2], in errors and in
        // its id's target alike. Components are only appended, so the index stays valid.
        int index = int(bp_.nodes[node].components.size());
        std::string where = "components[" + std::to_string(index) + "]";
        if (!c.is_object()) fail(scope, node, where, "expected an object");
        auto t = c.find("type");
        if (t == c.end() || !t->is_string()) fail(scope, node, where + ".type", "expected a component type name");
        const std::string& typeName = t->get_ref<const std::string&>();
        const TypeInfo* type = TypeRegistry::find(typeName);
        if (!type) fail(scope, node, where + ".type", "unknown component type '" + typeName + "'");
        if (type->isA(Transform::staticType()))
            fail(scope, node, where + ".type", "the transform is given by position, scale and rect");
        // A registered type without a create function can serve as a base in findComponent but not
        // be placed on an object.
        if (!type->create) fail(scope, node, where + ".type", "'" + typeName + "' cannot be added to an object");
        // The scope of the file that lists the component is stored with it.
        bp_.nodes[node].components.push_back({type, {}, {}, scope});
        for (auto& [key, v] : c.items()) {
            if (key == "type") continue;
            if (key == "id") registerId(scope, node, v, index);
            else setField(node, index, key, v, scope);
        }
    }

    // Stores a pointer to the JSON value and does not convert it; only the field's existence is
    // checked here. "enabled" is kept on the spec itself and so is handled before the field
    // lookup.
    void setField(int node, int comp, const std::string& key, const json& v, int scope) {
        ComponentSpec& spec = bp_.nodes[node].components[comp];
        std::string field = spec.type->name + "." + key;
        if (key == "enabled") {
            if (!v.is_boolean()) fail(scope, node, field, "expected true or false");
            spec.enabled = v.get<bool>();
            return;
        }
        // addComponent deals with these two keys itself, so they arrive here only from an
        // override.
        if (key == "type" || key == "id") fail(scope, node, field, "the type and id of a component are not overridden");
        const FieldInfo* info = spec.type->findField(key);
        if (!info) fail(scope, node, field, spec.type->name + " has no field '" + key + "'");
        // A field set again is replaced in place, so each field appears once. The scope moves with
        // the value, since a reference written in an override must be looked up in the file that
        // wrote it. With speed 3 in the template and 5 in the override, one entry remains,
        // pointing at the 5.
        for (auto& f : spec.fields)
            if (f.info == info) {
                f.value = &v;
                f.scope = scope;
                return;
            }
        spec.fields.push_back({info, &v, scope});
    }

    // --- overrides ----------------------------------------------------------------
    int findComponent(int node, const std::string& typeName) {
        // An exact type name is preferred over a derived type, even if the derived one comes
        // first; the second pass lets an override name a base type. Among several matches the
        // first is taken, so a later one has to be addressed by its "#id".
        auto& comps = bp_.nodes[node].components;
        for (std::size_t i = 0; i < comps.size(); ++i)
            if (comps[i].type->name == typeName) return int(i);
        if (const TypeInfo* want = TypeRegistry::find(typeName))
            for (std::size_t i = 0; i < comps.size(); ++i)
                if (comps[i].type->isA(*want)) return int(i);
        return -1;
    }

    int findChild(int node, std::string_view path) {
        // Follows one name per level and takes the first child of that name. An empty path gives
        // the node itself, and -1 means that a part was not found.
        int cur = node;
        while (!path.empty()) {
            auto slash = path.find('/');
            std::string_view part = path.substr(0, slash);
            int next = -1;
            for (int c : bp_.nodes[cur].children)
                if (bp_.nodes[c].name == part) {
                    next = c;
                    break;
                }
            if (next < 0) return -1;
            cur = next;
            if (slash == std::string_view::npos) break;
            path.remove_prefix(slash + 1);
        }
        return cur;
    }

    void applyFieldPatch(int node, int comp, const json& patch, int scope, const std::string& where) {
        if (!patch.is_object()) fail(scope, node, where, "expected an object of field values");
        for (auto& [key, v] : patch.items()) setField(node, comp, key, v, scope);
    }

    // A patch of one object of a template instance. `inner` is the template's
    // own file instance, whose ids the "#id" keys name.
    void applyPatch(int node, const json& patch, int scope, int inner, const std::string& where) {
        // scope is the file that wrote the patch and is used for errors and stored values; inner
        // is used only to look up ids. Both are passed on unchanged, so "#id" means the same at
        // every depth of the patch. Patching adds no nodes, scopes or ids, so references into
        // those arrays stay valid throughout.
        if (!patch.is_object()) fail(scope, node, where, "expected an object");
        for (auto& [key, v] : patch.items()) {
            if (key == "name" || key == "active" || key == "tag" || key == "position" || key == "scale" ||
                key == "rect") {
                setCommon(node, key, v, scope);
            } else if (key == "children") {
                if (!v.is_object()) fail(scope, node, where + ".children", "expected an object of child paths");
                for (auto& [path, sub] : v.items()) {
                    int child = findChild(node, path);
                    if (child < 0) fail(scope, node, where + ".children", "no child '" + path + "' in the template");
                    applyPatch(child, sub, scope, inner, where + ".children." + path);
                }
            } else if (!key.empty() && key[0] == '#') {
                // Only ids written in the template's own file are found here. Objects inside a
                // further template that it uses have a scope of their own and are reached through
                // "children" paths.
                auto& ids = bp_.scopes[inner].ids;
                auto it = ids.find(key.substr(1));
                if (it == ids.end())
                    fail(scope, node, where + "." + key, "no id '" + key.substr(1) + "' in " + bp_.scopes[inner].file);
                // An id on a component takes field values directly, while an id on an object takes
                // a full patch with the same keys as this one.
                if (it->second.component >= 0)
                    applyFieldPatch(it->second.node, it->second.component, v, scope, where + "." + key);
                else
                    applyPatch(it->second.node, v, scope, inner, where + "." + key);
            } else {
                int comp = findComponent(node, key);
                if (comp < 0) fail(scope, node, where + "." + key, "no component '" + key + "' on this object");
                applyFieldPatch(node, comp, v, scope, where + "." + key);
            }
        }
    }

    Blueprint& bp_;
    std::vector<std::string> stack_;
};

struct CachedBlueprint {
    std::uint64_t generation = 0;
    std::shared_ptr<const Blueprint> bp;
};
// Never destroyed: freeing every compiled scene and its documents at exit
// took a tenth of a launch, for memory the process is handing back anyway.
std::unordered_map<std::string, CachedBlueprint>& blueprintCache() {
    static auto* c = new std::unordered_map<std::string, CachedBlueprint>;
    return *c;
}

// Matches the first part against from and each later part against the children of the last match.
// Unlike findChild, it finds nothing for an empty path or one ending in '/', because no node has
// an empty name.
int findByPath(const Blueprint& bp, const std::vector<int>& from, std::string_view path) {
    const std::vector<int>* level = &from;
    int cur = -1;
    while (true) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        int next = -1;
        for (int c : *level)
            if (bp.nodes[c].name == part) {
                next = c;
                break;
            }
        if (next < 0) return -1;
        cur = next;
        if (slash == std::string_view::npos) return cur;
        path.remove_prefix(slash + 1);
        level = &bp.nodes[cur].children;
    }
}

}  // namespace

std::shared_ptr<const Blueprint> blueprintFor(const std::filesystem::path& file, FileKind kind) {
    // The kind is part of the key because the checks depend on it: a template compiled under the
    // neutral kind must not be returned to a caller asking for a scene.
    std::string key = file.string() + (kind == FileKind::Scene ? "|s" : kind == FileKind::Template ? "|t" : "|a");
    auto& cache = blueprintCache();
    if (auto it = cache.find(key); it != cache.end()) {
        bool fresh = it->second.generation == contentGeneration();
        // deps holds the file itself and every template it used, so an edit to a nested template
        // also forces a new compile.
        for (auto& d : it->second.bp->deps) fresh = fresh && unchanged(d);
        if (fresh) return it->second.bp;
        // Removes only the cache's share; callers holding the old blueprint keep it alive.
        cache.erase(it);
    }
    auto bp = std::make_shared<Blueprint>();
    bp->file = displayName(file);
    // Scope 0 is the file itself and has to be in place before the compiler runs.
    bp->scopes.emplace_back();
    bp->scopes[0].file = bp->file;
    bp->deps.push_back(stampOf(file));
    auto doc = loadJson(file, bp->file);
    bp->docs.push_back(doc);
    Compiler(*bp).compileFile(*doc, kind);
    // Reached only when compilation succeeded. A file that throws is not cached, so the next call
    // tries it again.
    cache[key] = {contentGeneration(), bp};
    return bp;
}

// Returns a node index, -1 for a null reference, or -2 with error filled in. scope must be the one
// stored with the value, as ids and paths are resolved within that file instance.
int resolveReference(const Blueprint& bp, int scope, const json& ref, std::string& error) {
    if (ref.is_null()) return -1;
    const Scope& s = bp.scopes[scope];
    std::string_view text;
    bool byId = false;
    if (ref.is_string()) {
        text = ref.get_ref<const std::string&>();
        if (!text.empty() && text[0] == '#') {
            byId = true;
            text.remove_prefix(1);
        }
    } else if (ref.is_object() && ref.size() == 1 && ref.contains("path") && ref["path"].is_string()) {
        // The object form takes the text literally, so it can name an object whose name begins
        // with '#'; the "id" form likewise takes the id without the '#'.
        text = ref["path"].get_ref<const std::string&>();
    } else if (ref.is_object() && ref.size() == 1 && ref.contains("id") && ref["id"].is_string()) {
        text = ref["id"].get_ref<const std::string&>();
        byId = true;
    } else {
        error = "expected a reference: \"#id\", an object path, {\"path\": ...} or null";
        return -2;
    }
    if (byId) {
        auto it = s.ids.find(std::string(text));
        // An id on a component gives the node that holds it.
        if (it != s.ids.end()) return it->second.node;
        error = "reference '#" + std::string(text) + "' matches no id in " + s.file;
        return -2;
    }
    int found = -1;
    // In a scene a path starts with the name of a top object, as in "Canvas/Title". In a template
    // it starts below the single top object, so "Title" is a direct child, and "" or "." is the
    // top object itself; its own name is left out because a use of the template may change it.
    if (s.scene) {
        found = text.empty() ? -1 : findByPath(bp, s.roots, text);
    } else if (!s.roots.empty()) {
        int root = s.roots.front();
        if (text.empty() || text == ".") found = root;
        else found = findByPath(bp, bp.nodes[root].children, text);
    }
    if (found < 0) {
        error = "reference '" + std::string(text) + "' matches no object of " + s.file;
        return -2;
    }
    return found;
}

}  // namespace engine::scene::detail
