/*
 * Keeps the decoration catalogue's unlock state in memory and in the preferences store, and drives
 * the option buttons from it. awake lines up the picture lists, start then makes or reads the
 * catalogue, and SetUpItemsOnFirst applies it; the order matters because choosing a room needs
 * both the pictures and the unlock flags. Set-up matches buttons to entries by position, while a
 * purchase or reward finds its entry through the option's identifier. Each unlock changes the
 * option first, then the entry, and then writes the whole catalogue as one JSON text. The tutorial
 * flag blocks tab switching and priced purchases, and choosing room 3 clears it.
 */
#include "game/puzzle/MyWorldManager.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/json/Record.h"
#include "engine/prefs/Prefs.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/ads/Advertisements.h"
#include "game/framework/Debug.h"
#include "game/framework/LanguageChild.h"
#include "game/puzzle/Room.h"  // GameManager.h needs it complete
#include "game/puzzle/GameManager.h"
#include "game/puzzle/MyWorldOptions.h"
#include "game/screens/AudioManager.h"
#include "game/screens/UIController.h"
#include "game/state/PlayerData.h"

// PurchaseStaticItem has two overloads, so its entry needs the cast to pick the one taking an
// object pointer.
SR_REGISTER(MyWorldManager, engine::Component, "MyWorldManager") {
    t.field("itemTabONButtons", &MyWorldManager::itemTabONButtons)
        .field("itemTabOFFButtons", &MyWorldManager::itemTabOFFButtons)
        .field("itemTabs", &MyWorldManager::itemTabs)
        .field("roomImage", &MyWorldManager::roomImage)
        .field("roomSprites", &MyWorldManager::roomSprites)
        .field("roomTicks", &MyWorldManager::roomTicks)
        .field("myWorldBG", &MyWorldManager::myWorldBG)
        .field("myWorldBGSprites", &MyWorldManager::myWorldBGSprites)
        .field("myWorldBGTicks", &MyWorldManager::myWorldBGTicks)
        .field("RoomGO", &MyWorldManager::RoomGO)
        .field("roomButtons", &MyWorldManager::roomButtons)
        .field("bgButtons", &MyWorldManager::bgButtons)
        .field("bigButtons", &MyWorldManager::bigButtons)
        .field("mascotButtons", &MyWorldManager::mascotButtons)
        .field("hangButtons", &MyWorldManager::hangButtons)
        .field("groupButtons", &MyWorldManager::groupButtons)
        .field("placeableItemPrefab", &MyWorldManager::placeableItemPrefab)
        .field("handTutorial", &MyWorldManager::handTutorial)
        .field("tutorial", &MyWorldManager::tutorial)
        .field("tutorialText", &MyWorldManager::tutorialText)
        .method("SetUpItemsOnFirst", &MyWorldManager::SetUpItemsOnFirst)
        .method("ToggleItemTab", &MyWorldManager::ToggleItemTab)
        .method("ChangeRoom", &MyWorldManager::ChangeRoom)
        .method("ChangeBackground", &MyWorldManager::ChangeBackground)
        .method("PurchaseStaticItem", static_cast<void (MyWorldManager::*)(engine::GameObject*)>(
                                          &MyWorldManager::PurchaseStaticItem))
        .method("UnlockStatic", &MyWorldManager::UnlockStatic)
        .method("UnlockItem", &MyWorldManager::UnlockItem)
        .method("UnlockGroup", &MyWorldManager::UnlockGroup)
        .method("SaveMyWorldItemsData", &MyWorldManager::SaveMyWorldItemsData);
}

