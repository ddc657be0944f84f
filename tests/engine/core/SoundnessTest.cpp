// Faults reachable through the public entry points of engine/core; each used
// to read freed memory, leak a frame or end the process (see the ASan build).
#include <concepts>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "CoreFixture.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Task.h"
#include "engine/core/TypeBuilder.h"

namespace engine::test {
namespace {

class Marker : public Component {
    SR_COMPONENT(Marker)
public:
    void onDestroy() override { ++destroyed; }
    static inline int destroyed = 0;
};

}  // namespace
SR_REGISTER(Marker, Component, "SoundnessMarker") {}
namespace {

class SoundnessTest : public CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        Marker::destroyed = 0;
        // Every scene is a root with a child carrying a marker.
        SceneManager::setLoader([](Scene& scene, std::string_view name) {
            auto& root = GameObject::createIn(scene, "Root " + std::string(name));
            GameObject::create("Child", &root).addComponent<Marker>();
            return true;
        });
    }
};

// A destroy request and a synchronous scene change in the same frame: the
// scene change frees the old objects while the destroy queue still names them.
TEST_F(SoundnessTest, DestroyRequestsOfAnUnloadedSceneAreDroppedWithIt) {
    ASSERT_TRUE(SceneManager::loadScene("A"));
    step();
    GameObject* root = GameObject::find("Root A");
    ASSERT_NE(root, nullptr);
    GameObject* child = root->findChild("Child");
    destroy(child->getComponent<Marker>());
    destroy(child);
    destroy(root);
    ASSERT_TRUE(SceneManager::loadScene("B"));
    EXPECT_EQ(Marker::destroyed, 1) << "the unload ran the destroy hook once";
    step();  // the end of the frame works through the destroy queue
    EXPECT_EQ(Marker::destroyed, 1);
    EXPECT_EQ(GameObject::find("Root A"), nullptr);
    ASSERT_NE(GameObject::find("Root B"), nullptr);
    EXPECT_NE(GameObject::find("Root B")->findChild("Child"), nullptr);
}

