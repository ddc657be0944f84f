#pragma once
// The decoration mode's manager: it owns the catalogue's unlock state (kept
// as JSON under "MyWorldItemsData"), applies it to the catalogue's buttons,
// switches the tabs, chooses the room picture and the background among the
// unlocked ones, sells rooms and backgrounds for gold or a rewarded ad, and
// runs the first visit's tutorial that leads the player to the free room 3.
// Placed decorations are not stored: they last until the game quits.
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/tween/TweenHandle.h"
#include "game/framework/Singleton.h"
#include "game/puzzle/MyWorldData.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

class StaticItemOption;
class ItemOption;
class ItemGroupOption;

class MyWorldManager : public KORM::NewestSingleton<MyWorldManager> {
    SR_COMPONENT(MyWorldManager)
public:
    using ObjectRef = engine::Ref<engine::GameObject>;

    // --- scene data -------------------------------------------------------------
    std::vector<ObjectRef> itemTabONButtons, itemTabOFFButtons, itemTabs;  // per tab; page 0 holds a scroll view
    engine::Ref<engine::Image> roomImage;
    std::vector<engine::Sprite> roomSprites;  // refilled from the room options when the counts differ
    std::vector<ObjectRef> roomTicks;
    engine::Ref<engine::Image> myWorldBG;
    std::vector<engine::Sprite> myWorldBGSprites;
    std::vector<ObjectRef> myWorldBGTicks;
    ObjectRef RoomGO;  // parent of the placed decorations
    std::vector<engine::Ref<StaticItemOption>> roomButtons, bgButtons;
    std::vector<engine::Ref<ItemOption>> bigButtons, mascotButtons, hangButtons;
    std::vector<engine::Ref<ItemGroupOption>> groupButtons;
    std::string placeableItemPrefab;  // template path of a placed decoration
    ObjectRef handTutorial;
    ObjectRef tutorial;
    engine::Ref<engine::Text> tutorialText;

    // --- run-time state ------------------------------------------------------------
    MyWorldAllItemsData AllItemsData;
    engine::Ref<StaticItemOption> staticItemOption;  // waiting for reward code 8
    engine::Ref<ItemOption> itemOption;              // waiting for reward code 9
    engine::TweenHandle scaleTutorTween;

    bool IsTutorial() const { return isTutorial; }
    void SetIsTutorial(bool on) { isTutorial = on; }
    const std::string& PlaceableItemPrefab() const { return placeableItemPrefab; }

    // Applies the stored choice and unlock state to every button; starts the tutorial when it is due.
    void SetUpItemsOnFirst();
    void ToggleItemTab(int index);
    // Only an unlocked room or background is chosen; the choice is stored at once.
    void ChangeRoom(int index);
    void ChangeBackground(int index);
    // A room's or background's purchase button (bound with the option's object).
    void PurchaseStaticItem(engine::GameObject* option);
    void PurchaseStaticItem(StaticItemOption& option);
    // Reward code 8: the room or background that asked for the ad.
    void UnlockStatic();
    // Reward code 9: the decoration that asked for the ad.
    void UnlockItem();
    // The calendar's seventh day.
    void UnlockGroup(int index);
    // The same without the flush, for a caller that commits it with its own writes.
    bool MarkGroupUnlocked(int index);
    // Writes the catalogue under "MyWorldItemsData" and flushes the store.
    void SaveMyWorldItemsData();
    // The same without the flush, for a write that commits with others in one batch.
    void WriteMyWorldItemsData();
    // Marks the catalogue entry (tab, position) as the option's state; false
    // for a position the catalogue does not hold. Writes nothing.
    bool SetEntryState(int tab, int order, bool isUnlocked);

    // What the tutorial asks the player to tap next: room 3's purchase button
    // while that room is locked, then the room itself.
    engine::GameObject* TutorialTarget() const;

    void awake() override;
    void start() override;
    void update() override;

private:
    engine::Routine HandRoutine();
    void generateFirstCatalogue();
    void loadCatalogue();
    void checkIdentifiers() const;
    bool isEntryUnlocked(int tab, int index) const;
    void endTutorial();
    void setScrollOfPage0(bool on);

    bool isTutorial = false;
    engine::RoutineHandle handRoutine_;
    engine::Vec3 handScale_{1, 1, 1};  // the hand's own scale, so a pulse restarts from it
};
