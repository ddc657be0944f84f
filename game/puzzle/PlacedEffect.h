#pragma once
// The burst played where a sticker lands: a ring of sparkles flying out and
// fading. Stop, Clear and Play mirror a particle effect's, so each placement
// restarts it from empty.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Image;
}

class PlacedEffect : public engine::Component {
    SR_COMPONENT(PlacedEffect)
public:
    int sparkleCount = 6;
    float radius = 90;
    float duration = 0.4f;

    void Stop();   // no new sparkles; those out keep flying
    void Clear();  // every sparkle hidden at once
    void Play();
    bool IsPlaying() const;
    std::uint64_t PlayCount() const { return plays_; }

    void awake() override;

private:
    std::vector<engine::Ref<engine::Image>> sparkles_;
    std::uint64_t plays_ = 0;
};
