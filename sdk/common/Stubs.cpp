// Trivial bodies so the shape links while the stand-ins are built.
#include "sdk/admob/BannerView.h"
#include "sdk/admob/FullScreenAds.h"
#include "sdk/admob/MobileAds.h"
#include "sdk/admob/NativeAd.h"
#include "sdk/common/Services.h"
#include "sdk/consent/Consent.h"
#include "sdk/mediation/MediationSdk.h"

namespace sdk {
// Every format maps to an empty name and, below, every name to no format, so no round trip between
// the two is possible here.
std::string_view formatName(AdFormat) { return ""; }
std::optional<AdFormat> formatFromName(std::string_view) { return std::nullopt; }
// All three ways to get a plan return a value-initialised ServicePlan. The text and path arguments
// are ignored, so no file is opened and a missing or malformed one makes no difference.
ServicePlan ServicePlan::defaults() { return {}; }
ServicePlan ServicePlan::parse(std::string_view, std::string_view) { return {}; }
ServicePlan ServicePlan::load(const std::filesystem::path&) { return {}; }
std::string_view sdkName(Sdk) { return ""; }
// Calls are discarded, which keeps the recorder's answers consistent: both lists are empty, the
// count is zero, and the header's has() is therefore false for every name.
void Recorder::add(Call) {}
std::vector<Call> Recorder::all() const { return {}; }
std::vector<Call> Recorder::named(std::string_view, std::string_view) const { return {}; }
std::size_t Recorder::count(std::string_view, std::string_view) const { return 0; }
void Recorder::clear() {}
// The header only forward-declares this type. Services owns one through a unique_ptr, whose
// deleter needs a complete type where the destructor is defined, so this empty class must come
// before it.
class AdOverlay {};
// The defaulted constructor leaves the header's initialisers in force: the engine pointer and
// overlay are null and no dispatch hook is registered.
Services::Services() = default;
Services::~Services() = default;
Services& Services::get() { return engine::Engine::get().service<Services>(); }
Services& Services::install(engine::Engine& e, const std::filesystem::path&, const std::filesystem::path&,
                            const std::filesystem::path&) {
    // The paths are ignored and the engine's instance is returned with its plan and directories
    // untouched.
    return e.service<Services>();
}
void Services::setPlan(ServicePlan p) { plan_ = std::move(p); }
// Gives the same plain outcome that the scripted lookup falls back to when a plan has nothing for
// the unit. Nothing is used up, so repeated calls are identical.
LoadOutcome Services::nextLoad(Sdk, AdFormat, std::string_view) { return {}; }
ShowOutcome Services::nextShow(Sdk, AdFormat, std::string_view) { return {}; }
// The same script is returned for every Sdk value, as a reference into the plan this object owns.
const InitScript& Services::initScript(Sdk) const { return plan_.admob.init; }
void Services::record(Sdk, std::string, std::string, std::string) {}
void Services::recordAnswer(Sdk, std::string, std::string, std::string) {}
// The closure is destroyed without being run, which is why pending() can report zero and settle()
// can succeed at once without asking for a frame.
void Services::schedule(std::int64_t, bool, std::function<void()>) {}
std::size_t Services::pending() const { return 0; }
bool Services::settle(const std::function<bool()>&, int) { return true; }
AdOverlay& Services::overlay() { return *overlay_; }
void Services::holdGameTime(bool) {}
}  // namespace sdk

