// Where layout groups put their children, and when they do it again.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"

namespace engine::test {
namespace {

// A child's box as offsets from the parent's top-left corner: x to the
// right, y downwards (the way layouts are authored).
struct Box {
    float x, y, w, h;
};
// The child must have a parent. Its local position is relative to the parent's pivot, so adding
// its own rect gives its edges in the parent's space, and y is flipped by measuring down from the
// parent's top. For a centred 500 x 100 parent and a 100 x 50 child at (-190, 20): x = -190 - 50 +
// 250 = 10 and y = 50 - (20 + 25) = 5. Scale and rotation are not taken into account.
Box boxOf(const Transform& child) {
    const Transform& parent = *child.parent();
    Rect pr = parent.rect();
    Vec3 lp = child.localPosition();
    Rect r = child.rect();
    return {lp.x + r.x - pr.x, pr.yMax() - (lp.y + r.yMax()), r.width, r.height};
}
void expectBox(const Transform& t, Box want) {
    Box b = boxOf(t);
    SCOPED_TRACE(t.gameObject().name());
    // The tolerance leaves room for thirds written to three decimals, such as 166.667.
    EXPECT_NEAR(b.x, want.x, 0.01);
    EXPECT_NEAR(b.y, want.y, 0.01);
    EXPECT_NEAR(b.w, want.w, 0.01);
    EXPECT_NEAR(b.h, want.h, 0.01);
}

// Sends no touches, so it sets up a canvas but no event system. Settings and children are put in
// place first, and a step then lets the layout run before positions are read.
class Layouts : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        canvas = &makeCanvas("Canvas");
    }
    GameObject& panel(Vec2 size) {
        GameObject& p = rect("Panel", *canvas, {0, 0}, size);
        return p;
    }
    // Names the children C0, C1 and so on in sibling order, which is also their layout order. The
    // returned pointers are valid only while those objects live.
    std::vector<Transform*> kids(GameObject& parent, std::vector<Vec2> sizes) {
        std::vector<Transform*> out;
        int i = 0;
        for (Vec2 s : sizes) out.push_back(&image("C" + std::to_string(i++), parent, {0, 0}, s).transform());
        return out;
    }
    GameObject* canvas = nullptr;
};

