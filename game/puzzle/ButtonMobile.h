#pragma once
// The device keys and the frame rate: sets the 60 fps target at its start,
// quits the game when the phone's Home or Menu key is seen down (logging the
// quit of a normal room first) and closes the analytics session whenever the
// application quits. The desktop has no such keys: they count only where the
// platform is Android.
#include "engine/core/Component.h"

class ButtonMobile : public engine::Component {
    SR_COMPONENT(ButtonMobile)
public:
    void start() override;
    void update() override;
    void onApplicationQuit() override;
};
