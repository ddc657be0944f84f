/*
 * Plays the consent flow from a scripted plan and a small saved choice: an update settles the
 * status, the form turns Required into Obtained, and the ads query weighs status and choice
 * together. The state is one engine-owned service guarded by its mutex, which is released before
 * the game's callbacks run. Results go through Services, which delays, records and delivers them.
 * An update has to succeed before the form can appear or ads can be allowed, because the status
 * begins as Unknown and is not saved.
 */
#include "sdk/consent/Consent.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <mutex>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/json/Tree.h"
#include "sdk/common/AdOverlay.h"
#include "sdk/common/Services.h"

namespace sdk::consent {

namespace {

enum class Stored { None, Consent, Decline };

// The consent stand-in's state, owned by the running engine; the player's
// choice lives in <data-dir>/consent.json, as the SDK keeps it on the device.
struct ConsentStandIn : engine::EngineService {
    std::mutex m;
    ConsentStatus status = ConsentStatus::Unknown;
    bool formRequired = false;  // the last successful update asked for a form
    // Set by the first read even when no file exists, so the disk is read at most once.
    bool loadedChoice = false;
    Stored choice = Stored::None;

    static ConsentStandIn& get() {
        Services::get();
        return engine::Engine::get().service<ConsentStandIn>();
    }

    // An empty data directory gives an empty path, which readers and writers take as "keep the
    // choice in memory only".
    std::filesystem::path file() const {
        const auto& dir = Services::get().dataDir();
        return dir.empty() ? std::filesystem::path() : dir / "consent.json";
    }

    // Called with the lock held.
    void loadChoice() {
        if (loadedChoice) return;
        loadedChoice = true;
        auto f = file();
        if (f.empty() || !std::filesystem::exists(f)) return;
        std::ifstream in(f);
        std::stringstream ss;
        ss << in.rdbuf();
        try {
            auto j = engine::parseJson(ss.str());
            const std::string c = j.at("choice").get<std::string>();
            // Any word other than the two known ones counts as no choice, so the form is asked for
            // again.
            choice = c == "consent" ? Stored::Consent : c == "decline" ? Stored::Decline : Stored::None;
        } catch (const std::exception&) {
            // A damaged file is a device that never chose: the form comes again.
            engine::log::warning(fmt::format("[Services] {}: /choice: unreadable; consent asked again", f.string()));
            choice = Stored::None;
        }
    }

