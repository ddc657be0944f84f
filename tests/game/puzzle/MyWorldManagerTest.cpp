// MyWorld's catalogue: what a first start stores, how older stores grow,
// identifiers, a store that does not read, and - on the shipped "Gameplay"
// scene, by touch - choosing rooms, purchases by gold and by rewarded ad,
// placing and moving decorations, and what the first visit's tutorial refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../screens/ScreensFixture.h"
#include "engine/core/Transform.h"
#include "engine/harness/ObjectLookup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "game/ads/Advertisements.h"
#include "game/puzzle/MyWorldManager.h"
#include "game/puzzle/MyWorldOptions.h"

namespace myworld_test {
namespace {

// --- a small catalogue built in code ----------------------------------------------------

struct Counts {
    // The order is that of the tabs in the stored catalogue, 0 to 5. For example {2, 1, 1, 0, 1,
    // 1} gives two rooms, one background, one big item, no mascot, one hanging item and one group.
    int rooms, bgs, big, mascots, hang, groups;
};

// Holds a manager and bare options without the shipped scene. A test that needs an older store
// must write it to the preferences before calling build(), because the manager has already dealt
// with the store when build() returns.
class SmallCatalogue : public engine::testing::HarnessFixture {
protected:
    // Options are given identifiers as the catalogue is authored, unless a test names them.
    void build(Counts c, std::vector<std::string> roomIds = {}) {
        auto& host = engine::GameObject::create("Catalogue");
        auto option = [&](const std::string& name) -> engine::GameObject& {
            auto& go = engine::GameObject::create(name, &host);
            go.transform().makeRect();
            return go;
        };
        auto& managerObject = engine::GameObject::create("MyWorldManager");
        // The object stays inactive while its lists are filled. Otherwise the manager would wake
        // as soon as it is added, with no options to match against the store.
        managerObject.setActive(false);
        manager = &managerObject.addComponent<MyWorldManager>();
        for (int i = 0; i < c.rooms; ++i) {
            auto& o = option("room " + std::to_string(i)).addComponent<StaticItemOption>();
            // Positions past the end of roomIds fall back to the regular identifier, so a test
            // need only name the rooms up to the odd one.
            o.itemID = i < int(roomIds.size()) ? roomIds[i] : "room-" + std::to_string(i);
            manager->roomButtons.emplace_back(&o);
        }
        for (int i = 0; i < c.bgs; ++i) {
            auto& o = option("bg " + std::to_string(i)).addComponent<StaticItemOption>();
            o.itemID = "bg-" + std::to_string(i);
            manager->bgButtons.emplace_back(&o);
        }
        // The three kinds of decoration differ only in prefix and list. The prefix serves as both
        // object name and identifier, so "big-" with i = 0 gives "big-0".
        auto items = [&](int n, const char* prefix, std::vector<engine::Ref<ItemOption>>& list) {
            for (int i = 0; i < n; ++i) {
                auto& o = option(prefix + std::to_string(i)).addComponent<ItemOption>();
                o.itemID = prefix + std::to_string(i);
                list.emplace_back(&o);
            }
        };
        items(c.big, "big-", manager->bigButtons);
        items(c.mascots, "mascot-", manager->mascotButtons);
        items(c.hang, "hang-", manager->hangButtons);
        for (int i = 0; i < c.groups; ++i) {
            auto& o = option("group " + std::to_string(i)).addComponent<ItemGroupOption>();
            o.groupID = "group-" + std::to_string(i);
            manager->groupButtons.emplace_back(&o);
        }
        managerObject.setActive(true);
        step();  // the manager starts
    }
    std::string stored() { return prefs().getString("MyWorldItemsData"); }

