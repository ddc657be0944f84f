#pragma once
// A bot that plays rooms the way a player does: from the highest room
// reached it starts the room from the menu, closes the preview, drags every
// sticker from the tray onto its own target with real pointer input (press,
// moves, release, one input step per frame, through the engine's input), and
// takes the next-room button on the victory screen (never a rewarded one).
// It declines the rate-us prompt with its no-thanks button, closes every
// full-screen ad with the ad's close button, and after a feature popup it
// follows the tour: into MyWorld and through its first visit, or onto the big map and
// through the big room the map's pointer leads to. It never calls the game
// directly: a control it cannot reach is a failure. After the asked number of
// rooms it logs what the run cost and quits.
//
// It is an engine service ticking once per frame after the updates, so the
// input it queues is read at the start of the next frame, as from a device.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "tools/autoplay/FrameTimeStats.h"

class ArrangeableItem;
class GameManager;
class UIController;
namespace engine {
class Button;
class GameObject;
}  // namespace engine

class AutoplayBot : public engine::EngineService {
public:
    struct Report {
        int roomsAsked = 0;
        int roomsPlayed = 0;         // normal rooms
        int bigRoomsPlayed = 0;      // big rooms a tour led to
        int stickersPlaced = 0;
        int missedDrops = 0;         // drags that did not end on the target (tried again)
        std::int64_t frames = 0;     // frames while playing
        double wallSeconds = 0;      // from the first room's start to the end
        double medianFrameMs = 0;    // median wall time of one game frame while playing (the bot's own work left out)
        bool finished = false;
        std::string failure;  // why the bot gave up; empty when it did not
    };

    // Installs the bot on the engine (once; a second call changes nothing).
    // quitWhenDone: Application::quit() once the rooms are played or the bot gave up.
    static AutoplayBot& install(engine::Engine& engine, int rooms, bool quitWhenDone = true);
    static AutoplayBot* find(engine::Engine& engine) { return engine.findService<AutoplayBot>(); }

    const Report& report() const { return report_; }
    // Called once when the bot finishes or gives up (the app turns a give-up
    // into its exit code).
    std::function<void(const Report&)> onDone;
    bool done() const { return state_ == State::Done; }

    // Where a finger presses to pick the sticker up: its centre on screen,
    // when that lies inside the tray's visible window.
    static std::optional<engine::Vec2> pressPoint(const ArrangeableItem& item);
    // Where the finger lets go so the held sticker (which rides above the
    // finger) sits on its own target.
    static engine::Vec2 dropPoint(const ArrangeableItem& item);

private:
    enum class State { WaitForGame, StartRoom, WaitRoom, ClosePreview, PickSticker, Settle, WaitLevelEnd,
                       LeaveVictory, LeavePopup, WaitMenu, Done };

    // The menu's next move: back from a feature, on with a tour, or the next room.
    void actInMenu(GameManager& gm, UIController& ui);
    // Declines the rate-us prompt while it shows; true while it does.
    bool handleRatePrompt();
    // A full-screen ad over the game: closed with its close button, as a player does.
    bool handleFullScreenAd();

    void tick();
    void enter(State s);
    double secondsSince(std::int64_t realUs) const;
    void fail(const std::string& why);
    void finish();

    // One-frame pointer steps; false while an earlier step is still queued.
    void queueTap(engine::Vec2 px);
    bool tapButton(const engine::Button* button);
    bool tapReachable(const engine::GameObject& target);
    bool pointerBusy() const { return !steps_.empty(); }
    void runQueuedStep();

    struct Step {
        enum Kind { Down, Move, Up } kind;
        engine::Vec2 px;
    };

    engine::Engine& engine_;
    int roomsAsked_ = 0;
    bool quitWhenDone_ = true;
    State state_ = State::WaitForGame;
    std::int64_t stateFrames_ = 0;   // frames spent in the current state
    std::int64_t roomFrames_ = 0;    // frames spent on the current room
    int roomId_ = 0;                 // the room being played (1000 + n for big room n)
    int tourPending_ = -1;           // a feature popup was left: its tour (0 MyWorld, 1 big map) is due
    int roomStartTries_ = 0;
    std::int64_t rateFrames_ = 0;    // frames the rate-us prompt has shown
    std::int64_t adFrames_ = 0;      // frames the current full-screen ad has shown
    std::int64_t adSinceUs_ = 0;
    int adsClosed_ = 0;
    // When the state, the room and the rate-us prompt began (engine real time).
    std::int64_t stateSinceUs_ = 0, roomSinceUs_ = 0, rateSinceUs_ = 0;
    int stickerMisses_ = 0;          // consecutive missed drops
    int pickedItem_ = -1;
    std::vector<Step> steps_;
    Report report_;
    bool playing_ = false;
    double startWall_ = 0, lastTickWall_ = 0;
    // The bot's own search is left out of the frame it reports.
    double lastTickCost_ = 0;
    FrameTimeStats frameTimes_;

public:
    explicit AutoplayBot(engine::Engine& engine) : engine_(engine) {}
};
