/*
 * Turns pointer and key actions into input queued on the engine, running one frame after each so
 * that a press and its release do not share a frame. Taps and drags are built from press, move and
 * release. All of these share down_, which decides whether a finger may be pressed, moved or
 * lifted.
 */
#include "engine/harness/InputDriver.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/harness/HarnessError.h"

namespace engine {

InputDriver::InputDriver(Engine& engine, std::function<bool()> runFrame, std::function<std::int64_t()> stepUs)
    : engine_(engine), runFrame_(std::move(runFrame)), stepUs_(std::move(stepUs)) {}

void InputDriver::frame() { runFrame_(); }

// A finger that is not down gives a default Vec2, so ask isDown first when the difference matters.
Vec2 InputDriver::position(int finger) const {
    auto it = down_.find(finger);
    return it == down_.end() ? Vec2{} : it->second;
}

void InputDriver::press(Vec2 px, int finger) {
    if (isDown(finger)) throw HarnessError("finger " + std::to_string(finger) + " is already down");
    engine_.input().pointerDown(finger, px);
    down_[finger] = px;
    frame();
}

void InputDriver::move(Vec2 px, int finger) {
    if (!isDown(finger)) throw HarnessError("finger " + std::to_string(finger) + " is not down");
    engine_.input().pointerMove(finger, px);
    down_[finger] = px;
    frame();
}

void InputDriver::release(int finger) {
    if (!isDown(finger)) throw HarnessError("finger " + std::to_string(finger) + " is not down");
    release(down_[finger], finger);
}

// px is a copy, so erasing the entry cannot disturb the position the other overload reads from
// down_.
void InputDriver::release(Vec2 px, int finger) {
    if (!isDown(finger)) throw HarnessError("finger " + std::to_string(finger) + " is not down");
    engine_.input().pointerUp(finger, px);
    down_.erase(finger);
    frame();
}

void InputDriver::tap(Vec2 px, int finger) {
    press(px, finger);
    release(px, finger);
}

void InputDriver::drag(Vec2 from, Vec2 to, double seconds, int finger) {
    const double step = double(std::max<std::int64_t>(1, stepUs_()));
    // With 0.3 seconds and a 16667 us step this is 300000 / 16667, rounded to 18 moves. Zero or
    // negative seconds still give one.
    const long moves = std::max(1L, std::lround(std::max(0.0, seconds) * 1e6 / step));
    press(from, finger);
    // Counting from 1 skips a move to the pressed point and makes the last one land on the end
    // point.
    for (long i = 1; i <= moves; ++i) move(lerp(from, to, float(double(i) / double(moves))), finger);
    release(to, finger);
}

void InputDriver::keyDown(Key k) {
    engine_.input().keyDown(k);
    frame();
}

void InputDriver::keyUp(Key k) {
    engine_.input().keyUp(k);
    frame();
}

void InputDriver::key(Key k) {
    keyDown(k);
    keyUp(k);
}

}  // namespace engine
