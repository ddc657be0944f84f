/*
 * Keeps a record of which animation is set on which track, without playing anything itself. At
 * awake the starting animation, if named, goes to track 0 through the same setAnimation call that
 * other code uses.
 */
#include "engine/ui/SkeletonGraphic.h"

#include "engine/core/TypeBuilder.h"

namespace engine {

SR_REGISTER(SkeletonGraphic, Graphic, "SkeletonGraphic") { SkeletonGraphic::describe(t); }

void SkeletonGraphic::describe(TypeBuilder<SkeletonGraphic>& t) {
    t.field("skeletonDataAsset", &SkeletonGraphic::skeletonDataAsset)
        .field("startingAnimation", &SkeletonGraphic::startingAnimation)
        .field("startingLoop", &SkeletonGraphic::startingLoop)
        .field("timeScale", &SkeletonGraphic::timeScale);
}

void SkeletonGraphic::awake() {
    Graphic::awake();
    if (!startingAnimation.empty()) state_.setAnimation(0, startingAnimation, startingLoop);
}

SkeletonGraphic::TrackEntry& SkeletonGraphic::AnimationState::setAnimation(int track, std::string name, bool loop) {
    // Copied into the history first, because name is moved from below.
    history_.push_back({track, name, loop});
    for (auto& t : tracks_)
        if (t.track == track) {
            t.animation = std::move(name);
            t.loop = loop;
            return t;
        }
    tracks_.push_back({track, std::move(name), loop});
    // The reference points into tracks_, so adding or clearing tracks later can invalidate it.
    return tracks_.back();
}

const SkeletonGraphic::TrackEntry* SkeletonGraphic::AnimationState::getCurrent(int track) const {
    for (auto& t : tracks_)
        if (t.track == track) return &t;
    return nullptr;
}

void SkeletonGraphic::AnimationState::clearTrack(int track) {
    // Only the current entry goes; the history keeps its record.
    std::erase_if(tracks_, [track](const TrackEntry& t) { return t.track == track; });
}

void SkeletonGraphic::AnimationState::clearTracks() { tracks_.clear(); }

}  // namespace engine
