/*
 * Turns plan text into a ServicePlan by laying the JSON over built-in defaults, so a document
 * names just what differs. load reads the bytes and hands them to parse, which builds the JSON
 * tree and passes it to readPlan; that fans out to one read function per section. A Reader wraps
 * the JSON objects on the way and throws PlanError at the first fault. parse catches it, logs one
 * line and returns untouched defaults, so a half-read plan never reaches the caller.
 */
#include "sdk/common/ServicePlan.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <climits>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/json/Tree.h"

namespace sdk {

namespace {
using json = nlohmann::json;

// Used in both directions, so values and names must each stay unique. A format without a row here
// prints as "?" and cannot be named in a plan.
constexpr std::pair<AdFormat, std::string_view> kFormatNames[] = {
    {AdFormat::AppOpen, "appOpen"}, {AdFormat::Interstitial, "interstitial"}, {AdFormat::Rewarded, "rewarded"},
    {AdFormat::Banner, "banner"},   {AdFormat::MRec, "mrec"},                 {AdFormat::Native, "native"},
};

// A fault at a JSON path; the message is what the log line says after it.
struct PlanError : std::runtime_error {
    // Slash-separated path to the faulty member, list indexes included, such as
    // /admob/init/delayMs.
    std::string path;
    PlanError(std::string p, const std::string& what) : std::runtime_error(what), path(std::move(p)) {}
};

// Walks one JSON object, checking every member it is asked for and, at the
// end, that nothing else was given (a misspelt key is a fault, not a default).
class Reader {
public:
    // Throws before any member is read, so callers may construct a Reader first and then iterate
    // the same JSON as an object. The root has an empty path, which is reported as "/".
    Reader(const json& j, std::string path) : j_(j), path_(std::move(path)) {
        if (!j_.is_object()) throw PlanError(path_.empty() ? "/" : path_, "expected an object");
    }
    // The unknown-key check runs when the Reader leaves scope, after the last member was asked
    // for. Destructors are noexcept by default, so without noexcept(false) this throw would end
    // the program.
    ~Reader() noexcept(false) {
        // During unwinding from an earlier fault a second throw would call std::terminate.
        // Skipping the check also keeps the first fault as the one reported, since members not yet
        // asked for would look unknown.
        if (std::uncaught_exceptions()) return;
        for (auto& [k, v] : j_.items())
            if (!seen_.count(k)) throw PlanError(path_ + "/" + k, "unknown key");
    }
    std::string at(std::string_view key) const { return path_ + "/" + std::string(key); }
    // Records the key even when it is absent, which is harmless because the final check walks just
    // the members present. A member holding JSON null gives a non-null pointer; nullptr means the
    // key is missing. The pointer refers into the document and lives as long as it does.
    const json* find(std::string_view key) {
        seen_.insert(std::string(key));
        auto it = j_.find(std::string(key));
        return it == j_.end() ? nullptr : &*it;
    }
    // Like the other typed readers, leaves `out` as it was when the key is missing; this is how
    // inherited values survive.
    void boolean(std::string_view key, bool& out) {
        if (auto* v = find(key)) {
            if (!v->is_boolean()) throw PlanError(at(key), "expected true or false");
            out = v->get<bool>();
        }
    }
    template <class I>
    void integer(std::string_view key, I& out, std::int64_t min = INT64_MIN) {
        // The lower bound is inclusive: with min 0, a value of 0 passes and -5 throws "must be at
        // least 0". A number written with a fraction, such as 2.5, fails the whole-number test
        // first.
        if (auto* v = find(key)) {
            if (!v->is_number_integer()) throw PlanError(at(key), "expected a whole number");
            auto n = v->get<std::int64_t>();
            if (n < min) throw PlanError(at(key), fmt::format("must be at least {}", min));
            out = static_cast<I>(n);
        }
    }
    void string(std::string_view key, std::string& out) {
        if (auto* v = find(key)) {
            if (!v->is_string()) throw PlanError(at(key), "expected a string");
            out = v->get<std::string>();
        }
    }
    // E is deduced from both `out` and the table, so pairing a field with another enum's table
    // does not compile.
    template <class E, std::size_t N>
    void choice(std::string_view key, E& out, const std::pair<E, std::string_view> (&names)[N]) {
        auto* v = find(key);
        if (!v) return;
        if (v->is_string())
            for (auto& [e, n] : names)
                if (n == v->get<std::string>()) {
                    out = e;
                    return;
                }
        // Reached for an unmatched string and for a value that is no string at all. The message
        // lists the names in table order, for example "expected one of sdk, main, worker".
        std::string list;
        for (auto& [e, n] : names) list += (list.empty() ? "" : ", ") + std::string(n);
        throw PlanError(at(key), "expected one of " + list);
    }
    const std::string& path() const { return path_; }

private:
    // Held by reference: the JSON object must outlive the Reader, whose destructor still walks it.
    const json& j_;
    std::string path_;
    std::set<std::string> seen_;
};

constexpr std::pair<AnswerThread, std::string_view> kThreads[] = {
    {AnswerThread::Sdk, "sdk"}, {AnswerThread::Main, "main"}, {AnswerThread::Worker, "worker"}};
constexpr std::pair<LoadOutcome::Kind, std::string_view> kLoadKinds[] = {{LoadOutcome::Kind::Fill, "fill"},
                                                                         {LoadOutcome::Kind::Error, "error"},
                                                                         {LoadOutcome::Kind::NoAd, "noAd"},
                                                                         {LoadOutcome::Kind::Throw, "throw"}};
constexpr std::pair<ShowOutcome::Kind, std::string_view> kShowKinds[] = {
    {ShowOutcome::Kind::Watch, "watch"},         {ShowOutcome::Kind::Wait, "wait"},
    {ShowOutcome::Kind::CloseEarly, "closeEarly"}, {ShowOutcome::Kind::Fail, "fail"},
    {ShowOutcome::Kind::Click, "click"}};
constexpr std::pair<InitScript::Mode, std::string_view> kInitModes[] = {
    {InitScript::Mode::Now, "now"}, {InitScript::Mode::Delay, "delay"}, {InitScript::Mode::Never, "never"}};
constexpr std::pair<ConsentScript::Choice, std::string_view> kChoices[] = {{ConsentScript::Choice::Consent, "consent"},
                                                                           {ConsentScript::Choice::Decline, "decline"},
                                                                           {ConsentScript::Choice::Error, "error"},
                                                                           {ConsentScript::Choice::Ask, "ask"}};

// `o` arrives by value as the starting point and the JSON overrides it member by member, so {}
// returns it unchanged.
LoadOutcome readLoad(const json& j, const std::string& path, LoadOutcome o = {}) {
    Reader r(j, path);
    r.choice("result", o.kind, kLoadKinds);
    r.integer("code", o.code);
    r.string("message", o.message);
    r.integer("latencyMs", o.latencyMs, 0);
    r.choice("thread", o.thread, kThreads);
    r.boolean("canShow", o.canShow);
    if (auto* p = r.find("paid")) {
        // An explicit null removes the paid value, while a missing key keeps the inherited one.
        if (p->is_null()) {
            o.paid.reset();
        } else {
            // Merges over the inherited value, or over the built-in one if there is none:
            // {"micros": 200} on a fresh outcome gives 200 micros in USD.
            PaidValue v = o.paid.value_or(PaidValue{});
            Reader pr(*p, r.at("paid"));
            pr.integer("micros", v.micros, 0);
            pr.string("currency", v.currency);
            o.paid = v;
        }
    }
    r.string("network", o.network);
    r.boolean("icon", o.icon);
    r.boolean("adChoices", o.adChoices);
    r.boolean("registerViews", o.registerViews);
    return o;
}

ShowOutcome readShow(const json& j, const std::string& path, ShowOutcome o = {}) {
    Reader r(j, path);
    r.choice("result", o.kind, kShowKinds);
    r.integer("countdownMs", o.countdownMs, 0);
    r.integer("afterMs", o.afterMs, 0);
    r.integer("code", o.code);
    r.string("message", o.message);
    r.integer("latencyMs", o.latencyMs, 0);
    r.choice("thread", o.thread, kThreads);
    return o;
}

const json& array(const json* j, const std::string& path) {
    if (!j->is_array()) throw PlanError(path, "expected a list");
    return *j;
}

// Takes the caller's Reader instead of making its own, because a format object holds "units"
// beside these keys. The unknown-key check then runs once, in the caller, after both have asked
// for theirs.
void readUnit(Reader& r, UnitScript& u) {
    // Defaults are read before the lists because list entries start from them. With a loadDefault
    // latencyMs of 200, the list [{}, {"result": "error"}] yields two outcomes that both take 200
    // ms.
    if (auto* d = r.find("loadDefault")) u.loadDefault = readLoad(*d, r.at("loadDefault"), u.loadDefault.value_or(LoadOutcome{}));
    if (auto* d = r.find("showDefault")) u.showDefault = readShow(*d, r.at("showDefault"), u.showDefault.value_or(ShowOutcome{}));
    if (auto* l = r.find("load")) {
        // A given list replaces the queue; an empty one leaves it empty.
        u.loads.clear();
        const json& a = array(l, r.at("load"));
        for (std::size_t i = 0; i < a.size(); ++i)
            u.loads.push_back(readLoad(a[i], fmt::format("{}/{}", r.at("load"), i), u.loadDefault.value_or(LoadOutcome{})));
    }
    if (auto* l = r.find("show")) {
        u.shows.clear();
        const json& a = array(l, r.at("show"));
        for (std::size_t i = 0; i < a.size(); ++i)
            u.shows.push_back(readShow(a[i], fmt::format("{}/{}", r.at("show"), i), u.showDefault.value_or(ShowOutcome{})));
    }
}

void readAdSdk(const json& j, const std::string& path, AdSdkScript& s) {
    Reader r(j, path);
    if (auto* i = r.find("init")) {
        Reader ir(*i, r.at("init"));
        ir.choice("mode", s.init.mode, kInitModes);
        ir.integer("delayMs", s.init.delayMs, 0);
    }
    if (auto* f = r.find("formats")) {
        Reader fr(*f, r.at("formats"));
        for (auto& [name, fmtJson] : f->items()) {
            auto format = formatFromName(name);
            if (!format) throw PlanError(fr.at(name), "unknown ad format");
            // The loop reaches members through items(), not through the Reader, so each name must
            // be marked as seen here or fr's destructor would reject it as unknown.
            fr.find(name);
            FormatScript& script = s.formats[*format];
            Reader ur(fmtJson, fr.at(name));
            readUnit(ur, script.all);
            if (auto* units = ur.find("units")) {
                Reader ulist(*units, ur.at("units"));
                for (auto& [unit, unitJson] : units->items()) {
                    ulist.find(unit);
                    Reader one(unitJson, ulist.at(unit));
                    // A unit listed for the first time starts from an empty script, so its
                    // outcomes build on its own defaults or the built-in ones and copy nothing
                    // from script.all.
                    readUnit(one, script.units[unit]);
                }
            }
        }
    }
}

void readConsent(const json& j, const std::string& path, ConsentScript& c) {
    Reader r(j, path);
    auto readUpdate = [](const json& uj, const std::string& p, ConsentScript::Update u) {
        Reader ur(uj, p);
        // Seeded from the inherited flag, so an entry without "result" keeps it and still passes
        // the check below.
        std::string result = u.ok ? "ok" : "error";
        ur.string("result", result);
        if (result != "ok" && result != "error") throw PlanError(ur.at("result"), "expected one of ok, error");
        u.ok = result == "ok";
        ur.integer("code", u.code);
        ur.string("message", u.message);
        ur.integer("latencyMs", u.latencyMs, 0);
        return u;
    };
    // Read before the list, since each entry of "update" starts from this default.
    if (auto* d = r.find("updateDefault")) c.updateDefault = readUpdate(*d, r.at("updateDefault"), c.updateDefault);
    if (auto* l = r.find("update")) {
        const json& a = array(l, r.at("update"));
        for (std::size_t i = 0; i < a.size(); ++i)
            c.updates.push_back(readUpdate(a[i], fmt::format("{}/{}", r.at("update"), i), c.updateDefault));
    }
    if (auto* f = r.find("form")) {
        Reader fr(*f, r.at("form"));
        fr.boolean("required", c.formRequired);
        fr.choice("choice", c.choice, kChoices);
        fr.integer("latencyMs", c.formLatencyMs, 0);
        fr.integer("code", c.formErrorCode);
        fr.string("message", c.formErrorMessage);
    }
    r.choice("thread", c.thread, kThreads);
}

void readHouseAd(const json& j, const std::string& path, HouseAdLook& h) {
    Reader r(j, path);
    r.string("title", h.title);
    if (auto* p = r.find("pictures")) {
        const json& a = array(p, r.at("pictures"));
        h.pictures.clear();
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (!a[i].is_string()) throw PlanError(fmt::format("{}/{}", r.at("pictures"), i), "expected a string");
            h.pictures.push_back(a[i].get<std::string>());
        }
    }
    r.string("closeLabel", h.closeLabel);
    r.string("rewardLabel", h.rewardLabel);
    r.string("skipLabel", h.skipLabel);
    r.string("nativeHeadline", h.nativeHeadline);
    r.string("nativeBody", h.nativeBody);
    r.string("nativeCallToAction", h.nativeCallToAction);
    r.string("nativeAdvertiser", h.nativeAdvertiser);
    r.string("nativeIcon", h.nativeIcon);
}

// Sections missing from the document keep their defaults. An unknown top-level key is found when
// `r` is destroyed, after the return statement has run, and still discards the plan.
ServicePlan readPlan(const json& j, std::string_view source) {
    ServicePlan plan = ServicePlan::defaults();
    plan.source = std::string(source);
    Reader r(j, "");
    r.boolean("suspendGameTime", plan.suspendGameTime);
    r.boolean("draw", plan.draw);
    if (auto* h = r.find("houseAd")) readHouseAd(*h, "/houseAd", plan.houseAd);
    if (auto* a = r.find("admob")) readAdSdk(*a, "/admob", plan.admob);
    if (auto* m = r.find("mediation")) readAdSdk(*m, "/mediation", plan.mediation);
    if (auto* c = r.find("consent")) readConsent(*c, "/consent", plan.consent);
    return plan;
}

// Marks the source as a fallback: "plan.json" becomes "plan.json (defaults)".
ServicePlan defaultsFrom(std::string_view source) {
    ServicePlan p = ServicePlan::defaults();
    p.source = std::string(source) + " (defaults)";
    return p;
}
}  // namespace

