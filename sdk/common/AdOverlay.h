#pragma once
// What the stand-ins put on screen, above the game: the house-ad card of a
// full-screen ad (title, picture, countdown, close button), banner and MREC
// views at their positions and real sizes, and a dialog card for the ad
// inspector, the creative debugger and the consent form. Headless, the same
// objects exist, so a test or scenario taps them like a player
// (overlay_paths in Services.h names them).
//
// The card runs the show's timeline on the unscaled clock: on screen after the
// outcome's latency, a click and an early close `afterMs` in, the countdown's
// end (the reward of a rewarded ad), then the close (by itself, or by a tap).
// Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "sdk/common/ServicePlan.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace sdk {

class Services;

struct FullScreenRequest {
    bool rewarded = false;
    ShowOutcome outcome;
    // Run on the main thread in the dispatch phase; each hook picks its own
    // answering thread (Services::deliver).
    std::function<void()> onDisplayed;
    std::function<void()> onClicked;
    std::function<void()> onReward;  // rewarded only: the countdown has ended
    std::function<void()> onClosed;
};

// A banner or MREC view, placed in screen pixels.
struct AdViewRequest {
    std::string label;               // what the view says ("Banner 320x50")
    engine::Vec2 sizePx;             // its real size
    engine::Vec2 bottomLeftPx;       // its place, from the screen's bottom-left corner
    engine::Color background{0.16f, 0.5f, 0.9f, 1};
    std::function<void()> onTap;     // a click on the ad
};

struct DialogButton {
    std::string name;   // object name (scenarios tap it by path)
    std::string label;
    std::function<void()> onTap;
};

class AdOverlay {
public:
    explicit AdOverlay(Services& services);
    ~AdOverlay();

    // --- full-screen ads -----------------------------------------------------
    // A full-screen ad is showing or is about to (a second one must fail).
    bool fullScreenBusy() const { return static_cast<bool>(session_); }
    // The card is on screen.
    bool fullScreenShowing() const;
    void showFullScreen(FullScreenRequest request);
    // A show whose timeline still has steps of its own to come (a card left
    // waiting for its close tap has none).
    bool timelinePending() const;

    // --- banner and MREC views (keyed by the stand-in) -----------------------------
    void showView(const std::string& key, AdViewRequest request);
    void hideView(const std::string& key);
    bool viewShowing(const std::string& key) const;

    // --- dialogs -----------------------------------------------------------------------
    // One at a time; a new one replaces the old. A button's tap closes the
    // dialog, then runs its action.
    void showDialog(const std::string& title, const std::string& body, std::vector<DialogButton> buttons);
    void closeDialog();
    bool dialogShowing() const;

    // Converts density-independent pixels of this screen to pixels.
    static float dpToPx(float dp);
    // The bottom-left corner of a view of this size inside the safe area at
    // `where` (x: 0 left, 0.5 centre, 1 right; y: 0 bottom ... 1 top).
    static engine::Vec2 placeInSafeArea(engine::Vec2 sizePx, engine::Vec2 where);

    // The dispatch phase's step: the show's timeline and the countdown label.
    void tick(std::int64_t nowRealUs);

private:
    struct Session;
    engine::GameObject& root();
    void buildCard();
    void display(Session& s);
    void finish(bool byTap);
    void setCountdownText(std::int64_t remainingMs);
    void fillPicture();

    Services& services_;
    engine::Ref<engine::GameObject> root_;
    engine::Ref<engine::GameObject> card_;
    engine::Ref<engine::GameObject> picture_;
    engine::Ref<engine::Text> countdown_;
    engine::Ref<engine::Text> title_;
    engine::Ref<engine::GameObject> dialog_;
    std::vector<std::function<void()>> dialogActions_;
    std::map<std::string, engine::Ref<engine::GameObject>> views_;
    std::map<std::string, std::function<void()>> viewTaps_;
    std::shared_ptr<Session> session_;
    std::size_t pictureTurn_ = 0;
    std::int64_t shownSecond_ = -2;
};

}  // namespace sdk
