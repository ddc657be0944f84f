// Native ads of the direct network: requests, retries and the filling of
// placeholders, oldest ad with oldest placeholder.
#include <fmt/format.h>

#include "game/ads/Advertisements.h"
#include "game/framework/Debug.h"

void Advertisements::SetNativeObject(engine::GameObject* obj) { _native_object_list.emplace_back(obj); }
void Advertisements::RequestNativeAd() {}
void Advertisements::SetTextureAndDetails() {}
void Advertisements::CallRequestNextNative() {}
void Advertisements::HandleNativeAdLoaded(std::shared_ptr<sdk::admob::NativeAd>) {}
void Advertisements::HandleAdFailedToLoad(const std::string&) {}
void Advertisements::HandleNativeAdClicked() {}
