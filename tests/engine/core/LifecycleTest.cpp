/*
 * Steps a small engine frame by frame and checks the order of component hooks, deferred
 * destruction, delayed calls by name and the arithmetic of parented transforms. A probe component
 * appends its tag and the hook's name to one shared list, which the hook tests compare or search
 * after stepping. That list is global, so the fixture empties it before a test starts, and several
 * tests empty it again to drop what their own setup logged. The two transform tests at the end
 * leave the list alone and read positions directly.
 */
#include <string>
#include <vector>

#include "CoreFixture.h"
#include "engine/core/Find.h"
#include "engine/core/TypeBuilder.h"

namespace engine::test {
namespace {

std::vector<std::string> g_calls;

class Probe : public Component {
    SR_COMPONENT(Probe)
public:
    std::string tag = "p";
    bool destroySelfInAwake = false;
    void awake() override {
        g_calls.push_back(tag + ".awake");
        // Destruction is asked for after the entry is logged, so the list shows the awake even for
        // an object that ends itself here.
        if (destroySelfInAwake) destroy(&gameObject());
    }
    void onEnable() override { g_calls.push_back(tag + ".enable"); }
    void start() override { g_calls.push_back(tag + ".start"); }
    void update() override { g_calls.push_back(tag + ".update"); }
    void onDisable() override { g_calls.push_back(tag + ".disable"); }
    void onDestroy() override { g_calls.push_back(tag + ".destroy"); }
    void Ping() { g_calls.push_back(tag + ".ping"); }
};

}  // namespace
// Makes Ping known by name, which the invoke test relies on; Nope has no such entry.
SR_REGISTER(Probe, Component, "Probe") { t.method("Ping", &Probe::Ping); }
namespace {

class LifecycleTest : public CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        g_calls.clear();
    }
    // The tag is set after addComponent returns, so a hook that runs inside addComponent would log
    // the default "p". Tests that need the tag on awake deactivate the object first.
    Probe& probe(GameObject& go, std::string tag) {
        auto& p = go.addComponent<Probe>();
        p.tag = std::move(tag);
        return p;
    }
};

TEST_F(LifecycleTest, HooksRunAwakeEnableThenStartBeforeFirstUpdate) {
    auto& a = GameObject::create("A");
    a.setActive(false);
    probe(a, "a");
    a.setActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.awake", "a.enable"}));
    // Activation alone ran awake and enable. Start waits for the frame, where it comes just ahead
    // of the first update.
    step();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.awake", "a.enable", "a.start", "a.update"}));
}

TEST_F(LifecycleTest, InactiveObjectAwakesAtFirstActivationAndReenablesLater) {
    auto& a = GameObject::create("A");
    a.setActive(false);
    probe(a, "a");
    // A whole frame passes over the inactive object without one hook, not even awake.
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
    Ref<GameObject> ra(&a);
    Ref<Probe> rb(child.getComponent<Probe>());
    // Gets awake, enable and start out of the way, so that after the clear the list holds just the
    // calls of the frame that destroys the object.
    step();
    g_calls.clear();
    // The probe sits on child B while A is destroyed, so its disable and destroy entries show that
    // destruction reaches the children.
    destroy(&a);
    EXPECT_TRUE(ra);
    EXPECT_EQ(GameObject::find("A"), &a) << "still found until the end of the frame";
    step();
    EXPECT_FALSE(ra);
    EXPECT_FALSE(rb);
    EXPECT_EQ(GameObject::find("A"), nullptr);
    // The dead reference throws when used instead of reaching the old object.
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
    // Has to be set while the object is inactive: awake runs inside setActive(true) and reads the
    // flag there.
    q.destroySelfInAwake = true;
    b.setActive(true);
    step(2);
    // The other probe, tagged "p", goes on logging during these frames, so the test searches for
    // entries instead of comparing the whole list.
    for (auto& c : g_calls) EXPECT_EQ(c.find("q.start"), std::string::npos);
    EXPECT_NE(std::find(g_calls.begin(), g_calls.end(), "q.destroy"), g_calls.end());
}

TEST_F(LifecycleTest, InvokeByNameFiresInGameTimeAndUnknownNamesAreLogged) {
    auto& a = GameObject::create("A");
    auto& p = probe(a, "a");
    step();
    g_calls.clear();
    // Due at 50 ms: two frames reach 33 ms and must not fire it, the third fires it once, and
    // after that isInvoking is false.
    p.invoke("Ping", 0.05f);
    // The failure is logged inside this call; no frame runs before the check.
    p.invoke("Nope", 0.0f);
    EXPECT_TRUE(log::contains("Trying to Invoke method: Probe.Nope couldn't be called.", LogLevel::Error));
    EXPECT_TRUE(p.isInvoking("Ping"));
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
    // Keeping the world placement changes the local values: under a parent at (10, 0) with scale
    // 2, a local scale of 0.5 gives world scale 1, and a local position of ((4 - 10) / 2, 6 / 2) =
    // (-3, 3) gives (4, 6).
    b.setParent(&a, true);
    EXPECT_EQ(b.transform().position(), (Vec3{4, 6, 0}));
    EXPECT_EQ(b.transform().localScale(), (Vec3{0.5f, 0.5f, 1}));
    b.setParent(nullptr, true);
    // Detached, B has (4, 6, 0) as its local position again. Attaching with false drops that
    // position instead of reusing it under the new parent.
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
    // The corner lies half of 400 x 200 from the pivot, at (-200, -100). The anchored position has
    // not changed, so local is (30 - 200, -20 - 100).
    EXPECT_EQ(c.transform().localPosition(), (Vec3{-170, -120, 0}));
    c.transform().setLocalPosition({0, 0, 0});
    // The same sum backwards: 0 - (-200) and 0 - (-100).
    EXPECT_EQ(c.transform().anchoredPosition(), (Vec2{200, 100}));
}

}  // namespace
}  // namespace engine::test
