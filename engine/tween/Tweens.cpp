/*
 * Creates tweens for transforms, graphics and arbitrary getter and setter pairs. Each function has
 * make() fill in id, target, end and duration, adds accessors that convert the property to and
 * from Vec3, and hands the tween to the service, which runs it from then on. No value is read
 * here: the service calls the getter when the tween starts.
 */
#include "engine/tween/Tweens.h"

#include <atomic>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/tween/TweenService.h"
#include "engine/ui/Graphic.h"

namespace engine::tween {

namespace {
// Ids are unique across engines, so a handle kept from a previous engine
// never reaches a tween of the next one.
std::atomic<std::uint64_t> g_nextId{0};

// The first id is 1, which leaves 0 to mean an empty handle. With a null target hasTarget stays
// false, so the tween runs until it completes or is killed, whatever happens to the objects its
// accessors use.
std::unique_ptr<Tween> make(Object* target, Vec3 end, float duration) {
    auto t = std::make_unique<Tween>();
    t->id = ++g_nextId;
    if (target) {
        t->target.reset(target);
        t->hasTarget = true;
    }
    t->end = end;
    // Zero, negative or NaN durations give a zero-length tween, which applies its end value in its
    // first pass after the delay.
    t->durationUs = duration > 0 ? std::llround(double(duration) * 1e6) : 0;
    return t;
}

// The accessors look the target up through the Ref at every step; the pass
// drops the tween before calling them once the target is gone.
template <class Get, class Set>
TweenHandle onTransform(Transform& tr, Vec3 end, float duration, Get get, Set set) {
    // Captured by both accessors in place of the plain reference, which could dangle once the
    // transform is destroyed.
    Ref<Transform> ref(&tr);
    auto t = make(&tr, end, duration);
    t->get = [ref, get] { return get(*ref); };
    t->set = [ref, set](Vec3 v) { set(*ref, v); };
    return TweenService::get().add(std::move(t));
}
}  // namespace

TweenHandle move(Transform& tr, Vec3 to, float duration) {
    return onTransform(
        tr, to, duration, [](Transform& x) { return x.position(); }, [](Transform& x, Vec3 v) { x.setPosition(v); });
}

TweenHandle moveLocal(Transform& tr, Vec3 to, float duration) {
    return onTransform(
        tr, to, duration, [](Transform& x) { return x.localPosition(); },
        [](Transform& x, Vec3 v) { x.setLocalPosition(v); });
}

TweenHandle anchorPos(Transform& tr, Vec2 to, float duration) {
    return onTransform(
        tr, Vec3(to), duration, [](Transform& x) { return Vec3(x.anchoredPosition()); },
        [](Transform& x, Vec3 v) { x.setAnchoredPosition(v.xy()); });
}

// The setter reads the current y at each step and writes it back, so a tween on the y of the same
// transform can run alongside.
TweenHandle anchorPosX(Transform& tr, float xTo, float duration) {
    return onTransform(
        tr, Vec3{xTo, 0, 0}, duration, [](Transform& x) { return Vec3{x.anchoredPosition().x, 0, 0}; },
        [](Transform& x, Vec3 v) { x.setAnchoredPosition({v.x, x.anchoredPosition().y}); });
}

// The y value travels in the x of the Vec3: a yTo of -100 gives the end {-100, 0, 0}, and the
// setter puts v.x back into y. The current x is kept at each step.
TweenHandle anchorPosY(Transform& tr, float yTo, float duration) {
    return onTransform(
        tr, Vec3{yTo, 0, 0}, duration, [](Transform& x) { return Vec3{x.anchoredPosition().y, 0, 0}; },
        [](Transform& x, Vec3 v) { x.setAnchoredPosition({x.anchoredPosition().x, v.x}); });
}

TweenHandle scale(Transform& tr, Vec3 to, float duration) {
    return onTransform(
        tr, to, duration, [](Transform& x) { return x.localScale(); }, [](Transform& x, Vec3 v) { x.setLocalScale(v); });
}

TweenHandle scale(Transform& tr, float uniform, float duration) {
    return scale(tr, Vec3{uniform, uniform, uniform}, duration);
}

// The tween is tied to the Graphic, not to its transform, so kill() finds it only when given the
// Graphic.
TweenHandle fade(Graphic& g, float alpha, float duration) {
    Ref<Graphic> ref(&g);
    auto t = make(&g, Vec3{alpha, 0, 0}, duration);
    t->get = [ref] { return Vec3{ref->color().a, 0, 0}; };
    t->set = [ref](Vec3 v) {
        // The colour is read afresh at each step, so changes made to red, green and blue during
        // the fade are kept.
        Color c = ref->color();
        c.a = v.x;
        ref->setColor(c);
    };
    return TweenService::get().add(std::move(t));
}

namespace {
Vec3 pack(float v) { return {v, 0, 0}; }
Vec3 pack(Vec2 v) { return Vec3(v); }
Vec3 pack(Vec3 v) { return v; }
// Inverse of pack for each supported type; components the type does not have are dropped.
template <class T> T unpack(Vec3 v);
template <> float unpack<float>(Vec3 v) { return v.x; }
template <> Vec2 unpack<Vec2>(Vec3 v) { return v.xy(); }
template <> Vec3 unpack<Vec3>(Vec3 v) { return v; }
}  // namespace

// type_identity_t keeps the getter and setter out of deduction, so T comes from end alone and
// lambdas can be passed directly. An end of 1.0f, for instance, makes T float.
template <class T>
    requires(std::same_as<T, float> || std::same_as<T, Vec2> || std::same_as<T, Vec3>)
TweenHandle to(std::type_identity_t<std::function<T()>> getter, std::type_identity_t<std::function<void(T)>> setter,
               T end, float duration, const Object* owner) {
    // The cast is needed because the tween's Ref takes a non-const Object; the owner serves only
    // for the lifetime check and for kill().
    auto t = make(const_cast<Object*>(owner), pack(end), duration);
    t->get = [getter = std::move(getter)] { return pack(getter()); };
    t->set = [setter = std::move(setter)](Vec3 v) { setter(unpack<T>(v)); };
    return TweenService::get().add(std::move(t));
}

// The template body is visible only in this source file, so callers elsewhere link against these
// three instantiations.
template TweenHandle to<float>(std::function<float()>, std::function<void(float)>, float, float, const Object*);
template TweenHandle to<Vec2>(std::function<Vec2()>, std::function<void(Vec2)>, Vec2, float, const Object*);
template TweenHandle to<Vec3>(std::function<Vec3()>, std::function<void(Vec3)>, Vec3, float, const Object*);

// Without a running engine or a tween service there is nothing to kill, so the result is 0 and no
// service is created.
int kill(const Object& target) {
    auto* e = Engine::current();
    auto* s = e ? e->findService<TweenService>() : nullptr;
    return s ? s->killTweensOf(target) : 0;
}

}  // namespace engine::tween
