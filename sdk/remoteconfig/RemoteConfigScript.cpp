// Reading a remote-configuration script (or a plain object of values) from JSON.
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/json/Tree.h"

#include "sdk/remoteconfig/RemoteConfig.h"

namespace sdk {

namespace {

using nlohmann::json;

// Thrown by the readers below and caught by the two public parse functions, which join its parts,
// as in "$.fetch[1].latencyMs: expected a whole number (0 or more)". The path starts at $, the
// document root.
struct Bad {
    std::string path, problem;
};

// The service sends text: strings as they are, anything else as its JSON
// text (so a table may be written as an object in the file).
std::string asText(const json& v) {
    // A string must not go through dump, which would add quotes: "5" stays 5, the number 5 gives
    // the same text, and {"a":1} becomes the text {"a":1}. Null becomes empty text, which
    // booleanValue reads as false.
    if (v.is_string()) return v.get<std::string>();
    if (v.is_null()) return "";
    return v.dump();
}

void readValues(const json& j, const std::string& path, std::map<std::string, std::string>& out) {
    if (!j.is_object()) throw Bad{path, "expected an object of values"};
    for (auto it = j.begin(); it != j.end(); ++it) out[it.key()] = asText(it.value());
}

AnswerThread readThread(const json& j, const std::string& path) {
    if (!j.is_string()) throw Bad{path, "expected \"worker\" or \"main\""};
    const std::string t = j.get<std::string>();
    if (t == "worker") return AnswerThread::Worker;
    if (t == "main") return AnswerThread::Main;
    throw Bad{path, "expected \"worker\" or \"main\", not \"" + t + "\""};
}

// The type test comes first because get on a string throws the library's own exception instead of
// Bad. 3.0 is refused as a floating-point number, and an unsigned value beyond the signed 64-bit
// range turns negative in the conversion and is refused as well.
std::int64_t readWhole(const json& j, const std::string& path) {
    if (!j.is_number_integer() || j.get<std::int64_t>() < 0) throw Bad{path, "expected a whole number (0 or more)"};
    return j.get<std::int64_t>();
}

// Takes a bare name such as "never" or an object with status, latencyMs and thread. An object's
// members are checked before the status is looked at, so a misspelt key is an error instead of
// being ignored.
DependencyAnswer readDependencies(const json& j, const std::string& path) {
    DependencyAnswer a;
    a.status = DependencyStatus::Available;
    const json* status = &j;
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string p = path + "." + it.key();
            if (it.key() == "latencyMs") a.latencyMs = readWhole(it.value(), p);
            else if (it.key() == "thread") a.thread = readThread(it.value(), p);
            else if (it.key() != "status") throw Bad{p, "unknown member"};
        }
        // Without a status the answer is Available with the latency and thread given. The test has
        // to precede the lookup, since operator[] on a const json needs the key to exist.
        if (!j.contains("status")) return a;
        status = &j["status"];
    }
    const std::string p = j.is_object() ? path + ".status" : path;
    if (!status->is_string()) throw Bad{p, "expected a status name or \"never\""};
    const std::string name = status->get<std::string>();
    if (name == "never") {
        a.status.reset();
        return a;
    }
    a.status = dependencyStatusNamed(name);
    if (!a.status) throw Bad{p, "unknown status \"" + name + "\""};
    return a;
}

// Same two forms as the dependencies, but "never" is an ordinary outcome name here. {"latencyMs":
// 200} gives the default outcome, ok, after 200 ms.
FetchAnswer readFetch(const json& j, const std::string& path) {
    FetchAnswer a;
    const json* outcome = &j;
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string p = path + "." + it.key();
            if (it.key() == "latencyMs") a.latencyMs = readWhole(it.value(), p);
            else if (it.key() == "thread") a.thread = readThread(it.value(), p);
            else if (it.key() == "throttleSeconds") a.throttleSeconds = readWhole(it.value(), p);
            else if (it.key() != "outcome") throw Bad{p, "unknown member"};
        }
        if (!j.contains("outcome")) return a;
        outcome = &j["outcome"];
    }
    const std::string p = j.is_object() ? path + ".outcome" : path;
    if (!outcome->is_string()) throw Bad{p, "expected ok, faulted, cancelled, throttled, pending or never"};
    const std::string name = outcome->get<std::string>();
    auto o = fetchOutcomeNamed(name);
    if (!o) throw Bad{p, "unknown outcome \"" + name + "\""};
    a.outcome = *o;
    return a;
}

// The presence of "values" alone decides: {"url": "x"} is a plain object of values that defines a
// key named url, and no web address is read.
bool isScript(const json& doc) { return doc.is_object() && doc.contains("values"); }

json parse(std::string_view text) {
    try {
        // Out-of-range numbers and nesting past the limit are errors here too.
        return engine::parseJson(text);
    } catch (const engine::JsonError& e) {
        throw Bad{"$", std::string("not JSON: ") + e.what()};
    }
}

}  // namespace

std::optional<std::string> parseRemoteConfigScript(std::string_view text, RemoteConfigScript& out) {
    try {
        const json doc = parse(text);
        if (!doc.is_object()) throw Bad{"$", "expected an object"};
        // Filled as a local and moved to out at the end, so a failed parse leaves the caller's
        // script as it was.
        RemoteConfigScript s;
        // Overrides the struct's empty status, so a file that says nothing on dependencies gets
        // Available.
        s.dependencies.status = DependencyStatus::Available;
        if (!isScript(doc)) {
            readValues(doc, "$", s.values);
            out = std::move(s);
            return std::nullopt;
        }
        for (auto it = doc.begin(); it != doc.end(); ++it) {
            const std::string p = "$." + it.key();
            const json& v = it.value();
            if (it.key() == "values") {
                readValues(v, p, s.values);
            } else if (it.key() == "dependencies") {
                s.dependencies = readDependencies(v, p);
            } else if (it.key() == "fetch") {
                if (!v.is_array()) throw Bad{p, "expected a list of fetch answers"};
                // File order is call order: fetchAsync takes these from the front.
                for (std::size_t i = 0; i < v.size(); ++i)
                    s.fetches.push_back(readFetch(v[i], fmt::format("{}[{}]", p, i)));
            } else if (it.key() == "fetchDefault") {
                s.fetchDefault = readFetch(v, p);
            } else if (it.key() == "url") {
                if (!v.is_string()) throw Bad{p, "expected a web address"};
                s.url = v.get<std::string>();
            } else if (it.key() == "urlTimeoutMs") {
                s.urlTimeoutMs = static_cast<long>(readWhole(v, p));
            } else if (it.key() == "urlMaxBytes") {
                s.urlMaxBytes = static_cast<std::size_t>(readWhole(v, p));
            } else if (it.key() != "comment") {
                throw Bad{p, "unknown member"};
            }
        }
        out = std::move(s);
        return std::nullopt;
    } catch (const Bad& b) {
        return b.path + ": " + b.problem;
    }
}

// Also reads the body a fetch downloads, so a url may serve a full script; then its values count
// and its other members are neither applied nor checked. out changes on success alone.
std::optional<std::string> parseRemoteConfigValues(std::string_view text, std::map<std::string, std::string>& out) {
    try {
        const json doc = parse(text);
        if (!doc.is_object()) throw Bad{"$", "expected an object"};
        std::map<std::string, std::string> values;
        if (isScript(doc)) readValues(doc["values"], "$.values", values);
        else readValues(doc, "$", values);
        out = std::move(values);
        return std::nullopt;
    } catch (const Bad& b) {
        return b.path + ": " + b.problem;
    }
}

}  // namespace sdk
