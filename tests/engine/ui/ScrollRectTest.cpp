// Scroll views: dragging moves the content within its bounds.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"

namespace engine::test {
namespace {

class ScrollViews : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        makeEventSystem();
        GameObject& canvas = makeCanvas("Canvas");
        // A 400 x 200 view over a 1000 wide list that starts at its left end.
        view = &image("View", canvas, {0, 0}, {400, 200});
        view->addComponent<RectMask2D>();
        scroll = &view->addComponent<ScrollRect>();
        // With one axis and no inertia the content rests exactly where a drag leaves it, so tests
        // can compare x() with plain arithmetic.
        scroll->vertical = false;
        scroll->inertia = false;
        content = &rect("Content", *view, {0, 0}, {1000, 200}).transform();
        // Anchors and pivot both sit at the left middle, so the anchored x is the distance from
        // the view's left edge to the content's. It runs from 0 down to 400 - 1000 = -600.
        content->setAnchors({0, 0.5f}, {0, 0.5f});
        content->setPivot({0, 0.5f});
        content->setAnchoredPosition({0, 0});
        scroll->content.reset(content);
        step();
    }
    // Each move gets its own frame, and the last one already reaches the full offset, so the
    // release adds no distance. By -300 in 4 steps gives -75, -150, -225, -300. The float cast
    // matters: integer i / steps would be 0 until the last step.
    void drag(Vec2 from, Vec2 by, int steps = 4) {
        down(0, px(from));
        for (int i = 1; i <= steps; ++i) move(0, px(from + by * (float(i) / steps)));
        up(0, px(from + by));
    }
    float x() const { return content->anchoredPosition().x; }
    GameObject* view = nullptr;
    ScrollRect* scroll = nullptr;
    Transform* content = nullptr;
};

TEST_F(ScrollViews, DraggingMovesTheContentAndStopsAtItsEnds) {
    struct Case {
        float by;
        float expectedX;
    };
    // The cases share one view, so each drag starts where the one before ended: 0 to -300, then
    // -800 held at -600, then -480, then 420 held at 0, then -30. Reordering them changes the
    // expected values.
    const Case cases[] = {
        {-300, -300},  // follows the finger
        {-500, -600},  // stops where its right end meets the view's
        {120, -480},
        {900, 0},      // and where its left end does
        {-30, -30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.by);
        drag({0, 0}, {c.by, 0});
        EXPECT_NEAR(x(), c.expectedX, 0.01);
    }
    EXPECT_NEAR(content->anchoredPosition().y, 0, 0.01);
}

TEST_F(ScrollViews, MovesOnlyAlongItsAxesAndNotWhileDisabled) {
    drag({0, 0}, {0, -150});
    EXPECT_NEAR(x(), 0, 0.01);
    EXPECT_NEAR(content->anchoredPosition().y, 0, 0.01);

    scroll->setEnabled(false);
    drag({0, 0}, {-200, 0});
    EXPECT_NEAR(x(), 0, 0.01);

    scroll->setEnabled(true);
    drag({0, 0}, {-200, 0});
    EXPECT_NEAR(x(), -200, 0.01);
}

// The position is the scrolled share of the 600 hidden units: 300 / 600 = 0.5, 1 is the right end
// at -600, and 0.25 gives -150.
TEST_F(ScrollViews, NormalizedPositionReadsAndSetsTheScrollAmount) {
    drag({0, 0}, {-300, 0});
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.5f, 1e-4);
    scroll->setHorizontalNormalizedPosition(1);
    EXPECT_NEAR(x(), -600, 0.01);
    scroll->setHorizontalNormalizedPosition(0.25f);
    EXPECT_NEAR(x(), -150, 0.01);
}

TEST_F(ScrollViews, WithInertiaTheContentGlidesOnAndSettlesWithinBounds) {
    scroll->inertia = true;
    drag({0, 0}, {-200, 0}, 2);
    const float released = x();
    step(10);
    EXPECT_LT(x(), released);  // kept moving left
    // 300 frames are about five seconds, enough for the glide to end. The velocity must then be
    // exactly zero, not merely small.
    step(300);
    EXPECT_GE(x(), -600.01f);
    EXPECT_EQ(scroll->velocity(), (Vec2{0, 0}));
}

TEST_F(ScrollViews, AListThatShrinksIsPulledBackWithinTheView) {
    drag({0, 0}, {-600, 0});
    ASSERT_NEAR(x(), -600, 0.01);
    // No finger is down here; a single frame corrects the position. At 700 wide the lowest x is
    // 400 - 700 = -300.
    content->setSizeDelta({700, 200});
    step();
    EXPECT_NEAR(x(), -300, 0.01);
    content->setSizeDelta({300, 200});  // smaller than the view: back to its pivot side
    step();
    EXPECT_NEAR(x(), 0, 0.01);
}

TEST_F(ScrollViews, AFittedListScrollsOverAllOfItsItems) {
    // Starting from zero width proves that the size comes from the fitter: 8 items of 100 make
    // 800, so the drag stops at 400 - 800 = -400.
    content->setSizeDelta({0, 200});
    auto& row = content->gameObject().addComponent<HorizontalLayoutGroup>();
    row.childForceExpandWidth = row.childForceExpandHeight = false;
    content->gameObject().addComponent<ContentSizeFitter>().horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    for (int i = 0; i < 8; ++i) image("Item" + std::to_string(i), content->gameObject(), {0, 0}, {100, 100});
    step();
    ASSERT_NEAR(content->size().x, 800, 0.01);
    drag({0, 0}, {-900, 0});
    EXPECT_NEAR(x(), -400, 0.01);
}

}  // namespace
}  // namespace engine::test
