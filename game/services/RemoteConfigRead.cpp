// The ad controller's remote-configuration read: the start routine, the
// asynchronous load, the key table, the unit-id hand-over and the download
// of the promoted games' icons. All on the main thread.
#include <fmt/format.h>

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "engine/json/JsonError.h"
#include "engine/platform/PlatformServices.h"
#include "game/ads/AdManager.h"
#include "game/ads/Advertisements.h"
#include "game/framework/Debug.h"
#include "game/framework/KORM3rdLib.h"
#include "game/screens/MoreGame.h"
#include "game/services/FirebaseManager.h"
#include "game/state/Common.h"
#include "sdk/remoteconfig/RemoteConfig.h"

using Utilities::Common;

namespace {

// The singletons this file reaches. The objects the read writes into are
// looked up at each write; a missing one stops the read (the accessor has
// logged its own line by then).
template <class T>
T& required(const char* name) {
    T* p = T::Instance();
    if (!p) throw engine::MissingReferenceError(fmt::format("no {} in the scene", name));
    return *p;
}
Advertisements& ads() { return required<Advertisements>("Advertisements"); }
KORM::AdManager& mediation() { return required<KORM::AdManager>("KORM.AdManager"); }
KORM::KORM3rdLib& root() { return required<KORM::KORM3rdLib>("KORM.KORM3rdLib"); }
// The manager that starts the SDK's fetch, and the SDK's values.
KORM::FirebaseManager* remoteConfigManager() { return KORM::FirebaseManager::Instance(); }
sdk::RemoteConfig& sdkRemoteConfig() { return sdk::RemoteConfig::instance(); }

// A null config counts as having no keys, so the getters fall back to their defaults. The key list
// is kept in a local so that begin and end belong to the same vector.
bool hasKey(const sdk::RemoteConfig* config, const std::string& key) {
    if (!config) return false;
    const std::vector<std::string> keys = config->keys();
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// Which part of the game raised an exception, for the first of the two error lines.
std::string sourceOf(std::exception_ptr e) {
    // Rethrowing is how the stored exception's type is recovered. The pointer must not be null,
    // which LoadRemoteConfigAsync ensures by testing it first.
    try {
        std::rethrow_exception(e);
    } catch (const sdk::RemoteConfigError&) {
        return sdk::RemoteConfigError::kSource;
    } catch (const engine::JsonError&) {
        return "engine.json";
    } catch (...) {
        // Whatever matches neither handler above is put down to the controller.
        return "Advertisements";
    }
}

std::string messageOf(std::exception_ptr e) {
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        return ex.what();
    } catch (...) {
        // Reached for a thrown object that does not derive from std::exception and so has no
        // what().
        return "unknown error";
    }
}

}  // namespace

// --- start routine and asynchronous load -------------------------------------------------

engine::Routine Advertisements::OnWaitLoadRemoteConfig() {
    // The accessor logs its own line when there is no manager; nothing is read then.
    KORM::FirebaseManager* manager = remoteConfigManager();
    if (!manager) co_return;
    // Init returns at once, so the one-second wait below is a head start and no proof that its
    // fetch has ended. LoadRemoteConfigAsync therefore makes its own dependency check and fetch.
    manager->Init(nullptr);
    co_await engine::wait::realtime(1.0f);
    // The controller is looked up again after the wait instead of going on with this object.
    // Nobody reads the task's bool here.
    if (Advertisements* self = Advertisements::Instance()) engine::forget(self->LoadRemoteConfigAsync(nullptr));
}

// Yields true only when the whole key table was read. The callback runs after a finished read and
// after a caught exception; the two early exits, for a failed dependency check or fetch, and a
// cancellation leave without calling it.
engine::Task<bool> Advertisements::LoadRemoteConfigAsync(std::function<void()> callback) {
    bool result = false;
    // Kept beyond the handler so that the success path and the failure path share the code after
    // the try block.
    std::exception_ptr failure;
    try {
        sdk::RemoteConfig& config = sdkRemoteConfig();
        const sdk::SdkTask<sdk::DependencyStatus> check = co_await sdk::onMainThread(config.checkAndFixDependenciesAsync());
        const sdk::DependencyStatus status = check.result();
        if (status != sdk::DependencyStatus::Available) {
            Debug::LogError(fmt::format("[RemoteConfig] Firebase is not ready: {0}", sdk::toString(status)));
            co_return false;
        }
        // Cache age zero: the values always come from the service.
        const sdk::SdkTask<sdk::Unit> fetch = co_await sdk::onMainThread(config.fetchAsync(std::chrono::seconds(0)));
        // Leaving before the activation means no row is read, so the settings in Common keep the
        // values they had.
        if (!fetch.isCompletedSuccessfully()) {
            Debug::LogError("[RemoteConfig] Fetch failed!");
            co_return false;
        }
        // Activation makes the fetched values the ones that keys and getValue answer with, so it
        // has to come before ReadRemoteConfig.
        const sdk::SdkTask<bool> activation = co_await sdk::onMainThread(config.activateAsync());
        (void)activation;  // whether anything changed does not matter
        // The controller may have gone while the waits ran.
        Advertisements* self = Advertisements::Existing();
        // The throw is caught below, so a vanished controller is logged and the callback still
        // runs, with false as the result.
        if (!self) throw engine::MissingReferenceError("the ad controller has been destroyed");
        // If this throws part-way, result stays false although the rows stored so far remain in
        // force.
        self->ReadRemoteConfig(&config);
        result = true;
    } catch (const engine::TaskCancelled&) {
        // This handler must stay ahead of the catch-all, which would otherwise log the shutdown as
        // an error and go on to the callback.
        throw;  // the engine is shutting down: nothing to log, nothing to call
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        Debug::LogError(sourceOf(failure));
        Debug::LogError("[RemoteConfig] Error fetching data: " + messageOf(failure));
    }
    if (callback) callback();
    co_return result;
}

