#include "engine/tween/Ease.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <cmath>
#include <numbers>
#include <string>

#include "engine/core/Reflect.h"

namespace engine {

namespace {
bool sameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}
constexpr Ease kAllEases[] = {Ease::Linear, Ease::InQuad,  Ease::OutQuad,  Ease::OutExpo,
                              Ease::InBack, Ease::OutBack, Ease::InOutSine};
}  // namespace

namespace ease {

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

std::optional<Ease> parse(std::string_view text) {
    for (Ease e : kAllEases)
        if (sameText(text, name(e))) return e;
    return std::nullopt;
}

}  // namespace ease

const char* loopTypeName(LoopType l) { return l == LoopType::Yoyo ? "Yoyo" : "Restart"; }

std::optional<LoopType> parseLoopType(std::string_view text) {
    if (sameText(text, "Restart")) return LoopType::Restart;
    if (sameText(text, "Yoyo")) return LoopType::Yoyo;
    return std::nullopt;
}

void readField(const nlohmann::json& j, Ease& out, FieldContext& ctx) {
    if (j.is_string()) {
        auto e = ease::parse(j.get<std::string>());
        if (!e) ctx.fail("unknown ease \"" + j.get<std::string>() + "\"");
        out = *e;
        return;
    }
    if (!j.is_number_integer()) ctx.fail("expected an ease name or index");
    auto i = j.get<long long>();
    if (i < 0 || i >= static_cast<long long>(std::size(kAllEases))) ctx.fail("ease index out of range: " + std::to_string(i));
    out = kAllEases[i];
}

void readField(const nlohmann::json& j, LoopType& out, FieldContext& ctx) {
    if (j.is_string()) {
        auto l = parseLoopType(j.get<std::string>());
        if (!l) ctx.fail("unknown loop type \"" + j.get<std::string>() + "\"");
        out = *l;
        return;
    }
    if (!j.is_number_integer()) ctx.fail("expected a loop type name or index");
    auto i = j.get<long long>();
    if (i != 0 && i != 1) ctx.fail("loop type index out of range: " + std::to_string(i));
    out = LoopType(i);
}

}  // namespace engine
