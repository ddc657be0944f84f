#pragma once
// The mediation-path ad manager. For now it holds only what other code reads
// (banner state and position, the banner request, the reachability test);
// the advertising code fills in the rest: SDK start-up, formats, callbacks
// and retries.
#include <functional>
#include <string_view>

#include "game/framework/IChildLib.h"
#include "game/framework/Singleton.h"

namespace KORM {

// Where the mediation SDK places a banner view.
enum class BannerPosition {
    TopLeft,
    TopCenter,
    TopRight,
    Centered,
    CenterLeft,
    CenterRight,
    BottomLeft,
    BottomCenter,
    BottomRight,
};
std::string_view toString(BannerPosition position);

class AdManager : public Singleton<AdManager>, public IChildLib {
    SR_COMPONENT(AdManager)
public:
    // The banner is wanted on screen (set by ShowBanner, cleared by DestroyBanner).
    bool isAdBanner = false;
    // Scene data: where the banner view is created.
    KORM::BannerPosition _bannerPosition = KORM::BannerPosition::BottomCenter;
    KORM::BannerPosition BannerPosition() const { return _bannerPosition; }

    // Format switches the remote-configuration read sets.
    bool _isOffInters = false;
    bool _isOffReward = false;
    bool _isOffMRec = false;
    bool _isOffBanner = false;
    bool _isOnOrOffAdsOpen = true;
    bool _isOffAdsResume = false;

    // A full-screen ad is on screen.
    bool IsShowingAd = false;

    // True when the platform reports the internet as reachable.
    bool CheckInternetConnection() const;

    // Logs the request; showing banners arrives with the advertising code.
    void ShowBanner();
    // Reports done at once.
    void Init(std::function<void()> onInitDone) override;

    // Going to the background ends the analytics session; coming back starts
    // a new one with the source "background".
    void onApplicationPause(bool paused) override;
};

}  // namespace KORM
