/*
 * Checks the order in which the engine calls component hooks as objects are created, activated,
 * moved and destroyed, along with delayed invokes and transform placement. A Probe appends its tag
 * and the hook's name to the shared list g_calls, and the tests compare that list with the exact
 * sequence expected. Most drive the engine through frame(), which empties the list, steps once and
 * returns what that frame recorded; hooks that run directly inside setActive, setParent or
 * addComponent have to be read from g_calls before the next frame() call. Creation order matters
 * throughout, since starts and updates follow it.
 */
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "CoreFixture.h"
#include "engine/core/Find.h"
#include "engine/core/TypeBuilder.h"

namespace engine::test {
namespace {

// Shared by every Probe, whichever object it sits on, so one list shows how the hooks of several
// objects interleave. SetUp empties it before each test.
std::vector<std::string> g_calls;

class Probe : public Component {
    SR_COMPONENT(Probe)
public:
    std::string tag = "p";
    bool destroySelfInAwake = false;
    // Each callback runs after its hook has been recorded, so anything it triggers appears behind
    // that entry: a start that activates another object gives "s.start", then "l.awake".
    std::function<void()> atStart, atUpdate, atEnable;
    void awake() override {
        g_calls.push_back(tag + ".awake");
        if (destroySelfInAwake) destroy(&gameObject());
    }
    void onEnable() override {
        g_calls.push_back(tag + ".enable");
        if (atEnable) atEnable();
    }
    void start() override {
        g_calls.push_back(tag + ".start");
        if (atStart) atStart();
    }
    void update() override {
        g_calls.push_back(tag + ".update");
        if (atUpdate) atUpdate();
    }
    void onDisable() override { g_calls.push_back(tag + ".disable"); }
    void onDestroy() override { g_calls.push_back(tag + ".destroy"); }
    void Ping() { g_calls.push_back(tag + ".ping"); }
};

}  // namespace
// Binds the name that p.invoke("Ping", ...) looks up. "Nope" has no such binding, which is what
// the invoke test relies on for its error message.
SR_REGISTER(Probe, Component, "Probe") { t.method("Ping", &Probe::Ping); }
namespace {

class LifecycleTest : public CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        g_calls.clear();
    }
    // The tag is set after the component has been added. On an active object awake and enable have
    // run by then and are recorded under the default "p"; a test that wants them under its own tag
    // adds the probe while the object is inactive, or uses addTagged.
    Probe& probe(GameObject& go, std::string tag) {
        auto& p = go.addComponent<Probe>();
        p.tag = std::move(tag);
        return p;
    }
    // The hooks one frame runs.
    std::vector<std::string> frame() {
        // Drops whatever was recorded since the last step, such as the awake and enable of objects
        // just created, so the result holds this frame's hooks alone.
        g_calls.clear();
        step();
        return g_calls;
    }
    using Calls = std::vector<std::string>;
    // Tagged before it is added, so its awake carries the tag.
    static void addTagged(GameObject& go, std::string tag) {
        auto p = std::make_shared<Probe>();
        p->tag = std::move(tag);
        go.addComponent(p);
    }
};

// A component that has no update of its own, beside ones that do.
class Quiet : public Component {
public:
    int starts = 0;
    void start() override { ++starts; }
};

TEST_F(LifecycleTest, HooksRunAwakeEnableThenStartBeforeFirstUpdate) {
    auto& a = GameObject::create("A");
    a.setActive(false);
    probe(a, "a");
    a.setActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.awake", "a.enable"}));
    step();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.awake", "a.enable", "a.start", "a.update"}));
}

