#pragma once
// A tween set up in scene data, played and replayed by game code or by
// scene-bound buttons through its methods. Its tween is built on first use
// and kept (it never auto-kills), so PlayForward and PlayBackwards each run
// from where it stands: a panel opened forward closes backwards from wherever
// the opening got to.
//
// Values: move/localMove/scale use from/to as they are; anchorPos uses x and
// y; anchorPosY uses y; fade uses x as the alpha of the target's Graphic
// (Image, Text...). Without useFrom the tween starts from the value the
// target has when it first starts (after the delay).
#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenHandle.h"

namespace engine {

class FieldContext;

enum class TweenProperty { Move = 0, LocalMove, AnchorPos, AnchorPosY, Scale, Fade };
const char* tweenPropertyName(TweenProperty p);                     // "move", "localMove", ...
std::optional<TweenProperty> parseTweenProperty(std::string_view s);  // case-insensitive
void readField(const nlohmann::json& j, TweenProperty& out, FieldContext& ctx);

class TweenAnimation : public Component {
    SR_COMPONENT(TweenAnimation)
public:
    // Scene-bindable settings; read when the tween is built (first play,
    // rewind or restart), so change them before that.
    Ref<GameObject> target;  // null: this component's object
    TweenProperty property = TweenProperty::Move;
    Vec3 from{}, to{};
    bool useFrom = false;
    float duration = 1;
    Ease ease = kDefaultEase;
    float delay = 0;
    bool ignoreTimeScale = false;
    bool autoplay = true;  // plays forward at start
    int loops = 1;
    LoopType loopType = LoopType::Restart;

    void PlayForward();
    void PlayBackwards();
    // Back to the start (the from value, or the value read at the first
    // start), paused.
    void Rewind();
    // Rewind, then play forward (delay included).
    void Restart();

    // The tween as built so far (empty before first use).
    TweenHandle tween() const { return tween_; }

    void start() override;
    void onDestroy() override;

private:
    TweenHandle ensure();
    TweenHandle build();
    TweenHandle tween_;
};

}  // namespace engine