// A destroy hook that destroys a child of its own, already dying object.
class DestroysChildOnDestroy : public Component {
    SR_COMPONENT(DestroysChildOnDestroy)
public:
    void onDestroy() override { destroy(gameObject().child(0)); }
};
}  // namespace
SR_REGISTER(DestroysChildOnDestroy, Component, "SoundnessDestroysChild") {}
namespace {

TEST_F(SoundnessTest, ADestroyHookDestroyingItsOwnChildIsSafe) {
    auto& parent = GameObject::create("Parent");
    GameObject::create("Kid", &parent).addComponent<Marker>();
    parent.addComponent<DestroysChildOnDestroy>();
    step();
    destroy(&parent);
    step();
    EXPECT_EQ(GameObject::find("Parent"), nullptr);
    EXPECT_EQ(Marker::destroyed, 1);
    step();
}

// A routine may wait only on the routine waits: anything else (a task's
// delay) would resume it a second time behind the scheduler's back.
template <class A>
concept RoutineAwaits = requires(Routine::promise_type& p, A a) { p.await_transform(std::move(a)); };
static_assert(RoutineAwaits<wait::Awaiter>);
static_assert(!RoutineAwaits<DelayAwaiter>);
static_assert(!RoutineAwaits<Completion<int>>);
static_assert(!RoutineAwaits<Task<void>>);

class Host : public Component {
    SR_COMPONENT(Host)
};
}  // namespace
SR_REGISTER(Host, Component, "SoundnessHost") {}
namespace {

std::vector<std::string> g_steps;
Routine pausesThenWaits() {
    g_steps.push_back("begin");
    co_yield nullptr;
    g_steps.push_back("next frame");
    co_await wait::seconds(1);
    g_steps.push_back("a second");
}

// Counts its updates; the first one made in a frame may switch scenes.
class CountsUpdates : public Component {
    SR_COMPONENT(CountsUpdates)
public:
    void start() override {
        ++starts;
        if (switchOnStart) {
            const std::string to = std::exchange(switchOnStart, nullptr);
            SceneManager::loadScene(to);
        }
    }
    void update() override {
        ++updates;
        if (switchTo) {
            const std::string to = std::exchange(switchTo, nullptr);
            SceneManager::loadScene(to);
        }
    }
    static inline int starts = 0, updates = 0;
    static inline const char* switchTo = nullptr;
    static inline const char* switchOnStart = nullptr;
};
}  // namespace
SR_REGISTER(CountsUpdates, Component, "SoundnessCountsUpdates") {}
namespace {

// A scene replaced synchronously from an update frees the components the
// update pass has not reached yet; the pass must not walk on into them.
TEST_F(SoundnessTest, ASceneReplacedFromAnUpdateEndsThePassOverItsObjects) {
    SceneManager::setLoader([](Scene& scene, std::string_view name) {
        auto& root = GameObject::createIn(scene, "Root " + std::string(name));
        for (int i = 0; i < 40; ++i) GameObject::create("Counter", &root).addComponent<CountsUpdates>();
        return true;
    });
    ASSERT_TRUE(SceneManager::loadScene("A"));
    step();  // started
    CountsUpdates::updates = 0;
    CountsUpdates::switchTo = "B";
    step();
    EXPECT_EQ(CountsUpdates::updates, 1) << "only the switching update ran in A; B's counters start next frame";
    ASSERT_NE(GameObject::find("Root B"), nullptr);
    EXPECT_EQ(GameObject::find("Root A"), nullptr);
    step();  // B's counters start
    CountsUpdates::updates = 0;
    step();
    EXPECT_EQ(CountsUpdates::updates, 40);
}

// The same from a start: the components waiting behind it go with their scene.
TEST_F(SoundnessTest, ASceneReplacedFromAStartEndsThePassOverItsObjects) {
    SceneManager::setLoader([](Scene& scene, std::string_view name) {
        auto& root = GameObject::createIn(scene, "Root " + std::string(name));
        for (int i = 0; i < 40; ++i) GameObject::create("Counter", &root).addComponent<CountsUpdates>();
        return true;
    });
    CountsUpdates::starts = 0;
    CountsUpdates::switchOnStart = "B";
    ASSERT_TRUE(SceneManager::loadScene("A"));
    step();
    EXPECT_EQ(CountsUpdates::starts, 1) << "only the switching start ran in A";
    ASSERT_NE(GameObject::find("Root B"), nullptr);
    step();
    EXPECT_EQ(CountsUpdates::starts, 41) << "B's counters start the next frame";
}

TEST_F(SoundnessTest, RoutineWaitsStillResumeOnTheirFrames) {
    g_steps.clear();
    auto& h = GameObject::create("H").addComponent<Host>();
    h.startRoutine(pausesThenWaits());
    step();
    EXPECT_EQ(g_steps, (std::vector<std::string>{"begin", "next frame"}));
    step(55);
    EXPECT_EQ(g_steps.size(), 2u);
    step(10);
    EXPECT_EQ(g_steps.size(), 3u);
}

struct Unwinds {
    bool* flag;
    ~Unwinds() { *flag = true; }
};
Task<void> awaitsCompletion(Completion<int> c, bool* unwound, bool* cancelled) {
    Unwinds u{unwound};
    try {
        co_await c;
    } catch (const TaskCancelled&) {
        *cancelled = true;
        throw;
    }
}

TEST_F(SoundnessTest, ATaskWaitingOnACompletionIsCancelledAtShutdown) {
    bool unwound = false, cancelled = false;
    Completion<int> never;
    forget(awaitsCompletion(never, &unwound, &cancelled));
    step(3);
    EXPECT_FALSE(unwound);
    engine_.reset();
    EXPECT_TRUE(cancelled);
    EXPECT_TRUE(unwound) << "the task's frame unwound and freed itself";
    never.complete(1);  // too late: nobody is resumed, nothing is posted
}

TEST_F(SoundnessTest, ACompletedCompletionStillResumesItsTaskBeforeShutdown) {
    bool unwound = false, cancelled = false;
    Completion<int> c;
    forget(awaitsCompletion(c, &unwound, &cancelled));
    c.complete(7);
    step();
    EXPECT_TRUE(unwound);
    EXPECT_FALSE(cancelled);
}

TEST_F(SoundnessTest, AWorkerJobThrowingAnythingIsLoggedAndTheJobCountsAsDone) {
    eng().runOnWorker([] { throw 42; });
    eng().runOnWorker([] { throw std::runtime_error("plain"); });
    eng().waitForWorkers();
    EXPECT_EQ(eng().pendingWorkerJobs(), 0);
    EXPECT_TRUE(log::contains("Unknown exception on a worker thread"));
    EXPECT_TRUE(log::contains("Exception on a worker thread: plain"));
}

struct NeverRegistered {};

TEST_F(SoundnessTest, ATypeNameTakenByAnotherTypeIsRefusedNamingBoth) {
    try {
        TypeRegistry::add("SoundnessMarker", typeid(NeverRegistered));
        FAIL() << "the second registration was accepted";
    } catch (const std::logic_error& e) {
        std::string what = e.what();
        EXPECT_NE(what.find("SoundnessMarker"), std::string::npos) << what;
        EXPECT_NE(what.find("engine::test::(anonymous namespace)::Marker"), std::string::npos) << what;
        EXPECT_NE(what.find("NeverRegistered"), std::string::npos) << what;
    }
    EXPECT_EQ(TypeRegistry::find("SoundnessMarker"), &Marker::staticType());
    // The same type again is the same entry, not a conflict.
    EXPECT_EQ(&TypeRegistry::add("SoundnessMarker", typeid(Marker)), &Marker::staticType());
}

TEST(HexColour, OnlyHexDigitsMakeAColour) {
    struct Case {
        const char* text;
        bool ok;
        Color colour;
    };
    const Case cases[] = {
        {"#FF000080", true, {1, 0, 0, 128 / 255.0f}},
        {"#00ff00", true, {0, 1, 0, 1}},
        {"#1G2233", false, {}},
        {"#12 233", false, {}},
        {"#+12233", false, {}},
        {"#1122334", false, {}},
        {"112233", false, {}},
        {"#11223", false, {}},
    };
    for (const auto& c : cases) {
        Color out{9, 9, 9, 9};
        EXPECT_EQ(parseHexColor(c.text, out), c.ok) << c.text;
        if (c.ok) {
            EXPECT_FLOAT_EQ(out.r, c.colour.r) << c.text;
            EXPECT_FLOAT_EQ(out.g, c.colour.g) << c.text;
            EXPECT_FLOAT_EQ(out.a, c.colour.a) << c.text;
        }
    }
}

}  // namespace
}  // namespace engine::test
