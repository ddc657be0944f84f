// Which native placeholders take part, in which order, by the remote
// switches and the shape of the safe area.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Screen.h"
#include "game/ads/NativeAdsGO.h"
#include "game/ads/NativeAdsManager.h"
#include "tests/game/ads/ControllerFixture.h"

using Utilities::Common;

namespace {

// A case sets the switches, calls buildPlacements(), checks order() and shown(), then calls
// clearPlacements(). The switches have to be set first, because the list is checked straight after
// the single step that ends the build.
class NativePlacement : public ads_test::ControllerFixture {
protected:
    void TearDown() override {
        // The offline case turns this shared setting off, so it is put back here, where it also
        // runs after a failed assertion.
        engine::Application::config().internet = true;
        ControllerFixture::TearDown();
    }

    // A placeholder as the scene lays it out: child 0 the ad's layout with
    // its seven views, child 1 the view shown while it fills.
    engine::GameObject* placeholder(const std::string& name, bool active = true) {
        auto& go = engine::GameObject::create(name);
        // Just the root is recorded for clean-up; the layout, its views and the filling view hang
        // below it.
        created_.push_back(&go);
        go.addComponent<NativeAdsGO>();
        auto& layout = engine::GameObject::create("Layout", &go);
        for (const char* view : {"Icon", "Ad Choices", "Headline", "Advertiser", "Body", "Badge", "Call To Action"})
            engine::GameObject::create(view, &layout);
        // Child 6, counted from 0, is "Call To Action", the last name in the list above, so
        // reordering those names would put the label under another view.
        engine::GameObject::create("Label", layout.child(6));
        layout.setActive(false);
        engine::GameObject::create("Filling", &go).setActive(false);
        go.setActive(active);
        return &go;
    }

    // What counts is the height of the safe area divided by its width: 1080 by 2244 gives about
    // 2.08. Passing 0 for homes or shops leaves that list empty.
    void buildPlacements(float safeWidth, float safeHeight, int homes = 2, int shops = 1) {
        // The current profile is copied and put back with a new safe area, so its other fields
        // stay as they were.
        engine::DeviceProfile profile = engine::Screen::profile();
        profile.safeArea = {0, 0, safeWidth, safeHeight};
        engine::Screen::setProfile(profile);
        // The controller is built on the first call and kept for the later cases of a table, which
        // is why clearPlacements() has to empty its queue.
        if (!ads) build();
        auto& go = engine::GameObject::create("NativeAdsManager");
        created_.push_back(&go);
        // The object stays inactive while the lists and the two in-level references are filled, so
        // that the manager finds them complete when setActive(true) wakes it.
        go.setActive(false);
        manager = &go.addComponent<NativeAdsManager>();
        for (int i = 0; i < homes; ++i) manager->nativeAdsHomeList.emplace_back(placeholder("Home " + std::to_string(i)));
        for (int i = 0; i < shops; ++i) manager->nativeAdsShopList.emplace_back(placeholder("Shop " + std::to_string(i)));
        // Both in-level placeholders start hidden, unlike the menu ones, so seeing one active
        // later means that NativeLevel() showed it.
        manager->nativeAdsGameTop.reset(placeholder("Top", false));
        manager->nativeAdsGameBottom.reset(placeholder("Bottom", false));
        go.setActive(true);
        step();  // the placement routine's first step
    }

    // An entry whose object is gone is given as "?", so it shows up as a mismatch in the
    // comparison instead of a null access.
    std::vector<std::string> order() const {
        std::vector<std::string> names;
        for (auto& ref : manager->nativeAdsGOList) names.push_back(ref ? ref->name() : "?");
        return names;
    }
    void allSwitchesOn() {
        Common::native_ad_home = Common::native_ad_shop = true;
        Common::native_ad_game_top = Common::native_ad_game_bottom = true;
    }
    // The name must belong to an object that the build made, since the result of find() is used
    // directly. Hidden objects have to be found too.
    bool shown(const char* name) { return find(name)->activeSelf(); }

    // The next case of a table starts from no placements.
    void clearPlacements() {
        // This destroys the manager's object as well, so the manager pointer must not be used
        // again until the next buildPlacements() sets it.
        for (auto* go : created_) engine::destroy(go);
        created_.clear();
        // The controller outlives the case, and its queue may still refer to the placeholders just
        // destroyed.
        ads->_native_object_list.clear();
        step();
    }

