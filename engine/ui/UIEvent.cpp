/*
 * Loads the scene-bound calls of a UI event from JSON and runs them by name. Loading fills one
 * PersistentCall per array entry and defers the object references, which callbacks fill in. At
 * invoke time the target object is resolved to a component, then to a method, and the argument is
 * converted to the kind that method takes. Failures on the way to the call are logged and reported
 * as false; what the method itself throws passes through to the caller.
 */
#include "engine/ui/UIEvent.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"

namespace engine {

void detail::logListenerException(const char* what, const std::string& where) {
    log::error(std::string("UI event listener ") + where + " threw: " + what);
}

namespace {

// With a registered type name, the first live component of that type or derived from it wins,
// whether or not it has the method. With no name, or one the registry does not find, the first
// live component that has the method is taken.
Component* findTarget(GameObject& go, const PersistentCall& call) {
    const TypeInfo* want = call.component.empty() ? nullptr : TypeRegistry::find(call.component);
    for (auto& c : go.components()) {
        if (c->isDestroyed()) continue;
        const TypeInfo& ti = c->typeInfo();
        if (want ? ti.isA(*want) : ti.findMethod(call.method) != nullptr) return c.get();
    }
    return nullptr;
}

// Fits an argument to the kind a method takes; false when it cannot.
bool fit(const Arg& in, Arg::Kind want, Arg& out) {
    // The whole argument is copied first, then only the kind and the wanted payload change. On
    // false, out is left relabelled but unconverted, so its content must not be used.
    out = in;
    if (in.kind == want) return true;
    out.kind = want;
    switch (want) {
        case Arg::Kind::Float:
            if (in.kind == Arg::Kind::Int) { out.f = float(in.i); return true; }
            if (in.kind == Arg::Kind::Bool) { out.f = in.b ? 1.0f : 0.0f; return true; }
            return false;
        case Arg::Kind::Int:
            // Rounds to nearest, halves away from zero: 2.5 becomes 3 and -2.5 becomes -3.
            if (in.kind == Arg::Kind::Float) { out.i = int(std::lround(in.f)); return true; }
            if (in.kind == Arg::Kind::Bool) { out.i = in.b ? 1 : 0; return true; }
            return false;
        case Arg::Kind::Bool:
            if (in.kind == Arg::Kind::Int) { out.b = in.i != 0; return true; }
            if (in.kind == Arg::Kind::Float) { out.b = in.f != 0; return true; }
            return false;
        default:
            return false;
    }
}

}  // namespace

bool detail::invokePersistent(const PersistentCall& call, const Arg& dynamicArg) {
    GameObject* go = call.target.get();
    // Spelled out only for a message: an invoke that works builds no strings.
    auto what = [&] { return (call.component.empty() ? std::string("?") : call.component) + "." + call.method; };
    if (!go) {
        log::warning("UI event call " + what() + " has no target object");
        return false;
    }
    Component* c = findTarget(*go, call);
    if (!c) {
        log::error("UI event call " + what() + ": no such component on " + go->name(), go);
        return false;
    }
    const MethodInfo* m = c->typeInfo().findMethod(call.method);
    // Reached only when the component was picked by type, since a pick by method has already found
    // it.
    if (!m) {
        log::error("UI event call " + what() + ": no method " + call.method + " on " + c->typeInfo().name, go);
        return false;
    }
    Arg given = call.arg;
    if (given.kind == Arg::Kind::Object) given.o = call.objectArg.get();
    Arg arg;
    if (m->param == Arg::Kind::None) {
        arg = Arg::none();
    } else if (given.kind != Arg::Kind::None) {
        // A fixed argument that does not fit stops the call, while an event value that does not
        // fit falls through to the default below.
        if (!fit(given, m->param, arg)) {
            log::error("UI event call " + what() + ": argument does not fit the method", go);
            return false;
        }
    } else if (dynamicArg.kind != Arg::Kind::None && fit(dynamicArg, m->param, arg)) {
        // The event's own value (a slider's float, a toggle's bool).
    } else {
        // A failed fit() may have left arg relabelled, so it is built afresh.
        arg = Arg::none();
        arg.kind = m->param;  // the kind's default value
    }
    m->call(*c, arg);
    return true;
}

void readPersistentCalls(const nlohmann::json& j, UIEventBase& ev, FieldContext& ctx) {
    auto& calls = ev.persistentCallsForLoading();
    if (j.is_null()) {
        calls.clear();
        return;
    }
    if (!j.is_array()) ctx.fail("expected a list of calls [{\"target\": .., \"method\": ..}]");
    calls.clear();
    calls.resize(j.size());  // sized once: deferred references point into it
    for (std::size_t i = 0; i < j.size(); ++i) {
        const auto& e = j[i];
        PersistentCall& call = calls[i];
        if (!e.is_object()) ctx.fail("expected an object for call " + std::to_string(i));
        if (!e.contains("method") || !e["method"].is_string()) ctx.fail("call " + std::to_string(i) + " needs a \"method\" name");
        call.method = e["method"].get<std::string>();
        if (e.contains("component")) {
            if (!e["component"].is_string()) ctx.fail("call " + std::to_string(i) + ": \"component\" must be a type name");
            call.component = e["component"].get<std::string>();
        }
        if (e.contains("target")) {
            // The lambda keeps a reference to this element, so the vector must not be resized or
            // reassigned until the deferred references are resolved.
            ctx.deferObject(e["target"], "object", [&call](GameObject* go) {
                call.target.reset(go);
                return true;
            });
        }
        if (!e.contains("arg")) continue;
        const auto& a = e["arg"];
        std::string type = e.contains("argType") && e["argType"].is_string() ? e["argType"].get<std::string>() : "";
        // Integers are tested before numbers in general, because is_number() is true for both: 3
        // becomes an int and 3.0 a float.
        if (type.empty()) {
            if (a.is_boolean()) type = "bool";
            else if (a.is_number_integer()) type = "int";
            else if (a.is_number()) type = "float";
            else if (a.is_string()) type = "string";
            else if (a.is_null()) type = "none";
            else type = "object";
        }
        if (type == "none") {
            call.arg = Arg::none();
        } else if (type == "bool" && a.is_boolean()) {
            call.arg = Arg::ofBool(a.get<bool>());
        } else if (type == "int" && a.is_number()) {
            // An explicit argType of int accepts a fraction and rounds it, so 2.6 becomes 3.
            call.arg = Arg::ofInt(int(std::lround(a.get<double>())));
        } else if (type == "float" && a.is_number()) {
            call.arg = Arg::ofFloat(a.get<float>());
        } else if (type == "string" && a.is_string()) {
            call.arg = Arg::ofString(a.get<std::string>());
        } else if (type == "object") {
            // The kind is set now so that the call counts as having a fixed argument even if the
            // reference ends up null.
            call.arg = Arg::ofObject(nullptr);
            ctx.deferObject(a, "object", [&call](GameObject* go) {
                call.objectArg.reset(go);
                return true;
            });
        } else {
            ctx.fail("call " + std::to_string(i) + ": \"arg\" does not match \"argType\" " + type);
        }
    }
}

void readField(const nlohmann::json& j, UIEvent<>& ev, FieldContext& ctx) { readPersistentCalls(j, ev, ctx); }

}  // namespace engine
