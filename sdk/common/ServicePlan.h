#pragma once
// What the stand-in SDKs answer, when and on which thread: the plan of a run.
// It comes from `--services FILE` (content/services/default.json when none is
// given; docs/services.md describes the format) and tests edit it in C++.
//
// Per SDK and format, and optionally per unit id, a queue of outcomes is taken
// from the front, one per load (or show); when a queue runs dry its default
// answers. A unit's own script wins over its format's.
#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sdk {

// Which thread hears an answer. `Sdk` follows the SDK's own rule (the direct
// network's events-on-main-thread switch; the mediation SDK always answers on
// the main thread; consent answers on the main thread).
enum class AnswerThread { Sdk, Main, Worker };

// The ad formats as the plan names them: "appOpen", "interstitial",
// "rewarded", "banner", "mrec", "native".
enum class AdFormat { AppOpen, Interstitial, Rewarded, Banner, MRec, Native };
std::string_view formatName(AdFormat f);
std::optional<AdFormat> formatFromName(std::string_view name);

// A paid value: millionths of the currency unit.
struct PaidValue {
    std::int64_t micros = 1500;  // 0.0015 USD
    std::string currency = "USD";
};

struct LoadOutcome {
    enum class Kind {
        Fill,   // the ad loads
        Error,  // the load fails with code and message
        NoAd,   // the load ends with neither ad nor error
        Throw,  // the load call throws (the native loader's load can)
    };
    Kind kind = Kind::Fill;
    int code = 3;
    std::string message = "No fill.";
    std::int64_t latencyMs = 0;  // virtual real time until the answer
    AnswerThread thread = AnswerThread::Sdk;
    bool canShow = true;             // a filled ad's can-show / is-ready answer
    std::optional<PaidValue> paid = PaidValue{};  // reported at each impression
    std::string network = "StandIn";  // the network name the mediation SDK reports
    // Native ads: whether the icon and ad-choices textures come with the ad,
    // and whether the SDK takes the views the game registers.
    bool icon = true;
    bool adChoices = true;
    bool registerViews = true;

    static LoadOutcome fill(std::int64_t latencyMs = 0) {
        LoadOutcome o;
        o.latencyMs = latencyMs;
        return o;
    }
    static LoadOutcome error(int code, std::string message, std::int64_t latencyMs = 0) {
        LoadOutcome o;
        o.kind = Kind::Error;
        o.code = code;
        o.message = std::move(message);
        o.latencyMs = latencyMs;
        return o;
    }
    static LoadOutcome noAd(std::int64_t latencyMs = 0) {
        LoadOutcome o;
        o.kind = Kind::NoAd;
        o.latencyMs = latencyMs;
        return o;
    }
    static LoadOutcome throws(std::string message = "native loader failed") {
        LoadOutcome o;
        o.kind = Kind::Throw;
        o.message = std::move(message);
        return o;
    }
};

struct ShowOutcome {
    enum class Kind {
        Watch,       // shown; closes itself when its countdown ends (rewarded: reward first)
        Wait,        // shown; stays until the close button is tapped (rewarded: reward at countdown end)
        CloseEarly,  // shown; closed `afterMs` in, before its countdown ends (no reward)
        Fail,        // fails to show with code and message
        Click,       // shown, clicked `afterMs` in, then as Watch
    };
    Kind kind = Kind::Watch;
    std::int64_t countdownMs = 5000;
    std::int64_t afterMs = 1000;
    int code = 1;
    std::string message = "The ad failed to show.";
    std::int64_t latencyMs = 0;  // until the ad is on screen (or the failure)
    AnswerThread thread = AnswerThread::Sdk;

    static ShowOutcome watch(std::int64_t countdownMs = 5000) {
        ShowOutcome o;
        o.countdownMs = countdownMs;
        return o;
    }
    static ShowOutcome wait(std::int64_t countdownMs = 5000) {
        ShowOutcome o = watch(countdownMs);
        o.kind = Kind::Wait;
        return o;
    }
    static ShowOutcome closeEarly(std::int64_t afterMs, std::int64_t countdownMs = 5000) {
        ShowOutcome o = watch(countdownMs);
        o.kind = Kind::CloseEarly;
        o.afterMs = afterMs;
        return o;
    }
    static ShowOutcome fail(int code, std::string message) {
        ShowOutcome o;
        o.kind = Kind::Fail;
        o.code = code;
        o.message = std::move(message);
        return o;
    }
    static ShowOutcome click(std::int64_t afterMs = 1000, std::int64_t countdownMs = 5000) {
        ShowOutcome o = watch(countdownMs);
        o.kind = Kind::Click;
        o.afterMs = afterMs;
        return o;
    }
};

// The outcomes of one unit id, or of a whole format.
struct UnitScript {
    std::deque<LoadOutcome> loads;
    std::optional<LoadOutcome> loadDefault;
    std::deque<ShowOutcome> shows;
    std::optional<ShowOutcome> showDefault;
};

struct FormatScript {
    UnitScript all;                                     // every unit without a script of its own
    std::map<std::string, UnitScript, std::less<>> units;  // by unit id
};

struct InitScript {
    enum class Mode { Now, Delay, Never };
    Mode mode = Mode::Now;
    std::int64_t delayMs = 0;  // Delay: virtual real time until the completion
};

struct AdSdkScript {
    InitScript init;
    std::map<AdFormat, FormatScript> formats;
};

struct ConsentScript {
    struct Update {
        bool ok = true;
        int code = 1;
        std::string message = "Consent information update failed.";
        std::int64_t latencyMs = 0;
    };
    // Ask: the form waits for the player's tap on one of its two buttons.
    enum class Choice { Consent, Decline, Error, Ask };
    std::deque<Update> updates;  // one per update call; `updateDefault` when dry
    Update updateDefault;
    bool formRequired = false;   // a form is shown when no choice is stored yet
    Choice choice = Choice::Consent;
    int formErrorCode = 1;
    std::string formErrorMessage = "The consent form failed.";
    std::int64_t formLatencyMs = 0;
    AnswerThread thread = AnswerThread::Main;
};

// How a full-screen ad looks: the app's own house-ad card.
struct HouseAdLook {
    std::string title = "Sticker Rooms";
    std::vector<std::string> pictures;  // sprite names or content paths, one per ad in turn
    std::string closeLabel = "X";
    std::string rewardLabel = "Reward in {0}";  // {0}: seconds left
    std::string skipLabel = "Ad ends in {0}";
    std::string nativeHeadline = "Sticker Rooms";
    std::string nativeBody = "Decorate every room.";
    std::string nativeCallToAction = "Play";
    std::string nativeAdvertiser = "Sticker Rooms";
    std::string nativeIcon;  // sprite name or path; a drawn icon when empty
};

struct ServicePlan {
    std::string source = "built-in defaults";  // the file it came from (log lines name it)
    bool suspendGameTime = true;  // game time stands still while a full-screen ad shows
    bool draw = true;             // draw the ads (headless they exist either way)
    HouseAdLook houseAd;
    AdSdkScript admob;
    AdSdkScript mediation;
    ConsentScript consent;

    // Every load fills, every show is watched and closes after its
    // countdown, every impression reports a paid value, consent not required.
    static ServicePlan defaults();
    // Parses a plan. Malformed input gives one error line naming the source
    // and the JSON path ("plan.json: /admob/formats/rewarded/load/0/latencyMs:
    // expected a number") and the defaults.
    static ServicePlan parse(std::string_view json, std::string_view sourceName);
    // Reads and parses a file; a missing file is the same kind of error.
    static ServicePlan load(const std::filesystem::path& file);
};

}  // namespace sdk