std::string_view formatName(AdFormat f) {
    for (auto& [e, n] : kFormatNames)
        if (e == f) return n;
    return "?";
}

// The match is exact, case included: "mrec" is found, "MRec" is not.
std::optional<AdFormat> formatFromName(std::string_view name) {
    for (auto& [e, n] : kFormatNames)
        if (n == name) return e;
    return std::nullopt;
}

ServicePlan ServicePlan::defaults() {
    // The plain answers of a healthy network; the format defaults are left
    // unset, so each outcome's own defaults (fill, watch) apply.
    ServicePlan p;
    p.houseAd.pictures = {};
    return p;
}

ServicePlan ServicePlan::parse(std::string_view text, std::string_view sourceName) {
    // For {"admob": {"init": {"delayMs": -1}}} from plan.json the log reads "[Services] plan.json:
    // /admob/init/delayMs: must be at least 0; using the default plan".
    try {
        json j = engine::parseJson(text);
        return readPlan(j, sourceName);
    } catch (const PlanError& e) {
        engine::log::error(fmt::format("[Services] {}: {}: {}; using the default plan", sourceName, e.path, e.what()));
    } catch (const engine::JsonError& e) {
        engine::log::error(fmt::format("[Services] {}: /: not valid JSON ({}); using the default plan", sourceName,
                                       e.what()));
    } catch (const json::exception& e) {
        engine::log::error(fmt::format("[Services] {}: /: {}; using the default plan", sourceName, e.what()));
    }
    return defaultsFrom(sourceName);
}

ServicePlan ServicePlan::load(const std::filesystem::path& file) {
    // Binary mode passes the bytes on unchanged, with no newline translation on platforms that do
    // it.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        engine::log::error(fmt::format("[Services] {}: /: cannot read the file; using the default plan", file.string()));
        return defaultsFrom(file.string());
    }
    std::stringstream ss;
    // Inserting from an empty file sets failbit on `ss`, but str() still returns an empty string,
    // which goes through parse like other text.
    ss << in.rdbuf();
    return parse(ss.str(), file.string());
}

}  // namespace sdk