// Awake belongs to the first activation only: off and on again adds a disable and an enable but no
// second awake. The step before it shows that an inactive object gets no hooks at all.
TEST_F(LifecycleTest, InactiveObjectAwakesAtFirstActivationAndReenablesLater) {
    auto& a = GameObject::create("A");
    a.setActive(false);
    probe(a, "a");
    step();
    EXPECT_TRUE(g_calls.empty());
    a.setActive(true);
    a.setActive(false);
    a.setActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.awake", "a.enable", "a.disable", "a.enable"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndRefsReadNull) {
    auto& a = GameObject::create("A");
    auto& child = GameObject::create("B", &a);
    probe(child, "b");
    // One reference goes to the object destroyed and one to a component on its child, to show that
    // the whole subtree goes and that both kinds of reference then read as null.
    Ref<GameObject> ra(&a);
    Ref<Probe> rb(child.getComponent<Probe>());
    step();
    g_calls.clear();
    destroy(&a);
    EXPECT_TRUE(ra);
    EXPECT_EQ(GameObject::find("A"), &a) << "still found until the end of the frame";
    step();
    EXPECT_FALSE(ra);
    EXPECT_FALSE(rb);
    EXPECT_EQ(GameObject::find("A"), nullptr);
    // Going through a reference to a destroyed component throws instead of reaching the old
    // object.
    EXPECT_THROW(rb->Ping(), MissingReferenceError);
    // It still ran in the frame that ended with its destruction.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"b.update", "b.disable", "b.destroy"}));
    g_calls.clear();
    step();
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(LifecycleTest, ObjectDestroyedInItsAwakeNeverStarts) {
    auto& a = GameObject::create("A");
    auto& p = a.addComponent<Probe>();
    (void)p;
    g_calls.clear();
    auto& b = GameObject::create("B");
    b.setActive(false);
    auto& q = probe(b, "q");
    // Set while b is inactive, because awake reads it and runs inside setActive(true) below.
    q.destroySelfInAwake = true;
    b.setActive(true);
    step(2);
    for (auto& c : g_calls) EXPECT_EQ(c.find("q.start"), std::string::npos);
    // Never having started does not spare it the destroy hook.
    EXPECT_NE(std::find(g_calls.begin(), g_calls.end(), "q.destroy"), g_calls.end());
}

TEST_F(LifecycleTest, InvokeByNameFiresInGameTimeAndUnknownNamesAreLogged) {
    auto& a = GameObject::create("A");
    auto& p = probe(a, "a");
    step();
    g_calls.clear();
    p.invoke("Ping", 0.05f);
    // The unknown name is reported by the call itself, before any step.
    p.invoke("Nope", 0.0f);
    EXPECT_TRUE(log::contains("Trying to Invoke method: Probe.Nope couldn't be called.", LogLevel::Error));
    EXPECT_TRUE(p.isInvoking("Ping"));
    // Two frames make 33,334 us, short of the 50,000 asked for; the third reaches 50,001 and
    // fires.
    step(2);  // 33 ms
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "a.ping"), 0);
    step(1);  // 50 ms
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "a.ping"), 1);
    EXPECT_FALSE(p.isInvoking("Ping"));
}

TEST_F(LifecycleTest, ReparentKeepsWorldPlacementOrResetsIt) {
    auto& a = GameObject::create("A");
    a.transform().setLocalPosition({10, 0, 0});
    a.transform().setLocalScale({2, 2, 1});
    auto& b = GameObject::create("B");
    b.transform().setLocalPosition({4, 6, 0});
    // Keeping the world placement means undoing the parent's: scale 1 / 2 = 0.5, and local
    // position ((4 - 10) / 2, 6 / 2) = (-3, 3).
    b.setParent(&a, true);
    EXPECT_EQ(b.transform().position(), (Vec3{4, 6, 0}));
    EXPECT_EQ(b.transform().localScale(), (Vec3{0.5f, 0.5f, 1}));
    b.setParent(nullptr, true);
    // Without keeping the placement, the local values are reset, not carried over: b was at (4, 6)
    // with no parent and is now at (0, 0) under a.
    b.setParent(&a, false);
    EXPECT_EQ(b.transform().localPosition(), (Vec3{0, 0, 0}));
    EXPECT_EQ(b.transform().localScale(), (Vec3{1, 1, 1}));
}

TEST_F(LifecycleTest, AnchorsAtParentPivotMakeLocalEqualAnchored) {
    auto& p = GameObject::create("P");
    p.transform().makeRect();
    p.transform().setSizeDelta({400, 200});
    auto& c = GameObject::create("C", &p);
    c.transform().makeRect();
    c.transform().setAnchoredPosition({30, -20});
    EXPECT_EQ(c.transform().localPosition(), (Vec3{30, -20, 0}));
    // Bottom-left anchors: reference point is the parent's lower-left corner.
    c.transform().setAnchors({0, 0}, {0, 0});
    // The corner of a 400 by 200 parent lies at (-200, -100) from its centre, and the anchored
    // position stays (30, -20), so the local one becomes (-170, -120). Below, the reverse: local
    // (0, 0) lies (200, 100) from that corner.
    EXPECT_EQ(c.transform().localPosition(), (Vec3{-170, -120, 0}));
    c.transform().setLocalPosition({0, 0, 0});
    EXPECT_EQ(c.transform().anchoredPosition(), (Vec2{200, 100}));
}

