/*
 * Decides which native-ad placeholders take part and asks for their ads one after another. At
 * start a routine checks connection, switches and screen shape, builds an ordered list of
 * placeholders and hands one to Advertisements every five seconds. Advertisements queues it,
 * requests an ad and fills it when one is there, marking the placeholder's NativeAdsGO. When
 * requests end it calls StopNative, which reads those marks to keep filled placeholders and hide
 * the rest. The three level flags narrow down, from the routine onwards, which in-level
 * placeholders may be shown.
 */
#include "game/ads/NativeAdsManager.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/TypeBuilder.h"
#include "game/ads/AdManager.h"
#include "game/ads/Advertisements.h"
#include "game/ads/NativeAdsGO.h"
#include "game/framework/Debug.h"
#include "game/state/Common.h"

using Utilities::Common;

// Lists the fields the engine knows by name. The string is the key, so renaming a member must
// leave its string unchanged if existing data is still to match.
struct NativeAdsManagerFields {
    static void describe(engine::TypeBuilder<NativeAdsManager>& t) {
        t.field("nativeAdsHomeList", &NativeAdsManager::nativeAdsHomeList)
            .field("nativeAdsShopList", &NativeAdsManager::nativeAdsShopList)
            .field("nativeAdsGameTop", &NativeAdsManager::nativeAdsGameTop)
            .field("nativeAdsGameBottom", &NativeAdsManager::nativeAdsGameBottom);
    }
};

SR_REGISTER(NativeAdsManager, engine::Component, "NativeAdsManager") {
    NativeAdsManagerFields::describe(t);
    t.method("NativeLevel", &NativeAdsManager::NativeLevel)
        .method("SetUpNativeAdsWhenCompleteRoom", &NativeAdsManager::SetUpNativeAdsWhenCompleteRoom)
        .method("StopNative", &NativeAdsManager::StopNative);
}

// NativeAdsGO names this struct as a friend, which is what lets it reach the private pos.
struct NativeAdsGOFields {
    static void describe(engine::TypeBuilder<NativeAdsGO>& t) {
        t.field("isNativeAd", &NativeAdsGO::isNativeAd).field("pos", &NativeAdsGO::pos);
    }
};

SR_REGISTER(NativeAdsGO, engine::Component, "NativeAdsGO") { NativeAdsGOFields::describe(t); }

namespace {

// Does nothing for a reference that is unset or whose object is gone, so callers need no check of
// their own.
void setShown(const engine::Ref<engine::GameObject>& go, bool on) {
    if (auto* g = go.get()) g->setActive(on);
}

// Other singletons this file reaches.
bool online() {
    // An existing mediation manager has the say about the connection; the engine's own answer
    // counts only when there is none.
    if (auto* mediation = KORM::AdManager::Existing()) return mediation->CheckInternetConnection();
    return engine::Application::internetReachable();
}
Advertisements* directAds() { return Advertisements::Instance(); }

}  // namespace

void NativeAdsManager::start() { startRoutine(RequestNativeAds()); }

void NativeAdsManager::hideAllPlaceholders() {
    for (auto& go : nativeAdsHomeList) setShown(go, false);
    for (auto& go : nativeAdsShopList) setShown(go, false);
    setShown(nativeAdsGameTop, false);
    setShown(nativeAdsGameBottom, false);
}

// With nativeLevel false, NativeLevel returns at once and no longer touches the in-level
// placeholders.
void NativeAdsManager::clearLevelPlaceholders() {
    nativeLevel = false;
    nativeLevelTop = false;
    nativeLevelBot = false;
}

