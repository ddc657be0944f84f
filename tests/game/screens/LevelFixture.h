/*
 * Builds a complete, playable level scene in memory and drives it with taps and drags. SetUp
 * clears state that outlives a single test, buildScene creates the objects and wires them to the
 * controller and the game manager, and startScene also runs two frames. After that a test opens a
 * room, and the acting helpers find buttons and stickers on screen and feed pointer input at those
 * points. The looking helpers read back the labels, the visibility, the tray and the recorded
 * analytics events. The raw pointers stored by buildScene are shared by nearly all helpers, so the
 * scene must be built before any of them is called.
 */
#pragma once
// The gameplay screen of one level, built in code the way the "Gameplay"
// scene holds it: a main menu with a button per room (bound to
// GameManager.PlayGame), the play canvas with the timer and the three
// power-up buttons, the preview with its close control, the victory, lose
// and time-up screens and the feature popups, and the managers the screen
// controller calls. Rooms come from the small puzzle fixture room or from the
// shipped content. Every action goes through pointer input.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/harness/DevKeys.h"
#include "engine/harness/ObjectLookup.h"
#include "engine/harness/TestHarness.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/Text.h"
#include "game/ads/AdManager.h"
#include "game/ads/Advertisements.h"
#include "game/ads/NativeAdsManager.h"
#include "game/puzzle/ArrangeableItem.h"
#include "tools/autoplay/AutoplayBot.h"
#include "game/puzzle/GameManager.h"
#include "game/puzzle/Room.h"
#include "game/puzzle/RoomFactory.h"
#include "game/screens/AudioManager.h"
#include "game/screens/SettingsManager.h"
#include "game/screens/UIController.h"
#include "game/services/AnalyticsConnection.h"
#include "game/services/FirebaseAnalyticsManager.h"
#include "game/state/ColorDefine.h"
#include "game/state/Common.h"
#include "game/state/PlayerData.h"
#include "sdk/analytics/Analytics.h"

namespace level_test {

// Six stickers far apart on a 1000 x 1000 picture (as the puzzle tests' room).
inline const char* kFixtureRoom = R"({
  "id": 1, "key": "room_fixture", "name": "Fixture Room",
  "picture": {"size": [1000, 1000], "background": {"top": "#FFEEDD", "bottom": "#DDCCBB"},
              "shapes": [{"shape": "rect", "rect": [-500, -500, 1000, 300], "color": "#AA8866"}]},
  "stickers": [{"emoji": "🛋️", "pos": [-300, -250], "size": 160},
               {"emoji": "🪴", "pos": [300, -250], "size": 140},
               {"emoji": "💡", "pos": [-300, 150], "size": 120},
               {"emoji": "🖼️", "pos": [300, 100], "size": 120},
               {"emoji": "📚", "pos": [0, -100], "size": 110},
               {"emoji": "🕰️", "pos": [-50, 250], "size": 100}],
  "demo": "🛋️", "bg": {"top": "#FFFFFF", "bottom": "#EEEEFF"}
})";

// Gives the fixture room another id, so one JSON text can serve as a whole list of levels. A parse
// failure is reported through EXPECT, which does not stop the test, so the asset still comes back,
// with an empty room.
inline RoomAsset fixtureRoom(int id) {
    std::string text = kFixtureRoom;
    // The 7 is the length of the searched text, quotes and space included, so only the id is
    // rewritten: for id 12 the field becomes "id": 12 and the comma after it stays. The search
    // text must match the spacing in kFixtureRoom; if it were not found, replace would throw
    // std::out_of_range.
    text.replace(text.find("\"id\": 1"), 7, "\"id\": " + std::to_string(id));
    RoomAsset a("fixture.json");
    std::string error;
    a.room = RoomFactory::parse(text, "fixture.json", &error);
    EXPECT_TRUE(a.room) << error;
    return a;
}

