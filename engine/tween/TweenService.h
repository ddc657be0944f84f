#pragma once
// Runs every tween once per frame in Phase::Tweens, in creation order (of
// two tweens on one property the later one wins), each with the scaled or
// the unscaled step of the frame.
//
// A tween created before the pass of a frame takes part in it; the start
// value is read when its delay is over; time left over at the delay, the
// end of a cycle or the end carries on. Completion happens in the pass in
// which the played time reaches the length: the exact end value is applied,
// then the callback runs.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenHandle.h"

namespace engine {

class TweenService : public EngineService {
public:
    TweenService();
    ~TweenService() override;

    // The running engine's (created, and its phase hooked, on first use).
    static TweenService& get();

    TweenHandle add(std::unique_ptr<Tween> t);
    // The live tween with this id, or null.
    Tween* find(std::uint64_t id) const;
    // Kills every live tween driving target; returns how many.
    int killTweensOf(const Object& target);
    std::size_t activeCount() const;

    // One pass; the engine runs it in Phase::Tweens.
    void step();

private:
    void advance(Tween& t, std::int64_t dt);
    void complete(Tween& t);
    void sweep();

    std::vector<std::unique_ptr<Tween>> tweens_;
    std::vector<std::unique_ptr<Tween>> pending_;  // created during a pass
    std::unordered_map<std::uint64_t, Tween*> byId_;
    bool inPass_ = false;
};

}  // namespace engine