    NativeAdsManager* manager = nullptr;
    std::vector<engine::GameObject*> created_;
};

// One row: the safe area's size, the expected list in order, and whether the log should contain
// "notop".
struct SafeAreaCase {
    const char* name;
    float w, h;
    std::vector<std::string> order;
    bool notop;
};

// The ratios are 2100/1080 = 1.944, where no in-level placeholder takes part; 1950/1000 = 1.95 and
// 2200/1080 = 2.037, where the bottom one does; and 2244/1080 = 2.078, where both do. The second
// row pins the lower bound as belonging to the middle band.
TEST_F(NativePlacement, TheSafeAreaDecidesTheInLevelPlaceholders) {
    const SafeAreaCase cases[] = {
        {"below 1.95", 1080, 2100, {"Home 0", "Home 1", "Shop 0"}, false},
        {"1.95 exactly", 1000, 1950, {"Home 0", "Bottom", "Home 1", "Shop 0"}, true},
        {"below 2.05", 1080, 2200, {"Home 0", "Bottom", "Home 1", "Shop 0"}, true},
        {"2.05 and more", 1080, 2244, {"Home 0", "Bottom", "Top", "Home 1", "Shop 0"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, the "notop" logged by the third row would still be there for the fourth,
        // which expects none.
        engine::log::clearCaptured();
        allSwitchesOn();
        buildPlacements(c.w, c.h);
        EXPECT_TRUE(logContains("native ads"));
        EXPECT_TRUE(logContains(fmt::format("ScreenSafeArea ({:.1f}, {:.1f})", c.w, c.h)));
        EXPECT_EQ(order(), c.order);
        EXPECT_EQ(logContains("notop"), c.notop);
        // A level start shows exactly the in-level placeholders taking part.
        manager->NativeLevel();
        // The expected visibility is derived from the row's own list, so the two can't drift apart
        // when a row is changed.
        const bool hasTop = std::find(c.order.begin(), c.order.end(), "Top") != c.order.end();
        const bool hasBottom = std::find(c.order.begin(), c.order.end(), "Bottom") != c.order.end();
        EXPECT_EQ(manager->nativeAdsGameTop->activeSelf(), hasTop);
        EXPECT_EQ(manager->nativeAdsGameBottom->activeSelf(), hasBottom);
        // In a big level NativeLevel() must hide both again, including those the call above has
        // just shown. The flag is shared, so it is cleared before the next row, which expects a
        // normal level.
        Common::isBigLevel = true;
        manager->NativeLevel();
        EXPECT_FALSE(manager->nativeAdsGameTop->activeSelf());
        EXPECT_FALSE(manager->nativeAdsGameBottom->activeSelf());
        Common::isBigLevel = false;
        clearPlacements();
    }
}

// The safe area is tall enough for both in-level placeholders, so whatever is absent is absent
// because of its switch. The in-level ones go in behind the first menu entry, whatever its kind:
// with home off they follow "Shop 0".
TEST_F(NativePlacement, EachSwitchOffHidesItsPlaceholders) {
    struct Case {
        const char* name;
        bool home, shop, top, bottom;
        std::vector<std::string> order;
        std::vector<std::string> hidden;
    };
    const Case cases[] = {
        {"home off", false, true, true, true, {"Shop 0", "Bottom", "Top"}, {"Home 0", "Home 1"}},
        {"shop off", true, false, true, true, {"Home 0", "Bottom", "Top", "Home 1"}, {"Shop 0"}},
        {"top off", true, true, false, true, {"Home 0", "Bottom", "Home 1", "Shop 0"}, {"Top"}},
        {"bottom off", true, true, true, false, {"Home 0", "Top", "Home 1", "Shop 0"}, {"Bottom"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Common::native_ad_home = c.home;
        Common::native_ad_shop = c.shop;
        Common::native_ad_game_top = c.top;
        Common::native_ad_game_bottom = c.bottom;
        buildPlacements(1080, 2244);
        EXPECT_EQ(order(), c.order);
        // Top and Bottom start hidden, so checking them before a level start would prove nothing.
        manager->NativeLevel();
        for (const auto& name : c.hidden) EXPECT_FALSE(shown(name.c_str())) << name;
        clearPlacements();
    }
}

// With no menu entry to follow, the two come out as Top, Bottom, the reverse of their order behind
// a menu entry.
TEST_F(NativePlacement, NoMenuPlaceholdersPutTheInLevelOnesFirst) {
    allSwitchesOn();
    buildPlacements(1080, 2244, 0, 0);  // used to be an insert past the end of an empty list
    EXPECT_EQ(order(), (std::vector<std::string>{"Top", "Bottom"}));
}

TEST_F(NativePlacement, OfflineOrSwitchedOffNothingTakesPart) {
    // Each pass has one cause: the first is offline with natives on, the second is online with
    // natives off.
    for (bool offline : {true, false}) {
        SCOPED_TRACE(offline ? "offline" : "natives off");
        allSwitchesOn();
        engine::Application::config().internet = !offline;
        Common::is_native_on_off = offline;
        engine::log::clearCaptured();
        buildPlacements(1080, 2244);
        EXPECT_TRUE(logContains("skip native"));
        EXPECT_TRUE(manager->nativeAdsGOList.empty());
        // The home and shop placeholders were created active, so for them this shows that the
        // manager hid them.
        for (const char* name : {"Home 0", "Home 1", "Shop 0", "Top", "Bottom"}) EXPECT_FALSE(shown(name)) << name;
        manager->NativeLevel();  // does nothing for the rest of the scene
        EXPECT_FALSE(shown("Top"));
        EXPECT_FALSE(shown("Bottom"));
        clearPlacements();
    }
}

// The checks fall at 2.5, 7.5, 12.5 seconds and so on, half an interval away from each handover,
// so a frame more or less doesn't change the count. Five is two homes, one shop, Top and Bottom.
TEST_F(NativePlacement, PlaceholdersAreHandedOverFiveSecondsApart) {
    allSwitchesOn();
    buildPlacements(1080, 2244);
    // The direct network is not started: each placeholder waits in the controller's queue.
    EXPECT_TRUE(ads->_native_object_list.empty());
    waitSeconds(2.5);
    EXPECT_TRUE(ads->_native_object_list.empty());
    for (std::size_t handed = 1; handed <= 5; ++handed) {
        waitSeconds(5);
        EXPECT_EQ(ads->_native_object_list.size(), handed);
    }
    waitSeconds(10);
    EXPECT_EQ(ads->_native_object_list.size(), 5u);  // one pass, no more
    // The queue follows the order of the placement list: first "Home 0", then "Bottom".
    EXPECT_EQ(ads->_native_object_list.front()->name(), "Home 0");
    EXPECT_EQ(ads->_native_object_list[1]->name(), "Bottom");
}

}  // namespace