namespace {
constexpr const char* kCatalogueKey = "MyWorldItemsData";
// The room the first visit leads to: free, and the one that ends the tutorial.
constexpr int kTutorialRoom = 3;
// Put in Advertisements::TYPE_REWARD before the ad is shown, so that the reward can be told apart
// from a decoration's.
constexpr int kRewardUnlockStatic = 8;

// Other singletons this file reaches.
AudioManager* audio() { return AudioManager::Existing(); }
UIController* uiController() { return UIController::Existing(); }
Advertisements* advertisements() { return Advertisements::Existing(); }
void checkShowInterstitialAdMyworld() {
    if (auto* gm = GameManager::Instance()) gm->CheckShowInterstitialAdMyworld();
}

// The guide's line: the table's text for the key when the label is a
// translated one, else the English.
void setGuide(const engine::Ref<engine::Text>& label, const char* key, const char* english) {
    // A label without the translation component goes straight to the English line. With one, the
    // key is set before changeLan runs, and the result is kept only if it is neither empty nor the
    // key itself; otherwise the English replaces it.
    engine::Text* t = label.get();
    if (!t) return;
    if (auto* translated = t->gameObject().getComponent<LanguageChild>()) {
        translated->_key = key;
        translated->changeLan({});
        if (!t->text().empty() && t->text() != key) return;
    }
    t->setText(english);
}
void showObject(const engine::Ref<engine::GameObject>& go, bool on) {
    if (auto* o = go.get()) o->setActive(on);
}
template <class T>
T* at(const std::vector<engine::Ref<T>>& list, int i) {
    // Gives null for a negative position, one past the end, or an empty reference, so callers need
    // a single null test.
    return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(i)].get() : nullptr;
}

// The option's own picture: the image on child 0 (rooms) or on child 0 of child 0 (backgrounds).
engine::Sprite pictureOf(const StaticItemOption* option, int depth) {
    if (!option) return {};
    const engine::Transform* t = &option->transform();
    // Walks down first children, depth steps in all. A missing child or a missing image gives an
    // empty sprite, so the caller's list still gets one element per option.
    for (int d = 0; d < depth; ++d) {
        if (t->childCount() == 0) return {};
        t = t->getChild(0);
    }
    auto* image = t->gameObject().getComponent<engine::Image>();
    return image ? image->sprite() : engine::Sprite{};
}
engine::Ref<engine::GameObject> tickOf(const StaticItemOption* option) {
    engine::Ref<engine::GameObject> tick;
    // The tick is the option's second child. An option with fewer than two children yields an
    // empty reference, which showObject passes over.
    if (option && option->transform().childCount() > 1) tick.reset(&option->transform().getChild(1)->gameObject());
    return tick;
}

}  // namespace

void MyWorldManager::awake() {
    NewestSingleton::awake();
    // Read before any pulse has changed the scale; HandRoutine and endTutorial both go back to
    // this value.
    if (auto* hand = handTutorial.get()) handScale_ = hand->transform().localScale();
    // Only an object without a parent is asked to outlive scene changes; a nested one shares its
    // parent's lifetime.
    if (!gameObject().parent()) engine::dontDestroyOnLoad(&gameObject());
    // The pictures and ticks follow the options; lists out of step are refilled from them.
    if (roomSprites.size() != roomButtons.size() || roomTicks.size() != roomButtons.size()) {
        roomSprites.clear();
        roomTicks.clear();
        for (auto& option : roomButtons) {
            roomSprites.push_back(pictureOf(option.get(), 1));
            roomTicks.push_back(tickOf(option.get()));
        }
    }
    // Either list being out of step rebuilds both, so a picture and a tick at one position belong
    // to the same option. Backgrounds keep their picture one level deeper than rooms, hence depth
    // 2.
    if (myWorldBGSprites.size() != bgButtons.size() || myWorldBGTicks.size() != bgButtons.size()) {
        myWorldBGSprites.clear();
        myWorldBGTicks.clear();
        for (auto& option : bgButtons) {
            myWorldBGSprites.push_back(pictureOf(option.get(), 2));
            myWorldBGTicks.push_back(tickOf(option.get()));
        }
    }
}

