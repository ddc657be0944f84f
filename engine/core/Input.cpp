/*
 * Turns queued pointer and key events into an input state that holds still for a whole frame. The
 * platform side only appends to the queue; beginFrame() applies what fits into one frame and
 * leaves the rest queued in order. The static queries read the resulting state from the engine's
 * Input, so they give the same answer until the next beginFrame(). Finger 0 doubles as the mouse.
 */
#include "engine/core/Input.h"

#include <algorithm>
#include <array>

#include "engine/core/Engine.h"

namespace engine {

namespace {
// Order matters: keyName() returns the first entry for a key, so the aliases at the end, such as
// "Esc" and "Enter", are accepted as input but not given back. The size must match the entries, as
// spare slots would be filled with empty names.
constexpr std::array<std::pair<Key, std::string_view>, 57> kNames{{
    {Key::Space, "Space"}, {Key::Escape, "Escape"}, {Key::Return, "Return"}, {Key::Backspace, "Backspace"},
    {Key::Tab, "Tab"}, {Key::Home, "Home"}, {Key::Menu, "Menu"}, {Key::Up, "Up"}, {Key::Down, "Down"},
    {Key::Left, "Left"}, {Key::Right, "Right"}, {Key::A, "A"}, {Key::B, "B"}, {Key::C, "C"}, {Key::D, "D"},
    {Key::E, "E"}, {Key::F, "F"}, {Key::G, "G"}, {Key::H, "H"}, {Key::I, "I"}, {Key::J, "J"}, {Key::K, "K"},
    {Key::L, "L"}, {Key::M, "M"}, {Key::N, "N"}, {Key::O, "O"}, {Key::P, "P"}, {Key::Q, "Q"}, {Key::R, "R"},
    {Key::S, "S"}, {Key::T, "T"}, {Key::U, "U"}, {Key::V, "V"}, {Key::W, "W"}, {Key::X, "X"}, {Key::Y, "Y"},
    {Key::Z, "Z"}, {Key::Num0, "0"}, {Key::Num1, "1"}, {Key::Num2, "2"}, {Key::Num3, "3"}, {Key::Num4, "4"},
    {Key::Num5, "5"}, {Key::Num6, "6"}, {Key::Num7, "7"}, {Key::Num8, "8"}, {Key::Num9, "9"}, {Key::F1, "F1"},
    {Key::F2, "F2"}, {Key::F3, "F3"}, {Key::F12, "F12"}, {Key::None, "None"}, {Key::Space, "space"},
    {Key::Escape, "Esc"}, {Key::Return, "Enter"}, {Key::Menu, "Menu"}, {Key::Home, "Home"},
}};
Input& in() { return Engine::get().input(); }
bool has(const std::vector<Key>& v, Key k) { return std::find(v.begin(), v.end(), k) != v.end(); }
}  // namespace

// Matching is case-sensitive: "space" is listed as an alias, but "escape" gives None. An unknown
// name and "None" itself give the same result.
Key keyFromName(std::string_view name) {
    for (auto& [k, n] : kNames)
        if (n == name) return k;
    return Key::None;
}
std::string_view keyName(Key k) {
    for (auto& [kk, n] : kNames)
        if (kk == k) return n;
    return "None";
}

int Input::touchCount() { return int(in().touches_.size()); }
Touch Input::getTouch(int i) {
    auto& t = in().touches_;
    // An index out of range gives a default Touch. The index is a place in the list ordered by
    // finger id, not the id itself.
    return i >= 0 && i < int(t.size()) ? t[i] : Touch{};
}
// Refers to the live list, which the next beginFrame() changes.
const std::vector<Touch>& Input::touches() { return in().touches_; }
bool Input::getKeyDown(Key k) { return in().keyPressedThisFrame(k); }
bool Input::getKey(Key k) { return in().keyHeld(k); }
bool Input::getKeyUp(Key k) { return in().keyReleasedThisFrame(k); }
Vec2 Input::mousePosition() { return in().mouse_; }
// Only button 0 exists; any other number reads as not pressed.
bool Input::getMouseButton(int b) { return b == 0 && in().mouseHeld_; }
bool Input::getMouseButtonDown(int b) { return b == 0 && in().mouseDown_; }
bool Input::getMouseButtonUp(int b) { return b == 0 && in().mouseUp_; }

bool Input::keyHeld(Key k) const { return has(held_, k); }
bool Input::keyPressedThisFrame(Key k) const { return has(down_, k); }
bool Input::keyReleasedThisFrame(Key k) const { return has(up_, k); }

void Input::pointerDown(int f, Vec2 p) { queue_.push_back({Event::Kind::Down, f, p}); }
void Input::pointerMove(int f, Vec2 p) { queue_.push_back({Event::Kind::Move, f, p}); }
void Input::pointerUp(int f, Vec2 p) { queue_.push_back({Event::Kind::Up, f, p}); }
void Input::keyDown(Key k) { queue_.push_back({Event::Kind::KeyDown, 0, {}, k}); }
void Input::keyUp(Key k) { queue_.push_back({Event::Kind::KeyUp, 0, {}, k}); }

void Input::beginFrame() {
    // Ended touches leave; the rest become stationary until they move.
    touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                  [](auto& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; }),
                   touches_.end());
    for (auto& t : touches_) t.phase = TouchPhase::Stationary;
    // Presses and releases last one frame, while held_ and mouseHeld_ carry over.
    down_.clear();
    up_.clear();
    mouseDown_ = mouseUp_ = false;

    // At most one press or release per finger and key per frame, so a press
    // and release queued together are seen in two frames (a tap is a tap).
    auto& changedFingers = changedFingers_;
    auto& changedKeys = changedKeys_;
    auto& rest = rest_;
    changedFingers.clear();
    changedKeys.clear();
    rest.clear();
    for (auto& e : queue_) {
        // Key events carry finger 0 as filler; their cases do not use this result.
        auto fingerBusy = std::find(changedFingers.begin(), changedFingers.end(), e.finger) != changedFingers.end();
        // Looked up anew for each event, since adding a touch may move the list's storage.
        auto* touch = [&]() -> Touch* {
            for (auto& t : touches_)
                if (t.fingerId == e.finger) return &t;
            return nullptr;
        }();
        switch (e.kind) {
            case Event::Kind::Down:
                // A finger still in the list cannot begin again, which keeps finger ids unique.
                // For Up then Down in one frame, Down waits until the ended touch has left.
                if (fingerBusy || touch) { rest.push_back(e); break; }
                touches_.push_back({e.finger, e.pos, TouchPhase::Began});
                changedFingers.push_back(e.finger);
                if (e.finger == 0) { mouseHeld_ = true; mouseDown_ = true; mouse_ = e.pos; }
                break;
            case Event::Kind::Move:
                // Several moves in a frame merge into the last position, but a move after this
                // frame's Down waits, so that Began is not overwritten before anyone sees it.
                if (fingerBusy && (!touch || touch->phase != TouchPhase::Moved)) { rest.push_back(e); break; }
                if (touch) {
                    touch->position = e.pos;
                    touch->phase = TouchPhase::Moved;
                    if (std::find(changedFingers.begin(), changedFingers.end(), e.finger) == changedFingers.end())
                        changedFingers.push_back(e.finger);
                }
                // Also reached without a touch, so a pointer moving with nothing pressed updates
                // the mouse position and creates no touch.
                if (e.finger == 0) mouse_ = e.pos;
                break;
            case Event::Kind::Up:
                if (fingerBusy || !touch) {
                    // Waits if the finger already changed this frame; an Up for a finger that is
                    // not down is dropped.
                    if (touch || fingerBusy) rest.push_back(e);
                    break;
                }
                touch->position = e.pos;
                touch->phase = TouchPhase::Ended;
                changedFingers.push_back(e.finger);
                if (e.finger == 0) { mouseHeld_ = false; mouseUp_ = true; mouse_ = e.pos; }
                break;
            case Event::Kind::KeyDown:
                if (has(changedKeys, e.key)) { rest.push_back(e); break; }
                // A repeated KeyDown for a held key is dropped, so key repeat does not count as
                // new presses.
                if (!has(held_, e.key)) {
                    held_.push_back(e.key);
                    down_.push_back(e.key);
                    changedKeys.push_back(e.key);
                }
                break;
            case Event::Kind::KeyUp:
                // For KeyDown then KeyUp in one batch, the key reads as pressed and held in this
                // frame and as released in the next.
                if (has(changedKeys, e.key)) { rest.push_back(e); break; }
                if (has(held_, e.key)) {
                    held_.erase(std::find(held_.begin(), held_.end(), e.key));
                    up_.push_back(e.key);
                    changedKeys.push_back(e.key);
                }
                break;
        }
    }
    // The postponed events become the queue, ahead of those that arrive later. Swapping and
    // clearing keeps the storage of both lists for reuse.
    queue_.swap(rest);
    rest.clear();
    // Gives touches a steady order by finger, whatever order they began in.
    std::sort(touches_.begin(), touches_.end(), [](auto& a, auto& b) { return a.fingerId < b.fingerId; });
}

}  // namespace engine
