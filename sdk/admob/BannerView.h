#pragma once
// The direct network's banner view. Create it for a unit id, a size and a
// position; LoadAd loads it and, once loaded, it is drawn at its position with
// its real size until Hide or Destroy. Each later LoadAd loads it again.
#include <memory>
#include <string>

#include "sdk/admob/AdTypes.h"
#include "sdk/common/Signal.h"

namespace sdk::admob {

class BannerView : public std::enable_shared_from_this<BannerView> {
public:
    static std::shared_ptr<BannerView> Create(const std::string& adUnitId, AdSize size, AdPosition position);
    ~BannerView();
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    Signal<> OnBannerAdLoaded;
    Signal<LoadAdError> OnBannerAdLoadFailed;
    Signal<> OnAdImpressionRecorded;
    Signal<> OnAdClicked;
    Signal<> OnAdFullScreenContentOpened;  // the viewer tapped through
    Signal<> OnAdFullScreenContentClosed;
    Signal<AdValue> OnAdPaid;

    void LoadAd(const AdRequest& request);
    void Show();
    void Hide();
    void Destroy();

    std::string GetAdUnitID() const;
    AdSize GetAdSize() const;
    AdPosition GetPosition() const;
    bool IsLoaded() const;
    bool IsVisible() const;  // loaded, not hidden, not destroyed
    bool IsDestroyed() const;
    float GetHeightInPixels() const;
    float GetWidthInPixels() const;

    struct State;

private:
    BannerView(const std::string& adUnitId, AdSize size, AdPosition position);
    std::shared_ptr<State> state_;
};

}  // namespace sdk::admob