// Ids run from 1 to n, in step with the room numbers that the menu buttons pass on. Zero or a
// negative n gives an empty list.
inline std::vector<RoomAsset> fixtureRooms(int n) {
    std::vector<RoomAsset> list;
    for (int i = 1; i <= n; ++i) list.push_back(fixtureRoom(i));
    return list;
}

// Unlike fixtureRoom, this sets only the path of each asset and parses nothing here.
inline std::vector<RoomAsset> shippedRooms(int n) {
    std::vector<RoomAsset> list;
    for (int i = 1; i <= n; ++i) {
        char path[64];
        // The number is padded to two digits, so 3 becomes rooms/normal/room03.json and 12 becomes
        // rooms/normal/room12.json.
        std::snprintf(path, sizeof path, "rooms/normal/room%02d.json", i);
        list.emplace_back(path);
    }
    return list;
}

class LevelFixture : public engine::testing::HarnessFixture {
protected:
    // Connects analytics to this test's data directory; TearDown disconnects it again.
    void setUpGame(engine::Harness& h) override { analytics::connect(h.dataDir()); }

    void SetUp() override {
        // These fields, the gold-change listeners, the reward type and the recorded events are
        // static or global, so they would carry over from the previous test in the same process.
        // They are reset before the base SetUp, so that the harness starts from known values.
        Utilities::CommonFields::resetAll();
        UIController::OnGoldChange.clear();
        Advertisements::TYPE_REWARD = 0;
        sdk::Analytics::instance().clear();
        HarnessFixture::SetUp();
        // Done last, so log checks in a test do not match lines written during set-up.
        engine::log::clearCaptured();
    }
    void TearDown() override {
        // Analytics is disconnected and the developer keys are switched off while the harness is
        // still up. The common fields are reset once more after it has gone, which also drops
        // values written during the base TearDown.
        analytics::disconnect();
        engine::setDevKeysEnabled(false);
        HarnessFixture::TearDown();
        Utilities::CommonFields::resetAll();
    }

    // --- building ------------------------------------------------------------------
    static engine::GameObject& rect(engine::GameObject& parent, const std::string& name, engine::Vec2 pos,
                                    engine::Vec2 size) {
        // The object becomes a rect before it is positioned, because the anchored position and
        // size delta belong to a rect transform. Position is relative to the anchor, which is left
        // at its default here.
        auto& go = engine::GameObject::create(name, &parent);
        go.transform().makeRect();
        go.transform().setAnchoredPosition(pos);
        go.transform().setSizeDelta(size);
        return go;
    }
    static engine::GameObject& stretched(engine::GameObject& parent, const std::string& name) {
        auto& go = engine::GameObject::create(name, &parent);
        go.transform().makeRect();
        // Anchors at opposite corners with a zero size delta make the rect exactly as large as its
        // parent, whatever the screen size.
        go.transform().setAnchors({0, 0}, {1, 1});
        go.transform().setSizeDelta({0, 0});
        return go;
    }
    static engine::Button& button(engine::GameObject& parent, const std::string& name, engine::Vec2 pos,
                                  engine::Vec2 size = {180, 110}) {
        auto& go = rect(parent, name, pos, size);
        // The image gives the button an area that a raycast can hit.
        go.addComponent<engine::Image>();
        return go.addComponent<engine::Button>();
    }
    static engine::Text& label(engine::GameObject& parent, const std::string& name, engine::Vec2 pos = {}) {
        auto& t = rect(parent, name, pos, {160, 60}).addComponent<engine::Text>();
        // Labels lie on top of buttons and the timer; without this the text itself could take the
        // touch.
        t.raycastTarget = false;
        return t;
    }
    // A screen that takes every touch while it shows.
    static engine::GameObject& screen(engine::GameObject& parent, const std::string& name) {
        auto& go = stretched(parent, name);
        go.addComponent<engine::Image>().setColor({0, 0, 0, 0.5f});
        // Starts hidden, so building the scene does not cover the menu. Children added later stay
        // hidden with it until the screen is activated.
        go.setActive(false);
        return go;
    }
    // Wires a click by component and method name, as saved scene data would. The names are plain
    // strings, so the compiler does not notice when a method such as PlayGame is renamed; the
    // strings here must be changed along with it.
    static void bind(engine::Button& b, engine::GameObject& target, const std::string& component,
                     const std::string& method, engine::Arg arg = engine::Arg::none()) {
        engine::PersistentCall call;
        call.target.reset(&target);
        call.component = component;
        call.method = method;
        call.arg = arg;
        b.onClick.addPersistentCall(std::move(call));
    }
    template <class T>
    static engine::Ref<T> ref(T& t) {
        return engine::Ref<T>(&t);
    }

