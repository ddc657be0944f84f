/*
 * Describes component types to the registry, so that scene data can fill their fields and named
 * methods can be called at run time. build() makes the type's entry and hands a builder to the
 * body, whose field() and method() calls store closures in it. A field closure picks a readField()
 * overload by the member's type, and the templates for lists, optionals and enums pass their
 * contents on to further overloads. References to objects are resolved later through the context,
 * so the memory they fill must stay where it is until then.
 */
#pragma once
// Registration helpers for component types (include from .cpp files only).
#include <optional>
#include <type_traits>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"

namespace engine {

// Field readers for the value kinds scene files hold (JSON stays out of this
// header: the primitive readers live in Reflect.cpp).
void readField(const nlohmann::json& j, bool& out, FieldContext& ctx);
void readField(const nlohmann::json& j, int& out, FieldContext& ctx);
void readField(const nlohmann::json& j, long long& out, FieldContext& ctx);
void readField(const nlohmann::json& j, float& out, FieldContext& ctx);
void readField(const nlohmann::json& j, double& out, FieldContext& ctx);
void readField(const nlohmann::json& j, std::string& out, FieldContext& ctx);
void readField(const nlohmann::json& j, Vec2& out, FieldContext& ctx);
void readField(const nlohmann::json& j, Vec3& out, FieldContext& ctx);
void readField(const nlohmann::json& j, Color& out, FieldContext& ctx);
void readField(const nlohmann::json& j, Rect& out, FieldContext& ctx);
void readField(const nlohmann::json& j, Sprite& out, FieldContext& ctx);
void readField(const nlohmann::json& j, AudioClip& out, FieldContext& ctx);

std::size_t jsonArraySize(const nlohmann::json& j, FieldContext& ctx);  // fails unless an array
const nlohmann::json& jsonAt(const nlohmann::json& j, std::size_t i);
bool jsonIsNull(const nlohmann::json& j);

template <class E, std::enable_if_t<std::is_enum_v<E>, int> = 0>
void readField(const nlohmann::json& j, E& out, FieldContext& ctx) {
    // Enums are read as numbers. The zero start gives the enumerator with value 0 if the int
    // reader leaves v alone.
    int v = 0;
    readField(j, v, ctx);
    out = static_cast<E>(v);
}

template <class T>
void readField(const nlohmann::json& j, Ref<T>& out, FieldContext& ctx) {
    // The expected kind passed along with the request: any T other than GameObject is looked up as
    // a component.
    const char* want = "object";
    if constexpr (!std::is_same_v<T, GameObject>) want = "component";
    // The closure keeps the address of the field, not a copy. Destroying the component or resizing
    // a list that holds the field before this runs would leave it writing to dead memory.
    ctx.deferObject(j, want, [&out](GameObject* go) -> bool {
        // No object is a valid answer: it clears the reference and counts as success.
        if (!go) {
            out.reset();
            return true;
        }
        if constexpr (std::is_same_v<T, GameObject>) {
            out.reset(go);
        } else {
            T* c = go->getComponent<T>();
            // False means the object was found but has no component of type T; the reference keeps
            // its earlier value.
            if (!c) return false;
            out.reset(c);
        }
        return true;
    });
}

template <class F>
void readField(const nlohmann::json& j, std::vector<F>& out, FieldContext& ctx) {
    std::size_t n = jsonArraySize(j, ctx);
    // Clearing first makes resize() build every element anew, so no values from an earlier read
    // survive in fields the data leaves out.
    out.clear();
    out.resize(n);  // sized once: deferred references point into it
    for (std::size_t i = 0; i < n; ++i) readField(jsonAt(j, i), out[i], ctx);
}

template <class F>
void readField(const nlohmann::json& j, std::optional<F>& out, FieldContext& ctx) {
    if (jsonIsNull(j)) {
        out.reset();
        return;
    }
    // The value has to exist before the inner reader can write to it, and deferred references may
    // keep pointing into it.
    out.emplace();
    readField(j, *out, ctx);
}

namespace detail {
template <class A>
constexpr Arg::Kind argKind() {
    using D = std::decay_t<A>;
    // Bool is tested first because it also counts as an integral type and would otherwise be
    // reported as Int.
    if constexpr (std::is_same_v<D, bool>) return Arg::Kind::Bool;
    else if constexpr (std::is_integral_v<D> || std::is_enum_v<D>) return Arg::Kind::Int;
    else if constexpr (std::is_floating_point_v<D>) return Arg::Kind::Float;
    else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view>) return Arg::Kind::String;
    else return Arg::Kind::Object;
}
// Must choose its branches in the same order as argKind(), since the kind tells the caller which
// member of Arg to fill. References are stripped, so a const std::string& parameter gets its own
// string. A pointer of the wrong type arrives as null, because dynamic_cast fails that way, and
// the called method has to cope with it.
template <class A>
std::decay_t<A> argValue(const Arg& a) {
    using D = std::decay_t<A>;
    if constexpr (std::is_same_v<D, bool>) return a.b;
    else if constexpr (std::is_integral_v<D> || std::is_enum_v<D>) return static_cast<D>(a.i);
    else if constexpr (std::is_floating_point_v<D>) return static_cast<D>(a.f);
    else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view>) return D(a.s);
    else if constexpr (std::is_pointer_v<D>) return dynamic_cast<D>(a.o);
    else static_assert(sizeof(D) == 0, "unsupported argument type");
}
}  // namespace detail

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class Base>
    static const TypeInfo& build(const char* name, void (*body)(TypeBuilder&)) {
        TypeInfo& info = TypeRegistry::add(name, typeid(T));
        // Asking the base for its type here links the two entries. A type built with void as Base
        // gets no link.
        if constexpr (!std::is_same_v<Base, void>) info.base = &Base::staticType();
        // Abstract types and those without a default constructor get no factory here, but can
        // still serve as a base with fields and methods.
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            info.create = [](GameObject& go) -> Component* { return &go.addComponent<T>(); };
        TypeBuilder b(info);
        // The builder lives only for this call. The closures hold just the member pointer, so they
        // outlive it.
        body(b);
        return info;
    }

    // C is separate from T because the address of an inherited member has the base class in its
    // type. The cast to T is unchecked, so the closure must only be given components of type T.
    template <class F, class C>
    TypeBuilder& field(const char* name, F C::*member) {
        info_.fields.push_back({name, [member](Component& c, const nlohmann::json& j, FieldContext& ctx) {
                                    readField(j, static_cast<T&>(c).*member, ctx);
                                }});
        return *this;
    }

    template <class R, class C>
    TypeBuilder& method(const char* name, R (C::*m)()) {
        // Stored by name, so registering the same name again replaces the earlier entry. A return
        // value is dropped.
        info_.methods[name] = {name, Arg::Kind::None, [m](Component& c, const Arg&) { (static_cast<T&>(c).*m)(); }};
        return *this;
    }
    // Chosen for methods with one parameter. Its type A fixes both the kind that is advertised and
    // the conversion made at each call.
    template <class R, class C, class A>
    TypeBuilder& method(const char* name, R (C::*m)(A)) {
        info_.methods[name] = {name, detail::argKind<A>(), [m](Component& c, const Arg& a) {
                                   (static_cast<T&>(c).*m)(detail::argValue<A>(a));
                               }};
        return *this;
    }

private:
    TypeInfo& info_;
};

}  // namespace engine