namespace sdk::admob {
// The width passes through and the height is fixed: 320 gives 320 by 50, and 728 gives 728 by 50.
AdSize AdSize::GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(int w) { return {w, 50}; }
// The completion callback is dropped uncalled and IsInitialized() stays false, so code that waits
// for either does not move on.
void MobileAds::Initialize(std::function<void(const InitializationStatus&)>) {}
bool MobileAds::IsInitialized() { return false; }
void MobileAds::SetRaiseAdEventsOnUnityMainThread(bool) {}
bool MobileAds::RaiseAdEventsOnUnityMainThread() { return false; }
void MobileAds::OpenAdInspector(std::function<void(std::optional<AdInspectorError>)>) {}
void MobileAdsEventExecutor::ExecuteInUpdate(std::function<void()>) {}
Signal<AppState>& AppStateEventNotifier::AppStateChanged() {
    // A function-local static is built on the first call and shared by all callers. It is returned
    // by reference because Signal cannot be copied, and subscriptions to it last until they are
    // removed.
    static Signal<AppState> s;
    return s;
}
// Completes the nested type before the constructor and destructor are compiled; it has no members
// because the methods below keep nothing.
struct FullScreenAd::State {};
FullScreenAd::FullScreenAd() = default;
FullScreenAd::~FullScreenAd() = default;
bool FullScreenAd::CanShowAd() const { return false; }
void FullScreenAd::Destroy() {}
std::string FullScreenAd::GetAdUnitID() const { return {}; }
bool FullScreenAd::IsDestroyed() const { return false; }
AppOpenAd::AppOpenAd() = default;
// Load drops its callback, so a caller sees neither an ad nor an error. The other full-screen
// formats below behave the same way.
void AppOpenAd::Load(const std::string&, const AdRequest&, LoadCallback) {}
void AppOpenAd::Show() {}
InterstitialAd::InterstitialAd() = default;
void InterstitialAd::Load(const std::string&, const AdRequest&, LoadCallback) {}
void InterstitialAd::Show() {}
RewardedAd::RewardedAd() = default;
void RewardedAd::Load(const std::string&, const AdRequest&, LoadCallback) {}
// The reward handler is not called, so no reward is granted through this path.
void RewardedAd::Show(std::function<void(Reward)>) {}
Reward RewardedAd::GetRewardItem() const { return {}; }
struct BannerView::State {};
BannerView::BannerView(const std::string&, AdSize, AdPosition) {}
BannerView::~BannerView() = default;
std::shared_ptr<BannerView> BannerView::Create(const std::string& u, AdSize s, AdPosition p) {
    // Uses new directly because a member function can reach a non-public constructor, which
    // make_shared could not. The shared_ptr takes ownership at once.
    return std::shared_ptr<BannerView>(new BannerView(u, s, p));
}
void BannerView::LoadAd(const AdRequest&) {}
void BannerView::Show() {}
void BannerView::Hide() {}
void BannerView::Destroy() {}
std::string BannerView::GetAdUnitID() const { return {}; }
AdSize BannerView::GetAdSize() const { return {}; }
// A fixed value, whatever position was given to the constructor or Create().
AdPosition BannerView::GetPosition() const { return AdPosition::Bottom; }
// Loaded, visible and destroyed are all false at all times, even after LoadAd(), Show() or
// Destroy(), since no call changes any state.
bool BannerView::IsLoaded() const { return false; }
bool BannerView::IsVisible() const { return false; }
bool BannerView::IsDestroyed() const { return false; }
float BannerView::GetHeightInPixels() const { return 0; }
float BannerView::GetWidthInPixels() const { return 0; }
struct NativeAd::State {};
// The state is moved into the ad, so the ad shares ownership with whoever else holds the pointer;
// the getters below do not read it.
NativeAd::NativeAd(std::shared_ptr<State> s) : state_(std::move(s)) {}
NativeAd::~NativeAd() = default;
engine::Sprite NativeAd::GetIconTexture() const { return {}; }
engine::Sprite NativeAd::GetAdChoicesLogoTexture() const { return {}; }
std::vector<engine::Sprite> NativeAd::GetImageTextures() const { return {}; }
std::string NativeAd::GetHeadlineText() const { return {}; }
std::string NativeAd::GetBodyText() const { return {}; }
std::string NativeAd::GetCallToActionText() const { return {}; }
std::string NativeAd::GetAdvertiserText() const { return {}; }
std::string NativeAd::GetStore() const { return {}; }
std::string NativeAd::GetPrice() const { return {}; }
double NativeAd::GetStarRating() const { return 0; }
// Registration is refused for every object, null included, and the pointer is neither read nor
// kept.
bool NativeAd::RegisterIconImageGameObject(engine::GameObject*) { return false; }
bool NativeAd::RegisterAdChoicesLogoGameObject(engine::GameObject*) { return false; }
bool NativeAd::RegisterHeadlineTextGameObject(engine::GameObject*) { return false; }
bool NativeAd::RegisterBodyTextGameObject(engine::GameObject*) { return false; }
bool NativeAd::RegisterCallToActionGameObject(engine::GameObject*) { return false; }
bool NativeAd::RegisterAdvertiserTextGameObject(engine::GameObject*) { return false; }
bool NativeAd::RegisterImageGameObjects(const std::vector<engine::GameObject*>&) { return false; }
std::string NativeAd::GetAdUnitID() const { return {}; }
void NativeAd::Destroy() {}
struct AdLoader::State {};
AdLoader::Builder::Builder(std::string u) : unit_(std::move(u)) {}
// Returns the builder itself so calls can be chained up to Build(), which passes the flag on.
AdLoader::Builder& AdLoader::Builder::ForNativeAd() {
    native_ = true;
    return *this;
}
// The unit is copied, not moved, so one builder can build several loaders.
std::shared_ptr<AdLoader> AdLoader::Builder::Build() { return std::shared_ptr<AdLoader>(new AdLoader(unit_, native_)); }
AdLoader::AdLoader(std::string, bool) {}
AdLoader::~AdLoader() = default;
void AdLoader::LoadAd(const AdRequest&) {}
std::string AdLoader::GetAdUnitID() const { return {}; }
}  // namespace sdk::admob

