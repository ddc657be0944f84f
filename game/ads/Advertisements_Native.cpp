// Native ads of the direct network: requests, retries and the filling of
// placeholders, oldest ad with oldest placeholder.
#include <fmt/format.h>

#include <exception>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "game/ads/AdEvents.h"
#include "game/ads/Advertisements.h"
#include "game/ads/DirectMainThread.h"
#include "game/ads/NativeAdsGO.h"
#include "game/ads/NativeAdsManager.h"
#include "game/framework/Debug.h"
#include "game/state/Common.h"
#include "sdk/admob/MobileAds.h"
#include "sdk/admob/NativeAd.h"

using Utilities::Common;
namespace admob = sdk::admob;

namespace {

// Positions inside a placeholder's ad layout.
constexpr std::size_t kIcon = 0, kAdChoices = 1, kHeadline = 2, kAdvertiser = 3, kBody = 4, kCallToAction = 6;

// Other singletons this file reaches.
void stopPlacements() {
    // Ends up in NativeAdsManager::StopNative, which hides the listed placeholders that have no ad
    // yet.
    if (auto* manager = NativeAdsManager::Instance()) manager->StopNative();
}

using direct_ads::onMain;

// An ad's texts are the advertiser's: shown as they are, never read as markup.
void putText(engine::GameObject* go, const std::string& text) {
    auto* label = go ? go->getComponent<engine::Text>() : nullptr;
    if (!label) return;
    label->setSupportRichText(false);
    label->setText(text);
}

// An empty texture switches the whole object off, so no blank image is left in the layout.
// Activating the layout later does not bring such a child back, because only the layout's own flag
// is set then.
void putTexture(engine::GameObject* go, const engine::Sprite& texture) {
    if (!go) return;
    if (!texture) {
        go->setActive(false);
        return;
    }
    if (auto* image = go->getComponent<engine::RawImage>()) image->setTexture(texture);
}

}  // namespace

// Adds to the end of the waiting line and does not look for duplicates. The order of these calls
// decides which ad a placeholder gets, since SetTextureAndDetails pairs the two lists by position.
void Advertisements::SetNativeObject(engine::GameObject* obj) { _native_object_list.emplace_back(obj); }

// Sends one asynchronous request; the answer arrives in HandleNativeAdLoaded or
// HandleAdFailedToLoad. Once stopNative is set, each further call only repeats the settling of the
// placeholders and loads nothing.
void Advertisements::RequestNativeAd() {
    countNativeTexture = 0;
    // Twenty failures still allow another request. The 21st schedules a retry after 5 * 21 = 105
    // s, and that retry ends here with 21 > 20.
    if (nativeFailed > 20) {
        stopNative = true;
        stopPlacements();
        return;
    }
    if (stopNative) {
        stopPlacements();
        return;
    }
    if (refuseBeforeInit("native ad")) return;
    try {
        auto loader = admob::AdLoader::Builder(adUnitNativeAd).ForNativeAd().Build();
        // The handlers hold a Ref instead of a bare this, because an answer can come after the
        // controller is gone. They test it inside the main-thread call, the moment at which it is
        // used.
        engine::Ref<Advertisements> self(this);
        // Sender and args are captured by value: onMain may run the inner function in a later
        // frame, when the event's own parameters no longer exist.
        loader->OnNativeAdLoaded += [self](admob::AdLoader* sender, admob::NativeAdEventArgs args) {
            onMain([self, sender, args] {
                if (auto* a = self.get()) a->HandleNativeAdLoaded(sender, args);
            });
        };
        loader->OnAdFailedToLoad += [self](admob::AdLoader* sender, admob::AdFailedToLoadEventArgs args) {
            onMain([self, sender, args] {
                if (auto* a = self.get()) a->HandleAdFailedToLoad(sender, args);
            });
        };
        loader->OnNativeAdClicked += [self](admob::AdLoader* sender) {
            onMain([self, sender] {
                if (auto* a = self.get()) a->HandleNativeAdClicked(sender);
            });
        };
        // The local handle ends with this call while the answer is still to come, so the loader is
        // stored before loading begins.
        nativeLoaders_.push_back(loader);
        loader->LoadAd(CreateAdRequest());
    } catch (const std::exception& e) {
        // Whatever went wrong, native requests end for this run; the next request settles the placeholders.
        Debug::LogError(fmt::format("[Ads] native request stopped: {}", e.what()));
        stopNative = true;
    } catch (...) {
        Debug::LogError("[Ads] native request stopped");
        stopNative = true;
    }
}

// Reached by name from the delayed invoke in HandleAdFailedToLoad. The switch is read when the
// retry falls due, so turning native ads off during the wait ends the chain of retries.
void Advertisements::CallRequestNextNative() {
    if (Common::is_native_on_off) RequestNativeAd();
}

