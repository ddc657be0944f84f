/*
 * Pins down how three singleton policies settle a second instance: one keeps the first and
 * destroys the newcomer's object, one destroys the older object, and one moves just the reference.
 * Each is tried through a tiny component registered for these tests. The rest covers look-ups
 * while no instance exists, after it was destroyed, and before its creation step has run.
 */
#include "game/framework/Singleton.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/TypeBuilder.h"
#include "FrameworkFixture.h"

namespace {

// Counts the creation steps that ran past the base step, duplicates included.
struct Probe {
    // Static, so it outlives a test; the test that reads it sets it to 0 first.
    static inline int afterBase = 0;
};

class FirstWins : public KORM::Singleton<FirstWins> {
    SR_COMPONENT(FirstWins)
public:
    // Counts after the base step, so the total shows whether a duplicate's remaining code still
    // runs.
    void awake() override {
        Singleton::awake();
        ++Probe::afterBase;
    }
};
class NewestWins : public KORM::NewestSingleton<NewestWins> {
    SR_COMPONENT(NewestWins)
};
class TakesOver : public KORM::TakeOverSingleton<TakesOver> {
    SR_COMPONENT(TakesOver)
};

SR_REGISTER(FirstWins, engine::Component, "test.FirstWins") {}
SR_REGISTER(NewestWins, engine::Component, "test.NewestWins") {}
SR_REGISTER(TakesOver, engine::Component, "test.TakesOver") {}

// Has to match the logged text exactly, spelling included, or the counts find nothing.
constexpr const char* kMissing = "==> Singleton doesnt exist!!! <==";

class SingletonTest : public framework_test::FrameworkFixture {
protected:
    // The creation step runs inside addComponent, so the policy has already chosen its instance
    // when this returns.
    template <class T>
    T& spawn(const char* name) {
        return engine::GameObject::create(name).addComponent<T>();
    }
};

TEST_F(SingletonTest, FirstWinsKeepsTheFirstAndTheNewcomerDestroysItsOwnObjectAfterItsCode) {
    Probe::afterBase = 0;
    auto& first = spawn<FirstWins>("A");
    auto& second = spawn<FirstWins>("B");
    // Taken while both objects live. After the step the plain reference to the duplicate must not
    // be used, but a Ref can still be asked and reads false.
    engine::Ref<engine::GameObject> a(&first.gameObject()), b(&second.gameObject());
    // The doomed duplicate still ran the deriving class's code.
    EXPECT_EQ(Probe::afterBase, 2);
    EXPECT_EQ(FirstWins::Instance(), &first);
    EXPECT_FALSE(second.isRegisteredInstance());
    step();
    EXPECT_TRUE(a);
    EXPECT_FALSE(b);
    EXPECT_EQ(FirstWins::Instance(), &first);
    EXPECT_FALSE(logContains(kMissing));
}

TEST_F(SingletonTest, NewestWinsDestroysTheOlderObject) {
    auto& older = spawn<NewestWins>("Old");
    auto& newer = spawn<NewestWins>("New");
    engine::Ref<engine::GameObject> a(&older.gameObject()), b(&newer.gameObject());
    // The newer instance takes over at once, while the older object goes away with the next step.
    EXPECT_EQ(NewestWins::Instance(), &newer);
    step();
    EXPECT_FALSE(a);
    EXPECT_TRUE(b);
}

TEST_F(SingletonTest, TakeOverMovesOnlyTheReference) {
    auto& older = spawn<TakesOver>("Old");
    auto& newer = spawn<TakesOver>("New");
    engine::Ref<engine::GameObject> a(&older.gameObject());
    // Gives a pending destruction its chance to happen, so the older object being there afterwards
    // means that none was requested.
    step();
    EXPECT_TRUE(a);
    EXPECT_EQ(TakesOver::Instance(), &newer);
}

TEST_F(SingletonTest, MissingInstanceLogsAndSearchesEveryTimeUntilOneExists) {
    EXPECT_EQ(FirstWins::Instance(), nullptr);
    EXPECT_EQ(FirstWins::Instance(), nullptr);
    // Two look-ups give two messages, so a miss is not remembered.
    EXPECT_EQ(engine::log::count(kMissing), 2u);
    EXPECT_TRUE(engine::log::contains(kMissing, engine::LogLevel::Error));

    auto& one = spawn<FirstWins>("One");
    EXPECT_EQ(FirstWins::Instance(), &one);
    EXPECT_EQ(engine::log::count(kMissing), 2u);
    // The game's managers answer null without logging.
    EXPECT_EQ(NewestWins::Instance(), nullptr);
    EXPECT_EQ(engine::log::count(kMissing), 2u);
}

TEST_F(SingletonTest, DestroyedInstanceReadsAsAbsent) {
    auto& one = spawn<FirstWins>("One");
    engine::destroy(&one.gameObject());
    step();
    EXPECT_EQ(FirstWins::Instance(), nullptr);
    // One look-up after the destruction, one message: the destroyed instance counts as missing and
    // is not handed out.
    EXPECT_EQ(engine::log::count(kMissing), 1u);
}

TEST_F(SingletonTest, FoundBySearchBeforeItsCreationStepStaysRegistered) {
    // Objects of a scene being built exist before their creation steps run.
    engine().holdAwakening(true);
    auto& go = engine::GameObject::create("Early");
    auto& early = go.addComponent<FirstWins>();
    EXPECT_EQ(FirstWins::Instance(), &early);  // found by the search
    engine().holdAwakening(false);
    // The creation step runs now and finds its own component already registered. It must not take
    // itself for a duplicate, or it would destroy its own object.
    engine::runActivationHooks(go);
    step();
    engine::Ref<engine::GameObject> ref(&go);
    EXPECT_TRUE(ref);
    EXPECT_TRUE(early.isRegisteredInstance());
}

}  // namespace
