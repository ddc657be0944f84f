#pragma once
// Input state for one frame. Platform events (or the harness) are queued at
// any time and applied in the input phase, so every handler of a frame sees
// the same snapshot.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position;  // screen pixels, origin bottom-left
    TouchPhase phase = TouchPhase::Began;
};

enum class Key {
    None, Space, Escape, Return, Backspace, Tab, Home, Menu, Up, Down, Left, Right,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9, F1, F2, F3, F12,
};
Key keyFromName(std::string_view name);  // "Space", "P", "Home", ... ; None when unknown
std::string_view keyName(Key k);

class Input {
public:
    // --- queries (game code) ----------------------------------------------
    static int touchCount();
    static Touch getTouch(int i);
    static const std::vector<Touch>& touches();
    static bool getKeyDown(Key k);
    static bool getKey(Key k);
    static bool getKeyUp(Key k);
    static Vec2 mousePosition();
    static bool getMouseButton(int b);
    static bool getMouseButtonDown(int b);
    static bool getMouseButtonUp(int b);

    // --- feeding (platform layer and harness) -------------------------------
    // A finger down/move/up at a pixel position; finger 0 is also the mouse.
    void pointerDown(int finger, Vec2 px);
    void pointerMove(int finger, Vec2 px);
    void pointerUp(int finger, Vec2 px);
    void keyDown(Key k);
    void keyUp(Key k);
    // Applies the queued events (input phase).
    void beginFrame();

    // The snapshot, for the engine's own modules.
    const std::vector<Touch>& currentTouches() const { return touches_; }
    bool keyHeld(Key k) const;
    bool keyPressedThisFrame(Key k) const;
    bool keyReleasedThisFrame(Key k) const;

private:
    struct Event {
        enum class Kind { Down, Move, Up, KeyDown, KeyUp } kind;
        int finger = 0;
        Vec2 pos;
        Key key = Key::None;
    };
    std::vector<Event> queue_;
    // Scratch of beginFrame, kept so a frame allocates nothing.
    std::vector<Event> rest_;
    std::vector<int> changedFingers_;
    std::vector<Key> changedKeys_;
    std::vector<Touch> touches_;
    std::vector<Key> held_, down_, up_;
    Vec2 mouse_;
    bool mouseHeld_ = false, mouseDown_ = false, mouseUp_ = false;
};

}  // namespace engine