void Advertisements::HandleAdFailedToLoad(admob::AdLoader*, const admob::AdFailedToLoadEventArgs& args) {
    Debug::Log("Native ad failed to load: " + args.LoadAdError.GetMessage());
    // Counted before the delay is computed; otherwise the first retry would come after 0 s.
    nativeFailed += 1;
    // 5, 10, 15 ... s of game time; a retry adds no placeholder.
    invoke("CallRequestNextNative", 5.0f * static_cast<float>(nativeFailed));
}

void Advertisements::HandleNativeAdLoaded(admob::AdLoader*, const admob::NativeAdEventArgs& args) {
    Debug::Log("Native ad loaded.");
    // An answer without an ad is neither queued nor counted, and it schedules no retry.
    if (!args.nativeAd) return;
    _nativead_list.push_back(args.nativeAd);
    // Captures nothing of the controller, so a payment reported later does not depend on it still
    // existing.
    args.nativeAd->OnPaidEvent += [](admob::AdValue v) {
        onMain([v] { ad_events::impression(v.Value, v.CurrencyCode); });
    };
    countNativeTexture += 1;
    // The count restarts at 0 with each request. Ads that do not bring it to maxRequestNative stay
    // queued until the next call of SetTextureAndDetails.
    if (countNativeTexture == maxRequestNative) SetTextureAndDetails();
}

void Advertisements::HandleNativeAdClicked(admob::AdLoader*) { ad_events::clicks(AD_TYPE::native, "Admob"); }

// Pairs ads and placeholders by position; a pair that cannot be filled keeps its place in both
// lists. With ads A, B, C and placeholders X, Y, where X lacks its children, A and X are passed
// over, B fills Y, and C finds no partner. A and C then wait with X for the next call.
void Advertisements::SetTextureAndDetails() {
    if (_nativead_list.empty() || _native_object_list.empty()) return;
    std::size_t p = 0;
    while (p < _nativead_list.size()) {
        auto ad = _nativead_list[p];
        engine::GameObject* placeholder = p < _native_object_list.size() ? _native_object_list[p].get() : nullptr;
        if (ad && placeholder && fillNativePlaceholder(*ad, *placeholder)) {
            // Both queues have moved up: the next pair sits at the same position.
            _nativead_list.erase(_nativead_list.begin() + static_cast<std::ptrdiff_t>(p));
            _native_object_list.erase(_native_object_list.begin() + static_cast<std::ptrdiff_t>(p));
            // StopNative reads this mark to decide which placeholders stay visible.
            if (auto* marker = placeholder->getComponent<NativeAdsGO>()) marker->isNativeAd = true;
            continue;
        }
        ++p;
    }
}

// Returns false only when one of the two top children is missing, and before anything has been
// changed, so the caller can keep the pair for another try.
bool Advertisements::fillNativePlaceholder(admob::NativeAd& ad, engine::GameObject& placeholder) {
    engine::GameObject* layout = placeholder.child(0);
    engine::GameObject* filling = placeholder.child(1);
    if (!layout || !filling) return false;
    layout->setActive(false);
    filling->setActive(true);

    engine::GameObject* icon = layout->child(kIcon);
    engine::GameObject* adChoices = layout->child(kAdChoices);
    engine::GameObject* headline = layout->child(kHeadline);
    engine::GameObject* advertiser = layout->child(kAdvertiser);
    engine::GameObject* body = layout->child(kBody);
    engine::GameObject* ctaHolder = layout->child(kCallToAction);
    // The call-to-action text sits one level deeper than the other views, as the first child of
    // its holder.
    engine::GameObject* callToAction = ctaHolder ? ctaHolder->child(0) : nullptr;

    putTexture(icon, ad.GetIconTexture());
    putTexture(adChoices, ad.GetAdChoicesLogoTexture());
    putText(headline, ad.GetHeadlineText());
    putText(body, ad.GetBodyText());
    putText(callToAction, ad.GetCallToActionText());
    putText(advertiser, ad.GetAdvertiserText());

    // A view the SDK refuses is logged; the placeholder is filled all the same.
    if (!ad.RegisterIconImageGameObject(icon)) Debug::Log("error registering AdIconTexture");
    if (!ad.RegisterAdChoicesLogoGameObject(adChoices)) Debug::Log("error registering AdIconChoice");
    if (!ad.RegisterHeadlineTextGameObject(headline)) Debug::Log("error registering AdHeadline");
    if (!ad.RegisterBodyTextGameObject(body)) Debug::Log("error registering BodyNative");
    if (!ad.RegisterCallToActionGameObject(callToAction)) Debug::Log("error registering CallActionText");
    if (!ad.RegisterAdvertiserTextGameObject(advertiser)) Debug::Log("error registering Advertiser");

    // The finished layout replaces the filling view only after all texts, textures and
    // registrations have been handled, so no half-filled ad is seen.
    layout->setActive(true);
    filling->setActive(false);
    return true;
}
