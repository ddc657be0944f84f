/*
 * Builds small UI trees for tests that run under the harness and wires button clicks by name. The
 * builders nest: a canvas is the root, makeRect hangs a sized child under a parent, and makeButton
 * and makeText are rects with components added. Each builder returns a reference to what it made,
 * so its game object can be the parent in the next call.
 */
#pragma once
// A headless harness run with small builders for the UI the framework's
// components sit on: a screen-space canvas with a raycaster, an event
// system, buttons, texts.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/harness/TestHarness.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace framework_test {

class FrameworkFixture : public engine::testing::HarnessFixture {
protected:
    engine::GameObject& makeCanvas(const std::string& name = "Canvas") {
        auto& go = engine::GameObject::create(name);
        go.transform().makeRect();
        auto& canvas = go.addComponent<engine::Canvas>();
        canvas.renderMode = engine::RenderMode::ScreenSpaceOverlay;
        go.addComponent<engine::CanvasScaler>();
        go.addComponent<engine::GraphicRaycaster>();
        // A test may build several canvases, so an event system is created only when none is
        // current; otherwise a second canvas would bring a second one.
        if (!engine::EventSystem::current()) engine::GameObject::create("EventSystem").addComponent<engine::EventSystem>();
        return go;
    }

    static engine::GameObject& makeRect(engine::GameObject& parent, const std::string& name, engine::Vec2 pos = {},
                                        engine::Vec2 size = {200, 100}) {
        auto& go = engine::GameObject::create(name, &parent);
        auto& rt = go.transform();
        // The transform becomes a rect first, because the anchored position and size set next
        // belong to a rect transform.
        rt.makeRect();
        rt.setAnchoredPosition(pos);
        rt.setSizeDelta(size);
        return go;
    }

    static engine::Button& makeButton(engine::GameObject& parent, const std::string& name, engine::Vec2 pos) {
        auto& go = makeRect(parent, name, pos);
        // LanguageTest reads this image's sprite to tell whether the button is drawn as selected.
        go.addComponent<engine::Image>();
        return go.addComponent<engine::Button>();
    }

    static engine::Text& makeText(engine::GameObject& parent, const std::string& name, const std::string& text = {}) {
        auto& go = makeRect(parent, name);
        auto& t = go.addComponent<engine::Text>();
        t.setText(text);
        return t;
    }
};

}  // namespace framework_test

namespace framework_test {

// Binds a button to a method by name, as a scene file does.
inline void bindClick(engine::Button& button, engine::GameObject& target, const std::string& component,
                      const std::string& method, engine::Arg arg = engine::Arg::none(),
                      engine::GameObject* objectArg = nullptr) {
    engine::PersistentCall call;
    call.target.reset(&target);
    call.component = component;
    call.method = method;
    call.arg = arg;
    // An object argument takes the place of arg, whatever was passed there, and the same object is
    // also stored in the call's own reference.
    if (objectArg) {
        call.arg = engine::Arg::ofObject(objectArg);
        call.objectArg.reset(objectArg);
    }
    button.onClick.addPersistentCall(std::move(call));
}

}  // namespace framework_test
