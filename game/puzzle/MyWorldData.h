#pragma once
// The MyWorld catalogue's unlock state, stored as JSON under
// "MyWorldItemsData": one tab per catalogue tab, one entry per option.
#include <string>
#include <tuple>
#include <vector>

#include "engine/json/Fields.h"

struct ItemData {
    std::string ItemID;
    bool IsUnlocked = false;
};
SR_JSON_RECORD(ItemData, ItemID, IsUnlocked)

struct ItemTab {
    std::vector<ItemData> Items;

    // Does nothing for a position outside the tab.
    void ChangeItemState(int order, bool isUnlocked);
};
SR_JSON_RECORD(ItemTab, Items)

struct MyWorldAllItemsData {
    std::vector<ItemTab> ItemTabs;
};
SR_JSON_RECORD(MyWorldAllItemsData, ItemTabs)

// Kept for older saves' type list; holds nothing.
struct MyWorldSaves {};

// The catalogue's tabs, in stored order.
namespace mw {
constexpr int kTabCount = 6;
constexpr int kRoomTab = 0, kBackgroundTab = 1, kBigTab = 2, kMascotTab = 3, kHangTab = 4, kGroupTab = 5;
// Identifier prefixes by tab: an entry's identifier is its prefix and its position.
inline constexpr const char* kPrefixes[kTabCount] = {"room-", "bg-", "big-", "mascot-", "hang-", "group-"};

// The tab an identifier names: the first of "room", "bg", "big", "mascot" and
// "hang" it contains (0 to 4), else -1. Groups are told apart by their own option.
int itemTypeOf(const std::string& id);
// 5 when the identifier contains "group", else -1.
int groupTypeOf(const std::string& id);
// The decimal number after the first '-' up to the next one; -1 when there is none.
int itemOrderOf(const std::string& id);
}  // namespace mw
