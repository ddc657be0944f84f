#pragma once
// Pointer, touch and key actions the way a player makes them: every press,
// move and release is queued on engine.input() and followed by a frame, so
// the event system sees each in its own frame, exactly as from a device.
// Scenario steps and the test fixture both act through this one class.
#include <cstdint>
#include <functional>
#include <map>
#include <string_view>

#include "engine/core/Input.h"
#include "engine/core/Math.h"

namespace engine {

class Engine;

class InputDriver {
public:
    // runFrame runs one frame and answers false once the run has stopped
    // (quit, window closed); stepUs is the fixed step.
    InputDriver(Engine& engine, std::function<bool()> runFrame, std::function<std::int64_t()> stepUs);

    // Press and release at px: two frames.
    void tap(Vec2 px, int finger = 0);
    // Press at from, move in a straight line over `seconds` of frames at the
    // step (at least one move), release at to.
    void drag(Vec2 from, Vec2 to, double seconds, int finger = 0);
    // Throws HarnessError when the finger is already down.
    void press(Vec2 px, int finger = 0);
    // Throws HarnessError when the finger is not down.
    void move(Vec2 px, int finger = 0);
    // Releases where the finger last was; throws HarnessError when it is not down.
    void release(int finger = 0);
    void release(Vec2 px, int finger = 0);

    bool isDown(int finger = 0) const { return down_.count(finger) != 0; }
    Vec2 position(int finger = 0) const;

    // Key down, frame; key up, frame; and the two halves.
    void key(Key k);
    void keyDown(Key k);
    void keyUp(Key k);

private:
    void frame();

    Engine& engine_;
    std::function<bool()> runFrame_;
    std::function<std::int64_t()> stepUs_;
    std::map<int, Vec2> down_;  // finger -> last position
};

}  // namespace engine
