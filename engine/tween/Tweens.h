#pragma once
// Creating tweens. Each returns a handle whose tween starts in the next tween
// pass (this frame's, when created before it) with duration in seconds, the
// default ease (OutQuad), no delay, one cycle, scaled time and auto-kill.
// Transform and graphic tweens hold their target weakly: once it is
// destroyed the tween is dropped without completing.
#include <concepts>
#include <functional>
#include <type_traits>

#include "engine/core/Math.h"
#include "engine/tween/TweenHandle.h"

namespace engine {

class Object;
class Transform;
class Graphic;

namespace tween {

// World and local position.
TweenHandle move(Transform& t, Vec3 to, float duration);
TweenHandle moveLocal(Transform& t, Vec3 to, float duration);
// Anchored position of a rectangle: both axes, or one.
TweenHandle anchorPos(Transform& t, Vec2 to, float duration);
TweenHandle anchorPosX(Transform& t, float x, float duration);
TweenHandle anchorPosY(Transform& t, float y, float duration);
// Local scale.
TweenHandle scale(Transform& t, Vec3 to, float duration);
TweenHandle scale(Transform& t, float uniform, float duration);
// Alpha of a graphic's colour (an Image, a Text...).
TweenHandle fade(Graphic& g, float alpha, float duration);

// Any float, Vec2 or Vec3 through a getter and a setter. With an owner, the
// tween is dropped once the owner is destroyed.
template <class T>
    requires(std::same_as<T, float> || std::same_as<T, Vec2> || std::same_as<T, Vec3>)
TweenHandle to(std::type_identity_t<std::function<T()>> getter, std::type_identity_t<std::function<void(T)>> setter,
               T end, float duration, const Object* owner = nullptr);

// Kills every tween driving target (a Transform or Graphic, or an owner).
int kill(const Object& target);

}  // namespace tween
}  // namespace engine