TEST_F(LifecycleTest, StartsRunInCreationOrderAndAPendingOneJoinsWhenItIsEnabled) {
    auto& a = probe(GameObject::create("A"), "a");
    auto& b = probe(GameObject::create("B"), "b");
    auto& quiet = GameObject::create("Q").addComponent<Quiet>();
    probe(GameObject::create("C"), "c");
    // Disabled before its first frame, b keeps its start pending while the others go ahead.
    b.setEnabled(false);
    EXPECT_EQ(frame(), (Calls{"a.start", "c.start", "a.update", "c.update"}));
    EXPECT_EQ(frame(), (Calls{"a.update", "c.update"}));
    b.setEnabled(true);
    // All starts of a frame run before its first update, so b.start precedes a.update, and b then
    // takes its place in creation order among the updates.
    EXPECT_EQ(frame(), (Calls{"b.start", "a.update", "b.update", "c.update"}));
    a.setEnabled(false);
    EXPECT_EQ(frame(), (Calls{"b.update", "c.update"}));
    a.setEnabled(true);
    EXPECT_EQ(frame(), (Calls{"a.update", "b.update", "c.update"})) << "a started once only";
    EXPECT_EQ(quiet.starts, 1);
}

TEST_F(LifecycleTest, DisabledAndEnabledAgainBeforeItsFirstFrameStartsThatFrame) {
    auto& a = probe(GameObject::create("A"), "a");
    // Leaving and rejoining before the first frame must neither lose the pending start nor queue
    // it twice.
    a.setEnabled(false);
    a.setEnabled(true);
    EXPECT_EQ(frame(), (Calls{"a.start", "a.update"}));
}

TEST_F(LifecycleTest, AddedToAnInactiveObjectStartsInTheFrameAfterActivation) {
    auto& go = GameObject::create("A");
    go.setActive(false);
    probe(go, "a");
    EXPECT_TRUE(frame().empty());
    EXPECT_TRUE(frame().empty());
    go.setActive(true);
    EXPECT_EQ(frame(), (Calls{"a.start", "a.update"}));
}

TEST_F(LifecycleTest, AnObjectActivatedByAnotherStartStartsThatFrameOnlyWhenItComesLater) {
    // Later in creation order than the starter: the same pass reaches it.
    {
        auto& starter = probe(GameObject::create("S"), "s");
        auto& later = GameObject::create("L");
        later.setActive(false);
        probe(later, "l");
        starter.atStart = [&later] { later.setActive(true); };
        EXPECT_EQ(frame(), (Calls{"s.start", "l.awake", "l.enable", "l.start", "s.update", "l.update"}));
    }
    // Earlier: it was passed over already and starts the next frame.
    auto& earlier = GameObject::create("E");
    earlier.setActive(false);
    probe(earlier, "e");
    auto& starter = probe(GameObject::create("T"), "t");
    starter.atStart = [&earlier] { earlier.setActive(true); };
    // The objects of the block above are still alive in the scene, hence s and l. The object e
    // awakes at once but gets no update in this frame, because it has not started yet.
    EXPECT_EQ(frame(), (Calls{"t.start", "e.awake", "e.enable", "s.update", "l.update", "t.update"}));
    EXPECT_EQ(frame(), (Calls{"e.start", "s.update", "l.update", "e.update", "t.update"}));
}