    // Callers hold the lock. Memory changes first, so the choice holds for this run even when the
    // file cannot be written.
    void storeChoice(Stored c) {
        choice = c;
        auto f = file();
        if (f.empty()) return;
        // The error code overload keeps a failed removal from throwing.
        std::error_code ec;
        if (c == Stored::None) {
            std::filesystem::remove(f, ec);
            return;
        }
        std::ofstream out(f, std::ios::trunc);
        out << nlohmann::json{{"choice", c == Stored::Consent ? "consent" : "decline"}}.dump() << '\n';
        if (!out) engine::log::warning(fmt::format("[Services] {}: cannot store the consent choice", f.string()));
    }
};

bool onWorker() {
    const auto& plan = Services::get().plan();
    return plan.consent.thread == AnswerThread::Worker;
}

// Answers in a later frame, on the plan's thread.
void answer(std::int64_t latencyMs, std::string event, std::string detail, std::function<void()> fn) {
    auto& s = Services::get();
    s.schedule(latencyMs, false, [&s, event = std::move(event), detail = std::move(detail), fn = std::move(fn)] {
        // The record precedes the delivery, so the log shows the answer before anything the
        // callback does.
        s.recordAnswer(Sdk::Consent, event, {}, detail);
        s.deliver(onWorker(), fn);
    });
}

}  // namespace

void ConsentInformation::Update(const ConsentRequestParameters& request, Callback onUpdated) {
    auto& s = Services::get();
    auto& st = ConsentStandIn::get();
    const bool debug = request.ConsentDebugSettings.has_value();
    const auto geography = debug ? request.ConsentDebugSettings->DebugGeography : DebugGeography::Disabled;
    s.record(Sdk::Consent, "ConsentInformation.Update", {},
             fmt::format("underAge={} debugGeography={} testDevices={}", request.TagForUnderAgeOfConsent ? 1 : 0,
                         int(geography), debug ? request.ConsentDebugSettings->TestDeviceHashedIds.size() : 0));
    bool planRequires = false;
    // The script step is taken at the call, not at the answer, so overlapping updates get their
    // steps in call order.
    const ConsentScript::Update u = s.nextConsentUpdate(planRequires);
    // A debug geography in the regulated areas asks for consent, as on a test device.
    const bool required = planRequires || geography == DebugGeography::EEA ||
                          geography == DebugGeography::RegulatedUSState;
    answer(u.latencyMs, u.ok ? "ConsentInformation.Update:ok" : "ConsentInformation.Update:error",
           u.ok ? "" : u.message, [&st, u, required, onUpdated] {
               // A failed update leaves the status and the form flag as they were.
               if (u.ok) {
                   std::lock_guard l(st.m);
                   st.loadChoice();
                   st.formRequired = required;
                   // A stored decline also gives Obtained: the player has answered. CanRequestAds
                   // tells the two answers apart.
                   st.status = !required                      ? ConsentStatus::NotRequired
                               : st.choice != Stored::None ? ConsentStatus::Obtained
                                                           : ConsentStatus::Required;
               }
               if (!onUpdated) return;
               if (u.ok) onUpdated(std::nullopt);
               else onUpdated(FormError{u.code, u.message});
           });
}

ConsentStatus ConsentInformation::GetConsentStatus() {
    auto& st = ConsentStandIn::get();
    std::lock_guard l(st.m);
    return st.status;
}

// A saved consent alone is not enough: after a relaunch the status is Unknown, and this stays
// false until an update succeeds. Obtained with a decline is false too.
bool ConsentInformation::CanRequestAds() {
    auto& st = ConsentStandIn::get();
    std::lock_guard l(st.m);
    st.loadChoice();
    const bool can = st.status == ConsentStatus::NotRequired ||
                     (st.status == ConsentStatus::Obtained && st.choice == Stored::Consent);
    Services::get().recordQuery(Sdk::Consent, "ConsentInformation.CanRequestAds", {}, can);
    return can;
}

// Follows the last successful update alone, so it stays true after the player has chosen, until
// another update or a reset.
bool ConsentInformation::IsConsentFormAvailable() {
    auto& st = ConsentStandIn::get();
    std::lock_guard l(st.m);
    return st.formRequired;
}

void ConsentInformation::Reset() {
    auto& st = ConsentStandIn::get();
    Services::get().record(Sdk::Consent, "ConsentInformation.Reset");
    std::lock_guard l(st.m);
    // Marks the choice as known, so a later loadChoice does not go back to the file.
    st.loadedChoice = true;
    st.storeChoice(Stored::None);
    st.status = ConsentStatus::Unknown;
    st.formRequired = false;
}

void ConsentForm::LoadAndShowConsentFormIfRequired(ConsentInformation::Callback onDismissed) {
    auto& s = Services::get();
    auto& st = ConsentStandIn::get();
    s.record(Sdk::Consent, "ConsentForm.LoadAndShowConsentFormIfRequired");
    bool show;
    {
        std::lock_guard l(st.m);
        // Decided at the call: an update still on its way does not count, and the callback then
        // hears "not required".
        show = st.status == ConsentStatus::Required;
    }
    if (!show) {
        answer(0, "ConsentForm:notRequired", {}, [onDismissed] {
            if (onDismissed) onDismissed(std::nullopt);
        });
        return;
    }
    const ConsentScript& c = s.plan().consent;
    // Saves the choice before calling back, so a callback that asks CanRequestAds sees the new
    // answer. The inner scope frees the mutex first, since that query locks it again.
    auto decide = [&st, onDismissed](Stored choice) {
        {
            std::lock_guard l(st.m);
            st.storeChoice(choice);
            st.status = ConsentStatus::Obtained;
        }
        if (onDismissed) onDismissed(std::nullopt);
    };
    // A scripted form error leaves the status at Required, so the form can be tried again.
    if (c.choice == ConsentScript::Choice::Error) {
        answer(c.formLatencyMs, "ConsentForm:error", c.formErrorMessage,
               [onDismissed, code = c.formErrorCode, message = c.formErrorMessage] {
                   if (onDismissed) onDismissed(FormError{code, message});
               });
        return;
    }
    if (c.choice != ConsentScript::Choice::Ask) {
        const Stored choice = c.choice == ConsentScript::Choice::Consent ? Stored::Consent : Stored::Decline;
        answer(c.formLatencyMs, choice == Stored::Consent ? "ConsentForm:consent" : "ConsentForm:decline", {},
               [decide, choice] { decide(choice); });
        return;
    }
    // The player decides on the drawn form.
    s.schedule(c.formLatencyMs, false, [&s, decide] {
        // Builds a button's handler. A tap records the choice and applies it in a later frame, not
        // inside the tap.
        auto pick = [&s, decide](Stored choice) {
            return [&s, decide, choice] {
                answer(0, choice == Stored::Consent ? "ConsentForm:consent" : "ConsentForm:decline", {},
                       [decide, choice] { decide(choice); });
            };
        };
        s.overlay().showDialog("Your privacy",
                               "This game and its partners would like to use data from your device to show ads "
                               "that suit you.",
                               {{"Consent", "Consent", pick(Stored::Consent)}, {"Decline", "Do not consent", pick(Stored::Decline)}});
    });
}

}  // namespace sdk::consent
