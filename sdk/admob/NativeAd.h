#pragma once
// Native ads of the direct network stand-in: a loader built for a unit id
// raises loaded / failed / clicked; each native ad gives its assets (the icon
// and ad-choices textures may be absent) and takes the game's views back
// through the Register calls, which answer whether the view was taken. The
// registered views are where the stand-in draws nothing of its own: the game
// lays the card out; the stand-in records the registrations and a tap on a
// registered view counts as a click.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "sdk/admob/AdTypes.h"
#include "sdk/common/Signal.h"

namespace engine {
class GameObject;
}

namespace sdk::admob {

class NativeAd : public std::enable_shared_from_this<NativeAd> {
public:
    ~NativeAd();
    NativeAd(const NativeAd&) = delete;
    NativeAd& operator=(const NativeAd&) = delete;

    Signal<AdValue> OnPaidEvent;

    // Null when the ad has none (the plan decides).
    engine::Sprite GetIconTexture() const;
    engine::Sprite GetAdChoicesLogoTexture() const;
    std::vector<engine::Sprite> GetImageTextures() const;
    std::string GetHeadlineText() const;
    std::string GetBodyText() const;
    std::string GetCallToActionText() const;
    std::string GetAdvertiserText() const;
    std::string GetStore() const;
    std::string GetPrice() const;
    double GetStarRating() const;

    // Each answers whether the view was taken: false for a null or destroyed
    // object, or when the plan refuses the registration.
    bool RegisterIconImageGameObject(engine::GameObject* go);
    bool RegisterAdChoicesLogoGameObject(engine::GameObject* go);
    bool RegisterHeadlineTextGameObject(engine::GameObject* go);
    bool RegisterBodyTextGameObject(engine::GameObject* go);
    bool RegisterCallToActionGameObject(engine::GameObject* go);
    bool RegisterAdvertiserTextGameObject(engine::GameObject* go);
    bool RegisterImageGameObjects(const std::vector<engine::GameObject*>& gos);

    std::string GetAdUnitID() const;
    void Destroy();

    struct State;
    explicit NativeAd(std::shared_ptr<State> state);  // the loader makes these

private:
    std::shared_ptr<State> state_;
};

// The arguments of the loader's events, as the SDK hands them over.
struct NativeAdEventArgs {
    std::shared_ptr<NativeAd> nativeAd;
};
struct AdFailedToLoadEventArgs {
    sdk::admob::LoadAdError LoadAdError;
};

class AdLoader : public std::enable_shared_from_this<AdLoader> {
public:
    class Builder {
    public:
        explicit Builder(std::string adUnitId);
        Builder& ForNativeAd();
        // Building never throws; the plan's "throw" outcome makes LoadAd throw.
        std::shared_ptr<AdLoader> Build();

    private:
        std::string unit_;
        bool native_ = false;
    };

    ~AdLoader();
    AdLoader(const AdLoader&) = delete;
    AdLoader& operator=(const AdLoader&) = delete;

    // The sender is the loader itself.
    Signal<AdLoader*, NativeAdEventArgs> OnNativeAdLoaded;
    Signal<AdLoader*, AdFailedToLoadEventArgs> OnAdFailedToLoad;
    Signal<AdLoader*> OnNativeAdClicked;
    Signal<AdLoader*> OnNativeAdImpression;

    // Loads one native ad. Throws std::runtime_error when the plan's outcome
    // for this load is "throw".
    void LoadAd(const AdRequest& request);
    std::string GetAdUnitID() const;

    struct State;

private:
    AdLoader(std::string adUnitId, bool native);
    std::shared_ptr<State> state_;
};

}  // namespace sdk::admob
