#pragma once
// What a pointer handler is told about the pointer that reached it. The
// object pointers are valid for the duration of the call only (keep a Ref).
#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

class GameObject;

struct PointerEventData {
    int pointerId = 0;            // finger id; 0 is also the mouse
    Vec2 position;                // screen pixels, origin bottom-left
    Vec2 pressPosition;           // where the pointer went down
    Vec2 delta;                   // movement since the last frame, pixels
    int clickCount = 0;           // consecutive clicks on the same object
    float clickTime = 0;          // unscaled time of the last click, seconds
    GameObject* pointerEnter = nullptr;        // object under the pointer
    GameObject* pointerPress = nullptr;        // object that took pointer down
    GameObject* rawPointerPress = nullptr;     // object hit at press, handler or not
    GameObject* pointerDrag = nullptr;         // object receiving drag events
    GameObject* pointerCurrentRaycast = nullptr;  // topmost hit this frame
    bool eligibleForClick = false;
    bool dragging = false;
    // A handler may set this to stop the event going further (no bubbling
    // exists; kept for handlers that want to tell the dispatcher "taken").
    bool used = false;
};

}  // namespace engine