TEST_F(Layouts, HorizontalRowsFollowPaddingSpacingAndAlignment) {
    struct Case {
        const char* what;
        TextAnchor align;
        bool controlWidth, expandWidth;
        std::vector<Box> boxes;
    };
    // Inside the padding the row has 480 units; the children and two gaps take 240 + 40 = 280,
    // leaving 200. Centring shifts the row by 100 to x 110, right alignment by 200 to 210.
    // Expanding shares the 200 as 66.667 each: controlled widths grow (100 to 166.667), while
    // uncontrolled children keep their size and are centred in the wider slot, so the first starts
    // at 10 + 33.333.
    const Case cases[] = {
        {"upper left", TextAnchor::UpperLeft, false, false, {{10, 5, 100, 50}, {130, 5, 60, 30}, {210, 5, 80, 90}}},
        {"middle center", TextAnchor::MiddleCenter, false, false, {{110, 25, 100, 50}, {230, 35, 60, 30}, {310, 5, 80, 90}}},
        {"lower right", TextAnchor::LowerRight, false, false, {{210, 45, 100, 50}, {330, 65, 60, 30}, {410, 5, 80, 90}}},
        {"widths controlled and expanded", TextAnchor::UpperLeft, true, true,
         {{10, 5, 166.667f, 50}, {196.667f, 5, 126.667f, 30}, {343.333f, 5, 146.667f, 90}}},
        {"expanded slots", TextAnchor::UpperCenter, false, true,
         {{43.333f, 5, 100, 50}, {230, 5, 60, 30}, {376.667f, 5, 80, 90}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject& p = panel({500, 100});
        auto& g = p.addComponent<HorizontalLayoutGroup>();
        // Padding is given as left, right, top, bottom.
        g.padding = {10, 10, 5, 5};
        g.spacing = 20;
        g.childAlignment = c.align;
        g.childControlWidth = c.controlWidth;
        g.childForceExpandWidth = c.expandWidth;
        g.childForceExpandHeight = false;
        auto k = kids(p, {{100, 50}, {60, 30}, {80, 90}});
        step();
        for (std::size_t i = 0; i < k.size(); ++i) expectBox(*k[i], c.boxes[i]);
        destroy(&p);
        step();
    }
}

TEST_F(Layouts, VerticalColumnsStackFromTheTop) {
    GameObject& p = panel({200, 600});
    auto& g = p.addComponent<VerticalLayoutGroup>();
    g.padding = {10, 20, 15, 0};
    g.spacing = 5;
    g.childAlignment = TextAnchor::UpperRight;
    g.childForceExpandWidth = g.childForceExpandHeight = false;
    auto k = kids(p, {{100, 100}, {50, 50}, {170, 30}});
    step();
    // Right alignment ends each child at 200 - 20 = 180, so x is 180 minus its width. Going down,
    // y is 15, then 15 + 100 + 5 = 120, then 120 + 50 + 5 = 175.
    expectBox(*k[0], {80, 15, 100, 100});
    expectBox(*k[1], {130, 120, 50, 50});
    expectBox(*k[2], {10, 175, 170, 30});
}

TEST_F(Layouts, GridsFillRowsByTheirCellCountAndCorner) {
    struct Case {
        const char* what;
        GridLayoutGroup::Constraint constraint;
        GridLayoutGroup::Corner corner;
        std::vector<Vec2> cells;  // top-left of each child
    };
    using G = GridLayoutGroup;
    // Three cells and two gaps need 320 of the 330 units; a fourth would need 430. Starting from
    // the upper right reverses the filling order but does not move the block: the first cell is at
    // 220 and ends at 320, not at the panel's edge.
    const Case cases[] = {
        {"flexible: three fit in 330", G::Constraint::Flexible, G::Corner::UpperLeft,
         {{0, 0}, {110, 0}, {220, 0}, {0, 110}, {110, 110}}},
        {"two columns", G::Constraint::FixedColumnCount, G::Corner::UpperLeft,
         {{0, 0}, {110, 0}, {0, 110}, {110, 110}, {0, 220}}},
        {"from the upper right", G::Constraint::Flexible, G::Corner::UpperRight,
         {{220, 0}, {110, 0}, {0, 0}, {220, 110}, {110, 110}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject& p = panel({330, 400});
        auto& g = p.addComponent<GridLayoutGroup>();
        g.cellSize = {100, 100};
        g.spacing = {10, 10};
        g.constraint = c.constraint;
        // Set in every case, but only the fixed column count uses it: the flexible grids still fit
        // three in a row.
        g.constraintCount = 2;
        g.startCorner = c.corner;
        // The children's own 10 x 10 size is replaced by the cell size.
        auto k = kids(p, {{10, 10}, {10, 10}, {10, 10}, {10, 10}, {10, 10}});
        step();
        for (std::size_t i = 0; i < k.size(); ++i) expectBox(*k[i], {c.cells[i].x, c.cells[i].y, 100, 100});
        destroy(&p);
        step();
    }
}

TEST_F(Layouts, ARowIsLaidOutAgainWhenItsChildrenChange) {
    GameObject& p = panel({500, 100});
    auto& g = p.addComponent<HorizontalLayoutGroup>();
    g.childForceExpandWidth = g.childForceExpandHeight = false;
    g.spacing = 10;
    auto k = kids(p, {{100, 100}, {50, 100}, {70, 100}});
    step();
    // 100 + 10 + 50 + 10. The later numbers follow in the same way from whichever children are
    // active, in sibling order, so each step builds on the state left by the one before.
    ASSERT_NEAR(boxOf(*k[2]).x, 170, 0.01);

    k[2]->setAsFirstSibling();  // sibling order moves it to the front
    step();
    EXPECT_NEAR(boxOf(*k[2]).x, 0, 0.01);
    EXPECT_NEAR(boxOf(*k[0]).x, 80, 0.01);
    EXPECT_NEAR(boxOf(*k[1]).x, 190, 0.01);

    k[0]->gameObject().setActive(false);  // an inactive child leaves a gap no more
    step();
    EXPECT_NEAR(boxOf(*k[1]).x, 80, 0.01);

    k[1]->setSizeDelta({200, 100});  // a child growing pushes nothing here: it is last
    image("New", p, {0, 0}, {30, 100});
    step();
    EXPECT_NEAR(boxOf(p.findChild("New")->transform()).x, 290, 0.01);

    // Left out of the layout: the next child closes up, and it stays put.
    image("Last", p, {0, 0}, {40, 100});
    step();
    ASSERT_NEAR(boxOf(p.findChild("Last")->transform()).x, 330, 0.01);
    auto& element = p.findChild("New")->addComponent<LayoutElement>();
    // The element gets a frame of its own first, so what triggers the next layout is the flag
    // changing, not the component being added.
    step();
    element.ignoreLayout = true;
    step();
    EXPECT_NEAR(boxOf(p.findChild("Last")->transform()).x, 290, 0.01);
    EXPECT_NEAR(boxOf(p.findChild("New")->transform()).x, 290, 0.01);

    g.spacing = 0;  // a changed setting lays out again
    step();
    // C2 (70) and C1 (200) now touch, and New is still left out, so Last starts at 270.
    EXPECT_NEAR(boxOf(p.findChild("Last")->transform()).x, 270, 0.01);
}

TEST_F(Layouts, MovingAChildAloneDoesNotLayTheRowOutAgain) {
    GameObject& p = panel({500, 100});
    auto& g = p.addComponent<HorizontalLayoutGroup>();
    g.childForceExpandWidth = g.childForceExpandHeight = false;
    auto k = kids(p, {{100, 100}, {100, 100}});
    step();
    // A pop-in tween moving the second item: the layout lets it move.
    k[1]->setAnchoredPosition(k[1]->anchoredPosition() + Vec2{0, 40});
    step(3);
    // Moving up by 40 gives -40 because boxOf measures downwards. Three frames pass to show that
    // the layout does not pull the child back later.
    EXPECT_NEAR(boxOf(*k[1]).y, -40, 0.01);
    // Until something the layout depends on changes.
    k[0]->setSizeDelta({120, 100});
    step();
    EXPECT_NEAR(boxOf(*k[1]).y, 0, 0.01);
    // The new layout resets both axes: y returns to the row, and x follows the first child's new
    // width, with no spacing set.
    EXPECT_NEAR(boxOf(*k[1]).x, 120, 0.01);
}

TEST_F(Layouts, AFitterSizesAListToItsItems) {
    GameObject& list = rect("List", *canvas, {0, 0}, {10, 120});
    // With the pivot on the left edge, a change of width moves only the right edge.
    list.transform().setPivot({0, 0.5f});
    auto& g = list.addComponent<HorizontalLayoutGroup>();
    g.padding = {20, 20, 0, 0};
    g.spacing = 10;
    g.childForceExpandWidth = g.childForceExpandHeight = false;
    auto& fit = list.addComponent<ContentSizeFitter>();
    // Only the width is fitted, so the height stays at the 120 given above.
    fit.horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    kids(list, {{100, 100}, {100, 100}, {100, 100}});
    step();
    // Padding, three items of 100, two gaps of 10, padding: 360, replacing the initial width of
    // 10.
    EXPECT_NEAR(list.transform().size().x, 20 + 300 + 20 + 20, 0.01);
    EXPECT_NEAR(list.transform().size().y, 120, 0.01);

    destroy(list.findChild("C1"));
    // The item goes away at the end of a frame, so a second one gives the group and the fitter
    // time to respond. One gap goes with it, leaving 250.
    step(2);
    EXPECT_NEAR(list.transform().size().x, 20 + 200 + 10 + 20, 0.01);
}

}  // namespace
}  // namespace engine::test
