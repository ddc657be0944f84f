#pragma once
// Easing curves and loop kinds. Every curve maps 0 to exactly 0 and 1 to
// exactly 1 (the exponential one is normalised so it really reaches 1).
// Scene files name them as text ("OutQuad", "Yoyo") or by their index.
#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string_view>

namespace engine {

class FieldContext;

enum class Ease { Linear = 0, InQuad, OutQuad, OutExpo, InBack, OutBack, InOutSine };
// Restart: every cycle runs start -> end. Yoyo: odd cycles run back, retracing the curve.
enum class LoopType { Restart = 0, Yoyo };

inline constexpr Ease kDefaultEase = Ease::OutQuad;
inline constexpr float kBackOvershoot = 1.70158f;

namespace ease {
// The eased progress for t in 0..1 (clamped outside it).
float evaluate(Ease e, float t);
const char* name(Ease e);
std::optional<Ease> parse(std::string_view text);  // case-insensitive
}  // namespace ease

const char* loopTypeName(LoopType l);
std::optional<LoopType> parseLoopType(std::string_view text);

// Field readers for scene files (text or index).
void readField(const nlohmann::json& j, Ease& out, FieldContext& ctx);
void readField(const nlohmann::json& j, LoopType& out, FieldContext& ctx);

}  // namespace engine