    // Builds the scene; the managers start on the next frame.
    void buildScene(std::vector<RoomAsset> rooms, std::vector<RoomAsset> bigRooms = {}) {
        // The managers are created active, whereas the canvas and the GameManager are held
        // inactive until their references are filled in.
        auto& managers = engine::GameObject::create("Managers");
        managers.addComponent<engine::EventSystem>();
        // Its own object, so a test can take the mediation manager away alone.
        adManager = &engine::GameObject::create("AdManager").addComponent<KORM::AdManager>();
        managers.addComponent<Advertisements>();
        managers.addComponent<NativeAdsManager>();
        analyticsManager = &managers.addComponent<FirebaseAnalyticsManager>();
        managers.addComponent<SettingsManager>();
        managers.addComponent<AudioManager>();

        // Held back until every reference is set, as a scene file's loader does.
        auto& canvasGo = engine::GameObject::create("Canvas");
        canvasGo.setActive(false);
        canvasGo.transform().makeRect();
        canvas = &canvasGo.addComponent<engine::Canvas>();
        canvas->renderMode = engine::RenderMode::ScreenSpaceOverlay;
        canvasGo.addComponent<engine::CanvasScaler>();
        canvasGo.addComponent<engine::GraphicRaycaster>();

        auto& menu = stretched(canvasGo, "Main Menu");
        for (int n = 1; n <= static_cast<int>(rooms.size()); ++n) {
            // Five buttons fit in a row, and the integer division moves to the next row. Room 7
            // gets column 6 % 5 = 1 and row 6 / 5 = 1, so it sits at x = -360 + 180 = -180 and y =
            // 600 - 140 = 460.
            auto& b = button(menu, "Room " + std::to_string(n),
                             {-360.0f + 180 * ((n - 1) % 5), 600.0f - 140 * ((n - 1) / 5)}, {160, 120});
            roomButtons.push_back(&b);
        }
        for (int n = 1; n <= static_cast<int>(bigRooms.size()); ++n)
            bigRoomButtons.push_back(&button(menu, "Big Room " + std::to_string(n), {-360.0f + 180 * (n - 1), -500}));

        auto& gameplay = stretched(canvasGo, "Gameplay");
        // Only the menu is active at the start. This canvas and the overlay below go to the
        // controller together as gameplayCanvases.
        gameplay.setActive(false);
        auto& holder = stretched(gameplay, "Holder");
        auto& timer = rect(gameplay, "Timer", {0, 880}, {260, 100});
        timer.addComponent<engine::Image>().raycastTarget = false;
        timeText = &label(timer, "Label");
        timeText->setColor(ColorDefine::TimeRun);
        auto& hint = button(gameplay, "Hint", {-420, 880});
        auto& freeze = button(gameplay, "Freeze", {-230, 880});
        auto& magnet = button(gameplay, "Magnet", {230, 880});
        auto& skip = button(gameplay, "Skip", {420, 880});
        auto& settings = button(gameplay, "Settings", {420, 740});
        std::vector<engine::GameObject*> looks;
        // Fills looks in pairs, lock then unlock, for hint, freeze and magnet. The controller
        // references further down rely on this order: index 0 is the hint lock, 3 the freeze
        // unlock, 4 the magnet lock.
        for (engine::Button* b : {&hint, &freeze, &magnet}) {
            looks.push_back(&rect(b->gameObject(), "Lock", {}, {60, 60}));
            looks.push_back(&rect(b->gameObject(), "Unlock", {}, {60, 60}));
        }
        // Counts and ad icons use the same hint, freeze, magnet order, because the controller
        // receives them as plain lists without names.
        std::vector<engine::Text*> counts = {&label(hint.gameObject(), "Count"), &label(freeze.gameObject(), "Count"),
                                             &label(magnet.gameObject(), "Count")};
        std::vector<engine::GameObject*> adIcons = {&rect(hint.gameObject(), "Ad", {}, {40, 40}),
                                                    &rect(freeze.gameObject(), "Ad", {}, {40, 40}),
                                                    &rect(magnet.gameObject(), "Ad", {}, {40, 40})};
        auto& finishedReplay = button(gameplay, "Replay Finished", {0, 740});
        auto& freshReplay = button(gameplay, "Replay Afresh", {-420, 740});

        auto& overlay = stretched(canvasGo, "Overlay");
        overlay.setActive(false);
        auto& firstPlay = stretched(overlay, "First Play");
        firstPlay.addComponent<engine::Image>().setColor({0, 0, 0, 0.3f});
        firstPlay.setActive(false);
        auto& demo = stretched(overlay, "Demo UI");
        demo.addComponent<engine::Image>().setColor({0, 0, 0, 0.6f});
        demo.setActive(false);
        auto& demoPanel = rect(demo, "Panel", {0, 100}, {800, 900});
        auto& demoImage = rect(demoPanel, "Picture", {0, 100}, {600, 600}).addComponent<engine::Image>();
        playButton = &button(demoPanel, "Play", {0, -350}, {300, 140});

        auto& victory = screen(canvasGo, "Victory");
        auto& next = button(victory, "Next", {0, -300});
        auto& nextBonus = button(victory, "Next Bonus", {0, -450});
        auto& victoryMenu = button(victory, "Menu", {-300, -600});
        auto& victoryReplay = button(victory, "Replay", {300, -600});
        auto& bigMenu = button(victory, "Menu Big", {0, -750});
        auto& goldText = label(victory, "Gold", {0, 0});
        auto& endImage = rect(victory, "Picture", {0, 400}, {500, 500}).addComponent<engine::Image>();
        auto& vfx = rect(victory, "Confetti", {0, 600}, {10, 10}).addComponent<engine::ParticleSystem>();
        // The confetti must not start by itself when the victory screen is activated.
        vfx.playOnAwake = false;

        auto& lose = screen(canvasGo, "Lose");
        // The second bonus-time button lives on the lose screen only.
        auto& moreTime = button(lose, "More Time", {0, -350});
        auto& loseMenu = button(lose, "Menu", {-300, -600});
        auto& loseReplay = button(lose, "Replay", {300, -600});

        auto& timeUp = screen(canvasGo, "Time Up");
        auto& bonusTime = button(timeUp, "Bonus Time", {0, -200});
        auto& noThanks = button(timeUp, "No Thanks", {0, -400});

        auto& tutorials = screen(canvasGo, "Tutorials");
        auto& popMyWorld = rect(tutorials, "MyWorld Popup", {}, {800, 800});
        auto& popBigMap = rect(tutorials, "Big Map Popup", {}, {800, 800});
        auto& goMyWorld = button(popMyWorld, "Go", {0, -300});
        auto& goBigMap = button(popBigMap, "Go", {0, -300});

        // Added while the canvas is still inactive, so the assignments that follow are complete
        // before the controller becomes active.
        ui = &canvasGo.addComponent<UIController>();
        ui->mainMenuCanvas = ref(menu);
        ui->gameplayCanvases = {ref(gameplay), ref(overlay)};
        ui->settingsButton = ref(settings);
        ui->timeGO = ref(timer);
        ui->timeText = ref(*timeText);
        ui->hintButton = ref(hint);
        ui->timeFreezeButton = ref(freeze);
        ui->magnetButton = ref(magnet);
        ui->hintLock = ref(*looks[0]);
        ui->hintUnlock = ref(*looks[1]);
        ui->timeFreezeLock = ref(*looks[2]);
        ui->timeFreezeUnlock = ref(*looks[3]);
        ui->magnetLock = ref(*looks[4]);
        ui->magnetUnlock = ref(*looks[5]);
        for (auto* t : counts) ui->itemNumberTexts.push_back(ref(*t));
        for (auto* a : adIcons) ui->itemAdIcons.push_back(ref(*a));
        ui->tutorial = ref(firstPlay);
        ui->demoUI = ref(demo);
        ui->demoPanel = ref(demoPanel.transform());
        ui->demoImage = ref(demoImage);
        ui->victoryCanvas = ref(victory);
        ui->loseCanvas = ref(lose);
        ui->timeUpCanvas = ref(timeUp);
        ui->justNextButton = ref(next);
        ui->nextAndGetHintButton = ref(nextBonus);
        ui->backToMainMenuButtons = {ref(victoryMenu), ref(loseMenu), ref(bigMenu)};
        ui->replayButtons = {ref(victoryReplay), ref(loseReplay), ref(finishedReplay), ref(freshReplay)};
        // The skip button of the play screen and the extra-time button of the lose screen go into
        // one list.
        ui->skipButtons = {ref(skip), ref(moreTime)};
        ui->bonusTimeButton = ref(bonusTime);
        ui->noThanksTimeUpButton = ref(noThanks);
        ui->endgameGoldTexts = {ref(goldText)};
        ui->endGameImage = ref(endImage);
        ui->victoryVFXs = {ref(vfx)};
        ui->tutorialCanvas = ref(tutorials);
        // The position in this list matches the number each popup's Go button passes on below: 0
        // for the first popup, 1 for the second.
        ui->popTutorials = {ref(popMyWorld), ref(popBigMap)};

        // The preview's control starts the countdown and closes the preview.
        bind(*playButton, canvasGo, "UIController", "StartCounting");
        // The listener holds a Ref and tests it before use, so it does nothing when the Ref has
        // become empty. It is what hides the preview, which closePreview checks after its tap.
        engine::Ref<engine::GameObject> demoRef(&demo);
        playButton->onClick.addListener([demoRef] {
            if (auto* d = demoRef.get()) d->setActive(false);
        });
        bind(goMyWorld, canvasGo, "UIController", "GoMainMenuNStartTutorial", engine::Arg::ofInt(0));
        bind(goBigMap, canvasGo, "UIController", "GoMainMenuNStartTutorial", engine::Arg::ofInt(1));

        auto& gmGo = engine::GameObject::create("GameManager");
        // Kept inactive until the room lists and the holder are set, for the same reason as the
        // canvas.
        gmGo.setActive(false);
        gm = &gmGo.addComponent<GameManager>();
        // The lists are moved away here, so rooms and bigRooms must not be read after this point.
        gm->rooms = std::move(rooms);
        gm->bigRooms = std::move(bigRooms);
        gm->roomHolder.reset(&holder.transform());
        gmGo.setActive(true);
        // Counts the buttons rather than the rooms, since the room list has been moved from. The
        // argument is 1-based while the vector index is 0-based, so button index 0 plays room 1.
        for (int n = 1; n <= static_cast<int>(roomButtons.size()); ++n)
            bind(*roomButtons[n - 1], gmGo, "GameManager", "PlayGame", engine::Arg::ofInt(n));
        // Big rooms have their own numbering from 1 and go through a separate method.
        for (int n = 1; n <= static_cast<int>(bigRoomButtons.size()); ++n)
            bind(*bigRoomButtons[n - 1], gmGo, "GameManager", "PlayGameBig", engine::Arg::ofInt(n));

        // Activated last, when every reference and click binding is in place and the GameManager
        // is already active.
        canvasGo.setActive(true);
    }
    void startScene(std::vector<RoomAsset> rooms, std::vector<RoomAsset> bigRooms = {}) {
        // A test that must change something before the first frame can call buildScene itself and
        // step afterwards.
        buildScene(std::move(rooms), std::move(bigRooms));
        step(2);
    }