// --- typed getters ---------------------------------------------------------------------

int Advertisements::GetLongValue(const sdk::RemoteConfig* remoteConfig, const std::string& key, int defaultValue) {
    // The default stands in for a missing key only; a key that is present goes through the SDK's
    // own conversion, whatever its text. With the narrowing below, 4294967295 reads as -1.
    if (!hasKey(remoteConfig, key)) return defaultValue;
    // The low 32 bits, two's complement: 2^32 + 1 reads as 1.
    return static_cast<int>(static_cast<std::uint32_t>(remoteConfig->getValue(key).longValue()));
}

bool Advertisements::GetBoolValue(const sdk::RemoteConfig* remoteConfig, const std::string& key, bool defaultValue) {
    if (!hasKey(remoteConfig, key)) return defaultValue;
    return remoteConfig->getValue(key).booleanValue();
}

std::string Advertisements::GetStringValue(const sdk::RemoteConfig* remoteConfig, const std::string& key,
                                           const std::string& defaultValue) {
    if (!hasKey(remoteConfig, key)) return defaultValue;
    return remoteConfig->getValue(key).stringValue();
}

// Unlike GetLongValue, this passes the SDK's number on without narrowing it.
double Advertisements::GetDoubleValue(const sdk::RemoteConfig* remoteConfig, const std::string& key,
                                      double defaultValue) {
    if (!hasKey(remoteConfig, key)) return defaultValue;
    return remoteConfig->getValue(key).doubleValue();
}

// --- the key table -------------------------------------------------------------------------