namespace sdk::mediation {
std::string_view toString(AdViewPosition) { return ""; }
std::string_view toString(ErrorCode) { return ""; }
// Every number maps to the same code, so different errors cannot be told apart through it.
ErrorCode errorCodeFromNumber(int) { return ErrorCode::Unspecified; }
void MediationSdk::InitializeSdk() {}
bool MediationSdk::IsInitialized() { return false; }
void MediationSdk::CreateBanner(const std::string&, AdViewPosition) {}
void MediationSdk::LoadBanner(const std::string&) {}
void MediationSdk::ShowBanner(const std::string&) {}
void MediationSdk::HideBanner(const std::string&) {}
void MediationSdk::DestroyBanner(const std::string&) {}
void MediationSdk::SetBannerExtraParameter(const std::string&, const std::string&, const std::string&) {}
void MediationSdk::SetBannerBackgroundColor(const std::string&, Color) {}
void MediationSdk::UpdateBannerPosition(const std::string&, AdViewPosition) {}
void MediationSdk::CreateMRec(const std::string&, AdViewPosition) {}
void MediationSdk::LoadMRec(const std::string&) {}
void MediationSdk::ShowMRec(const std::string&) {}
void MediationSdk::HideMRec(const std::string&) {}
void MediationSdk::DestroyMRec(const std::string&) {}
void MediationSdk::SetMRecExtraParameter(const std::string&, const std::string&, const std::string&) {}
void MediationSdk::UpdateMRecPosition(const std::string&, float, float) {}
void MediationSdk::UpdateMRecPosition(const std::string&, AdViewPosition) {}
void MediationSdk::LoadInterstitial(const std::string&) {}
// Ready is false even after a load, so a caller that checks before showing skips the show.
// Rewarded and app-open ads follow the same pattern.
bool MediationSdk::IsInterstitialReady(const std::string&) { return false; }
void MediationSdk::ShowInterstitial(const std::string&, const std::string&, const std::string&) {}
void MediationSdk::LoadRewardedAd(const std::string&) {}
bool MediationSdk::IsRewardedAdReady(const std::string&) { return false; }
void MediationSdk::ShowRewardedAd(const std::string&, const std::string&, const std::string&) {}
void MediationSdk::LoadAppOpenAd(const std::string&) {}
bool MediationSdk::IsAppOpenAdReady(const std::string&) { return false; }
void MediationSdk::ShowAppOpenAd(const std::string&, const std::string&, const std::string&) {}
void MediationSdk::ShowCreativeDebugger() {}
// One instance for the whole process, created on first use; handlers added by one user remain for
// the next until removed.
Callbacks& Callbacks::get() {
    static Callbacks c;
    return c;
}
}  // namespace sdk::mediation

namespace sdk::consent {
// The callback is dropped, as in the form call below, so the status stays Unknown and
// CanRequestAds() stays false. Code that gates ads on consent therefore requests none.
void ConsentInformation::Update(const ConsentRequestParameters&, Callback) {}
ConsentStatus ConsentInformation::GetConsentStatus() { return ConsentStatus::Unknown; }
bool ConsentInformation::CanRequestAds() { return false; }
bool ConsentInformation::IsConsentFormAvailable() { return false; }
void ConsentInformation::Reset() {}
void ConsentForm::LoadAndShowConsentFormIfRequired(ConsentInformation::Callback) {}
}  // namespace sdk::consent
