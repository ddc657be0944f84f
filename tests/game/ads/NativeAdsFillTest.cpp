// Native ads from the direct network's stand-in filling the placeholders:
// oldest ad with oldest placeholder, a missing icon, refused registrations,
// the failure back-off up to the stop, and a load that throws.
#include <string>
#include <vector>

#include "engine/core/Screen.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "game/ads/NativeAdsGO.h"
#include "game/ads/NativeAdsManager.h"
#include "tests/game/ads/ControllerFixture.h"

using Utilities::Common;
using sdk::AdFormat;
using sdk::LoadOutcome;

namespace {

class NativeFill : public ads_test::ControllerFixture {
protected:
    engine::GameObject* placeholder(const std::string& name) {
        auto& go = engine::GameObject::create(name);
        go.addComponent<NativeAdsGO>();
        auto& layout = engine::GameObject::create("Layout", &go);
        layout.setActive(false);
        engine::GameObject::create("Icon", &layout).addComponent<engine::RawImage>();
        engine::GameObject::create("Ad Choices", &layout).addComponent<engine::RawImage>();
        for (const char* view : {"Headline", "Advertiser", "Body"})
            engine::GameObject::create(view, &layout).addComponent<engine::Text>();
        engine::GameObject::create("Badge", &layout);
        auto& cta = engine::GameObject::create("Call To Action", &layout);
        engine::GameObject::create("Label", &cta).addComponent<engine::Text>();
        engine::GameObject::create("Filling", &go).setActive(false);
        return &go;
    }
    // Home placeholders only, on a screen too short for the in-level ones.
    void buildPlacements(int homes) {
        Common::native_ad_home = true;
        build();
        ads->adUnitNativeAd = "native";
        startDirect();
        auto& go = engine::GameObject::create("NativeAdsManager");
        go.setActive(false);
        manager = &go.addComponent<NativeAdsManager>();
        for (int i = 0; i < homes; ++i) manager->nativeAdsHomeList.emplace_back(placeholder("Home " + std::to_string(i)));
        go.setActive(true);
        step();
    }
    bool filled(const std::string& name) {
        auto* go = find(name);
        return go->getComponent<NativeAdsGO>()->isNativeAd && go->child(0)->activeSelf() && !go->child(1)->activeSelf();
    }
    sdk::UnitScript& script() { return plan().admob.formats[AdFormat::Native].all; }
    std::size_t loads() { return services().recorder().count("AdLoader.LoadAd"); }

    NativeAdsManager* manager = nullptr;
};

TEST_F(NativeFill, EachPlaceholderHandedOverGetsTheNextAd) {
    plan().houseAd.nativeHeadline = "<color=red>Big</color> sale";
    buildPlacements(2);
    waitSeconds(5.1);
    settle();
    EXPECT_TRUE(filled("Home 0"));
    EXPECT_FALSE(filled("Home 1"));
    // The advertiser's text as it came: never read as markup.
    auto* label = find("Home 0")->child(0)->child(2)->getComponent<engine::Text>();
    EXPECT_EQ(label->text(), "<color=red>Big</color> sale");
    EXPECT_FALSE(label->supportRichText());
    waitSeconds(5);
    settle();
    EXPECT_TRUE(filled("Home 1"));
    EXPECT_EQ(loads(), 2u);
    EXPECT_TRUE(ads->_nativead_list.empty());
    EXPECT_TRUE(ads->_native_object_list.empty());
}

TEST_F(NativeFill, AnAdWithoutIconAndRefusedViewsIsShownAllTheSame) {
    LoadOutcome o = LoadOutcome::fill();
    o.icon = false;
    o.registerViews = false;
    script().loadDefault = o;
    buildPlacements(1);
    waitSeconds(5.1);
    settle();
    EXPECT_TRUE(filled("Home 0"));
    EXPECT_FALSE(find("Home 0")->child(0)->child(0)->activeSelf());  // the icon image hidden
    EXPECT_TRUE(find("Home 0")->child(0)->child(1)->activeSelf());   // the ad-choices logo came
    for (const char* line : {"error registering AdIconTexture", "error registering AdIconChoice",
                             "error registering AdHeadline", "error registering BodyNative",
                             "error registering CallActionText", "error registering Advertiser"})
        EXPECT_TRUE(logContains(line)) << line;
}

TEST_F(NativeFill, FailuresBackOffByFiveSecondsMoreEachUntilTheStop) {
    script().loadDefault = LoadOutcome::error(3, "No fill.");
    buildPlacements(1);
    waitSeconds(5.1);
    settle();
    EXPECT_EQ(loads(), 1u);
    EXPECT_TRUE(logContains("Native ad failed to load: No fill."));
    // Retries after 5, 10, 15 ... 100 s: twenty more loads.
    for (int n = 1; n <= 20; ++n) {
        waitSeconds(5.0 * n);
        settle();
        EXPECT_EQ(loads(), std::size_t(n + 1)) << "after the failure " << n;
    }
    // The 21st failure leads, 105 s later, to the stop instead of a load.
    waitSeconds(105.5);
    settle();
    EXPECT_EQ(loads(), 21u);
    EXPECT_FALSE(find("Home 0")->activeSelf());  // empty: hidden by the stop
    waitSeconds(300);
    EXPECT_EQ(loads(), 21u);
}

TEST_F(NativeFill, ALoadThatThrowsEndsNativeRequests) {
    script().loads = {LoadOutcome::throws()};
    buildPlacements(2);
    waitSeconds(5.1);
    settle();
    EXPECT_EQ(loads(), 1u);
    // The next hand-over only settles the placeholders.
    waitSeconds(5);
    settle();
    EXPECT_EQ(loads(), 1u);
    EXPECT_FALSE(find("Home 0")->activeSelf());
    EXPECT_FALSE(find("Home 1")->activeSelf());
}

}  // namespace