    // Null until build() has run.
    MyWorldManager* manager = nullptr;
};

// What a first start writes for the counts {2, 1, 1, 0, 1, 1}. The mascot tab is kept with an
// empty list, so hanging items stay at tab 4 and groups at tab 5. Tests compare the whole string,
// so key order and spacing count too.
constexpr const char* kFirstCatalogue =
    R"({"ItemTabs":[{"Items":[{"ItemID":"room-0","IsUnlocked":true},{"ItemID":"room-1","IsUnlocked":false}]},)"
    R"({"Items":[{"ItemID":"bg-0","IsUnlocked":true}]},{"Items":[{"ItemID":"big-0","IsUnlocked":false}]},)"
    R"({"Items":[]},{"Items":[{"ItemID":"hang-0","IsUnlocked":false}]},)"
    R"({"Items":[{"ItemID":"group-0","IsUnlocked":false}]}]})";

TEST_F(SmallCatalogue, AFirstStartStoresOnlyTheFirstRoomAndBackgroundOpen) {
    build({2, 1, 1, 0, 1, 1});
    EXPECT_EQ(stored(), kFirstCatalogue);
    // The flag is stored apart from the catalogue text, so the two can disagree. Two tests below
    // start from a set flag with a broken or absent catalogue.
    EXPECT_EQ(PlayerData::IsGeneratedMyWorldItemsData(), 1);
    EXPECT_TRUE(manager->roomButtons[0]->isUnlocked);
    EXPECT_FALSE(manager->roomButtons[1]->isUnlocked);
    EXPECT_TRUE(manager->bgButtons[0]->isUnlocked);
    EXPECT_FALSE(manager->groupButtons[0]->isUnlocked);
    EXPECT_TRUE(logContains("tabs length6"));
}

TEST_F(SmallCatalogue, AStoreThatDoesNotReadStartsAFreshCatalogue) {
    PlayerData::SetIsGeneratedMyWorldItemsData(1);
    // The text stops in the middle of an entry, so it cannot be parsed even though the flag says a
    // catalogue was generated. Nothing is salvaged from the part before the cut: the result equals
    // a first start.
    prefs().setString("MyWorldItemsData", R"({"ItemTabs":[{"Items":[{"ItemID":"room-0","IsUnlocked":)");
    build({2, 1, 1, 0, 1, 1});
    EXPECT_TRUE(logContains("MyWorld: the stored catalogue does not read"));
    EXPECT_EQ(stored(), kFirstCatalogue);
    EXPECT_TRUE(manager->roomButtons[0]->isUnlocked);
}

TEST_F(SmallCatalogue, AStoreMarkedGeneratedWithoutItsCatalogueStartsAFreshOne) {
    PlayerData::SetIsGeneratedMyWorldItemsData(1);
    build({2, 1, 1, 0, 1, 1});
    EXPECT_TRUE(logContains("MyWorld: the store holds no catalogue"));
    EXPECT_EQ(stored(), kFirstCatalogue);
    EXPECT_TRUE(manager->roomButtons[0]->isUnlocked);
}

struct Migration {
    // Becomes the suffix of the test's name, so it must be unique and hold only letters and
    // digits.
    const char* name;
    const char* stored;
    // The options the current game offers. Where they outnumber the stored entries, the difference
    // is what the manager has to append.
    Counts counts;
    const char* afterGroupUnlock;  // what the next save writes, after group 0 is won
};

class Migrations : public SmallCatalogue, public ::testing::WithParamInterface<Migration> {};

// Each case goes through two stages: loading extends the catalogue in memory only, then winning
// group 0 saves all of it. With two groups and five stored tabs, the save holds group-0 open and
// group-1 locked.
TEST_P(Migrations, AnOlderStoreGrowsLockedAndIsRewrittenAtTheNextUnlock) {
    const Migration m = GetParam();
    PlayerData::SetIsGeneratedMyWorldItemsData(1);
    prefs().setString("MyWorldItemsData", m.stored);
    build(m.counts);
    EXPECT_EQ(stored(), m.stored) << "entries appended at set-up wait for the next save";
    // Any save would do to write out the appended entries. This one also shows that a group which
    // was itself just appended can be unlocked.
    manager->UnlockGroup(0);
    EXPECT_EQ(stored(), m.afterGroupUnlock);
    EXPECT_TRUE(manager->groupButtons[0]->isUnlocked);
}

INSTANTIATE_TEST_SUITE_P(
    Stores, Migrations,
    ::testing::Values(
        // Three rooms stored, five options: rooms 3 and 4 come locked; room 2 keeps its unlock.
        Migration{"FewerRooms",
                  R"({"ItemTabs":[{"Items":[{"ItemID":"room-0","IsUnlocked":true},{"ItemID":"room-1","IsUnlocked":false},)"
                  R"({"ItemID":"room-2","IsUnlocked":true}]},{"Items":[]},{"Items":[]},{"Items":[]},{"Items":[]},)"
                  R"({"Items":[{"ItemID":"group-0","IsUnlocked":false}]}]})",
                  {5, 0, 0, 0, 0, 1},
                  R"({"ItemTabs":[{"Items":[{"ItemID":"room-0","IsUnlocked":true},{"ItemID":"room-1","IsUnlocked":false},)"
                  R"({"ItemID":"room-2","IsUnlocked":true},{"ItemID":"room-3","IsUnlocked":false},)"
                  R"({"ItemID":"room-4","IsUnlocked":false}]},{"Items":[]},{"Items":[]},{"Items":[]},{"Items":[]},)"
                  R"({"Items":[{"ItemID":"group-0","IsUnlocked":true}]}]})"},
        // Five tabs stored: the sixth comes with every group locked.
        Migration{"FiveTabs",
                  R"({"ItemTabs":[{"Items":[{"ItemID":"room-0","IsUnlocked":true}]},{"Items":[]},{"Items":[]},)"
                  R"({"Items":[]},{"Items":[]}]})",
                  {1, 0, 0, 0, 0, 2},
                  R"({"ItemTabs":[{"Items":[{"ItemID":"room-0","IsUnlocked":true}]},{"Items":[]},{"Items":[]},)"
                  R"({"Items":[]},{"Items":[]},{"Items":[{"ItemID":"group-0","IsUnlocked":true},)"
                  R"({"ItemID":"group-1","IsUnlocked":false}]}]})"},
        // Fewer still: padded to six tabs rather than read past the end.
        Migration{"TwoTabs",
                  R"({"ItemTabs":[{"Items":[{"ItemID":"room-0","IsUnlocked":true}]},{"Items":[]}]})",
                  {1, 0, 1, 0, 0, 1},
                  R"({"ItemTabs":[{"Items":[{"ItemID":"room-0","IsUnlocked":true}]},{"Items":[]},)"
                  R"({"Items":[{"ItemID":"big-0","IsUnlocked":false}]},{"Items":[]},{"Items":[]},)"
                  R"({"Items":[{"ItemID":"group-0","IsUnlocked":true}]}]})"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SmallCatalogue, AnIdentifierWithNoPositionIsRejectedAtLoadAndItsUnlockIsNotStored) {
    build({2, 0, 0, 0, 0, 0}, {"room-0", "room-x"});
    EXPECT_TRUE(logContains("has the identifier 'room-x', which names no tab or no position"));
    const std::string before = stored();
    StaticItemOption& odd = *manager->roomButtons[1];
    // A price of zero rules out lack of gold as the reason nothing is stored. What remains is the
    // identifier: "room-x" gives tab 0 but position -1, so no stored entry matches it.
    odd.price = 0;
    manager->PurchaseStaticItem(odd);
    EXPECT_TRUE(odd.isUnlocked) << "shown open until the catalogue is next applied";
    EXPECT_EQ(stored(), before);
}

TEST_F(SmallCatalogue, AFreeDecorationsPurchaseButtonUnlocksNothing) {
    build({1, 1, 1, 0, 0, 0});
    ItemOption& item = *manager->bigButtons[0];
    // Set after the build, so the entry is already in the store as locked. The purchase must then
    // leave both the option and the stored text as they were.
    item.unlockType = UnlockType::Free;
    const std::string before = stored();
    item.PurchaseItem();
    EXPECT_FALSE(item.isUnlocked);
    EXPECT_EQ(stored(), before);
}

struct IdCase {
    const char* id;
    // In either field -1 means that the identifier gives no answer.
    int type, order;
};

// Tab and position are worked out independently. "sofa-1" has position 1 but no tab, while
// "mascot3" has tab 3 but no position for want of a dash. The number may have several digits, as
// in "big-12", and a further part is ignored, as in "room-4-b".
TEST(MyWorldIdentifiers, TabAndPositionComeFromTheIdentifier) {
    const IdCase cases[] = {
        {"room-0", 0, 0},     {"bg-5", 1, 5},      {"big-12", 2, 12},  {"mascot-3", 3, 3}, {"hang-7", 4, 7},
        {"bigroom-2", 0, 2},  // both words: the first one tested wins
        {"room-4-b", 0, 4},   {"room-", 0, -1},    {"room-x", 0, -1},  {"mascot3", 3, -1}, {"sofa-1", -1, 1},
        {"", -1, -1},
    };
    for (const IdCase& c : cases) {
        EXPECT_EQ(mw::itemTypeOf(c.id), c.type) << c.id;
        EXPECT_EQ(mw::itemOrderOf(c.id), c.order) << c.id;
    }
    // Groups have their own lookup for the tab but share the one for the position. The group
    // lookup answers -1 for the identifier of a decoration.
    EXPECT_EQ(mw::groupTypeOf("group-0"), 5);
    EXPECT_EQ(mw::itemOrderOf("group-0"), 0);
    EXPECT_EQ(mw::groupTypeOf("mascot-0"), -1);
}

// --- the shipped screen, by touch ------------------------------------------------------------

constexpr const char* kPages = "MyWorld Canvas/Safe Area/Catalogue/Pages/";
constexpr const char* kTabs = "MyWorld Canvas/Safe Area/Catalogue/Tabs/";
constexpr const char* kRoom = "MyWorld Canvas/Safe Area/Room Area/Room";

// Works on the shipped scene, where the options, prices and sprites come from the content. The
// indices used in these tests, such as room 1 for gold and room 2 for an ad, therefore depend on
// that content.
class MyWorldScreen : public screens_test::GameplayFixture {
protected:
    void SetUp() override {
        GameplayFixture::SetUp();
        // This is a static value, so a code left by an earlier test would otherwise still be there
        // and could satisfy a check on it.
        Advertisements::TYPE_REWARD = 0;
    }
    void openMyWorld(int gold = 0) {
        // Gold is set before the scene is entered, so the screen opens with the amount already in
        // place.
        PlayerData::SetGold(gold);
        enter(3);
        tap(kMyWorldButton);
        ASSERT_TRUE(shown("MyWorld Canvas"));
    }
    std::string option(const char* page, int i) { return std::string(kPages) + page + "/Viewport/Content/" + std::to_string(i); }
    std::string stored() { return prefs().getString("MyWorldItemsData"); }
    bool storedOpen(const std::string& id) {
        // Looks for the entry's exact text, with ItemID before IsUnlocked and no spaces. It also
        // answers false when the entry is absent, so false does not prove that a locked entry is
        // stored.
        return stored().find(R"({"ItemID":")" + id + R"(","IsUnlocked":true})") != std::string::npos;
    }
    std::string lastSound() {
        auto shots = recording().oneShots();
        // With no sound played yet there is no last element to read, so the answer is an empty
        // name.
        return shots.empty() ? "" : shots.back();
    }
    // Lists the children in sibling order, and later siblings draw over earlier ones, so back() is
    // the topmost decoration. The list is a snapshot: fetch it again after an item is placed,
    // raised or removed.
    std::vector<engine::GameObject*> placed() {
        std::vector<engine::GameObject*> out;
        engine::Transform& items = find(std::string(kRoom) + "/Items")->transform();
        for (std::size_t i = 0; i < items.childCount(); ++i) out.push_back(&items.getChild(i)->gameObject());
        return out;
    }
    // Needs the scene to be loaded, since it dereferences the existing manager without a check.
    MyWorldManager& manager() { return *MyWorldManager::Existing(); }
};

struct GoldCase {
    int gold;
    bool bought;
};

class GoldPurchase : public MyWorldScreen, public ::testing::WithParamInterface<GoldCase> {};

// The two cases sit on either side of the price. With 99 the gold stays 99, the button stays and
// "click" is heard. With 100 the gold drops to 0, the button goes, the room is stored open and
// "coin" is heard.
TEST_P(GoldPurchase, ARoomPricedAtAHundredNeedsAHundred) {
    const GoldCase c = GetParam();
    openMyWorld(c.gold);
    tap(option("Rooms", 1) + "/Buy Btn");  // the second room costs 100
    EXPECT_EQ(manager().roomButtons[1]->isUnlocked, c.bought);
    EXPECT_EQ(storedOpen("room-1"), c.bought);
    EXPECT_EQ(PlayerData::Gold(), c.bought ? c.gold - 100 : c.gold);
    EXPECT_EQ(text("MyWorld Canvas/Safe Area/Header/Gold/Amount"), std::to_string(PlayerData::Gold()));
    EXPECT_EQ(lastSound(), c.bought ? "coin" : "click");
    EXPECT_EQ(shown(option("Rooms", 1) + "/Buy Btn"), !c.bought);
}

INSTANTIATE_TEST_SUITE_P(Gold, GoldPurchase, ::testing::Values(GoldCase{99, false}, GoldCase{100, true}),
                         [](const auto& info) { return "Gold" + std::to_string(info.param.gold); });

TEST_F(MyWorldScreen, OnlyAnUnlockedRoomIsChosenAndTheChoiceIsStored) {
    openMyWorld(100);
    auto* picture = find(kRoom)->getComponent<engine::Image>();
    // A copy taken before any choice, so that the picture can be compared with it after the
    // refused tap and again after the accepted one.
    const engine::Sprite first = picture->sprite();
    EXPECT_TRUE(shown(option("Rooms", 0) + "/Tick"));
    tap(option("Rooms", 1));  // locked
    EXPECT_EQ(PlayerData::MW_Room(), 0);
    EXPECT_TRUE(shown(option("Rooms", 0) + "/Tick"));
    EXPECT_FALSE(shown(option("Rooms", 1) + "/Tick"));
    EXPECT_EQ(picture->sprite(), first);

    tap(option("Rooms", 1) + "/Buy Btn");
    // Buying and choosing are separate taps: the purchase unlocks the room, and this second tap on
    // the entry makes it the chosen one.
    tap(option("Rooms", 1));
    EXPECT_EQ(PlayerData::MW_Room(), 1);
    EXPECT_TRUE(shown(option("Rooms", 1) + "/Tick"));
    EXPECT_FALSE(shown(option("Rooms", 0) + "/Tick"));
    EXPECT_EQ(picture->sprite(), manager().roomSprites[1]);
    EXPECT_NE(picture->sprite(), first);
}

TEST_F(MyWorldScreen, AStoredChoiceOutsideTheCatalogueIsTreatedAsLocked) {
    PlayerData::SetMW_Room(9);
    PlayerData::SetMW_Background(-1);
    openMyWorld();
    // The stored values are left as they are, neither clamped nor reset to 0. They change only
    // when the player chooses something.
    EXPECT_EQ(PlayerData::MW_Room(), 9);
    EXPECT_EQ(PlayerData::MW_Background(), -1);
    for (int i = 0; i < 6; ++i) EXPECT_FALSE(shown(option("Rooms", i) + "/Tick")) << i;
    // The player can still choose an unlocked one.
    tap(option("Rooms", 0));
    EXPECT_EQ(PlayerData::MW_Room(), 0);
}

TEST_F(MyWorldScreen, ABackgroundIsChosenOnItsOwnTab) {
    openMyWorld(100);
    tap(std::string(kTabs) + "Backgrounds");
    ASSERT_TRUE(shown(std::string(kPages) + "Backgrounds"));
    EXPECT_FALSE(shown(std::string(kPages) + "Rooms"));
    EXPECT_TRUE(shown(std::string(kTabs) + "Backgrounds/On"));
    EXPECT_FALSE(shown(std::string(kTabs) + "Rooms/On"));
    // The request is required only when is_first_inters_OK is set. With the flag unset this line
    // passes whatever the log holds.
    EXPECT_TRUE(logContains("[Ads] interstitial myworld requested") || !Utilities::Common::is_first_inters_OK);
    tap(option("Backgrounds", 1) + "/Buy Btn");
    tap(option("Backgrounds", 1));
    EXPECT_EQ(PlayerData::MW_Background(), 1);
    EXPECT_EQ(find("Background Canvas/MyWorld Background")->getComponent<engine::Image>()->sprite(),
              manager().myWorldBGSprites[1]);
}

// The button records a reward code and asks for the ad, but unlocks nothing. The unlock calls take
// no argument, so the manager itself has to remember which entry was asked for. Rooms go through
// code 8 and decorations through code 9.
TEST_F(MyWorldScreen, AnAdPricedEntryAsksForARewardedAdAndOpensOnlyWithItsReward) {
    openMyWorld();
    tap(option("Rooms", 2) + "/Buy Btn");  // a rewarded-ad room
    EXPECT_EQ(Advertisements::TYPE_REWARD, 8);
    EXPECT_TRUE(logContains("[Ads] rewarded (8) requested"));
    EXPECT_FALSE(manager().roomButtons[2]->isUnlocked) << "no ad was watched";
    EXPECT_FALSE(storedOpen("room-2"));
    manager().UnlockStatic();  // what the reward dispatch calls for code 8
    EXPECT_TRUE(manager().roomButtons[2]->isUnlocked);
    EXPECT_TRUE(storedOpen("room-2"));
    EXPECT_TRUE(logContains("unlock ?"));

    tap(std::string(kTabs) + "Hanging");
    tap(option("Hanging", 2) + "/Buy Btn");  // a rewarded-ad decoration
    EXPECT_EQ(Advertisements::TYPE_REWARD, 9);
    EXPECT_FALSE(manager().hangButtons[2]->isUnlocked);
    manager().UnlockItem();  // code 9
    EXPECT_TRUE(manager().hangButtons[2]->isUnlocked);
    EXPECT_TRUE(storedOpen("hang-2"));
    // The ad route costs no gold, and the whole test ran with none.
    EXPECT_EQ(PlayerData::Gold(), 0);
}

TEST_F(MyWorldScreen, DecorationsArePlacedAtOneAndAFifthOfTheirSizeMovedInsideTheRoomAndRemoved) {
    openMyWorld(100);
    tap(std::string(kTabs) + "Big Items");
    tap(option("Big Items", 1));  // locked: nothing
    EXPECT_TRUE(placed().empty());
    tap(option("Big Items", 1) + "/Buy Btn");
    tap(option("Big Items", 1));
    // The same entry tapped twice gives two separate copies, so a tap on an unlocked decoration
    // adds one each time and does not toggle it.
    tap(option("Big Items", 1));
    ASSERT_EQ(placed().size(), 2u);
    for (engine::GameObject* item : placed()) {
        EXPECT_FLOAT_EQ(item->transform().localScale().x, 1.2f);
        EXPECT_FLOAT_EQ(item->transform().localScale().y, 1.2f);
        EXPECT_EQ(item->transform().sizeDelta(), (engine::Vec2{128, 128})) << "the sprite's native size";
        EXPECT_EQ(item->getComponent<PlaceableItem>()->ItemID(), "big-1");
    }
    // The newer one lies on top; a drag far past the room's corner leaves it at the corner.
    engine::GameObject* moved = placed()[1];
    engine::GameObject* other = placed()[0];
    // The finger ends near the top left of the screen, outside the room. The item's position, not
    // its outer edge, is held to the room's rectangle, so it comes to rest exactly on the corner
    // at xMin and yMax.
    drag(engine::screenCentreOf(*moved), engine::Vec2{5, 1910});
    const engine::Rect room = find(kRoom)->transform().worldRect();
    const engine::Vec3 at = moved->transform().position();
    EXPECT_NEAR(at.x, room.xMin(), 1e-3f);
    EXPECT_NEAR(at.y, room.yMax(), 1e-3f);

    // The other one's controls: above the moved one, then away.
    tap(engine::screenCentreOf(*other->findChild("On Top")));
    // Raising an item makes it the last sibling, which is why the end of the list tells what lies
    // on top.
    EXPECT_EQ(placed().back(), other);
    drag(engine::screenCentreOf(*moved), engine::Vec2{300, 900});
    EXPECT_EQ(placed().back(), moved) << "the one moved draws above the others";
    tap(engine::screenCentreOf(*other->findChild("Remove")));
    // The children are counted a frame later, so that a removal taking effect at the end of the
    // frame is included.
    step();
    ASSERT_EQ(placed().size(), 1u);
    EXPECT_EQ(placed()[0], moved);
    EXPECT_FALSE(prefs().hasKey("MyWorldPlaced")) << "placed decorations are not stored";
}

TEST_F(MyWorldScreen, DuringTheFirstVisitTabsStayAndPricedRoomsAreNotSold) {
    PlayerData::SetGold(500);
    enter(3);
    // Set before the screen is opened, so that opening it already counts as the first visit.
    manager().SetIsTutorial(true);  // as the screen controller's tour does
    tap(kMyWorldButton);
    tap(std::string(kTabs) + "Backgrounds");
    EXPECT_FALSE(shown(std::string(kPages) + "Backgrounds"));
    EXPECT_TRUE(shown(std::string(kPages) + "Rooms"));
    // The 500 gold would cover the price of 100, so only the tutorial can be the reason for the
    // refusal.
    tap(option("Rooms", 1) + "/Buy Btn");
    EXPECT_FALSE(manager().roomButtons[1]->isUnlocked);
    EXPECT_EQ(PlayerData::Gold(), 500);
    waitSeconds(0.6);
    auto* scroll = find(std::string(kPages) + "Rooms")->getComponent<engine::ScrollRect>();
    EXPECT_FALSE(scroll->enabled()) << "the room page holds still while the hand points";
    // Room 3 accepts the purchase that room 1 was refused. Once it has been bought and chosen the
    // tutorial is over, the page scrolls again and the tabs respond.
    tap(option("Rooms", 3) + "/Buy Btn");
    tap(option("Rooms", 3));
    EXPECT_FALSE(manager().IsTutorial());
    EXPECT_TRUE(scroll->enabled());
    tap(std::string(kTabs) + "Backgrounds");
    EXPECT_TRUE(shown(std::string(kPages) + "Backgrounds"));
}

}  // namespace
}  // namespace myworld_test
