#pragma once
// Stand-in for a skeletal animation drawn on a canvas: a Graphic (colour,
// raycast flag) whose animation tracks are recorded; the renderer draws a
// placeholder in its rectangle.
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"

namespace engine {

class SkeletonGraphic : public Graphic {
    SR_COMPONENT(SkeletonGraphic)
public:
    struct TrackEntry {
        int track = 0;
        std::string animation;
        bool loop = false;
    };
    // The animation-state face of the runtime, as game code calls it.
    class AnimationState {
    public:
        TrackEntry& setAnimation(int track, std::string name, bool loop);
        // The animation on a track, or null when the track is empty.
        const TrackEntry* getCurrent(int track) const;
        void clearTrack(int track);
        void clearTracks();
        // Every setAnimation call, in order.
        const std::vector<TrackEntry>& history() const { return history_; }

    private:
        std::vector<TrackEntry> tracks_;
        std::vector<TrackEntry> history_;
    };

    // Scene-bindable settings.
    std::string skeletonDataAsset;  // name of the skeleton data
    std::string startingAnimation;  // played on track 0 at awake when set
    bool startingLoop = false;
    float timeScale = 1.0f;

    AnimationState& animationState() { return state_; }
    const AnimationState& animationState() const { return state_; }

    void awake() override;
    static void describe(TypeBuilder<SkeletonGraphic>& t);

private:
    AnimationState state_;
};

}  // namespace engine