    // --- looking -------------------------------------------------------------------------
    Room& room() {
        // Throws instead of returning null, so the helpers that chain on room() fail with a clear
        // message when no level is open.
        Room* r = gm->CurrentRoom();
        if (!r) throw engine::HarnessError("no room is being played");
        return *r;
    }
    // Tests the whole chain of parents: the preview may be active itself and still not count as
    // shown while the overlay above it is inactive. An empty reference counts as not shown.
    static bool shown(const engine::Ref<engine::GameObject>& go) { return go && go->activeInHierarchy(); }
    template <class C>
    static bool shown(const engine::Ref<C>& c) {
        return c && c->gameObject().activeInHierarchy();
    }
    std::string timerText() { return timeText->text(); }
    // Counts every child of the tray content, whether or not it is already fitted; placeNext, in
    // contrast, skips fitted ones.
    int trayCount() { return static_cast<int>(room().scrollViewContentRT->childCount()); }
    std::vector<sdk::AnalyticsEvent> events(std::string_view name) { return sdk::Analytics::instance().events(name); }
    std::vector<std::string> eventNames() {
        std::vector<std::string> names;
        for (auto& e : sdk::Analytics::instance().events()) names.push_back(e.name);
        return names;
    }
    std::vector<std::string> levelEvents() {
        // Keeps events whose name starts with level_, since rfind from position 0 can match only
        // at the beginning. Each becomes name and index, so an event level_x with level_index 3
        // reads "level_x 3". Every such event must carry level_index as a 64-bit integer, because
        // std::get throws on another type.
        std::vector<std::string> out;
        for (auto& e : sdk::Analytics::instance().events())
            if (e.name.rfind("level_", 0) == 0)
                out.push_back(e.name + " " + std::to_string(std::get<std::int64_t>(e.find("level_index")->value)));
        return out;
    }