engine::Routine NativeAdsManager::RequestNativeAds() {
    if (!online() || !Common::is_native_on_off) {
        Debug::Log("skip native");
        hideAllPlaceholders();
        clearLevelPlaceholders();
        co_return;
    }
    Debug::Log("native ads");
    const engine::Rect safe = engine::Screen::safeArea();
    Debug::Log(fmt::format("ScreenSafeArea ({:.1f}, {:.1f})", safe.width, safe.height));
    // The in-level placeholders need a tall screen: none below 1.95:1, no top one below 2.05:1.
    const float w = safe.width, h = safe.height;
    // On a safe area 1080 wide the limits are 2106 and 2214. A height of 2000 allows neither
    // in-level placeholder, 2160 only the bottom one and 2400 both.
    if (h < 1.95f * w) {
        setShown(nativeAdsGameTop, false);
        setShown(nativeAdsGameBottom, false);
        clearLevelPlaceholders();
    } else if (h < 2.05f * w) {
        Debug::Log("notop");
        setShown(nativeAdsGameTop, false);
        nativeLevelTop = false;
    }

    nativeAdsGOList.clear();
    for (auto& go : nativeAdsHomeList) {
        if (Common::native_ad_home) nativeAdsGOList.push_back(go);
        else setShown(go, false);
    }
    for (auto& go : nativeAdsShopList) {
        if (Common::native_ad_shop) nativeAdsGOList.push_back(go);
        else setShown(go, false);
    }
    if (nativeLevel) {
        // Second in line, behind the first menu placeholder. Without any menu
        // or shop placeholder the list is empty and the top one goes first.
        auto second = [this] { return nativeAdsGOList.begin() + std::min<std::size_t>(1, nativeAdsGOList.size()); };
        // The position is computed afresh for each insertion, since inserting can invalidate
        // iterators. Both go to the second place, so the later one moves ahead: H1, H2 becomes H1,
        // top, H2 and then H1, bottom, top, H2. From an empty list the result is top, bottom.
        if (Common::native_ad_game_top && nativeLevelTop) nativeAdsGOList.insert(second(), nativeAdsGameTop);
        else setShown(nativeAdsGameTop, false);
        if (Common::native_ad_game_bottom && nativeLevelBot) nativeAdsGOList.insert(second(), nativeAdsGameBottom);
        else setShown(nativeAdsGameBottom, false);
    }

    for (std::size_t i = 0; i < nativeAdsGOList.size(); ++i) {
        // The wait comes before each request, the first included: three placeholders are served
        // after about 5, 10 and 15 seconds.
        co_await engine::wait::seconds(5);
        // Looked up again after the wait, and the index is checked against the list by the called
        // method.
        if (auto* manager = Instance()) manager->RequestAndShowNativeAds(static_cast<int>(i));
    }
}

void NativeAdsManager::RequestAndShowNativeAds(int pos) {
    if (!Common::is_native_on_off) return;
    if (pos < 0 || pos >= static_cast<int>(nativeAdsGOList.size())) return;
    RequestAndShowNativeAds(nativeAdsGOList[static_cast<std::size_t>(pos)].get());
}

void NativeAdsManager::RequestAndShowNativeAds(engine::GameObject* go) {
    if (!Common::is_native_on_off || !go) return;
    auto* ads = directAds();
    if (!ads) return;
    // The placeholder must be in line before the fill below. An ad left waiting from earlier can
    // then fill it at once, without the answer to the new request.
    ads->SetNativeObject(go);
    ads->RequestNativeAd();
    ads->SetTextureAndDetails();
}

void NativeAdsManager::StopNative() {
    for (auto& ref : nativeAdsGOList) {
        auto* go = ref.get();
        if (!go) continue;
        auto* marker = go->getComponent<NativeAdsGO>();
        // A placeholder without a NativeAdsGO counts as unfilled and is hidden.
        go->setActive(marker && marker->isNativeAd);
    }
    nativeLevel = false;
}

// Shows the permitted in-level placeholders on ordinary levels and hides them on big ones. One
// whose switch or flag is off is left as it is.
void NativeAdsManager::NativeLevel() {
    if (!nativeLevel) return;
    if (Common::native_ad_game_top && nativeLevelTop) setShown(nativeAdsGameTop, !Common::isBigLevel);
    if (Common::native_ad_game_bottom && nativeLevelBot) setShown(nativeAdsGameBottom, !Common::isBigLevel);
}

void NativeAdsManager::SetUpNativeAdsWhenCompleteRoom(bool show) {
    setShown(nativeAdsGameTop, show);
    setShown(nativeAdsGameBottom, show);
}