void MyWorldManager::start() {
    // A store that says its catalogue was made but holds none would lock even the first room.
    const bool missing = !engine::prefs().hasKey(kCatalogueKey);
    if (PlayerData::IsGeneratedMyWorldItemsData() != 0 && missing)
        Debug::LogError("MyWorld: the store holds no catalogue; starting a fresh one");
    // Two cases lead to a fresh catalogue: the flag was never set, or the flag is set but the key
    // is gone. Only the second is logged as an error.
    if (PlayerData::IsGeneratedMyWorldItemsData() == 0 || missing) {
        {
            // Groups the catalogue and the flag that says it exists, so they are stored together.
            // The inner braces end the batch before the flush below.
            engine::PrefsBatch batch;
            generateFirstCatalogue();
            PlayerData::SetIsGeneratedMyWorldItemsData(1);
        }
        engine::prefs().flush();
    }
    // A catalogue just generated is read back here as well, so both paths end with the state that
    // the store holds.
    if (engine::prefs().hasKey(kCatalogueKey)) loadCatalogue();
    checkIdentifiers();
    SetUpItemsOnFirst();
}

// --- the catalogue -------------------------------------------------------------------

void MyWorldManager::generateFirstCatalogue() {
    // Drops whatever was in memory and starts from six empty tabs.
    AllItemsData.ItemTabs.assign(mw::kTabCount, ItemTab{});
    // The order of these counts must follow the tab constants, because the loop uses one index for
    // counts, tabs and prefixes.
    const std::size_t counts[mw::kTabCount] = {roomButtons.size(),   bgButtons.size(),   bigButtons.size(),
                                               mascotButtons.size(), hangButtons.size(), groupButtons.size()};
    for (int tab = 0; tab < mw::kTabCount; ++tab)
        for (std::size_t i = 0; i < counts[tab]; ++i) {
            // Only the first room and the first background begin unlocked: "room-0" and "bg-0" are
            // open, while "room-1" and "big-0" are locked.
            const bool open = i == 0 && (tab == mw::kRoomTab || tab == mw::kBackgroundTab);
            AllItemsData.ItemTabs[tab].Items.push_back({mw::kPrefixes[tab] + std::to_string(i), open});
        }
    WriteMyWorldItemsData();
}

void MyWorldManager::loadCatalogue() {
    std::string error;
    // The parse goes into a separate value, so a failure leaves AllItemsData untouched until the
    // fallback replaces it.
    auto parsed = engine::tryFromJson<MyWorldAllItemsData>(engine::prefs().getString(kCatalogueKey), &error);
    if (parsed) {
        AllItemsData = std::move(*parsed);
        return;
    }
    // Unlocks that cannot be read are lost either way; a fresh catalogue at least opens the free entries.
    Debug::LogError(fmt::format("MyWorld: the stored catalogue does not read ({}); starting a fresh one", error));
    {
        engine::PrefsBatch batch;
        generateFirstCatalogue();
    }
    engine::prefs().flush();
}

void MyWorldManager::checkIdentifiers() const {
    // Both halves of an identifier are needed to find its entry: "room-4" passes, while "room" has
    // no position and "4" has no tab. A failure is only logged; the option stays in use.
    auto check = [](const std::string& id, int type, int tab, int position) {
        if (type >= 0 && mw::itemOrderOf(id) >= 0) return;
        Debug::LogError(fmt::format("MyWorld: option {} of tab {} has the identifier '{}', which names no tab or no "
                                    "position; its unlocks are not saved",
                                    position, tab, id));
    };
    for (std::size_t i = 0; i < roomButtons.size(); ++i)
        if (auto* o = roomButtons[i].get()) check(o->itemID, o->GetItemType(), mw::kRoomTab, int(i));
    for (std::size_t i = 0; i < bgButtons.size(); ++i)
        if (auto* o = bgButtons[i].get()) check(o->itemID, o->GetItemType(), mw::kBackgroundTab, int(i));
    const std::vector<engine::Ref<ItemOption>>* items[] = {&bigButtons, &mascotButtons, &hangButtons};
    // The three decoration lists stand in tab order, so k of 0, 1 and 2 gives tabs 2, 3 and 4.
    for (int k = 0; k < 3; ++k)
        for (std::size_t i = 0; i < items[k]->size(); ++i)
            if (auto* o = (*items[k])[i].get()) check(o->itemID, o->GetItemType(), mw::kBigTab + k, int(i));
    // Groups are checked through groupID and their own type lookup, which recognises the word
    // "group".
    for (std::size_t i = 0; i < groupButtons.size(); ++i)
        if (auto* o = groupButtons[i].get()) check(o->groupID, o->GetItemType(), mw::kGroupTab, int(i));
}

