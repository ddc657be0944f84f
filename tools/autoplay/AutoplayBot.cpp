#include "tools/autoplay/AutoplayBot.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>

#include "engine/core/Application.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/harness/ObjectLookup.h"
#include "engine/physics/Collider2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "game/framework/KORM3rdLib.h"
#include "game/framework/RateController.h"
#include "game/puzzle/ArrangeableItem.h"
#include "game/puzzle/BigMapManager.h"
#include "game/puzzle/GameManager.h"
#include "game/puzzle/MyWorldManager.h"
#include "game/puzzle/Room.h"
#include "game/puzzle/RoomButton.h"
#include "game/screens/UIController.h"
#include "game/state/PlayerData.h"
#include "sdk/common/Services.h"

namespace {

// The held sticker rides above the finger by the sticker's own lift.
constexpr float kDragLift = ArrangeableItem::kDragLift;
// Frames of one drag's straight move, and frames left for the placement tween.
constexpr int kDragMoves = 10;
constexpr int kSettleFrames = 12;
// How long a state may last before the bot calls it stuck, in the engine's
// unscaled time (the rate-us prompt stops game time), so the patience is the
// same whatever the frame step.
constexpr double kPatience = 30;
constexpr double kRoomPatience = 60 * 10;  // ten minutes on one room
constexpr double kStartPatience = 60 * 3;  // the loading scene and the start of "Gameplay"
constexpr double kRoomStartRetry = 2;      // a room's control tapped again after this long
constexpr int kMaxMisses = 8;
// Frames between two taps on a control that did not react yet.
constexpr std::int64_t kRetapFrames = 30;

double wallNow() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

bool shown(const engine::Ref<engine::GameObject>& ref) {
    const engine::GameObject* go = ref.get();
    return go && go->activeInHierarchy();
}

engine::Vec2 toScreen(engine::Vec3 world) { return engine::Camera::main().worldToScreenPoint(world); }

engine::Rect screenRectOf(const engine::Transform& t) {
    const engine::Rect w = t.worldRect();
    const engine::Vec2 a = toScreen({w.xMin(), w.yMin(), 0});
    const engine::Vec2 b = toScreen({w.xMax(), w.yMax(), 0});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

bool onScreen(engine::Vec2 p) {
    return p.x >= 0 && p.y >= 0 && p.x <= float(engine::Screen::width()) && p.y <= float(engine::Screen::height());
}

bool isUnder(const engine::GameObject* hit, const engine::GameObject& target) {
    for (const engine::GameObject* g = hit; g; g = g->parent())
        if (g == &target) return true;
    return false;
}

// The first sticker still in the tray, in tray order (the tray keeps them sorted).
ArrangeableItem* firstTraySticker(Room& room) {
    engine::Transform* content = room.scrollViewContentRT.get();
    if (!content) return nullptr;
    for (std::size_t i = 0; i < content->childCount(); ++i)
        if (auto* item = content->getChild(i)->gameObject().getComponent<ArrangeableItem>(); item && !item->IsFit())
            return item;
    return nullptr;
}

// The controls that start room n, in the order a player would reach for them:
// a menu button bound to the next-room play or to that room, then the list's entry.
std::vector<engine::Button*> startControls(GameManager& gm, int n) {
    std::vector<engine::Button*> out;
    // The menu's play button starts the highest room reached (the last one at most).
    const bool nextIsN = std::clamp<int>(PlayerData::HighestRoom(), 1, std::max<int>(1, gm.Rooms().size())) == n;
    for (auto* b : engine::findObjectsOfType<engine::Button>())
        for (const auto& call : b->onClick.persistentCalls()) {
            const bool playsN = call.method == "PlayGame" && call.arg.kind == engine::Arg::Kind::Int && call.arg.i == n;
            const bool playsNext = call.component == "PlayNextRoom" && call.method == "Play" && nextIsN;
            if (playsN || playsNext) {
                out.push_back(b);
                break;
            }
        }
    if (n - 1 < static_cast<int>(gm.roomButtons.size()))
        if (RoomButton* entry = gm.roomButtons[n - 1].get())
            if (engine::Button* b = entry->RoomBTN()) out.push_back(b);
    return out;
}

// The confirming control of the language picker while it covers the screen.
engine::Button* modalConfirm() {
    for (auto* b : engine::findObjectsOfType<engine::Button>())
        for (const auto& call : b->onClick.persistentCalls())
            if (call.method == "ClosePopUp" && b->isInteractable()) return b;
    return nullptr;
}

engine::Button* firstButtonIn(const engine::Ref<engine::GameObject>& ref) {
    engine::GameObject* go = ref.get();
    if (!go) return nullptr;
    for (auto* b : go->getComponentsInChildren<engine::Button>())
        if (b->isInteractable()) return b;
    return nullptr;
}

// The rate-us popup while it shows.
engine::GameObject* ratePopup() {
    auto* root = KORM::KORM3rdLib::Existing();
    engine::GameObject* popup = root ? root->_popupRate.get() : nullptr;
    return popup && popup->activeInHierarchy() ? popup : nullptr;
}

// The open big room the map's tour pointer leads to: the one nearest to it.
engine::Button* bigRoomUnderPointer(const UIController& ui) {
    auto* map = BigMapManager::Existing();
    const engine::GameObject* pointer = ui.tutorBigMap.get();
    if (!map || !pointer) return nullptr;
    const engine::Vec3 at = pointer->transform().position();
    engine::Button* best = nullptr;
    float bestDistance = 0;
    for (auto& ref : map->bigMapButtons) {
        engine::Button* b = ref.get();
        // Open big rooms are the ones the map wired to start.
        if (!b || !b->isInteractable() || b->onClick.listenerCount() == 0) continue;
        const engine::Vec3 d = b->transform().position() - at;
        const float distance = d.x * d.x + d.y * d.y;
        if (!best || distance < bestDistance) best = b, bestDistance = distance;
    }
    return best;
}

}  // namespace

AutoplayBot& AutoplayBot::install(engine::Engine& engine, int rooms, bool quitWhenDone) {
    if (auto* bot = find(engine)) return *bot;
    auto& bot = engine.addService<AutoplayBot>(engine);
    bot.roomsAsked_ = std::max(rooms, 0);
    bot.quitWhenDone_ = quitWhenDone;
    bot.report_.roomsAsked = bot.roomsAsked_;
    AutoplayBot* self = &bot;
    engine.addPhaseHook(engine::Phase::Timers, [self] { self->tick(); });
    engine::log::info(fmt::format("[Autoplay] will play {} rooms from the highest room reached", bot.roomsAsked_));
    return bot;
}

// --- geometry ------------------------------------------------------------------------

std::optional<engine::Vec2> AutoplayBot::pressPoint(const ArrangeableItem& item) {
    const Room* room = item.GetRoom();
    if (!room || !room->scrollViewContentRT) return std::nullopt;
    const engine::Vec2 p = engine::screenCentreOf(item.gameObject());
    const engine::Transform* viewport = room->scrollViewContentRT->parent();
    if (viewport && !screenRectOf(*viewport).contains(p)) return std::nullopt;
    if (!onScreen(p)) return std::nullopt;
    return p;
}

engine::Vec2 AutoplayBot::dropPoint(const ArrangeableItem& item) {
    const Room* room = item.GetRoom();
    const int id = item.ItemID();
    if (!room || id < 0 || id >= static_cast<int>(room->boxPositions.size()) || !room->boxPositions[id])
        return engine::screenCentreOf(item.gameObject());
    const engine::Vec2 c = room->boxPositions[id]->transform().worldRect().center();
    const engine::Transform* layer = room->itemsDragParent.get();
    if (!layer) return toScreen({c.x, c.y - kDragLift, 0});
    const engine::Vec2 local = layer->worldToLocal({c.x, c.y, 0});
    return toScreen(layer->localToWorld(local - engine::Vec2{0, kDragLift}));
}

// --- pointer ---------------------------------------------------------------------------

void AutoplayBot::queueTap(engine::Vec2 px) {
    steps_.push_back({Step::Down, px});
    steps_.push_back({Step::Up, px});
}

bool AutoplayBot::tapReachable(const engine::GameObject& target) {
    if (!target.activeInHierarchy()) return false;
    const engine::Vec2 p = engine::screenCentreOf(target);
    auto* events = engine::EventSystem::current();
    if (!onScreen(p) || !events || !isUnder(events->raycast(p), target)) return false;
    queueTap(p);
    return true;
}

bool AutoplayBot::tapButton(const engine::Button* button) {
    return button && button->isInteractable() && tapReachable(button->gameObject());
}

void AutoplayBot::runQueuedStep() {
    if (steps_.empty()) return;
    const Step s = steps_.front();
    steps_.erase(steps_.begin());
    engine::Input& in = engine_.input();
    switch (s.kind) {
        case Step::Down: in.pointerDown(0, s.px); break;
        case Step::Move: in.pointerMove(0, s.px); break;
        case Step::Up: in.pointerUp(0, s.px); break;
    }
}

// --- the road ----------------------------------------------------------------------------

double AutoplayBot::secondsSince(std::int64_t us) const {
    return double(engine_.clocks().realUs - us) / 1e6;
}

void AutoplayBot::enter(State s) {
    state_ = s;
    stateFrames_ = 0;
    stateSinceUs_ = engine_.clocks().realUs;
}

void AutoplayBot::fail(const std::string& why) {
    report_.failure = why;
    engine::log::error("[Autoplay] stopped in room " + std::to_string(roomId_) + ": " + why);
    finish();
}

void AutoplayBot::finish() {
    const double now = wallNow();
    report_.wallSeconds = playing_ ? now - startWall_ : 0;
    report_.medianFrameMs = frameTimes_.medianMs();
    report_.finished = report_.failure.empty();
    if (onDone) onDone(report_);
    steps_.clear();
    playing_ = false;
    state_ = State::Done;
    const std::string big = report_.bigRoomsPlayed == 0 ? ""
                            : fmt::format(" and {} big room{}", report_.bigRoomsPlayed,
                                          report_.bigRoomsPlayed == 1 ? "" : "s");
    engine::log::info(fmt::format(
        "[Autoplay] played {} of {} rooms{} ({} stickers, {} missed drops) in {:.2f} s of wall time over {} frames; "
        "median frame {:.3f} ms",
        report_.roomsPlayed, report_.roomsAsked, big, report_.stickersPlaced, report_.missedDrops,
        report_.wallSeconds, report_.frames, report_.medianFrameMs));
    if (adsClosed_ > 0) engine::log::info(fmt::format("[Autoplay] closed {} full-screen ads", adsClosed_));
    if (quitWhenDone_) engine::Application::quit();
}

bool AutoplayBot::handleRatePrompt() {
    engine::GameObject* popup = ratePopup();
    if (!popup) {
        rateFrames_ = 0;
        rateSinceUs_ = engine_.clocks().realUs;
        return false;
    }
    // Its no-thanks button comes after a few real seconds.
    auto* rate = popup->getComponent<KORM::RateController>();
    engine::GameObject* noThanks = rate ? rate->_noThankButton.get() : nullptr;
    if (++rateFrames_ % kRetapFrames == 1 && noThanks)
        tapButton(noThanks->activeInHierarchy() ? noThanks->getComponent<engine::Button>() : nullptr);
    if (secondsSince(rateSinceUs_) > kPatience) fail("the rate-us prompt cannot be declined");
    return true;
}

bool AutoplayBot::handleFullScreenAd() {
    engine::GameObject* close = engine::findObjectByPath(sdk::overlay_paths::kClose);
    if (!close || !close->activeInHierarchy()) {
        adFrames_ = 0;
        adSinceUs_ = engine_.clocks().realUs;
        return false;
    }
    // Tapped once it is seen, again now and then should a tap not land.
    if (++adFrames_ % kRetapFrames == 1) {
        if (adFrames_ == 1) ++adsClosed_;
        tapReachable(*close);
    }
    if (secondsSince(adSinceUs_) > kPatience) fail("a full-screen ad cannot be closed");
    return true;
}

void AutoplayBot::actInMenu(GameManager& gm, UIController& ui) {
    MyWorldManager* myWorld = MyWorldManager::Existing();
    // A popup's tour comes a few seconds after its button: wait for it, as a player follows it.
    if (tourPending_ >= 0) {
        const bool started = tourPending_ == 0 ? myWorld && myWorld->IsTutorial() : ui.isTutorBigmap;
        if (!started) return;
        tourPending_ = -1;
    }
    // MyWorld: its first visit leads to the free room; then back to the menu.
    if (shown(ui.myWorldCanvas)) {
        if (myWorld && myWorld->IsTutorial()) {
            if (engine::GameObject* target = myWorld->TutorialTarget()) tapReachable(*target);
            return;
        }
        tapButton(ui.myWorldToMainMenuButton.get());
        return;
    }
    if (!shown(ui.mainMenuCanvas)) return;
    // The big map: during its tour, the big room its pointer leads to; else back home.
    if (shown(ui.bigMapUI)) {
        if (ui.isTutorBigmap) {
            if (engine::Button* room = bigRoomUnderPointer(ui)) {
                const auto& buttons = BigMapManager::Existing()->bigMapButtons;
                for (std::size_t k = 0; k < buttons.size(); ++k)
                    if (buttons[k].get() == room) roomId_ = 1001 + static_cast<int>(k);
                if (tapButton(room)) enter(State::WaitRoom);
            }
            return;
        }
        tapButton(ui.bigMapToMainButton.get());
        return;
    }
    // A tour on the home view: its feature's button.
    if (myWorld && myWorld->IsTutorial()) {
        tapButton(ui.myWorldButton.get());
        return;
    }
    if (ui.isTutorBigmap && ui.bigMapButton && ui.bigMapButton->isInteractable()) {
        tapButton(ui.bigMapButton.get());
        return;
    }
    // The next room, from the first control for it a finger can reach.
    const int rooms = static_cast<int>(gm.Rooms().size());
    roomId_ = std::clamp<int>(PlayerData::HighestRoom(), 1, rooms);
    roomFrames_ = 0;
    roomSinceUs_ = engine_.clocks().realUs;
    stickerMisses_ = 0;
    for (engine::Button* b : startControls(gm, roomId_))
        if (tapButton(b)) {
            enter(State::WaitRoom);
            return;
        }
}

void AutoplayBot::tick() {
    if (state_ == State::Done) return;
    const double now = wallNow();
    if (playing_) {
        frameTimes_.add(std::max(0.0, now - lastTickWall_ - lastTickCost_) * 1000.0);
        ++report_.frames;
    }
    lastTickWall_ = now;
    struct TickCost {
        double start;
        double& out;
        ~TickCost() { out = wallNow() - start; }
    } cost{now, lastTickCost_};

    // A queued pointer step goes out first: one press, move or release per frame.
    if (pointerBusy()) {
        ++stateFrames_;
        ++roomFrames_;
        runQueuedStep();
        return;
    }
    // The rate-us prompt freezes the game over whatever was going on; that waits.
    if (handleRatePrompt()) return;
    // So does a full-screen ad (game time stands still under it).
    if (handleFullScreenAd()) return;
    ++stateFrames_;
    ++roomFrames_;

    GameManager* gm = GameManager::Instance();
    UIController* ui = UIController::Existing();
    if (state_ != State::WaitForGame && (!gm || !ui)) return fail("the game's screen is gone");
    if (playing_ && secondsSince(roomSinceUs_) > kRoomPatience) return fail("the room takes too long");

    switch (state_) {
        case State::WaitForGame:
            if (roomsAsked_ == 0) return finish();
            if (!(gm && ui && gm->started() && ui->started() && !gm->Rooms().empty())) {
                enter(State::WaitForGame);  // counts the time since they stand
                if (engine_.clocks().realUs > kStartPatience * 1e6) fail("no game manager and screen controller appeared");
                return;
            }
            if (stateFrames_ < 3) return;  // layouts settle
            playing_ = true;
            startWall_ = now;
            enter(State::StartRoom);
            return;

        case State::StartRoom: {
            // A first launch asks for a language over everything: take the one it offers.
            if (engine::Button* ok = modalConfirm(); ok && stateFrames_ % kRetapFrames == 1 && tapButton(ok)) return;
            if (modalConfirm() && secondsSince(stateSinceUs_) < kPatience) return;
            if (secondsSince(stateSinceUs_) > kPatience) return fail("nothing in the menu can be reached");
            // A transition curtain may cover the menu for a moment: act again every so often.
            if (stateFrames_ % kRetapFrames != 1) return;
            actInMenu(*gm, *ui);
            return;
        }

        case State::WaitRoom: {
            Room* room = gm->CurrentRoom();
            if (room && gm->CurrentRoomID == roomId_ && !room->arrangeableItems.empty() && room->started()) {
                if (stateFrames_ < 3) return;
                roomStartTries_ = 0;
                roomFrames_ = 0;
                roomSinceUs_ = engine_.clocks().realUs;
                stickerMisses_ = 0;
                enter(State::ClosePreview);
            } else if (secondsSince(stateSinceUs_) > kRoomStartRetry) {
                // The tap did not take (something covered the control): back to the menu's controls.
                if (++roomStartTries_ > 5) return fail("the room does not start from its control");
                enter(State::StartRoom);
            }
            return;
        }

        case State::ClosePreview:
            if (!shown(ui->demoUI)) {
                if (stateFrames_ < 3) return;
                enter(State::PickSticker);
                return;
            }
            // The preview closes through its own control (it also starts the countdown);
            // a transition curtain may cover it for a moment, so the tap is tried again.
            if (engine::Button* close = firstButtonIn(ui->demoUI)) {
                if (stateFrames_ % kRetapFrames == 1) tapButton(close);
            } else if (stateFrames_ > kRetapFrames) {
                return fail("the level preview has no control that closes it");
            }
            if (secondsSince(stateSinceUs_) > kPatience) fail("the level preview does not close");
            return;

        case State::PickSticker: {
            Room* room = gm->CurrentRoom();
            if (!room) return fail("the room is gone");
            if (room->IsCompleted()) {
                enter(State::WaitLevelEnd);
                return;
            }
            ArrangeableItem* item = firstTraySticker(*room);
            if (!item) {
                if (secondsSince(stateSinceUs_) > kPatience) fail("the tray is empty but the room is not complete");
                return;
            }
            const auto press = pressPoint(*item);
            if (!press) {
                // Scroll the tray so its first sticker comes into view: a swipe along its top edge.
                engine::Transform* viewport = room->scrollViewContentRT->parent();
                if (!viewport || secondsSince(stateSinceUs_) > kPatience) return fail("a sticker cannot be brought into view");
                const engine::Rect v = screenRectOf(*viewport);
                const engine::Vec2 at = engine::screenCentreOf(item->gameObject());
                const float y = v.yMax() - 12;
                const float from = v.center().x;
                const float to = std::clamp(from + (v.center().x - at.x), v.xMin() + 5, v.xMax() - 5);
                steps_.push_back({Step::Down, {from, y}});
                for (int i = 1; i <= kDragMoves; ++i)
                    steps_.push_back({Step::Move, {from + (to - from) * i / kDragMoves, y}});
                steps_.push_back({Step::Up, {to, y}});
                return;
            }
            const engine::Vec2 drop = dropPoint(*item);
            pickedItem_ = item->ItemID();
            steps_.push_back({Step::Down, *press});
            for (int i = 1; i <= kDragMoves; ++i) {
                const float t = float(i) / kDragMoves;
                steps_.push_back({Step::Move, {press->x + (drop.x - press->x) * t, press->y + (drop.y - press->y) * t}});
            }
            steps_.push_back({Step::Up, drop});
            enter(State::Settle);
            return;
        }

        case State::Settle: {
            if (stateFrames_ < kSettleFrames) return;
            Room* room = gm->CurrentRoom();
            if (!room) return fail("the room is gone");
            const bool placed = pickedItem_ >= 0 && pickedItem_ < static_cast<int>(room->arrangeableItems.size()) &&
                                room->arrangeableItems[pickedItem_] && room->arrangeableItems[pickedItem_]->IsFit();
            if (placed) {
                ++report_.stickersPlaced;
                stickerMisses_ = 0;
            } else {
                ++report_.missedDrops;
                if (++stickerMisses_ > kMaxMisses)
                    return fail(fmt::format("sticker {} never lands on its target", pickedItem_));
            }
            enter(State::PickSticker);
            return;
        }

        case State::WaitLevelEnd:
            if (shown(ui->victoryCanvas) || shown(ui->tutorialCanvas)) {
                if (roomId_ > 1000) {
                    ++report_.bigRoomsPlayed;
                    engine::log::info(fmt::format("[Autoplay] big room {} done", roomId_ - 1000));
                } else {
                    ++report_.roomsPlayed;
                    engine::log::info(fmt::format("[Autoplay] room {} done ({} of {})", roomId_, report_.roomsPlayed,
                                                  roomsAsked_));
                    if (report_.roomsPlayed >= roomsAsked_) return finish();
                }
                enter(shown(ui->tutorialCanvas) ? State::LeavePopup : State::LeaveVictory);
            } else if (shown(ui->loseCanvas)) {
                fail("the countdown ran out");
            } else if (secondsSince(stateSinceUs_) > kPatience) {
                fail("no victory screen after the room was complete");
            }
            return;

        case State::LeaveVictory:
            // A big room's victory screen has only the way back to the map.
            if (stateFrames_ % kRetapFrames == 10)
                tapButton(roomId_ > 1000 && ui->backToMainMenuButtons.size() > 2 ? ui->backToMainMenuButtons[2].get()
                                                                                   : ui->justNextButton.get());
            if (!shown(ui->victoryCanvas) && stateFrames_ > 10) enter(State::WaitMenu);
            else if (secondsSince(stateSinceUs_) > kPatience) fail("the next-room button cannot be pressed");
            return;

        case State::LeavePopup: {
            engine::Button* go = nullptr;
            for (std::size_t i = 0; i < ui->popTutorials.size(); ++i)
                if (shown(ui->popTutorials[i])) {
                    go = firstButtonIn(ui->popTutorials[i]);
                    tourPending_ = static_cast<int>(i);
                }
            if (stateFrames_ % kRetapFrames == 10) tapButton(go);
            if (!shown(ui->tutorialCanvas) && stateFrames_ > 10) enter(State::WaitMenu);
            else if (secondsSince(stateSinceUs_) > kPatience) fail("the feature popup cannot be left");
            return;
        }

        case State::WaitMenu: {
            // Either the next room runs already (next button) or the menu shows.
            Room* room = gm->CurrentRoom();
            const bool newRoom = room && gm->CurrentRoomID != roomId_ && !room->IsCompleted();
            if (newRoom) {
                roomId_ = gm->CurrentRoomID;
                roomFrames_ = 0;
                roomSinceUs_ = engine_.clocks().realUs;
                stickerMisses_ = 0;
                enter(State::WaitRoom);
            } else if (shown(ui->mainMenuCanvas) || !ui->mainMenuCanvas) {
                if (stateFrames_ > 5) enter(State::StartRoom);
            } else if (secondsSince(stateSinceUs_) > kPatience) {
                fail("neither the next room nor the menu came");
            }
            return;
        }

        case State::Done: return;
    }
}
