#pragma once
// The main menu's play button: starts the highest room reached (the last
// room once every room is done) and shows its number.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
}

class PlayNextRoom : public engine::Component {
    SR_COMPONENT(PlayNextRoom)
public:
    engine::Ref<engine::Text> levelNumber;  // scene data, optional

    // The room the button starts: the highest reached, within the rooms there are.
    int NextRoom() const;
    void Play();

    void update() override;

private:
    int shown_ = -1;
    bool labelVisible_ = false;
};