TEST_F(LifecycleTest, ComponentsAddedDuringStartOrUpdateStartTheNextFrame) {
    auto& host = GameObject::create("H");
    auto& a = probe(host, "a");
    // The host is active, so awake and enable run inside the add. Start waits for the next frame,
    // unlike that of an existing component whose object is activated during the pass.
    a.atStart = [&host] { addTagged(host, "fromStart"); };
    EXPECT_EQ(frame(), (Calls{"a.start", "fromStart.awake", "fromStart.enable", "a.update"}));
    a.atUpdate = [&host, &a] {
        addTagged(host, "fromUpdate");
        // Makes the callback fire once; otherwise every update would add another component.
        a.atUpdate = nullptr;
    };
    EXPECT_EQ(frame(), (Calls{"fromStart.start", "a.update", "fromUpdate.awake", "fromUpdate.enable", "fromStart.update"}));
    EXPECT_EQ(frame(), (Calls{"fromUpdate.start", "a.update", "fromStart.update", "fromUpdate.update"}));
}

TEST_F(LifecycleTest, APendingComponentDestroyedNeverStarts) {
    auto& asleep = GameObject::create("Asleep");
    asleep.setActive(false);
    probe(asleep, "asleep");
    auto& doomed = GameObject::create("Doomed");
    auto& d = probe(doomed, "doomed");
    d.setEnabled(false);
    auto& alone = probe(GameObject::create("Alone"), "alone");
    alone.setEnabled(false);
    destroy(&asleep);
    // The object never became active, so its probe never awoke, and destroying it records neither
    // a disable nor a destroy.
    EXPECT_TRUE(frame().empty());
    destroy(&doomed);
    destroy(&alone);
    d.setEnabled(true);  // doomed before its start: it never starts, though enabled
    // Re-enabling d means it has to be disabled before it is destroyed, while alone is still
    // disabled and gets the destroy only.
    EXPECT_EQ(frame(), (Calls{"doomed.disable", "doomed.destroy", "alone.destroy"}));
    EXPECT_TRUE(frame().empty());
}

TEST_F(LifecycleTest, PendingUnderAnInactiveParentUntilMovedOrTheParentIsActivated) {
    auto& off = GameObject::create("Off");
    off.setActive(false);
    auto& on = GameObject::create("On");
    auto& kid = GameObject::create("Kid", &on);
    kid.setParent(&off);
    probe(kid, "kid");
    EXPECT_TRUE(frame().empty());
    kid.setParent(&on);
    EXPECT_EQ(g_calls, (Calls{"kid.awake", "kid.enable"})) << "woken by the move itself";
    EXPECT_EQ(frame(), (Calls{"kid.start", "kid.update"}));
    auto& kid2 = GameObject::create("Kid2", &off);
    probe(kid2, "kid2");
    EXPECT_EQ(frame(), (Calls{"kid.update"}));
    off.setActive(true);
    // The later object starts before kid updates, as starts come first, but updates after it in
    // creation order.
    EXPECT_EQ(frame(), (Calls{"kid2.start", "kid.update", "kid2.update"}));
}

// The state a walk to the root gives, for comparing with what an object reports.
bool walkedActive(const GameObject& go) {
    for (const GameObject* g = &go; g; g = g->parent())
        if (!g->activeSelf()) return false;
    return true;
}

TEST_F(LifecycleTest, ActiveInHierarchyFollowsEveryActivationReparentAndDestroy) {
    auto& root = GameObject::create("Root");
    auto& a = GameObject::create("A", &root);
    auto& a1 = GameObject::create("A1", &a);
    auto& a2 = GameObject::create("A2", &a1);
    auto& b = GameObject::create("B", &root);
    auto& b1 = GameObject::create("B1", &b);
    auto& other = GameObject::create("Other");
    std::vector<GameObject*> all{&root, &a, &a1, &a2, &b, &b1, &other};
    GameObject* late = nullptr;
    // Compares every listed object, not just the one a step touched, so a state left stale deep in
    // a subtree shows up. The list must hold living objects only, since each is dereferenced.
    auto check = [&](const char* after) {
        for (auto* g : all) EXPECT_EQ(g->activeInHierarchy(), walkedActive(*g)) << g->path() << " after " << after;
    };
    struct Step {
        const char* what;
        std::function<void()> run;
    };
    std::vector<Step> steps{
        {"an inner object off", [&] { a1.setActive(false); }},
        {"the root off", [&] { root.setActive(false); }},
        {"the inner object on under an inactive root", [&] { a1.setActive(true); }},
        {"the root on", [&] { root.setActive(true); }},
        {"a leaf off", [&] { a2.setActive(false); }},
        {"a parent off above an inactive leaf", [&] { a.setActive(false); }},
        {"the parent on again", [&] { a.setActive(true); }},
        {"the leaf on again", [&] { a2.setActive(true); }},
        {"moved under an inactive parent", [&] {
             b.setActive(false);
             a1.setParent(&b1);
         }},
        {"an object created under it", [&] { all.push_back(&GameObject::create("New", &a2)); }},
        {"moved back under an active one", [&] { a1.setParent(&a); }},
        {"moved to the root while inactive", [&] {
             a1.setActive(false);
             a1.setParent(nullptr);
         }},
        {"moved under another root and activated", [&] {
             a1.setParent(&other, false);
             a1.setActive(true);
         }},
        {"the other root off", [&] { other.setActive(false); }},
        {"created under an inactive object", [&] {
             late = &GameObject::create("Late", &b1);
             all.push_back(late);
         }},
        {"the inactive parent on", [&] { b.setActive(true); }},
    };
    for (auto& s : steps) {
        s.run();
        check(s.what);
    }
    // Destroying changes nobody's state, and the survivors keep answering.
    std::erase_if(all, [&](GameObject* g) { return g == &b || g == &b1 || g == late; });
    destroy(&b);
    check("a destroy request");
    step();
    check("destroying a subtree");
    other.setActive(true);
    check("the other root on after the destruction");
}

