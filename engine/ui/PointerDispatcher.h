#pragma once
// Pointer routing, once per frame in Phase::Events (see UiRuntime):
//  - every pointer keeps its own press, drag and hover targets, so several
//    fingers work at once;
//  - a press hit-tests the UI (topmost raycast target wins) and sends pointer
//    down to the hit object or its nearest ancestor with an enabled handler;
//    the pressed object is that one, or, when nothing handles down, the
//    nearest click handler;
//  - the drag target (nearest drag handler from the hit object) is looked up
//    after the pointer-down handlers ran, from where the hit object is then:
//    a handler that re-parents its object on press decides what drags;
//  - a drag begins once the pointer moved pixelDragThreshold pixels from its
//    press; it cancels the click, and when the drag target is not the
//    pressed object the pressed object gets its pointer up at that moment;
//  - pointer up goes to the pressed object wherever the pointer is; click
//    follows when the pointer is released over that same object (its click
//    handler) and no drag began; click count grows for presses on the same
//    object within multiClickTime of unscaled time;
//  - enter/exit go to the objects on the hit object's path while a pointer
//    is down (touch has no hover).
// Handlers that throw are logged; the others still run.
#include <map>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class UiRuntime;
class GameObject;
class EventSystem;

class PointerDispatcher {
public:
    explicit PointerDispatcher(UiRuntime& rt) : rt_(rt) {}
    void process();

    // The pointers currently down (finger ids).
    std::vector<int> pointersDown() const;
    // The last event data of a pointer (null when it never went down).
    const PointerEventData* pointerData(int pointerId) const;
    // Whether the pointer's last hit was a UI graphic.
    bool isOverUi(int pointerId) const;

private:
    struct Pointer {
        PointerEventData data;
        bool down = false;
        Vec2 lastPos;
        Ref<GameObject> press, rawPress, drag, current, lastPress;
        std::vector<Ref<GameObject>> hovered;
        float lastPressTime = -1e9f;
    };
    void press(Pointer& p, Vec2 pos, const EventSystem& es);
    void move(Pointer& p, Vec2 pos, const EventSystem& es);
    void release(Pointer& p, Vec2 pos);
    void updateHover(Pointer& p, GameObject* hit);
    void sync(Pointer& p);

    UiRuntime& rt_;
    std::map<int, Pointer> pointers_;
    // Scratch of a pass, kept for its storage.
    std::vector<Touch> touches_;
    std::vector<int> seen_;
    std::vector<GameObject*> hoverNow_, hoverBefore_;
};

}  // namespace engine
