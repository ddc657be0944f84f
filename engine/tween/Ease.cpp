/*
 * Turns linear progress into eased progress, and translates curve and loop kinds between enum
 * values, names and scene data. The parse and read functions pass a table and a naming function to
 * the shared helpers in tween_detail, so text is matched against the same names that are given
 * out. Nothing here keeps state.
 */
#include "engine/tween/Ease.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <cmath>
#include <numbers>
#include <string>

#include "engine/core/Reflect.h"
#include "engine/tween/NamedEnum.h"

namespace engine {

namespace {
// Kept in the order of the enum values, because an index in scene data picks by position here: 2
// gives OutQuad. A curve missing from this table could be neither parsed nor read.
constexpr Ease kAllEases[] = {Ease::Linear, Ease::InQuad,  Ease::OutQuad,  Ease::OutExpo,
                              Ease::InBack, Ease::OutBack, Ease::InOutSine};
}  // namespace

namespace ease {

// Progress that is not above 0, NaN included, gives 0.
float evaluate(Ease e, float tf) {
    // The ends are pinned: a tween's last frame lands on its end value and
    // chained tweens start where the previous one stopped.
    if (!(tf > 0)) return 0;
    if (tf >= 1) return 1;
    double t = tf;
    constexpr double s = kBackOvershoot;
    switch (e) {
        case Ease::Linear: return float(t);
        case Ease::InQuad: return float(t * t);
        case Ease::OutQuad: return float(t * (2 - t));
        case Ease::OutExpo: return float((1 - std::exp2(-10 * t)) / (1 - std::exp2(-10.0)));
        // Dips below 0 before it rises: at t = 0.5 it gives 0.25 * (2.70158 * 0.5 - 1.70158),
        // about -0.088.
        case Ease::InBack: return float(t * t * ((s + 1) * t - s));
        case Ease::OutBack: {
            double u = t - 1;
            return float(u * u * ((s + 1) * u + s) + 1);
        }
        case Ease::InOutSine: return float(-(std::cos(std::numbers::pi * t) - 1) / 2);
    }
    return float(t);
}

const char* name(Ease e) {
    switch (e) {
        case Ease::Linear: return "Linear";
        case Ease::InQuad: return "InQuad";
        case Ease::OutQuad: return "OutQuad";
        case Ease::OutExpo: return "OutExpo";
        case Ease::InBack: return "InBack";
        case Ease::OutBack: return "OutBack";
        case Ease::InOutSine: return "InOutSine";
    }
    return "Linear";
}

std::optional<Ease> parse(std::string_view text) { return tween_detail::parseNamed(text, kAllEases, name); }

}  // namespace ease

const char* loopTypeName(LoopType l) { return l == LoopType::Yoyo ? "Yoyo" : "Restart"; }

namespace {
constexpr LoopType kAllLoopTypes[] = {LoopType::Restart, LoopType::Yoyo};
}

std::optional<LoopType> parseLoopType(std::string_view text) {
    return tween_detail::parseNamed(text, kAllLoopTypes, loopTypeName);
}

void readField(const nlohmann::json& j, Ease& out, FieldContext& ctx) {
    tween_detail::readNamed(j, out, ctx, kAllEases, ease::name, "ease", "an ease");
}

void readField(const nlohmann::json& j, LoopType& out, FieldContext& ctx) {
    tween_detail::readNamed(j, out, ctx, kAllLoopTypes, loopTypeName, "loop type", "a loop type");
}

}  // namespace engine
