#pragma once
// Run-time type information for components: a factory, the serialised fields
// that scene files bind by name, and the methods that delayed calls and
// scene-bound listeners call by name. Types register themselves from their
// .cpp with SR_REGISTER (the libraries are linked whole so every registrar runs).
#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/Assets.h"

namespace engine {

class Component;
class GameObject;
class Object;

// "#RRGGBB" or "#RRGGBBAA", hex digits only; false (out untouched) otherwise.
bool parseHexColor(std::string_view text, Color& out);

// Argument of a method called by name (a scene listener's argument or none).
struct Arg {
    enum class Kind { None, Int, Float, Bool, String, Object };
    Kind kind = Kind::None;
    int i = 0;
    float f = 0;
    bool b = false;
    std::string s;
    Object* o = nullptr;

    static Arg none() { return {}; }
    static Arg ofInt(int v) { Arg a; a.kind = Kind::Int; a.i = v; return a; }
    static Arg ofFloat(float v) { Arg a; a.kind = Kind::Float; a.f = v; return a; }
    static Arg ofBool(bool v) { Arg a; a.kind = Kind::Bool; a.b = v; return a; }
    static Arg ofString(std::string v) { Arg a; a.kind = Kind::String; a.s = std::move(v); return a; }
    static Arg ofObject(Object* v) { Arg a; a.kind = Kind::Object; a.o = v; return a; }
};

struct MethodInfo {
    std::string name;
    Arg::Kind param = Arg::Kind::None;
    std::function<void(Component&, const Arg&)> call;
};

// What a field reader needs from the loader: references are resolved after
// every object of the file exists; assets by name; errors name the field.
class FieldContext {
public:
    virtual ~FieldContext() = default;
    // assign() is called with the referenced object (null for a null reference)
    // once all objects exist; it returns false when the object lacks what the
    // field needs, which the loader reports as an error naming `want`.
    virtual void deferObject(const nlohmann::json& ref, std::string want,
                             std::function<bool(GameObject*)> assign) = 0;
    virtual Sprite sprite(std::string_view name) = 0;
    virtual AudioClip clip(std::string_view name) = 0;
    [[noreturn]] virtual void fail(const std::string& message) = 0;
};

struct FieldInfo {
    std::string name;
    std::function<void(Component&, const nlohmann::json&, FieldContext&)> read;
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    const TypeInfo* base = nullptr;
    std::function<Component*(GameObject&)> create;  // null for abstract types
    std::vector<FieldInfo> fields;
    std::map<std::string, MethodInfo, std::less<>> methods;

    // Searches this type, then its bases.
    const MethodInfo* findMethod(std::string_view n) const;
    const FieldInfo* findField(std::string_view n) const;
    bool isA(const TypeInfo& other) const;
};

class TypeRegistry {
public:
    static TypeInfo& add(std::string name, std::type_index type);
    static const TypeInfo* find(std::string_view name);
    static const TypeInfo* find(std::type_index type);
    static std::vector<const TypeInfo*> all();
};

}  // namespace engine

#define SR_CONCAT_(a, b) a##b
#define SR_CONCAT(a, b) SR_CONCAT_(a, b)

// In the class body: SR_COMPONENT(ThisClass).
#define SR_COMPONENT(T)                                   \
public:                                                   \
    static const ::engine::TypeInfo& staticType();        \
    const ::engine::TypeInfo& typeInfo() const override { \
        return staticType();                              \
    }                                                     \
                                                          \
private:

// In the .cpp (after including engine/core/TypeBuilder.h):
//   SR_REGISTER(Room, engine::Component, "Room") { t.field("roomName", &Room::roomName); }
#define SR_REGISTER(T, Base, Name) SR_REGISTER_IMPL(T, Base, Name, SR_CONCAT(sr_reg_, __LINE__))
#define SR_REGISTER_IMPL(T, Base, Name, Id)                                          \
    static void SR_CONCAT(Id, _body)(::engine::TypeBuilder<T> & t);                  \
    const ::engine::TypeInfo& T::staticType() {                                      \
        static const ::engine::TypeInfo& info =                                      \
            ::engine::TypeBuilder<T>::template build<Base>(Name, &SR_CONCAT(Id, _body)); \
        return info;                                                                 \
    }                                                                                \
    namespace {                                                                      \
    [[maybe_unused]] const bool SR_CONCAT(Id, _done) = (T::staticType(), true);      \
    }                                                                                \
    static void SR_CONCAT(Id, _body)([[maybe_unused]] ::engine::TypeBuilder<T> & t)
