#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "PhysicsFixture.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/Physics2D.h"

namespace engine::test {
namespace {

// Moves its object to a set point in update, the way game code does.
class Mover : public Component {
    SR_COMPONENT(Mover)
public:
    bool pending = false;
    Vec3 target;
    // Clearing pending first makes each request move the object once; later frames leave it where
    // it is.
    void update() override {
        if (!pending) return;
        pending = false;
        transform().setPosition(target);
    }
};

// Runs one piece of work in its next update, for changes several objects
// take in the same frame.
class OnceInUpdate : public Component {
    SR_COMPONENT(OnceInUpdate)
public:
    std::function<void()> work;
    void update() override {
        if (auto w = std::exchange(work, nullptr)) w();
    }
};

}  // namespace
SR_REGISTER(Mover, Component, "Mover") {}
SR_REGISTER(OnceInUpdate, Component, "OnceInUpdate") {}
namespace {

class TriggerContactTest : public PhysicsFixture {};

TEST_F(TriggerContactTest, EnterAndExitFollowMovementOneFrameAfterUpdateMovesIt) {
    auto& target = body("Target", {0, 0, 0}, {10, 10}, true);
    auto& sticker = body("Sticker", {30, 0, 0}, {4, 4}, false);
    auto& mover = sticker.addComponent<Mover>();
    // The target spans x -5 to 5 and the sticker 28 to 32, so the first pass finds no contact.
    step();
    EXPECT_TRUE(takeLog().empty());

    // At x = 6 the sticker spans 4 to 8 against the target's right edge at 5.
    mover.target = {6, 0, 0};  // edges overlap by 1
    mover.pending = true;
    step();  // moved in update, after this frame's contact pass
    EXPECT_TRUE(takeLog().empty());
    step();
    EXPECT_EQ(takeLog(), (Lines{"Target enter Sticker", "Sticker enter Target"}));

    step(5);  // an ongoing contact is not entered again
    EXPECT_TRUE(takeLog().empty());

    // At x = 7 the sticker's left edge is 7 - 2 = 5, equal to the target's right edge, which
    // counts as apart.
    mover.target = {7, 0, 0};  // edges touch exactly: no longer overlapping
    mover.pending = true;
    // The first of these steps moves the sticker in update, the second sees the gap and sends the
    // exits.
    step(2);
    EXPECT_EQ(takeLog(), (Lines{"Target exit Sticker", "Sticker exit Target"}));
    (void)target;
}

// The box is where its ancestors put it at the pass, however many of them
// moved since the box was last looked at.
TEST_F(TriggerContactTest, ABoxFollowsItsAncestorsMovesAndRescales) {
    auto& holder = GameObject::create("Holder");
    holder.transform().setPosition({100, 0, 0});
    auto& mid = GameObject::create("Mid", &holder);
    mid.transform().setLocalPosition({10, 0, 0});
    mid.transform().setLocalScale({0.5f, 0.5f, 1});
    auto& target = body("Target", {0, 0, 0}, {10, 10}, true, &mid);
    target.transform().setLocalPosition({0, 0, 0});  // world 110, a 5 x 5 box
    body("Probe", {0, 0, 0}, {4, 4}, false);
    auto& script = holder.addComponent<OnceInUpdate>();
    step();
    EXPECT_TRUE(takeLog().empty());

    script.work = [&] { holder.transform().setPosition({-10, 0, 0}); };  // the target to 0
    step(2);
    EXPECT_EQ(takeLog(), (Lines{"Target enter Probe", "Probe enter Target"}));

    // The holder moves on and the target back by as much, in one update: no exit.
    script.work = [&] {
        holder.transform().setPosition({10, 0, 0});
        target.transform().setLocalPosition({-40, 0, 0});
    };
    step(2);
    EXPECT_TRUE(takeLog().empty());
    EXPECT_EQ(target.transform().position().x, 0);

    // The grandparent rescales: the box shrinks and moves off the probe
    // (to x = 8); then the middle one brings it back (to x = 0).
    script.work = [&] { holder.transform().setLocalScale({0.2f, 0.2f, 1}); };
    step(2);
    EXPECT_EQ(takeLog(), (Lines{"Target exit Probe", "Probe exit Target"}));
    script.work = [&] { mid.transform().setLocalPosition({-30, 0, 0}); };
    step(2);
    EXPECT_EQ(takeLog(), (Lines{"Target enter Probe", "Probe enter Target"}));

    // Re-parented under an object far off, the box leaves with it.
    auto& other = GameObject::create("Other");
    other.transform().setPosition({50, 0, 0});
    script.work = [&] { target.transform().setParent(&other.transform(), false); };
    step(2);
    EXPECT_EQ(takeLog(), (Lines{"Target exit Probe", "Probe exit Target"}));
}

TEST_F(TriggerContactTest, AContactNeedsATriggerOnEitherSide) {
    struct Case {
        bool aTrigger, bTrigger, contact;
    };
    for (Case c : {Case{true, false, true}, Case{false, true, true}, Case{true, true, true}, Case{false, false, false}}) {
        SCOPED_TRACE(testing::Message() << c.aTrigger << c.bTrigger);
        auto& a = body("A", {0, 0, 0}, {2, 2}, c.aTrigger);
        // A covers -1 to 1 and B covers 0 to 2 on both axes, so they overlap in every case and
        // only the trigger flags decide the result.
        auto& b = body("B", {1, 1, 0}, {2, 2}, c.bTrigger);
        step();
        EXPECT_EQ(!takeLog().empty(), c.contact);
        EXPECT_EQ(a.getComponent<Collider2D>()->isTouching(*b.getComponent<Collider2D>()), c.contact);
        destroy(&a);
        destroy(&b);
        // The first step removes the pair at its end and the second passes on any exits; the log
        // is then emptied so the next case starts with nothing left over.
        step(2);
        takeLog();
    }
}

TEST_F(TriggerContactTest, MovingFromOneTargetToTheNextExitsBeforeEntering) {
    body("Left", {0, 0, 0}, {10, 10}, true);
    body("Right", {20, 0, 0}, {10, 10}, true);
    auto& s = body("Sticker", {2, 0, 0}, {2, 2}, false);
    step();
    takeLog();
    // Moved from outside update, so a single step sees it. The sticker goes from 1..3, inside
    // Left's -5..5, to 17..19, inside Right's 15..25, and both changes fall in the same pass.
    s.transform().setPosition({18, 0, 0});
    step();
    EXPECT_EQ(takeLog(), (Lines{"Left exit Sticker", "Sticker exit Left", "Right enter Sticker", "Sticker enter Right"}));
}

TEST_F(TriggerContactTest, ReparentingKeepsAnOngoingContact) {
    auto& tray = GameObject::create("Tray");
    tray.transform().setPosition({-50, 0, 0});
    auto& placed = GameObject::create("Placed");
    placed.transform().setPosition({40, 5, 0});
    placed.transform().setLocalScale({2, 2, 1});
    body("Target", {0, 0, 0}, {10, 10}, true);
    auto& s = body("Sticker", {1, 1, 0}, {2, 2}, false, &tray);
    step();
    // One enter line for each side.
    EXPECT_EQ(takeLog().size(), 2u);

    // The contact has to survive three passes without an exit and enter pair, so it must not
    // depend on the parent or the local scale.
    s.setParent(&placed, true);  // same world place, new parent and scale
    step(3);
    EXPECT_TRUE(takeLog().empty());
    EXPECT_TRUE(s.getComponent<Collider2D>()->isTouching(*GameObject::find("Target")->getComponent<Collider2D>()));

    // Without keeping the world place it lands at the new parent's origin, off the target.
    s.setParent(&tray, false);
    step();
    EXPECT_EQ(takeLog(), (Lines{"Target exit Sticker", "Sticker exit Target"}));
}

TEST_F(TriggerContactTest, DeactivatingASideSendsExitToTheOtherAndReactivatingEntersAgain) {
    body("Target", {0, 0, 0}, {10, 10}, true);
    auto& holder = GameObject::create("Holder");
    auto& s = body("Sticker", {0, 0, 0}, {2, 2}, false, &holder);
    step();
    takeLog();

    holder.setActive(false);  // the sticker goes with its parent
    // Deactivating sends nothing by itself; the exit waits for the next contact pass.
    EXPECT_TRUE(takeLog().empty());
    step();
    // The sticker is inactive by then and gets no exit of its own.
    EXPECT_EQ(takeLog(), (Lines{"Target exit Sticker"}));
    step(2);
    EXPECT_TRUE(takeLog().empty());

    holder.setActive(true);
    step();
    EXPECT_EQ(takeLog(), (Lines{"Target enter Sticker", "Sticker enter Target"}));
    (void)s;
}

TEST_F(TriggerContactTest, DisablingTheColliderSendsExitToBothSides) {
    body("Target", {0, 0, 0}, {10, 10}, true);
    auto& s = body("Sticker", {0, 0, 0}, {2, 2}, false);
    step();
    takeLog();
    s.getComponent<Collider2D>()->setEnabled(false);
    step();
    // Unlike deactivation, this leaves the sticker's object active, so it still hears its own
    // exit.
    EXPECT_EQ(takeLog(), (Lines{"Target exit Sticker", "Sticker exit Target"}));

    // Off and on again before the next pass: the contact simply goes on.
    s.getComponent<Collider2D>()->setEnabled(true);
    step();
    takeLog();
    // Contacts are judged by the state at the pass, so a change undone before it leaves no trace.
    s.getComponent<Collider2D>()->setEnabled(false);
    s.getComponent<Collider2D>()->setEnabled(true);
    step(2);
    EXPECT_TRUE(takeLog().empty());
}

TEST_F(TriggerContactTest, DestroyedSideIsHandedToTheOtherSideInItsExit) {
    auto& target = body("Target", {0, 0, 0}, {10, 10}, true);
    auto& room = GameObject::create("Room");
    auto& s = body("Sticker", {0, 0, 0}, {2, 2}, false, &room);
    s.setTag("Held");
    step();
    takeLog();

    // Destroying the room takes the child sticker with it.
    destroy(&room);
    step();  // destroyed at the end of this frame, after its contact pass
    EXPECT_TRUE(takeLog().empty());
    step();
    EXPECT_EQ(takeLog(), (Lines{"Target exit Sticker"}));
    auto* rec = target.getComponent<TriggerRecorder>();
    // One tag from the enter and one from the exit; the second shows that the tag could still be
    // read while the exit was delivered.
    ASSERT_EQ(rec->otherTags.size(), 2u);
    EXPECT_EQ(rec->otherTags.back(), "Held");
    EXPECT_FALSE(rec->others.back());  // a handle to a destroyed collider reads null
    step(2);
    EXPECT_TRUE(takeLog().empty());
    // The ended contact is also dropped from the physics world's own count.
    EXPECT_EQ(Physics2D::get().contactCount(), 0u);
}

TEST_F(TriggerContactTest, DestroyingTheTriggerSideAlsoEndsTheContact) {
    auto& target = body("Target", {0, 0, 0}, {10, 10}, true);
    body("Sticker", {0, 0, 0}, {2, 2}, false);
    step();
    takeLog();
    destroy(&target);
    // One step to destroy the target, one to send the exit to the survivor, which is not a trigger
    // itself.
    step(2);
    EXPECT_EQ(takeLog(), (Lines{"Sticker exit Target"}));
}

TEST_F(TriggerContactTest, TheOtherSideCarriesItsObjectsTag) {
    auto& target = body("Target", {0, 0, 0}, {10, 10}, true);
    target.setTag("ItemPosition");
    auto& s = body("Sticker", {0, 0, 0}, {2, 2}, false);
    step();
    auto* rec = s.getComponent<TriggerRecorder>();
    ASSERT_EQ(rec->otherTags.size(), 1u);
    EXPECT_EQ(rec->otherTags[0], "ItemPosition");
    EXPECT_EQ(rec->others[0].get(), target.getComponent<Collider2D>());
    // The sticker was given no tag, so the target reads the default.
    EXPECT_EQ(target.getComponent<TriggerRecorder>()->otherTags[0], "Untagged");
}

TEST_F(TriggerContactTest, HandlerThatDeactivatesTheOtherSideStopsItsEnter) {
    // The sticker's handler hides the target; the target then hears nothing.
    struct Hider : Component {
        GameObject* victim = nullptr;
        void onTriggerEnter2D(Collider2D&) override {
            if (victim) victim->setActive(false);
            // Cleared so that the handler acts once; otherwise it would hide the target again when
            // the contact restarts below.
            victim = nullptr;
        }
    };
    auto& s = body("Sticker", {0, 0, 0}, {2, 2}, false);  // created first: told first
    auto& target = body("Target", {0, 0, 0}, {10, 10}, true);
    auto h = std::make_shared<Hider>();
    h->victim = &target;
    s.addComponent(h);
    step();
    EXPECT_EQ(takeLog(), (Lines{"Sticker enter Target"}));
    step();
    // The exit goes to the sticker alone, since the target is inactive.
    EXPECT_EQ(takeLog(), (Lines{"Sticker exit Target"}));  // the target was never told it began
    target.setActive(true);
    step();
    EXPECT_EQ(takeLog(), (Lines{"Sticker enter Target", "Target enter Sticker"}));
}

}  // namespace
}  // namespace engine::test
