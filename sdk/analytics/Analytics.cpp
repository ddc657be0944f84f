/*
 * Passes each logged event to the engine log, an optional file and a bounded queue in memory, in
 * that order and under one mutex. The file is opened by the first event that needs it, and a
 * failure there does not keep the event out of memory.
 */
#include "sdk/analytics/Analytics.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <functional>

#include "engine/core/Log.h"

namespace sdk {

// Follows the order of the variant's alternatives; reordering them would change the type names in
// the file.
const char* AnalyticsParam::typeName() const {
    switch (value.index()) {
        case 0: return "long";
        case 1: return "double";
        default: return "string";
    }
}

const AnalyticsParam* AnalyticsEvent::find(std::string_view key) const {
    for (auto& p : params)
        if (p.key == key) return &p;
    return nullptr;
}

Analytics& Analytics::instance() {
    static Analytics a;
    return a;
}

void Analytics::setFile(const std::filesystem::path& file) {
    std::lock_guard l(m_);
    // The next logEvent opens the new path, which gets a fresh try even if the old one had failed.
    if (out_.is_open()) out_.close();
    file_ = file;
    writeFailed_ = false;
}

void Analytics::setClock(std::function<std::string()> c) {
    std::lock_guard l(m_);
    clock_ = std::move(c);
}

std::string AnalyticsEvent::describe() const {
    std::string out = name;
    for (auto& p : params) {
        out += ' ';
        out += p.key;
        out += '=';
        std::visit([&](auto& x) { out += fmt::format("{}", x); }, p.value);
    }
    return out;
}

void Analytics::logEvent(std::string name, std::vector<AnalyticsParam> params) {
    std::lock_guard l(m_);
    // The clock runs with the mutex held, so it must not call back into Analytics. Without a clock
    // the time is empty.
    AnalyticsEvent ev{clock_ ? clock_() : std::string(), std::move(name), std::move(params)};
    // The engine log gets a readable copy, so a run's story reads in one place.
    engine::log::info("[Analytics] " + ev.describe());
    if (!file_.empty() && !writeFailed_) {
        if (!out_.is_open()) out_.open(file_, std::ios::app);
        nlohmann::json line;
        line["time"] = ev.time;
        line["name"] = ev.name;
        // An array of triples such as ["level","long",3] keeps the order of the parameters and any
        // repeated key.
        auto arr = nlohmann::json::array();
        for (auto& p : ev.params) {
            nlohmann::json v;
            std::visit([&](auto& x) { v = x; }, p.value);
            arr.push_back(nlohmann::json::array({p.key, p.typeName(), v}));
        }
        line["params"] = std::move(arr);
        if (out_) out_ << line.dump() << '\n';
        if (out_) out_.flush();
        // A failed open, write or flush leaves the stream in a failed state, so one test covers
        // them.
        if (!out_) {
            writeFailed_ = true;
            engine::log::error("Analytics: cannot write " + file_.string() + "; events are kept in memory only");
        }
    }
    events_.push_back(std::move(ev));
    // Events come in one at a time, so dropping one is enough: the 4097th pushes out the oldest.
    if (events_.size() > kKeptEvents) events_.pop_front();
}

std::vector<AnalyticsEvent> Analytics::events() const {
    std::lock_guard l(m_);
    return {events_.begin(), events_.end()};
}
std::vector<AnalyticsEvent> Analytics::events(std::string_view name) const {
    std::lock_guard l(m_);
    std::vector<AnalyticsEvent> out;
    for (auto& e : events_)
        if (e.name == name) out.push_back(e);
    return out;
}
void Analytics::clear() {
    std::lock_guard l(m_);
    events_.clear();
}

}  // namespace sdk
