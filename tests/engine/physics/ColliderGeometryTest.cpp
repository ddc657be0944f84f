#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "PhysicsFixture.h"
#include "engine/physics/Physics2D.h"

namespace engine::test {
namespace {

class ColliderGeometryTest : public PhysicsFixture {};

// size and offset are local units times the object's world scale; the box is
// centred at the object's world position (a rectangle's pivot) + offset x scale.
TEST_F(ColliderGeometryTest, BoxFollowsWorldScaleOffsetAndPivotPosition) {
    struct Case {
        const char* what;
        Vec3 holderPos;
        float holderScale;
        float ownScale;
        Vec3 localPos;
        Vec2 size, offset;
        float probeX;
        bool contact;
    };
    const Case cases[] = {
        // holder 0.5, size 50: 25 world units wide, half width 12.5
        {"inside half width", {0, 0, 0}, 0.5f, 1, {0, 0, 0}, {50, 50}, {0, 0}, 12.4f, true},
        {"past half width", {0, 0, 0}, 0.5f, 1, {0, 0, 0}, {50, 50}, {0, 0}, 12.6f, false},
        // offset 20 at scale 0.5 moves the centre to x = 10: box from -2.5 to 22.5
        {"offset right edge", {0, 0, 0}, 0.5f, 1, {0, 0, 0}, {50, 50}, {20, 0}, 22.4f, true},
        {"offset left of box", {0, 0, 0}, 0.5f, 1, {0, 0, 0}, {50, 50}, {20, 0}, -2.6f, false},
        // own scale 3 under 0.5: world scale 1.5, size 10 is 15 wide
        {"own scale times holder", {0, 0, 0}, 0.5f, 3, {0, 0, 0}, {10, 10}, {0, 0}, 7.4f, true},
        {"own scale past edge", {0, 0, 0}, 0.5f, 3, {0, 0, 0}, {10, 10}, {0, 0}, 7.6f, false},
        // holder at x = 100, child at local 10: world 105; size 50 at 0.5 spans 92.5..117.5
        {"positioned holder", {100, 0, 0}, 0.5f, 1, {10, 0, 0}, {50, 50}, {0, 0}, 117.4f, true},
        {"positioned holder miss", {100, 0, 0}, 0.5f, 1, {10, 0, 0}, {50, 50}, {0, 0}, 92.4f, false},
        // negative scale mirrors onto the same box
        {"mirrored", {0, 0, 0}, -0.5f, 1, {0, 0, 0}, {50, 50}, {0, 0}, -12.4f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto& holder = GameObject::create("Holder");
        holder.transform().setPosition(c.holderPos);
        holder.transform().setLocalScale({c.holderScale, c.holderScale, 1});
        auto& target = body("Target", {0, 0, 0}, c.size, true, &holder);
        target.transform().setLocalPosition(c.localPos);
        target.transform().setLocalScale({c.ownScale, c.ownScale, 1});
        target.getComponent<BoxCollider2D>()->offset = c.offset;
        body("Probe", {c.probeX, 0, 0}, {0.01f, 0.01f}, false);
        step();
        EXPECT_EQ(!takeLog().empty(), c.contact);
        destroy(&holder);
        destroy(GameObject::find("Probe"));
        step(2);
        takeLog();
    }
}

TEST_F(ColliderGeometryTest, OnARectangleTheBoxIsCentredOnThePivotNotTheRect) {
    auto& canvas = GameObject::create("Canvas");
    canvas.transform().makeRect();
    canvas.transform().setSizeDelta({1000, 1000});
    auto& target = GameObject::create("Target", &canvas);
    target.transform().makeRect();
    target.transform().setSizeDelta({100, 100});
    target.transform().setPivot({0, 0});  // the rect lies up and right of the pivot
    target.transform().setAnchoredPosition({0, 0});
    auto& box = target.addComponent<BoxCollider2D>();
    box.size = {20, 20};
    box.isTrigger = true;
    target.addComponent<TriggerRecorder>();

    Rect wb = box.worldBounds();
    Vec3 pivot = target.transform().position();
    EXPECT_FLOAT_EQ(wb.center().x, pivot.x);
    EXPECT_FLOAT_EQ(wb.center().y, pivot.y);
    EXPECT_FLOAT_EQ(wb.width, 20);

    body("Near", {pivot.x - 9, pivot.y - 9, 0}, {0.01f, 0.01f}, false);
    body("RectMiddle", {pivot.x + 50, pivot.y + 50, 0}, {0.01f, 0.01f}, false);
    step();
    EXPECT_EQ(takeLog(), (Lines{"Target enter Near", "Near enter Target"}));
}

// Many movers over many triggers: the events of every frame must be exactly
// the changes of the overlap set a brute-force check finds.
TEST_F(ColliderGeometryTest, BroadPhaseFindsExactlyTheOverlappingPairs) {
    std::mt19937 rng(1234);
    std::uniform_real_distribution<float> pos(0, 200), size(2, 30);
    std::vector<GameObject*> all;
    for (int i = 0; i < 50; ++i)
        all.push_back(&body("T" + std::to_string(i), {pos(rng), pos(rng), 0}, {size(rng), size(rng)}, true));
    for (int i = 0; i < 50; ++i)
        all.push_back(&body("M" + std::to_string(i), {pos(rng), pos(rng), 0}, {size(rng), size(rng)}, false));

    auto overlapping = [&] {
        std::set<std::string> out;
        for (std::size_t i = 0; i < all.size(); ++i)
            for (std::size_t j = i + 1; j < all.size(); ++j) {
                auto* a = all[i]->getComponent<BoxCollider2D>();
                auto* b = all[j]->getComponent<BoxCollider2D>();
                if (!a->isTrigger && !b->isTrigger) continue;
                if (a->worldBounds().overlaps(b->worldBounds())) {
                    out.insert(all[i]->name() + " enter " + all[j]->name());
                    out.insert(all[j]->name() + " enter " + all[i]->name());
                }
            }
        return out;
    };
    std::set<std::string> before;
    int enters = 0;
    for (int frame = 0; frame < 40; ++frame) {
        auto now = overlapping();
        step();
        std::set<std::string> expected;
        for (auto& e : now)
            if (!before.count(e)) expected.insert(e);
        for (auto& e : before)
            if (!now.count(e)) expected.insert(e.substr(0, e.find(' ')) + " exit " + e.substr(e.find("enter ") + 6));
        auto got = takeLog();
        EXPECT_EQ(std::set<std::string>(got.begin(), got.end()), expected) << "frame " << frame;
        EXPECT_EQ(got.size(), expected.size()) << "frame " << frame;
        enters += int(std::count_if(got.begin(), got.end(), [](auto& l) { return l.find(" enter ") != l.npos; }));
        before = now;
        for (int i = 50; i < 100; ++i) {
            Vec3 p = all[i]->transform().position();
            std::uniform_real_distribution<float> d(-8, 8);
            all[i]->transform().setPosition({p.x + d(rng), p.y + d(rng), 0});
        }
    }
    EXPECT_GT(enters, 50);  // the scene really exercised contacts
}

}  // namespace
}  // namespace engine::test