bool MyWorldManager::SetEntryState(int tab, int order, bool isUnlocked) {
    // An identifier that does not parse arrives here as -1, and is refused along with positions
    // past the end. Callers use the false result to skip writing a catalogue that has not changed.
    if (tab < 0 || tab >= static_cast<int>(AllItemsData.ItemTabs.size())) return false;
    ItemTab& items = AllItemsData.ItemTabs[static_cast<std::size_t>(tab)];
    if (order < 0 || order >= static_cast<int>(items.Items.size())) return false;
    items.ChangeItemState(order, isUnlocked);
    return true;
}

bool MyWorldManager::isEntryUnlocked(int tab, int index) const {
    // A stored choice outside the catalogue counts as locked.
    if (tab < 0 || tab >= static_cast<int>(AllItemsData.ItemTabs.size())) return false;
    const auto& items = AllItemsData.ItemTabs[static_cast<std::size_t>(tab)].Items;
    // The range test comes first, so the element is read only for a valid index.
    return index >= 0 && index < static_cast<int>(items.size()) && items[static_cast<std::size_t>(index)].IsUnlocked;
}

void MyWorldManager::WriteMyWorldItemsData() {
    // The whole catalogue is serialised each time, so one changed flag rewrites every tab.
    const std::string text = engine::toJson(AllItemsData);
    Debug::LogCheck(text);
    engine::prefs().setString(kCatalogueKey, text);
}

void MyWorldManager::SaveMyWorldItemsData() {
    // The text must be set before the flush for this change to be part of it.
    WriteMyWorldItemsData();
    engine::prefs().flush();
}

// --- applying it to the buttons -----------------------------------------------------------

void MyWorldManager::SetUpItemsOnFirst() {
    // Both choices are checked against the catalogue, not the buttons, so they can run before the
    // options receive their state.
    ChangeBackground(PlayerData::MW_Background());
    // If the stored room is 3 and it is unlocked, this ends the tutorial, and the test near the
    // end of this method then returns early.
    ChangeRoom(PlayerData::MW_Room());
    // ChangeRoom returns before sizing when the stored room is locked; this call sizes the picture
    // in that case too.
    if (auto* image = roomImage.get()) image->setNativeSize();

    auto& tabs = AllItemsData.ItemTabs;
    // A catalogue stored with fewer tabs grows to the five decoration tabs first.
    while (tabs.size() < mw::kTabCount - 1) tabs.emplace_back();
    // By position: the stored identifiers are not consulted.
    auto apply = [&](int tab, std::size_t count, auto&& setOption) {
        // Looked up by tab index on each call, because tabs may have grown since the previous one.
        auto& items = tabs[static_cast<std::size_t>(tab)].Items;
        for (std::size_t i = 0; i < count; ++i) {
            if (i < items.size()) {
                setOption(i, items[i].IsUnlocked);
            } else {
                // An option the catalogue does not know yet is locked and given an entry. With 3
                // stored entries and 5 rooms, positions 3 and 4 add "room-3" and "room-4". Each
                // append lands exactly at i, since every earlier position is already filled. Extra
                // stored entries are kept, and the additions reach the store with the next
                // catalogue write.
                setOption(i, false);
                items.push_back({mw::kPrefixes[tab] + std::to_string(i), false});
            }
        }
    };
    auto statics = [&](const std::vector<engine::Ref<StaticItemOption>>& list) {
        // The capture refers to the member list passed in, not to a local copy, so the returned
        // function stays valid after statics returns.
        return [&list](std::size_t i, bool on) {
            if (auto* o = list[i].get()) o->SetIsUnlocked(on);
        };
    };
    auto items = [&](const std::vector<engine::Ref<ItemOption>>& list) {
        return [&list](std::size_t i, bool on) {
            if (auto* o = list[i].get()) o->SetIsUnlocked(on);
        };
    };
    apply(mw::kRoomTab, roomButtons.size(), statics(roomButtons));
    apply(mw::kBackgroundTab, bgButtons.size(), statics(bgButtons));
    apply(mw::kBigTab, bigButtons.size(), items(bigButtons));
    apply(mw::kMascotTab, mascotButtons.size(), items(mascotButtons));
    apply(mw::kHangTab, hangButtons.size(), items(hangButtons));
    Debug::Log(fmt::format("tabs length{}", tabs.size()));
    // A catalogue stored with five tabs gets its group tab here, before the apply call that
    // indexes it.
    if (tabs.size() < mw::kTabCount) tabs.emplace_back();
    apply(mw::kGroupTab, groupButtons.size(), [this](std::size_t i, bool on) {
        if (auto* o = groupButtons[i].get()) o->SetIsUnlocked(on);
    });

    if (!isTutorial) return;
    showObject(handTutorial, true);
    // A repeated call replaces the running hand routine, so two of them never move the hand at
    // once.
    stopRoutine(handRoutine_);
    handRoutine_ = startRoutine(HandRoutine());
    showObject(tutorial, true);
    setGuide(tutorialText, "my_world_tutorial_select", "Please select the room first !");
}