    // --- acting --------------------------------------------------------------------------
    void tapButton(const engine::Ref<engine::Button>& b) { tap(engine::screenCentreOf(b->gameObject())); }
    // The tap goes to a screen point, not to the button object, so whatever lies on top at that
    // point receives it. Use waitUntilReachable first when something may cover the button.
    void tapButton(engine::Button& b) { tap(engine::screenCentreOf(b.gameObject())); }
    // Starts room n from the menu, as the player taps it, and lets the screen settle.
    void openRoom(int n) {
        // Room numbers start at 1; at() throws for a number without a button instead of tapping
        // somewhere random.
        tapButton(*roomButtons.at(n - 1));
        step(2);
    }
    void openBigRoom(int n) {
        tapButton(*bigRoomButtons.at(n - 1));
        step(2);
    }
    // Whether a finger at the button's centre would touch it (nothing covers it).
    static bool reachable(const engine::Button& b) {
        // Climbs from the object hit towards the root, so touching a child of the button, such as
        // its lock icon, counts as touching the button. Without a current event system or any hit
        // the answer is false.
        auto* events = engine::EventSystem::current();
        auto* hit = events ? events->raycast(engine::screenCentreOf(b.gameObject())) : nullptr;
        for (; hit; hit = hit->parent())
            if (hit == &b.gameObject()) return true;
        return false;
    }
    // Waits (at most two seconds) for a transition curtain to lift off the button.
    void waitUntilReachable(const engine::Button& b) {
        // Stops at the first frame in which the button is free; the 120 steps are only the upper
        // limit.
        for (int i = 0; i < 120 && !reachable(b); ++i) step();
        // ASSERT leaves this helper only, not the calling test, so a caller carries on after the
        // failure has been recorded.
        ASSERT_TRUE(reachable(b)) << b.gameObject().name() << " stays covered";
    }
    void closePreview() {
        // The preview must be open or about to open, since the wait fails if the play button never
        // becomes reachable.
        waitUntilReachable(*playButton);
        tapButton(*playButton);
        step();
        ASSERT_FALSE(shown(ui->demoUI));
    }
    // Drags the first sticker of the tray onto its own target; true when it landed.
    bool placeNext() {
        step();  // the tray's layout settles
        // Takes the first child that is a sticker and not yet fitted. False therefore has two
        // meanings: nothing is left to place, or the drag ended without a fit.
        ArrangeableItem* item = nullptr;
        auto* content = room().scrollViewContentRT.get();
        for (std::size_t i = 0; i < content->childCount() && !item; ++i)
            if (auto* it = content->getChild(i)->gameObject().getComponent<ArrangeableItem>(); it && !it->IsFit())
                item = it;
        if (!item) return false;
        auto press = AutoplayBot::pressPoint(*item);
        // A sticker without a press point is an error rather than a false result, so it cannot be
        // mistaken for an empty tray.
        if (!press) throw engine::HarnessError("the first sticker of the tray is out of view");
        drag(*press, AutoplayBot::dropPoint(*item), 0.2);
        // Lets the game react to the release before the fit is read.
        waitSeconds(0.25);
        return item->IsFit();
    }
    // Presses the first sticker and lets go far from every target (the magnet test).
    void dropAnywhere() {
        step();
        auto* content = room().scrollViewContentRT.get();
        // Uses the first child as it is, so the tray must hold a sticker there that is within
        // view. The fit is not checked, since this drop is meant to miss.
        auto* item = content->getChild(0)->gameObject().getComponent<ArrangeableItem>();
        drag(*AutoplayBot::pressPoint(*item), {540, 700}, 0.2);
        waitSeconds(0.3);
    }
    void placeAll() {
        // The result of placeNext is ignored, so a drop that missed is tried again in the next
        // round. The limit of 60 attempts ends the loop if the room never completes; the fixture
        // room needs at least six.
        int guard = 0;
        while (!room().IsCompleted() && guard++ < 60) placeNext();
        ASSERT_TRUE(room().IsCompleted());
    }
    // The completion slide (game time), then one second of real time.
    void waitForLevelEnd() {
        // The two waits use different clocks, so changing the time scale affects only the first.
        // They must stay in this order because the real second follows the slide, and each runs
        // slightly over to get past the exact moment.
        waitSeconds(1.15);
        waitReal(1.05);
    }
    // Plays the room that is open to its victory screen.
    void winRoom() {
        // Expects a room opened with openRoom or openBigRoom whose preview has not been closed
        // yet.
        closePreview();
        placeAll();
        waitForLevelEnd();
    }

    // These pointers do not own anything; the scene's objects do. They are null until buildScene
    // runs, and must not be used once a test has destroyed the object behind them.
    GameManager* gm = nullptr;
    UIController* ui = nullptr;
    KORM::AdManager* adManager = nullptr;
    FirebaseAnalyticsManager* analyticsManager = nullptr;
    engine::Canvas* canvas = nullptr;
    engine::Text* timeText = nullptr;
    engine::Button* playButton = nullptr;
    // Index 0 belongs to room 1. buildScene appends without clearing, so it is meant to run once
    // per test.
    std::vector<engine::Button*> roomButtons, bigRoomButtons;
};

}  // namespace level_test
