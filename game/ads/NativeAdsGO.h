#pragma once
// Marks a native-ad placeholder. Child 0 is the ad layout (icon, ad-choices
// logo, headline, advertiser, body, -, call-to-action holder), child 1 a view
// shown only while the layout is being filled.
#include "engine/core/Component.h"

class NativeAdsGO : public engine::Component {
    SR_COMPONENT(NativeAdsGO)
public:
    // An ad has been put into this placeholder.
    bool isNativeAd = false;

private:
    int pos = 0;  // kept from the scene data; nothing reads it
    friend struct NativeAdsGOFields;
};