void MyWorldManager::ToggleItemTab(int index) {
    // The tutorial needs page 0, which holds the rooms, so the tabs do not react until it ends.
    if (isTutorial) return;
    // The three lists may differ in length; the loop covers the longest and tests each list
    // separately. For index 2, position 2 shows its ON button and page and hides its OFF button,
    // and other positions do the reverse. An index outside the lists leaves no page showing.
    const std::size_t n = std::max({itemTabONButtons.size(), itemTabOFFButtons.size(), itemTabs.size()});
    for (std::size_t i = 0; i < n; ++i) {
        const bool selected = static_cast<int>(i) == index;
        if (i < itemTabONButtons.size()) showObject(itemTabONButtons[i], selected);
        if (i < itemTabOFFButtons.size()) showObject(itemTabOFFButtons[i], !selected);
        if (i < itemTabs.size()) showObject(itemTabs[i], selected);
    }
    checkShowInterstitialAdMyworld();
}

void MyWorldManager::ChangeBackground(int index) {
    Debug::Log(std::to_string(AllItemsData.ItemTabs.size()));
    // This also rejects negative indexes, which is why only the upper bound is tested before the
    // sprite is read.
    if (!isEntryUnlocked(mw::kBackgroundTab, index)) return;
    if (auto* bg = myWorldBG.get(); bg && index < static_cast<int>(myWorldBGSprites.size()))
        bg->setSprite(myWorldBGSprites[static_cast<std::size_t>(index)]);
    // The choice is recorded even when there was no image or sprite to show for it.
    PlayerData::SetMW_Background(index);
    for (std::size_t i = 0; i < myWorldBGTicks.size(); ++i) showObject(myWorldBGTicks[i], static_cast<int>(i) == index);
}

void MyWorldManager::ChangeRoom(int index) {
    // A locked or unknown room changes nothing: the picture, the stored choice and the ticks all
    // stay.
    if (!isEntryUnlocked(mw::kRoomTab, index)) return;
    Debug::Log("bruh");
    if (auto* image = roomImage.get(); image && index < static_cast<int>(roomSprites.size())) {
        image->setSprite(roomSprites[static_cast<std::size_t>(index)]);
        // The size is taken from the sprite, so this has to follow setSprite.
        image->setNativeSize();
    }
    PlayerData::SetMW_Room(index);
    // Exactly one tick can match the index; the others are hidden, which clears the previous
    // choice.
    for (std::size_t i = 0; i < roomTicks.size(); ++i) showObject(roomTicks[i], static_cast<int>(i) == index);
    if (index == kTutorialRoom) endTutorial();
}

