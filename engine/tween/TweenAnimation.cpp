/*
 * Plays one tween described by scene fields. The play, rewind and restart methods go through
 * ensure(), which returns the live tween or has build() create one from the current fields. The
 * tween itself is owned and stepped by the tween service; this component keeps only a handle to
 * it. Field changes made while that tween lives have no effect on it.
 */
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/NamedEnum.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace {
// The order must match the enum values, since an index in scene data selects by position: 3 gives
// AnchorPosY.
constexpr TweenProperty kAllProperties[] = {TweenProperty::Move,       TweenProperty::LocalMove,
                                            TweenProperty::AnchorPos,  TweenProperty::AnchorPosY,
                                            TweenProperty::Scale,      TweenProperty::Fade};
}  // namespace

const char* tweenPropertyName(TweenProperty p) {
    switch (p) {
        case TweenProperty::Move: return "move";
        case TweenProperty::LocalMove: return "localMove";
        case TweenProperty::AnchorPos: return "anchorPos";
        case TweenProperty::AnchorPosY: return "anchorPosY";
        case TweenProperty::Scale: return "scale";
        case TweenProperty::Fade: return "fade";
    }
    return "move";
}

std::optional<TweenProperty> parseTweenProperty(std::string_view s) {
    return tween_detail::parseNamed(s, kAllProperties, tweenPropertyName);
}

void readField(const nlohmann::json& j, TweenProperty& out, FieldContext& ctx) {
    tween_detail::readNamed(j, out, ctx, kAllProperties, tweenPropertyName, "tween property", "a tween property");
}

SR_REGISTER(TweenAnimation, Component, "TweenAnimation") {
    t.field("target", &TweenAnimation::target)
        .field("property", &TweenAnimation::property)
        .field("from", &TweenAnimation::from)
        .field("to", &TweenAnimation::to)
        .field("useFrom", &TweenAnimation::useFrom)
        .field("duration", &TweenAnimation::duration)
        .field("ease", &TweenAnimation::ease)
        .field("delay", &TweenAnimation::delay)
        .field("ignoreTimeScale", &TweenAnimation::ignoreTimeScale)
        .field("autoplay", &TweenAnimation::autoplay)
        .field("loops", &TweenAnimation::loops)
        .field("loopType", &TweenAnimation::loopType)
        .method("PlayForward", &TweenAnimation::PlayForward)
        .method("PlayBackwards", &TweenAnimation::PlayBackwards)
        .method("Rewind", &TweenAnimation::Rewind)
        .method("Restart", &TweenAnimation::Restart);
}

// Creates the tween for the chosen property, already registered with the service, and returns it
// paused so that the calling method decides how it moves. The start value has to be set here,
// because setFrom is ignored once a tween has started.
TweenHandle TweenAnimation::build() {
    GameObject* go = target ? target.get() : &gameObject();
    Transform& tr = go->transform();
    // Without useFrom the start is the target's value when the tween starts.
    auto startAt = [this](TweenHandle h, auto v) { return useFrom ? h.setFrom(v) : h; };
    TweenHandle h;
    switch (property) {
        case TweenProperty::Move: h = startAt(tween::move(tr, to, duration), from); break;
        case TweenProperty::LocalMove: h = startAt(tween::moveLocal(tr, to, duration), from); break;
        case TweenProperty::AnchorPos: h = startAt(tween::anchorPos(tr, to.xy(), duration), from.xy()); break;
        case TweenProperty::AnchorPosY: h = startAt(tween::anchorPosY(tr, to.y, duration), from.y); break;
        case TweenProperty::Scale: h = startAt(tween::scale(tr, to, duration), from); break;
        case TweenProperty::Fade: {
            auto* g = go->getComponent<Graphic>();
            if (!g) {
                log::error("TweenAnimation: a fade needs an Image or another Graphic on '" + go->name() + "'", this);
                // An empty handle ignores the play call that follows. It also counts as inactive,
                // so the next call builds again and logs again while the Graphic is still absent.
                return {};
            }
            h = startAt(tween::fade(*g, to.x, duration), from.x);
            break;
        }
    }
    // Without auto-kill off, the tween would be dropped at its end, and a later PlayBackwards
    // would build a new one standing at its start instead of running back from the end.
    h.setDelay(delay).setEase(ease).setLoops(loops, loopType).setIgnoreTimeScale(ignoreTimeScale).setAutoKill(false);
    h.pause();
    return h;
}

TweenHandle TweenAnimation::ensure() {
    // An inactive handle means nothing was built yet, the last build failed, or the tween was
    // killed or dropped with its target; each case leads to a new build.
    if (!tween_.isActive()) tween_ = build();
    return tween_;
}

void TweenAnimation::PlayForward() { ensure().playForward(); }
void TweenAnimation::PlayBackwards() { ensure().playBackwards(); }
void TweenAnimation::Rewind() { ensure().rewind(); }
void TweenAnimation::Restart() { ensure().restart(); }

void TweenAnimation::start() {
    if (autoplay) PlayForward();
}

// The tween may drive another object, which can outlive this component, so it would otherwise keep
// running. On an empty handle this does nothing.
void TweenAnimation::onDestroy() { tween_.kill(); }

}  // namespace engine
