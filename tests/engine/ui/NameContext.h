#pragma once
// A field context for binding scene JSON in tests: object references are
// names, resolved with GameObject::find once everything is read, as the
// scene loader resolves them after building a file's objects.
#include <nlohmann/json.hpp>

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"

namespace engine::test {

class NameContext : public FieldContext {
public:
    void deferObject(const nlohmann::json& ref, std::string, std::function<bool(GameObject*)> assign) override {
        pending_.push_back({ref.is_string() ? ref.get<std::string>() : std::string(), std::move(assign)});
    }
    Sprite sprite(std::string_view name) override {
        auto s = std::make_shared<SpriteData>();
        s->name = std::string(name);
        return s;
    }
    AudioClip clip(std::string_view) override { return nullptr; }
    [[noreturn]] void fail(const std::string& message) override { throw std::runtime_error(message); }
    void resolve() {
        for (auto& [name, assign] : pending_) assign(name.empty() ? nullptr : GameObject::find(name));
        pending_.clear();
    }

private:
    std::vector<std::pair<std::string, std::function<bool(GameObject*)>>> pending_;
};

// Binds one field of a component from JSON text through its type's field table.
inline void bindField(Component& c, const char* field, const char* json) {
    NameContext ctx;
    const FieldInfo* f = c.typeInfo().findField(field);
    if (!f) throw std::runtime_error(std::string("no field ") + field);
    f->read(c, nlohmann::json::parse(json), ctx);
    ctx.resolve();
}

}  // namespace engine::test