void MyWorldManager::endTutorial() {
    // Cleared first, because the pulse callback tests this flag and must not start a new tween on
    // a hand whose move is still finishing.
    isTutorial = false;
    stopRoutine(handRoutine_);
    // The pulse loops without end, so it is killed before the scale is restored; otherwise it
    // would go on changing the scale.
    scaleTutorTween.kill();
    if (auto* hand = handTutorial.get()) {
        hand->setActive(false);
        hand->transform().setLocalScale(handScale_);
    }
    // Undoes the scroll lock that HandRoutine sets at its start.
    setScrollOfPage0(true);
    setGuide(tutorialText, "my_world_tutorial_done", "Now you can select items to add in your room. Happy Decorating !");
}

void MyWorldManager::setScrollOfPage0(bool on) {
    // With no pages, or an unset first page, there is nothing to lock and the call has no effect.
    engine::GameObject* page = itemTabs.empty() ? nullptr : itemTabs[0].get();
    if (!page) return;
    if (auto* scroll = page->getComponentInChildren<engine::ScrollRect>(true)) scroll->setEnabled(on);
}

// --- purchases -------------------------------------------------------------------------------

void MyWorldManager::PurchaseStaticItem(engine::GameObject* option) {
    // The button passes a plain object, so the option is looked up on it; a null object and one
    // without the component end in the same error.
    StaticItemOption* o = option ? option->getComponent<StaticItemOption>() : nullptr;
    if (!o) {
        Debug::LogError("MyWorld: PurchaseStaticItem without a room or background option");
        return;
    }
    PurchaseStaticItem(*o);
}

void MyWorldManager::PurchaseStaticItem(StaticItemOption& option) {
    // The room is recognised by its object's name, "3", and only at price 0.
    if (isTutorial && option.gameObject().name() == std::to_string(kTutorialRoom) && option.Price() == 0)
        setGuide(tutorialText, "my_world_tutorial_owned", "Great you have your own room now.");
    // During the tutorial anything with a price is refused before gold or ads come into play.
    if (isTutorial && option.Price() != 0) return;
    switch (option.unlockType) {
        case UnlockType::Ad:
            // Remembered for UnlockStatic, which receives no argument. This and the reward code
            // are set before the ad is shown, so both are ready when the reward arrives.
            staticItemOption.reset(&option);
            Advertisements::TYPE_REWARD = kRewardUnlockStatic;
            if (auto* ads = advertisements()) ads->ShowRewardedAd();
            return;
        case UnlockType::Gold: {
            // Gold equal to the price is enough: 100 gold buys a price of 100, while 99 only plays
            // the click.
            if (PlayerData::Gold() < option.Price()) {
                if (auto* a = audio()) a->Click();
                return;
            }
            if (auto* a = audio()) a->Purchase();
            {
                // The price and the unlock land together.
                engine::PrefsBatch batch;
                // The screen controller takes the gold when there is one; without it the balance
                // is lowered directly, so the price is paid either way.
                if (auto* ui = uiController()) ui->DecreaseGoldFromOutside(option.Price());
                else PlayerData::SetGold(PlayerData::Gold() - option.Price());
                option.SetIsUnlocked(true);
                // An option whose identifier has no catalogue entry still opens on screen, but
                // nothing is written for it.
                if (SetEntryState(option.GetItemType(), option.GetItemOrder(), true)) WriteMyWorldItemsData();
            }
            // Runs after the braces have closed the batch, so the flush covers the gold and the
            // unlock alike.
            engine::prefs().flush();
            return;
        }
        case UnlockType::Free:
            return;
    }
}

void MyWorldManager::UnlockStatic() {
    // The reference can be empty if no ad was requested or the option no longer exists; then
    // nothing is unlocked.
    StaticItemOption* option = staticItemOption.get();
    if (!option) {
        Debug::LogWarning("MyWorld: a room or background reward with no option waiting for it");
        return;
    }
    if (auto* a = audio()) a->Purchase();
    option->SetIsUnlocked(true);
    Debug::Log("unlock ?");
    if (SetEntryState(option->GetItemType(), option->GetItemOrder(), true)) SaveMyWorldItemsData();
}

