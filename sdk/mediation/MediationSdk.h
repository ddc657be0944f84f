#pragma once
// The ad mediation SDK stand-in: static calls by unit id, and multicast
// events per format in Callbacks. Every event is delivered on the main thread
// in the engine's dispatch phase of a later frame, never inside the call that
// caused it. Banner and MREC views are drawn at their positions with their
// real sizes (banner 320 x 50 dp, 728 x 90 dp on tablets; MREC 300 x 250 dp);
// interstitial, rewarded and app-open ads as the house-ad card.
#include <string>
#include <string_view>

#include "sdk/common/Signal.h"

namespace sdk::mediation {

enum class AdViewPosition {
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
std::string_view toString(AdViewPosition p);

// The SDK's error codes; toString gives the names handlers log ("NoFill").
enum class ErrorCode {
    Unspecified = -1,
    NoFill = 204,
    AdLoadFailed = -5001,
    AdDisplayFailed = -4205,
    NetworkError = -1000,
    NetworkTimeout = -1001,
    NoNetwork = -1009,
    FullscreenAdAlreadyShowing = -23,
    FullscreenAdNotReady = -24,
    FullscreenAdInvalidViewController = -25,
    DontKeepActivitiesEnabled = -5602,
    InvalidAdUnitId = -5603,
};
std::string_view toString(ErrorCode c);
// The code with that number, Unspecified for any other number.
ErrorCode errorCodeFromNumber(int n);

struct ErrorInfo {
    ErrorCode Code = ErrorCode::Unspecified;
    std::string Message;
    int MediatedNetworkErrorCode = 0;
    std::string MediatedNetworkErrorMessage;
};

struct AdInfo {
    std::string AdUnitIdentifier;
    std::string AdFormat;  // "BANNER", "MREC", "INTER", "REWARDED", "APPOPEN"
    std::string NetworkName;
    std::string NetworkPlacement;
    std::string Placement;
    std::string CreativeIdentifier;
    double Revenue = 0;  // in USD; -1 when unknown
    std::string RevenuePrecision = "estimated";
};

struct Reward {
    std::string Label = "coins";
    int Amount = 1;
};

struct SdkConfiguration {
    bool IsSuccessfullyInitialized = true;
    std::string CountryCode = "US";
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
};

class MediationSdk {
public:
    // No key and no unit ids: the SDK key is the SDK's own configuration.
    static void InitializeSdk();
    static bool IsInitialized();

    // Banner views (created loading; drawn while shown and loaded).
    static void CreateBanner(const std::string& adUnitId, AdViewPosition position);
    static void LoadBanner(const std::string& adUnitId);
    static void ShowBanner(const std::string& adUnitId);
    static void HideBanner(const std::string& adUnitId);
    static void DestroyBanner(const std::string& adUnitId);
    static void SetBannerExtraParameter(const std::string& adUnitId, const std::string& key, const std::string& value);
    static void SetBannerBackgroundColor(const std::string& adUnitId, Color color);
    static void UpdateBannerPosition(const std::string& adUnitId, AdViewPosition position);

    // MREC views.
    static void CreateMRec(const std::string& adUnitId, AdViewPosition position);
    static void LoadMRec(const std::string& adUnitId);
    static void ShowMRec(const std::string& adUnitId);
    static void HideMRec(const std::string& adUnitId);
    static void DestroyMRec(const std::string& adUnitId);
    static void SetMRecExtraParameter(const std::string& adUnitId, const std::string& key, const std::string& value);
    // The view's top-left corner in density-independent pixels from the
    // screen's top-left corner.
    static void UpdateMRecPosition(const std::string& adUnitId, float x, float y);
    static void UpdateMRecPosition(const std::string& adUnitId, AdViewPosition position);

    // Full-screen formats.
    static void LoadInterstitial(const std::string& adUnitId);
    static bool IsInterstitialReady(const std::string& adUnitId);
    static void ShowInterstitial(const std::string& adUnitId, const std::string& placement = {},
                                 const std::string& customData = {});
    static void LoadRewardedAd(const std::string& adUnitId);
    static bool IsRewardedAdReady(const std::string& adUnitId);
    static void ShowRewardedAd(const std::string& adUnitId, const std::string& placement = {},
                               const std::string& customData = {});
    static void LoadAppOpenAd(const std::string& adUnitId);
    static bool IsAppOpenAdReady(const std::string& adUnitId);
    static void ShowAppOpenAd(const std::string& adUnitId, const std::string& placement = {},
                              const std::string& customData = {});

    // Drawn as a card listing every unit and its state; closed by its button.
    static void ShowCreativeDebugger();
};

// The SDK's events. They live as long as the running engine (each launch and
// each test starts with none subscribed).
struct Callbacks {
    Signal<SdkConfiguration> OnSdkInitializedEvent;

    struct AdViewEvents {
        Signal<std::string, AdInfo> OnAdLoadedEvent;
        Signal<std::string, ErrorInfo> OnAdLoadFailedEvent;
        Signal<std::string, AdInfo> OnAdClickedEvent;
        Signal<std::string, AdInfo> OnAdRevenuePaidEvent;
        Signal<std::string, AdInfo> OnAdExpandedEvent;
        Signal<std::string, AdInfo> OnAdCollapsedEvent;
    };
    struct FullScreenEvents {
        Signal<std::string, AdInfo> OnAdLoadedEvent;
        Signal<std::string, ErrorInfo> OnAdLoadFailedEvent;
        Signal<std::string, AdInfo> OnAdDisplayedEvent;
        Signal<std::string, ErrorInfo, AdInfo> OnAdDisplayFailedEvent;
        Signal<std::string, AdInfo> OnAdClickedEvent;
        Signal<std::string, AdInfo> OnAdHiddenEvent;
        Signal<std::string, AdInfo> OnAdRevenuePaidEvent;
    };
    struct RewardedEvents : FullScreenEvents {
        Signal<std::string, Reward, AdInfo> OnAdReceivedRewardEvent;
    };

    AdViewEvents Banner;
    AdViewEvents MRec;
    FullScreenEvents Interstitial;
    RewardedEvents Rewarded;
    FullScreenEvents AppOpen;

    // The running engine's callbacks.
    static Callbacks& get();
};

}  // namespace sdk::mediation
