#pragma once
// An engine stepped with a fixed 1/60 s frame, the default phone screen and
// camera, and helpers that build canvases and rectangles and drive pointers
// through engine.input() the way the platform layer does.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Haptics.h"
#include "engine/ui/Image.h"

namespace engine::test {

// Records every pointer event it receives as "kind:object" (click adds
// "#count"; with withPointerIds "@finger"), into a log shared by the test.
class Probe : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
public:
    explicit Probe(std::vector<std::string>* log) : log_(log) {}
    void onPointerDown(PointerEventData& e) override { note("down", e); }
    void onPointerUp(PointerEventData& e) override { note("up", e); }
    void onPointerClick(PointerEventData& e) override {
        note("click", e, "#" + std::to_string(e.clickCount));
        lastClickTime = e.clickTime;
    }
    float lastClickTime = -1;
    bool withPointerIds = false;

protected:
    void note(const char* kind, const PointerEventData& e, std::string extra = {}) {
        std::string s = std::string(kind) + ":" + gameObject().name() + extra;
        if (withPointerIds) s += "@" + std::to_string(e.pointerId);
        log_->push_back(s);
    }
    std::vector<std::string>* log_;
};

// A probe that also takes drags.
class DragProbe : public Probe, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    using Probe::Probe;
    void onBeginDrag(PointerEventData& e) override { note("begin", e); }
    void onDrag(PointerEventData&) override { ++drags; }
    void onEndDrag(PointerEventData& e) override { note("end", e); }
    int drags = 0;
};

class UiFixture : public ::testing::Test {
protected:
    static constexpr std::int64_t kStepUs = 16'667;

    void SetUp() override {
        log::clearCaptured();
        engine_ = std::make_unique<Engine>();
    }
    // Dropping the engine puts the screen, the camera and the haptics record back.
    void TearDown() override { engine_.reset(); }

    void step(int frames = 1, std::int64_t us = kStepUs) {
        for (int i = 0; i < frames; ++i) engine_->frame(us);
    }
    Engine& eng() { return *engine_; }
    // A screen of w x h pixels, all of it safe.
    void useScreen(int w, int h) {
        DeviceProfile p;
        p.width = w;
        p.height = h;
        p.safeArea = {0, 0, float(w), float(h)};
        Screen::setProfile(p);
    }

    // A root canvas in front of the camera, scaled for the screen.
    GameObject& makeCanvas(const std::string& name, int sortingOrder = 0, bool raycaster = true,
                           RenderMode mode = RenderMode::ScreenSpaceCamera) {
        GameObject& go = GameObject::create(name);
        auto& c = go.addComponent<Canvas>();
        c.renderMode = mode;
        c.sortingOrder = sortingOrder;
        go.addComponent<CanvasScaler>();
        if (raycaster) go.addComponent<GraphicRaycaster>();
        return go;
    }
    GameObject& makeEventSystem() {
        GameObject& go = GameObject::create("EventSystem");
        go.addComponent<EventSystem>();
        return go;
    }
    // A rectangle centred at `pos` (canvas units from the parent's centre).
    GameObject& rect(const std::string& name, GameObject& parent, Vec2 pos, Vec2 size) {
        GameObject& go = GameObject::create(name, &parent);
        Transform& t = go.transform();
        t.makeRect();
        t.setSizeDelta(size);
        t.setAnchoredPosition(pos);
        return go;
    }
    GameObject& image(const std::string& name, GameObject& parent, Vec2 pos, Vec2 size) {
        GameObject& go = rect(name, parent, pos, size);
        go.addComponent<Image>();
        return go;
    }
    // Screen pixel of a canvas point, for the default canvas (1 unit = 1 px,
    // centred on the screen).
    static Vec2 px(Vec2 canvasPoint) { return {540 + canvasPoint.x, 960 + canvasPoint.y}; }

    void down(int finger, Vec2 p) { eng().input().pointerDown(finger, p); step(); }
    void move(int finger, Vec2 p) { eng().input().pointerMove(finger, p); step(); }
    void up(int finger, Vec2 p) { eng().input().pointerUp(finger, p); step(); }
    void tap(int finger, Vec2 p) {
        down(finger, p);
        up(finger, p);
    }

    std::vector<std::string> events;
    std::unique_ptr<Engine> engine_;
};

}  // namespace engine::test