void MyWorldManager::UnlockItem() {
    // The option does the unlocking and saving itself; this only passes the reward on.
    if (ItemOption* option = itemOption.get()) option->Unlock();
    else Debug::LogWarning("MyWorld: a decoration reward with no option waiting for it");
}

void MyWorldManager::UnlockGroup(int index) {
    // A group that could not be marked in the catalogue causes no flush.
    if (MarkGroupUnlocked(index)) SaveMyWorldItemsData();
}

bool MyWorldManager::MarkGroupUnlocked(int index) {
    // The index picks the button, while the entry comes from that button's groupID. The button
    // opens even when false is returned for a missing entry.
    ItemGroupOption* option = at(groupButtons, index);
    if (!option) {
        Debug::LogError(fmt::format("MyWorld: there is no item group {}", index));
        return false;
    }
    option->SetIsUnlocked(true);
    if (!SetEntryState(option->GetItemType(), option->GetItemOrder(), true)) return false;
    WriteMyWorldItemsData();
    return true;
}

// --- the first visit -------------------------------------------------------------------------------

engine::GameObject* MyWorldManager::TutorialTarget() const {
    StaticItemOption* room = at(roomButtons, kTutorialRoom);
    if (!room) return nullptr;
    // While the room is locked the result is null if it has no child named "Buy Btn", so callers
    // must test for that.
    if (!room->isUnlocked) return room->gameObject().findChild("Buy Btn");
    // Prefers the option's own button and falls back to the whole option when none is set.
    return room->itemButton ? &room->itemButton->gameObject() : &room->gameObject();
}

engine::Routine MyWorldManager::HandRoutine() {
    // Done before the wait, so the list cannot be scrolled away while the hand is on its way.
    setScrollOfPage0(false);
    co_await engine::wait::seconds(0.5f);
    engine::GameObject* hand = handTutorial.get();
    StaticItemOption* room = at(roomButtons, kTutorialRoom);
    engine::GameObject* target = room ? room->gameObject().findChild("Buy Btn") : nullptr;
    // Without a hand or a purchase button there is no animation, but the scroll lock stays until
    // endTutorial.
    if (!hand || !target) co_return;
    scaleTutorTween.kill();
    // A pulse cut short may have left the hand enlarged; starting from the saved scale keeps
    // restarts from adding up.
    hand->transform().setLocalScale(handScale_);
    engine::Vec3 goal = target->transform().position() + engine::Vec3{0.5f, -0.2f, 0};
    // Keeps the hand's own depth, so the move changes only x and y.
    goal.z = hand->transform().position().z;
    engine::Ref<engine::GameObject> handRef(hand);
    engine::Ref<MyWorldManager> self(this);
    // Runs when the move ends, after this routine has finished, so it holds references and looks
    // both objects up again.
    auto pulse = [self, handRef] {
        auto* me = self.get();
        auto* h = handRef.get();
        if (!me || !h || !me->isTutorial) return;
        engine::Transform& t = h->transform();
        // Grows to 1.2 times the current scale and back: a hand at scale 1 swings between 1 and
        // 1.2, one second each way, until the handle is killed.
        me->scaleTutorTween = engine::tween::scale(t, t.localScale() * 1.2f, 1.0f)
                                  .setEase(engine::Ease::InOutSine)
                                  .setLoops(-1, engine::LoopType::Yoyo);
    };
    engine::tween::move(hand->transform(), goal, 0.5f).setEase(engine::Ease::InQuad).onComplete(pulse);
}

void MyWorldManager::update() {
    // Once the tutorial is over its message goes at the next touch.
    auto* panel = tutorial.get();
    // While the tutorial runs the panel stays up whatever is touched; a hidden panel needs no
    // input checks.
    if (!panel || !panel->activeSelf() || isTutorial) return;
    // The count is tested first, so touch 0 is read only when it exists.
    const bool touchBegins = engine::Input::touchCount() > 0 && engine::Input::getTouch(0).phase == engine::TouchPhase::Began;
    if (touchBegins || engine::Input::getMouseButtonDown(0)) panel->setActive(false);
}
