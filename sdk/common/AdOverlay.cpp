/*
 * Draws house ads, banner views and dialogs on one overlay canvas and runs the timeline of a
 * full-screen ad. showFullScreen only stores a session; later calls of tick display it, then raise
 * the click, the reward and the close as time passes. A tap on the close button and the timeline
 * both end in finish. Banner views are kept by key, and there is one card and one dialog at most.
 * With drawing off in the plan the session still runs, but there is no card to tap. Engine objects
 * are held through references that can turn null, so they are tested before use.
 */
#include "sdk/common/AdOverlay.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/scene/AssetRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "sdk/common/Services.h"

namespace sdk {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

// The flags go from false to true and stay there, which keeps a callback from being raised twice
// in one session. Times here are in microseconds, while the durations in the outcome are in
// milliseconds.
struct AdOverlay::Session {
    FullScreenRequest request;
    std::int64_t dueUs = 0;       // on screen from here
    std::int64_t afterFrame = 0;  // and never in the frame that asked
    bool displayed = false;
    bool clicked = false;
    bool countdownDone = false;
    bool closing = false;
    std::int64_t shownUs = 0;
};

namespace {
constexpr int kSortingOrder = 9000;  // above the game, below the developer overlays
// Microseconds in a millisecond: a latency of 1500 ms becomes 1500000.
constexpr std::int64_t kUs = 1000;


// A rectangle placed from its parent's bottom-left corner, in pixels.
engine::Transform& placed(GameObject& parent, const std::string& name, Vec2 bottomLeft, Vec2 size) {
    auto& go = GameObject::create(name, &parent);
    auto& t = go.transform();
    t.makeRect();
    // With anchors and pivot in the lower left corner, the anchored position is a plain offset and
    // the size delta is the real size.
    t.setAnchors({0, 0}, {0, 0});
    t.setPivot({0, 0});
    t.setAnchoredPosition(bottomLeft);
    t.setSizeDelta(size);
    return t;
}

engine::Transform& stretched(GameObject& parent, const std::string& name) {
    auto& go = GameObject::create(name, &parent);
    auto& t = go.transform();
    t.makeRect();
    // Anchors on opposite corners and a zero size delta make the child fill its parent and follow
    // its size.
    t.setAnchors({0, 0}, {1, 1});
    t.setSizeDelta({0, 0});
    return t;
}

engine::Image& image(engine::Transform& t, engine::Sprite s, Color c = {1, 1, 1, 1}) {
    auto& img = t.gameObject().addComponent<engine::Image>();
    img.setSprite(std::move(s));
    img.setColor(c);
    return img;
}

engine::Text& label(engine::Transform& t, const std::string& text, float heightPx, Color c) {
    auto& l = t.gameObject().addComponent<engine::Text>();
    l.setFont({});
    // Rounded, with a floor of 12: a height of 9.4 px still gives size 12.
    l.setFontSize(std::max(12, int(std::lround(heightPx))));
    l.setAlignment(engine::TextAnchor::MiddleCenter);
    l.setColor(c);
    // Labels lie on top of buttons, so they must let the touch through to what is beneath.
    l.raycastTarget = false;
    l.setText(text);
    return l;
}

engine::Button& button(engine::Transform& t, std::function<void()> onTap) {
    auto& b = t.gameObject().addComponent<engine::Button>();
    b.onClick.addListener(std::move(onTap));
    return b;
}

Vec2 screenSize() { return {float(engine::Screen::width()), float(engine::Screen::height())}; }

// "Skip in {0}" with 5 gives "Skip in 5". Only the first mark is replaced, and a pattern without
// one is returned unchanged.
std::string withSeconds(const std::string& pattern, std::int64_t seconds) {
    std::string out = pattern;
    auto at = out.find("{0}");
    if (at != std::string::npos) out.replace(at, 3, std::to_string(seconds));
    return out;
}
}  // namespace

AdOverlay::AdOverlay(Services& services) : services_(services) {}

AdOverlay::~AdOverlay() = default;

// 40 dp at 320 dpi is 80 px. An unknown density counts as 160, which makes one dp one pixel.
float AdOverlay::dpToPx(float dp) {
    float dpi = engine::Screen::dpi();
    return dp * (dpi > 0 ? dpi : 160.0f) / 160.0f;
}

// `where` is a fraction of the free space: 0 is left or bottom, 1 is right or top. A 300 px view
// at 0.5 in a safe area 1000 px wide that starts at x = 40 lands at 40 + 700 * 0.5 = 390.
Vec2 AdOverlay::placeInSafeArea(Vec2 size, Vec2 where) {
    const engine::Rect safe = engine::Screen::safeArea();
    return {safe.x + (safe.width - size.x) * where.x, safe.y + (safe.height - size.y) * where.y};
}

GameObject& AdOverlay::root() {
    // Built on first use, and again if the engine has destroyed the old one; otherwise it is kept
    // across scene loads.
    if (auto* r = root_.get()) return *r;
    auto& go = GameObject::create(std::string(overlay_paths::kRoot));
    go.transform().makeRect();
    auto& canvas = go.addComponent<engine::Canvas>();
    canvas.renderMode = engine::RenderMode::ScreenSpaceOverlay;
    canvas.sortingOrder = kSortingOrder;
    // One canvas unit is one pixel, so views keep their real sizes.
    auto& scaler = go.addComponent<engine::CanvasScaler>();
    scaler.uiScaleMode = engine::CanvasScaler::ScaleMode::ConstantPixelSize;
    scaler.scaleFactor = 1;
    if (!go.getComponent<engine::GraphicRaycaster>()) go.addComponent<engine::GraphicRaycaster>();
    engine::dontDestroyOnLoad(&go);
    root_.reset(&go);
    return go;
}

// --- full-screen card -------------------------------------------------------------

bool AdOverlay::fullScreenShowing() const {
    // Follows the drawn card and not the session: it is false while an ad waits out its latency,
    // and also when drawing is off.
    auto* c = card_.get();
    return c && c->activeSelf();
}

void AdOverlay::buildCard() {
    // Made afresh for each show: the screen (device profile) may differ.
    if (auto* old = card_.get()) engine::destroy(old);
    const Vec2 screen = screenSize();
    const engine::Rect safe = engine::Screen::safeArea();
    auto& full = placed(root(), "FullScreenAd", {0, 0}, screen);
    // The dim backdrop takes every touch: the game below gets none.
    image(full, engine::shapeSprite("rect", {0, 0, 0, 1}, {0, 0, 0, 1}, screen), {0, 0, 0, 0.82f});

    // Bounded by both sides of the safe area, so the card fits either orientation. For 1080 x 1920
    // the width is min(972, 1152) = 972 and the height min(1632, 1409) = 1409; for 1920 x 1080
    // they are 648 and 918.
    const float w = std::min(safe.width * 0.9f, safe.height * 0.6f);
    const float h = std::min(safe.height * 0.85f, w * 1.45f);
    const Vec2 at{safe.x + (safe.width - w) / 2, safe.y + (safe.height - h) / 2};
    auto& card = placed(full.gameObject(), "Card", at, {w, h});
    image(card, engine::shapeSprite("rounded", {1, 0.97f, 0.92f, 1}, {1, 0.97f, 0.92f, 1}, {w, h}, w * 0.05f));

    const float pad = w * 0.06f;
    // The title gives up a further 0.16 of the width on the right, where the close button sits.
    auto& title = placed(card.gameObject(), "Title", {pad, h - h * 0.13f}, {w - 2 * pad - w * 0.16f, h * 0.1f});
    title_.reset(&label(title, services_.plan().houseAd.title, h * 0.05f, {0.35f, 0.2f, 0.12f, 1}));

    const float pic = std::min(w - 2 * pad, h * 0.62f);
    auto& picture = placed(card.gameObject(), "Picture", {(w - pic) / 2, h * 0.2f}, {pic, pic});
    picture_.reset(&picture.gameObject());

    auto& count = placed(card.gameObject(), "Countdown", {pad, h * 0.04f}, {w - 2 * pad, h * 0.12f});
    countdown_.reset(&label(count, "", h * 0.045f, {0.35f, 0.2f, 0.12f, 1}));

    // Scales with the card but stays at least 40 dp wide, so it can still be hit on a small card.
    const float cb = std::max(w * 0.13f, dpToPx(40));
    auto& close = placed(card.gameObject(), "Close", {w - cb - pad * 0.5f, h - cb - pad * 0.5f}, {cb, cb});
    image(close, engine::shapeSprite("circle", {0.25f, 0.25f, 0.25f, 1}, {0.25f, 0.25f, 0.25f, 1}, {cb, cb}));
    auto& x = stretched(close.gameObject(), "Label");
    label(x, services_.plan().houseAd.closeLabel, cb * 0.5f, {1, 1, 1, 1});
    button(close, [this] { finish(true); });

    card_.reset(&full.gameObject());
    // setCountdownText works out -1 or a number from 1 up, so -2 makes its first call write the
    // text.
    shownSecond_ = -2;
    fillPicture();
}

void AdOverlay::fillPicture() {
    GameObject* holder = picture_.get();
    if (!holder) return;
    const auto& pics = services_.plan().houseAd.pictures;
    const Vec2 size = holder->transform().sizeDelta();
    if (!pics.empty()) {
        // The turn carries on from card to card: three names show as 0, 1, 2, 0. It also moves on
        // when a name turns out to be unknown.
        const std::string& name = pics[pictureTurn_++ % pics.size()];
        // The picture source gets the first try at filling the holder, then a sprite of that name,
        // and last the plain gradient.
        if (auto& source = services_.pictureSource(); source && source(*holder, name)) return;
        if (auto s = engine::scene::detail::findSprite(name)) {
            auto& inner = stretched(*holder, "Sprite");
            image(inner, s).preserveAspect = true;
            return;
        }
        engine::log::warning(fmt::format("[Services] house ad picture \"{}\" is unknown; drawing a plain one", name));
    }
    auto& plain = stretched(*holder, "Plain");
    image(plain, engine::shapeSprite("rounded vgradient", {0.49f, 0.78f, 1, 1}, {1, 0.91f, 0.78f, 1}, size, size.x * 0.06f));
}

void AdOverlay::setCountdownText(std::int64_t remainingMs) {
    auto* t = countdown_.get();
    if (!t || !session_) return;
    // Rounds up, so the last second shows as 1 and not 0: 2001 ms gives 3, 1000 ms gives 1. At
    // zero or below, -1 stands for a finished countdown.
    const std::int64_t seconds = remainingMs <= 0 ? -1 : (remainingMs + 999) / 1000;
    if (seconds == shownSecond_) return;  // redraw only when the number moves
    shownSecond_ = seconds;
    const auto& look = services_.plan().houseAd;
    if (seconds < 0)
        t->setText(session_->request.rewarded ? "Reward earned" : "");
    else
        t->setText(withSeconds(session_->request.rewarded ? look.rewardLabel : look.skipLabel, seconds));
}

void AdOverlay::showFullScreen(FullScreenRequest request) {
    auto s = std::make_shared<Session>();
    s->request = std::move(request);
    s->dueUs = services_.nowRealUs() + s->request.outcome.latencyMs * kUs;
    s->afterFrame = engine::Engine::get().clocks().frameCount;
    session_ = std::move(s);
}

// After its countdown a Wait outcome depends on the player's tap alone, so nothing is pending any
// more; other outcomes stay pending until the session is gone.
bool AdOverlay::timelinePending() const {
    if (!session_) return false;
    return !(session_->countdownDone && session_->request.outcome.kind == ShowOutcome::Kind::Wait);
}

// The start time is taken first, as later ticks measure from it. onDisplayed comes last, when the
// card and the hold on game time are already in place.
void AdOverlay::display(Session& s) {
    s.displayed = true;
    s.shownUs = services_.nowRealUs();
    if (services_.plan().draw) buildCard();
    if (services_.plan().suspendGameTime) services_.holdGameTime(true);
    setCountdownText(s.request.outcome.countdownMs);
    if (s.request.onDisplayed) s.request.onDisplayed();
}

void AdOverlay::finish(bool byTap) {
    // This copy keeps the session alive after session_ is cleared, because its close callback is
    // still read below.
    auto s = session_;
    // Whichever of tap and timeline comes first wins; the second finds no session and returns. An
    // ad that is not yet displayed cannot be closed.
    if (!s || !s->displayed || s->closing) return;
    s->closing = true;
    session_.reset();
    if (auto* c = card_.get()) engine::destroy(c);
    card_.reset();
    if (services_.plan().suspendGameTime) services_.holdGameTime(false);
    // A tap arrives in the event phase: the close is heard in a later dispatch.
    auto closed = s->request.onClosed;
    // By then session_ is already empty, so a close handler that shows the next ad does not
    // collide with this one.
    services_.schedule(0, false, [closed] {
        if (closed) closed();
    });
    (void)byTap;
}

void AdOverlay::tick(std::int64_t now) {
    // Callbacks below may end or replace session_; the local copy keeps the one being worked on
    // valid to the end.
    auto s = session_;
    if (!s) return;
    if (!s->displayed) {
        // Both conditions must hold: a request made in frame 10 with no latency is displayed in
        // frame 11 at the earliest.
        if (now < s->dueUs || engine::Engine::get().clocks().frameCount <= s->afterFrame) return;
        display(*s);
        return;  // the rest of the timeline starts next frame
    }
    const ShowOutcome& o = s->request.outcome;
    const std::int64_t elapsedMs = (now - s->shownUs) / kUs;
    // The click does not end the ad: the countdown, reward and close still follow.
    if (o.kind == ShowOutcome::Kind::Click && !s->clicked && elapsedMs >= o.afterMs) {
        s->clicked = true;
        if (s->request.onClicked) s->request.onClicked();
    }
    // With a countdown of 5000 ms and afterMs of 2000, the ad closes on the first tick from 2000
    // to 4999 ms and no reward is raised. If a long frame jumps past 5000, the countdown counts as
    // finished and the reward path below runs instead.
    if (o.kind == ShowOutcome::Kind::CloseEarly && elapsedMs >= o.afterMs && elapsedMs < o.countdownMs) {
        finish(false);
        return;
    }
    setCountdownText(o.countdownMs - elapsedMs);
    if (!s->countdownDone && elapsedMs >= o.countdownMs) {
        s->countdownDone = true;
        if (s->request.rewarded && s->request.onReward) s->request.onReward();
        if (o.kind != ShowOutcome::Kind::Wait) {
            // Closed in a later frame than the reward, so the two never race.
            std::weak_ptr<Session> weak = s;
            services_.schedule(0, false, [this, weak] {
                // Closes only the session it was queued for. If the player has tapped it away and
                // another ad is up by then, the pointers differ and the new ad is left alone.
                if (auto live = weak.lock(); live && live == session_) finish(false);
            });
        }
    }
}

// --- banner and MREC views --------------------------------------------------------

void AdOverlay::showView(const std::string& key, AdViewRequest r) {
    // Removes an earlier view and its tap handler first, so a key has one view at most.
    hideView(key);
    if (!services_.plan().draw) {
        // The empty entry makes viewShowing answer true for a view that is not drawn.
        views_[key] = nullptr;
        return;
    }
    auto& view = placed(root(), std::string("AdView_") + key, r.bottomLeftPx, r.sizePx);
    image(view, engine::shapeSprite("rect", r.background, r.background, r.sizePx), r.background);
    // Measured from the bottom, so the height less the tag's own height puts it in the top left
    // corner. A banner 50 dp high gets a tag of min(15, 14) = 14 dp.
    auto& tag = placed(view.gameObject(), "Tag", {0, r.sizePx.y - std::min(r.sizePx.y * 0.3f, dpToPx(14))},
                       {std::min(r.sizePx.x * 0.2f, dpToPx(24)), std::min(r.sizePx.y * 0.3f, dpToPx(14))});
    image(tag, engine::shapeSprite("rect", {1, 0.8f, 0.2f, 1}, {1, 0.8f, 0.2f, 1}, tag.sizeDelta()));
    label(stretched(tag.gameObject(), "Label"), "Ad", tag.sizeDelta().y * 0.7f, {0.2f, 0.2f, 0.2f, 1});
    auto& text = stretched(view.gameObject(), "Label");
    label(text, r.label, std::min(r.sizePx.y * 0.32f, dpToPx(16)), {1, 1, 1, 1});
    viewTaps_[key] = r.onTap;
    // The handler is looked up by key at the time of the tap, so once hideView has removed it a
    // tap does nothing.
    button(view, [this, key] {
        auto it = viewTaps_.find(key);
        if (it != viewTaps_.end() && it->second) it->second();
    });
    views_[key].reset(&view.gameObject());
    // A view that loads while a card or dialog is up stays beneath it.
    if (auto* c = card_.get()) c->transform().setAsLastSibling();
    // Raised after the card, so a dialog ends up above both the card and the view.
    if (auto* d = dialog_.get()) d->transform().setAsLastSibling();
}

// An unknown key is ignored. An entry without an object, as when drawing is off, is still erased.
void AdOverlay::hideView(const std::string& key) {
    auto it = views_.find(key);
    if (it == views_.end()) return;
    if (auto* v = it->second.get()) engine::destroy(v);
    views_.erase(it);
    viewTaps_.erase(key);
}

bool AdOverlay::viewShowing(const std::string& key) const { return views_.count(key) > 0; }

// --- dialogs -----------------------------------------------------------------------

void AdOverlay::showDialog(const std::string& title, const std::string& body, std::vector<DialogButton> buttons) {
    // A new dialog replaces the open one, whose button actions are then not run.
    closeDialog();
    if (!services_.plan().draw) return;
    const Vec2 screen = screenSize();
    const engine::Rect safe = engine::Screen::safeArea();
    auto& full = placed(root(), "Dialog", {0, 0}, screen);
    image(full, engine::shapeSprite("rect", {0, 0, 0, 1}, {0, 0, 0, 1}, screen), {0, 0, 0, 0.6f});
    const float w = std::min(safe.width * 0.88f, safe.height * 0.6f);
    const float h = std::min(safe.height * 0.6f, w * 1.1f);
    auto& card = placed(full.gameObject(), "Card", {safe.x + (safe.width - w) / 2, safe.y + (safe.height - h) / 2},
                        {w, h});
    image(card, engine::shapeSprite("rounded", {1, 1, 1, 1}, {1, 1, 1, 1}, {w, h}, w * 0.05f));
    const float pad = w * 0.06f;
    label(placed(card.gameObject(), "Title", {pad, h * 0.82f}, {w - 2 * pad, h * 0.12f}), title, h * 0.06f,
          {0.15f, 0.15f, 0.15f, 1});
    auto& bodyText = label(placed(card.gameObject(), "Body", {pad, h * 0.28f}, {w - 2 * pad, h * 0.5f}), body,
                           h * 0.04f, {0.25f, 0.25f, 0.25f, 1});
    bodyText.setWrap(true);
    // Counting at least one button avoids a division by zero. Two buttons share three gaps: a card
    // 500 px wide with a pad of 30 gives (500 - 90) / 2 = 205 each, and the second starts at 265.
    const float n = float(std::max<std::size_t>(1, buttons.size()));
    const float bw = (w - pad * (n + 1)) / n;
    dialogActions_.clear();
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        auto& b = placed(card.gameObject(), buttons[i].name, {pad + float(i) * (bw + pad), h * 0.06f}, {bw, h * 0.14f});
        image(b, engine::shapeSprite("rounded", {0.16f, 0.5f, 0.9f, 1}, {0.16f, 0.5f, 0.9f, 1}, {bw, h * 0.14f}, h * 0.03f));
        label(stretched(b.gameObject(), "Label"), buttons[i].label, h * 0.045f, {1, 1, 1, 1});
        dialogActions_.push_back(std::move(buttons[i].onTap));
        button(b, [this, i] {
            // The action is copied out and the dialog closed before it runs, so it may open
            // another dialog, which refills dialogActions_.
            auto action = i < dialogActions_.size() ? dialogActions_[i] : nullptr;
            closeDialog();
            if (action) action();
        });
    }
    dialog_.reset(&full.gameObject());
}

void AdOverlay::closeDialog() {
    if (auto* d = dialog_.get()) engine::destroy(d);
    // Cleared at once, so dialogShowing answers false without depending on when the engine removes
    // the object.
    dialog_.reset();
}

bool AdOverlay::dialogShowing() const { return static_cast<bool>(dialog_.get()); }

}  // namespace sdk