void Advertisements::ReadRemoteConfig(sdk::RemoteConfig* rc) {
    // Each row is stored into all its destinations before the next row is
    // read, so a read that stops part-way leaves the earlier rows in place.
    auto Long = [rc](const char* key, int def) { return GetLongValue(rc, key, def); };
    auto Bool = [rc](const char* key, bool def) { return GetBoolValue(rc, key, def); };
    // Text gives a string even when the key is missing, never a null. The optional ids in Common
    // therefore hold a value as soon as their row has run, which OnWaitReadRemoteConfig relies on.
    auto Text = [rc](const char* key) { return GetStringValue(rc, key, ""); };
    int v = 0;
    bool b = false;

    // Common is written before the scene objects are looked up, so if the controller is missing
    // the setting has still been stored when ads() throws and ends the read.
    v = Long("inters_ad_capping_time", 30);
    Common::inters_ad_capping_time = v;
    ads().config_time_countdown_show_inters = v;
    v = Long("inters_ad_myworld_capping_time", 30);
    Common::inters_ad_myworld_capping_time = v;
    ads().config_time_countdown_show_inters_myworld = v;
    v = Long("inters_ad_on_off", 0);
    Common::inters_ad_on_off = v;
    // Only an exact 1 turns interstitials off: 0 and 2 both leave the two flags false.
    ads().is_offInters = v == 1;
    mediation()._isOffInters = v == 1;
    Common::level_show_rate = Long("level_show_rate", 2);
    v = Long("offline_play_on_off", 1);
    Common::offline_play_on_off = v;
    // The sense is reversed here: 0 switches the internet check on, while the default 1, or any
    // other number, leaves it off.
    root().is_check_internet = v == 0;
    // Never below 30 seconds, whatever the service says.
    Common::open_ad_capping_time = std::max(Long("open_ad_capping_time", 30), 30);
    v = Long("open_ad_on_off", 0);
    Common::open_ad_on_off = v;
    Debug::LogCheck(fmt::format("log check Common.open_ad_on_off {0}", v));
    ads().is_offAOA = v == 1;
    // This flag has the opposite sense to is_offAOA above. 0 gives off = false and on = true; 1
    // gives off = true and on = false.
    mediation()._isOnOrOffAdsOpen = v == 0;
    Common::open_ad_type = Long("open_ad_type", 0);
    v = Long("resume_ad_on_off", 0);
    Common::resume_ad_on_off = v;
    mediation()._isOffAdsResume = v == 1;
    Common::resume_ad_type = Long("resume_ad_type", 0);
    v = Long("reward_ad_capping_time", 20);
    Common::reward_ad_capping_time = v;
    ads().config_time_countdown_show_reward = v;
    v = Long("reward_ad_on_off", 0);
    Common::reward_ad_on_off = v;
    ads().is_offReward = v == 1;
    mediation()._isOffReward = v == 1;
    Common::banner_capping_time = Long("banner_capping_time", 30);
    // The MREC switch is read once per path.
    mediation()._isOffMRec = !Bool("MRec_ad_on_off", true);
    // The key says "on" and the flag says "off", hence the negation. A missing key reads as true,
    // so the format stays enabled.
    ads().is_offMRec = !Bool("MRec_ad_on_off", true);
    Common::MRec_ad_interval = Long("MRec_ad_interval", 5);
    Common::is_first_native_on_off = Bool("is_first_native_on_off", true);
    Common::is_second_native_on_off = Bool("is_second_native_on_off", true);
    Common::is_native_on_off = Bool("is_native_on_off", true);
    v = Long("native_ad_capping_time", 20);
    // Key and field differ in name in this row, as they do for time_limit_json and more_games
    // below. Renaming one side to match the other would break the lookup or the field's users.
    Common::native_capping_time = v;
    ads().cappingNative = static_cast<float>(v);
    Common::is_first_AOA_on_off = Bool("is_first_AOA_on_off", false);
    Common::is_adaptive_or_MAX = Bool("is_adaptive_or_MAX", true);
    Common::first_inters_delay = Long("first_inters_delay", 30);
    Common::background_option = Long("background_option", 0);
    Common::is_bonus_items_everyday_on_off = Bool("is_bonus_items_everyday_on_off", false);
    Common::time_challenge_in_min = Long("time_challenge_in_min", 3);
    Common::is_inters_mainmenu_to_gameplay_on_off = Bool("is_inters_mainmenu_to_gameplay_on_off", false);
    Common::time_json = Text("time_json");
    Common::time_Limit_level = Text("time_limit_json");
    Common::ad_break_level = Long("ad_break_level", 8);
    // The only fractional setting in the table, so it calls its getter directly instead of through
    // a lambda.
    Common::reward_hitbox = GetDoubleValue(rc, "reward_hitbox", 1.0);
    Debug::Log(fmt::format("{}", Common::reward_hitbox));
    Common::mrec_ad_popup_hint = Bool("mrec_ad_popup_hint", true);
    Common::native_ad_game_bottom = Bool("native_ad_game_bottom", true);
    Common::native_ad_game_top = Bool("native_ad_game_top", true);
    Common::native_ad_home = Bool("native_ad_home", true);
    Common::native_ad_shop = Bool("native_ad_shop", true);
    Common::more_games_json = Text("more_games");
    Common::ads_aoa_show = Bool("ads_aoa_show", true);
    Common::ads_aoa_open_count = Long("ads_aoa_open_count", 1);
    Common::ads_aoa_type = Long("ads_aoa_type", 1);
    Common::ads_aoa_duration = Long("ads_aoa_duration", 100);
    // From here on a non-null id tells the loading scene that the read has run.
    Common::ads_aoa_id_admob = Text("ads_aoa_id_admob");
    // Nothing suspends between the id above and the end of the table. A main-thread routine
    // waiting for that id therefore cannot resume until the later rows are stored too, or a throw
    // has ended the read.
    Common::ads_aoa_id_max = Text("ads_aoa_id_max");
    Common::ads_inter_shown_on_level_end = Bool("ads_inter_shown_on_level_end", false);
    Common::ads_inter_start_level = Long("ads_inter_start_level", 1);
    Common::ads_inter_level_range = Long("ads_inter_level_range", 1);
    Common::ads_inter_type = Long("ads_inter_type", 1);
    Common::ads_inter_duration = Long("ads_inter_duration", 100);
    Common::ads_inter_first_show = Long("ads_inter_first_show", 100);
    Common::ads_inter_id_admob = Text("ads_inter_id_admob");
    Common::ads_inter_id_max = Text("ads_inter_id_max");
    b = Bool("ads_banner_show", true);
    Common::ads_banner_show = b;
    // The flags hold the reverse of the key: ads_banner_show = true, also the default, gives false
    // in both.
    ads().is_offBanner = !b;
    mediation()._isOffBanner = !b;
    Common::ads_banner_type = Long("ads_banner_type", 1);
    Common::ads_banner_id_admob = Text("ads_banner_id_admob");
    Common::ads_banner_id_max = Text("ads_banner_id_max");
    Common::ads_reward_type = Long("ads_reward_type", 1);
    Common::ads_reward_id_admob = Text("ads_reward_id_admob");
    Common::ads_reward_id_max = Text("ads_reward_id_max");
    Common::ads_collapse_show = Bool("ads_collapse_show", true);
    Common::ads_collapse_duration = Long("ads_collapse_duration", 100);
    Common::ads_collapse_id = Text("ads_collapse_id");

    Debug::LogCheck("log check receive remote config");
    // The id this routine waits for was stored above, so its condition already holds when it is
    // first tested.
    startRoutine(OnWaitReadRemoteConfig());

    // The promoted games: an unreadable list throws here, after the hand-over has started.
    if (Common::more_games_json.empty()) return;
    const MoreGameList list = parseMoreGames(Common::more_games_json);
    std::vector<std::string> links;
    links.reserve(list.moreGameList.size());
    // The links are taken in list order, and GetTexture keeps that order, so icon i belongs to
    // game i.
    for (const MoreGame& game : list.moreGameList) links.push_back(game.iconLink);
    // The routine outlives this call and the local list, so it is given the strings themselves and
    // not references to them.
    startRoutine(GetTexture(std::move(links)));
}

