// The draw list (and the hit-testing that walks it) as the tree changes:
// it is kept between frames, so every kind of change must reach it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/UiRuntime.h"

namespace engine::test {
namespace {

using Names = std::vector<std::string>;

class DrawLists : public UiFixture {
protected:
    Names drawn() {
        Names out;
        for (const auto& item : UiRuntime::ensure().drawList()) out.push_back(item.graphic->gameObject().name());
        return out;
    }
    GameObject* hitAt(Vec2 canvasPoint) { return UiRuntime::ensure().raycast(px(canvasPoint)); }
};

TEST_F(DrawLists, TheDrawListFollowsEveryKindOfChange) {
    GameObject& back = makeCanvas("Back", 0);
    GameObject& front = makeCanvas("Front", 1);
    GameObject& a1 = image("A1", back, {-300, 0}, {100, 100});
    GameObject& a2 = image("A2", back, {0, 0}, {100, 100});
    image("A2a", a2, {0, 0}, {50, 50});
    GameObject& b1 = image("B1", front, {300, 0}, {100, 100});
    step();
    ASSERT_EQ(drawn(), (Names{"A1", "A2", "A2a", "B1"}));

    // Each change lands on the state the previous ones left.
    struct Case {
        const char* what;
        std::function<void()> change;
        Names want;
    };
    Canvas* frontCanvas = front.getComponent<Canvas>();
    Canvas* nested = nullptr;
    const Case cases[] = {
        {"sibling order", [&] { a1.transform().setAsLastSibling(); }, {"A2", "A2a", "A1", "B1"}},
        {"deactivated", [&] { a2.setActive(false); }, {"A1", "B1"}},
        {"reactivated", [&] { a2.setActive(true); }, {"A2", "A2a", "A1", "B1"}},
        {"sorting order (a plain field)", [&] { frontCanvas->sortingOrder = -1; }, {"B1", "A2", "A2a", "A1"}},
        {"render mode (a plain field)", [&] { frontCanvas->renderMode = RenderMode::ScreenSpaceOverlay; },
         {"A2", "A2a", "A1", "B1"}},
        {"graphic disabled", [&] { a1.getComponent<Image>()->setEnabled(false); }, {"A2", "A2a", "B1"}},
        {"object added", [&] { image("A3", back, {0, 300}, {100, 100}); }, {"A2", "A2a", "A3", "B1"}},
        {"nested canvas",
         [&] {
             nested = &a2.addComponent<Canvas>();
             nested->sortingOrder = 5;
         },
         {"A2", "A2a", "A3", "B1"}},
        {"override sorting (a plain field)", [&] { nested->overrideSorting = true; }, {"A3", "A2", "A2a", "B1"}},
        {"re-parented", [&] { back.findChild("A3")->setParent(&front, false); }, {"A2", "A2a", "B1", "A3"}},
        {"destroyed", [&] { destroy(&b1); }, {"A2", "A2a", "A3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        step();
        EXPECT_EQ(drawn(), c.want);
    }
}

// Hits read the tree as it stands, between frames too.
TEST_F(DrawLists, HitsSeeChangesBeforeTheNextFrame) {
    GameObject& canvasGo = makeCanvas("Canvas");
    GameObject& below = image("Below", canvasGo, {0, 0}, {200, 200});
    step();
    EXPECT_EQ(hitAt({0, 0}), &below);

    GameObject& above = image("Above", canvasGo, {0, 0}, {100, 100});
    EXPECT_EQ(hitAt({0, 0}), &above);
    above.setActive(false);
    EXPECT_EQ(hitAt({0, 0}), &below);
    above.setActive(true);
    above.getComponent<Image>()->raycastTarget = false;
    EXPECT_EQ(hitAt({0, 0}), &below);
}

// Destruction waits for the end of the frame, but from the request on the
// object is neither drawn nor hit.
class DestroyAndLook : public Component {
public:
    GameObject* target = nullptr;
    Vec2 at;
    GameObject* hitAfter = nullptr;
    bool done = false;
    void update() override {
        if (done) return;
        done = true;
        destroy(target);
        hitAfter = UiRuntime::ensure().raycast(at);
    }
};

TEST_F(DrawLists, AnObjectBeingDestroyedTakesNoHitsInThatFrame) {
    GameObject& canvasGo = makeCanvas("Canvas");
    GameObject& below = image("Below", canvasGo, {0, 0}, {200, 200});
    GameObject& above = image("Above", canvasGo, {0, 0}, {100, 100});
    step();
    ASSERT_EQ(hitAt({0, 0}), &above);

    auto& looker = GameObject::create("Looker").addComponent<DestroyAndLook>();
    looker.target = &above;
    looker.at = px({0, 0});
    step();
    EXPECT_EQ(looker.hitAfter, &below);
    EXPECT_EQ(drawn(), Names{"Below"});
}

TEST_F(DrawLists, ClipsFollowTheirMaskAsItMoves) {
    GameObject& canvasGo = makeCanvas("Canvas");
    GameObject& view = rect("View", canvasGo, {0, 0}, {200, 200});  // x -100..100
    view.addComponent<RectMask2D>();
    GameObject& item = image("Item", view, {80, 0}, {100, 100});  // x 30..130: partly outside the view
    step();
    EXPECT_EQ(hitAt({120, 0}), nullptr);
    EXPECT_EQ(hitAt({90, 0}), &item);

    // The view moves right while the item stays where it was on screen:
    // nothing in the tree changed, yet the clip moves with the view.
    view.transform().setAnchoredPosition({100, 0});  // x 0..200
    item.transform().setAnchoredPosition({-20, 0});
    step();
    const auto& list = UiRuntime::ensure().drawList();
    ASSERT_EQ(list.size(), 1u);
    const Rect clip = list[0].clipWorld, viewWorld = view.transform().worldRect();
    EXPECT_NEAR(clip.x, viewWorld.x, 1e-4);
    EXPECT_NEAR(clip.width, viewWorld.width, 1e-4);
    EXPECT_EQ(hitAt({120, 0}), &item);
}

}  // namespace
}  // namespace engine::test