TEST_F(LifecycleTest, HooksOfAnActivationSeeTheWholeSubtreesNewState) {
    auto& root = GameObject::create("Root");
    auto& mid = GameObject::create("Mid", &root);
    auto& leaf = GameObject::create("Leaf", &mid);
    auto& p = probe(leaf, "leaf");
    step();
    std::vector<bool> seen;
    struct Watch : Component {
        std::vector<bool>* seen = nullptr;
        GameObject* target = nullptr;
        void onDisable() override {
            // Null while addComponent runs the first onEnable, as the fields are set only
            // afterwards, so that call records nothing.
            if (seen) seen->push_back(target->activeInHierarchy());
        }
        void onEnable() override {
            if (seen) seen->push_back(target->activeInHierarchy());
        }
    };
    auto& w = mid.addComponent<Watch>();
    w.seen = &seen;
    w.target = &leaf;
    root.setActive(false);
    root.setActive(true);
    // Watch sits on the parent of the object it looks at, so its hooks run before the walk gets to
    // the leaf. Reading false, then true, shows that the new state is set throughout the subtree
    // before the first hook is called.
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
    EXPECT_TRUE(p.isActiveAndEnabled());
    w.seen = nullptr;  // the engine's teardown disables it after `seen` is gone
}

TEST_F(LifecycleTest, AnActivationInsideAnotherFinishesBeforeTheOuterWalkGoesOn) {
    auto& outer = GameObject::create("Outer");
    outer.setActive(false);
    auto& inner = GameObject::create("Inner");
    inner.setActive(false);
    addTagged(GameObject::create("InnerKid", &inner), "innerKid");
    addTagged(outer, "o1");
    addTagged(outer, "o2");
    addTagged(GameObject::create("OuterKid", &outer), "outerKid");
    auto* o1 = outer.getComponents<Probe>()[0];
    bool once = false;
    o1->atEnable = [&] {
        if (std::exchange(once, true)) return;
        // Added while inner is still inactive, so it awakes in the next line's activation, ahead
        // of innerKid: an object's own components come before its children.
        addTagged(inner, "innerSelf");
        inner.setActive(true);
        addTagged(outer, "late");  // woken at once; the walk under way does not see it again
    };
    g_calls.clear();
    outer.setActive(true);
    // The nested activation runs to its end between o1 and o2, and late appears only once.
    EXPECT_EQ(g_calls, (Calls{"o1.awake", "o1.enable", "innerSelf.awake", "innerSelf.enable", "innerKid.awake",
                              "innerKid.enable", "late.awake", "late.enable",
                              "o2.awake", "o2.enable", "outerKid.awake", "outerKid.enable"}));
    g_calls.clear();
    outer.setActive(false);
    // Components go in the order they were added, which puts late after o2, then the child's.
    // Inner is a separate root and is left alone.
    EXPECT_EQ(g_calls, (Calls{"o1.disable", "o2.disable", "late.disable", "outerKid.disable"}));
}

}  // namespace
}  // namespace engine::test