// --- unit-id hand-over ----------------------------------------------------------------------

engine::Routine Advertisements::OnWaitReadRemoteConfig() {
    // Tests for a stored id, not for a non-empty one, so a configuration without an app-open id
    // does not hold the routine up.
    auto stored = [] { return Common::ads_aoa_id_admob.has_value(); };
    co_await engine::wait::until(stored);
    // The wait guarantees only this id. The other three may still be null if a read stopped before
    // their rows, and value_or covers that case.
    adUnitAppOpen = Common::ads_aoa_id_admob.value_or("");
    adUnitBannerCollapse = Common::ads_banner_id_admob.value_or("");
    rewardedAdUnitId = Common::ads_reward_id_admob.value_or("");
    interstitialAdUnitId = Common::ads_inter_id_admob.value_or("");
    Debug::LogCheck("log check adUnitAppOpen " + adUnitAppOpen);
    Debug::LogCheck("log check adUnitBannerCollapse " + adUnitBannerCollapse);
    Debug::LogCheck("log check rewardedAdUnitId " + rewardedAdUnitId);
    Debug::LogCheck("log check interstitialAdUnitId " + interstitialAdUnitId);
}

// --- promoted games' icons ---------------------------------------------------------------------

engine::Routine Advertisements::GetTexture(std::vector<std::string> links) {
    // Starts from an empty list so that a second read does not append its icons to those of the
    // first.
    more_games_icons = {};
    for (std::size_t i = 0; i < links.size(); ++i) {
        // One request at a time keeps the icons in the order of the links.
        std::shared_ptr<engine::ImageRequest> request = engine::downloads().get(links[i]);
        // The lambda holds its own share of the request, which keeps the request alive for as long
        // as the condition is polled.
        auto finished = [request] { return request->isDone(); };
        co_await engine::wait::until(finished);
        // One failed download gives up the whole set: later links are not requested, and
        // moreGamesInit is not reached. Icons already made stay in the list.
        if (request->result() != engine::ImageRequest::Result::Success) {
            Debug::Log(request->error());
            Debug::Log(engine::toString(request->result()));
            Debug::Log(fmt::format("{}", request->responseCode()));
            Debug::Log(request->downloadError());
            Common::more_games_json = "";
            co_return;
        }
        // A download can succeed and still carry no usable picture. The size check throws so that
        // it shares the handler below with a failure in makeSprite, and no std::exception from
        // here leaves the routine.
        try {
            const engine::DownloadedImage& image = request->image();
            if (!image.pixels || image.width <= 0 || image.height <= 0)
                throw std::runtime_error("the download of " + links[i] + " gave no texture");
            Debug::Log(fmt::format("Texture2D ({} x {}) {}", image.width, image.height, links[i]));
            // The number in the sprite's name is the zero-based link position, so the first icon
            // is more_games_icon_0.
            more_games_icons.push_back(engine::makeSprite(image, fmt::format("more_games_icon_{}", i)));
        } catch (const std::exception& ex) {
            Debug::Log(ex.what());
            Common::more_games_json = "";
            co_return;
        }
    }
    // Reached only when every link has produced an icon. With no links the loop is skipped and the
    // flag is set at once.
    moreGamesInit = true;
}
