#pragma once
// App-open, interstitial and rewarded ads of the direct network stand-in.
// Load by unit id with a callback that receives the ad or a load error
// (neither, for a load that ends without an ad); keep the ad in a shared_ptr.
// A shown ad is drawn over the game as the house-ad card until it closes.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "sdk/admob/AdTypes.h"
#include "sdk/common/Signal.h"

namespace sdk::admob {

class FullScreenAd {
public:
    virtual ~FullScreenAd();
    FullScreenAd(const FullScreenAd&) = delete;
    FullScreenAd& operator=(const FullScreenAd&) = delete;

    Signal<> OnAdFullScreenContentOpened;
    Signal<> OnAdFullScreenContentClosed;
    Signal<> OnAdImpressionRecorded;
    Signal<> OnAdClicked;
    Signal<AdError> OnAdFullScreenContentFailed;
    Signal<AdValue> OnAdPaid;

    // False once shown, destroyed, or when the plan says so.
    bool CanShowAd() const;
    // Drops the ad: it can no longer show and raises no more events.
    void Destroy();
    std::string GetAdUnitID() const;
    bool IsDestroyed() const;

    struct State;  // the stand-in's own bookkeeping

protected:
    FullScreenAd();
    std::shared_ptr<State> state_;
};

class AppOpenAd : public FullScreenAd, public std::enable_shared_from_this<AppOpenAd> {
public:
    using LoadCallback = std::function<void(std::shared_ptr<AppOpenAd> ad, std::optional<LoadAdError> error)>;
    static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback callback);
    void Show();

    AppOpenAd();  // the SDK makes these; games get them from Load
};

class InterstitialAd : public FullScreenAd, public std::enable_shared_from_this<InterstitialAd> {
public:
    using LoadCallback = std::function<void(std::shared_ptr<InterstitialAd> ad, std::optional<LoadAdError> error)>;
    static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback callback);
    void Show();

    InterstitialAd();
};

class RewardedAd : public FullScreenAd, public std::enable_shared_from_this<RewardedAd> {
public:
    using LoadCallback = std::function<void(std::shared_ptr<RewardedAd> ad, std::optional<LoadAdError> error)>;
    static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback callback);
    // The callback runs when the viewer has earned the reward (its countdown
    // ended), before the ad closes; an ad closed earlier never calls it.
    void Show(std::function<void(Reward)> onUserEarnedReward);
    Reward GetRewardItem() const;

    RewardedAd();
};

}  // namespace sdk::admob
