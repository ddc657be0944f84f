// Scene-bound calls and code listeners of UI events.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "NameContext.h"
#include "UiFixture.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UIEvent.h"

namespace engine::test {

// Scene calls reach the receiver by method name, with no way to hand it a log of the test's own,
// so the log is global. It outlives each test, and the fixture's SetUp empties it.
std::vector<std::string> g_calls;

class UiTestReceiver : public Component {
    SR_COMPONENT(UiTestReceiver)
public:
    void Ping() { g_calls.push_back("Ping"); }
    void Add(int v) { g_calls.push_back("Add " + std::to_string(v)); }
    // to_string writes six decimals, so 0.5 becomes "0.500000" and the first four characters give
    // "0.50". That means two decimals only for values from 0 to below 10.
    void SetLevel(float v) { g_calls.push_back("SetLevel " + std::to_string(v).substr(0, 4)); }
    void Fail() { throw std::runtime_error("receiver failed"); }
};

// Scene JSON names a method by the string given here, and a name missing from this table is
// reported as a broken call when the event runs.
SR_REGISTER(UiTestReceiver, Component, "UiTestReceiver") {
    t.method("Ping", &UiTestReceiver::Ping)
        .method("Add", &UiTestReceiver::Add)
        .method("SetLevel", &UiTestReceiver::SetLevel)
        .method("Fail", &UiTestReceiver::Fail);
}

namespace {

class UIEvents : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        g_calls.clear();
        // The JSON in these tests finds this object by its name. It must exist before bind, which
        // resolves targets right after reading the field.
        manager = &GameObject::create("Manager");
        manager->addComponent<UiTestReceiver>();
    }
    void bind(Component& c, const char* field, const char* json) { bindField(c, field, json); }
    GameObject* manager = nullptr;
};

TEST_F(UIEvents, SceneCallsRunFirstAndOutliveRemoveAllListeners) {
    auto& button = GameObject::create("Play").addComponent<Button>();
    // The second entry names no component, and the method is still found on the target. Both
    // entries run before the code listener and stay after removeAllListeners, which drops only
    // listeners added from code.
    bind(button, "onClick",
         R"([{"target": "Manager", "component": "UiTestReceiver", "method": "Add", "arg": 3},
             {"target": "Manager", "method": "Ping"}])");
    button.onClick.addListener([] { g_calls.push_back("code"); });

    button.onClick.invoke();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"Add 3", "Ping", "code"}));

    g_calls.clear();
    button.onClick.removeAllListeners();
    button.onClick.invoke();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"Add 3", "Ping"}));
    EXPECT_EQ(button.onClick.persistentCallCount(), 2u);
}

TEST_F(UIEvents, ListenerChangesDuringAnInvokeTakeEffectNextTime) {
    UIEvent<> ev;
    // The first listener needs this token before the second one is registered, so it captures the
    // variable by reference and reads it when invoked.
    UIEvent<>::Token second = 0;
    bool added = false;
    ev.addListener([&] {
        g_calls.push_back("first");
        ev.removeListener(second);
        if (!added) {
            added = true;
            ev.addListener([] { g_calls.push_back("third"); });
        }
    });
    second = ev.addListener([] { g_calls.push_back("second"); });

    // The first invoke still runs "second", though "first" has just removed it, and leaves out
    // "third", which was added meanwhile. The next invoke sees both changes. Removing the same
    // token again then does no harm, and the flag keeps "third" from being added twice.
    ev.invoke();
    ev.invoke();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"first", "second", "first", "third"}));
}

TEST_F(UIEvents, AThrowingListenerIsLoggedAndTheRestStillRun) {
    auto& button = GameObject::create("Play").addComponent<Button>();
    // One failure comes from a scene call and one from a code listener. Each is followed by a call
    // that must still run, and invoke itself must not throw.
    bind(button, "onClick", R"([{"target": "Manager", "method": "Fail"}, {"target": "Manager", "method": "Ping"}])");
    button.onClick.addListener([] { throw std::runtime_error("code listener failed"); });
    button.onClick.addListener([] { g_calls.push_back("after"); });

    button.onClick.invoke();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"Ping", "after"}));
    EXPECT_TRUE(log::contains("receiver failed"));
    EXPECT_TRUE(log::contains("code listener failed"));
}

TEST_F(UIEvents, ABrokenSceneCallIsReportedAndSkipped) {
    auto& button = GameObject::create("Play").addComponent<Button>();
    // The first three entries each break differently: an unknown method, a component that Manager
    // lacks, and a target name that no object has. Only the fourth can run, and invoke carries on
    // past the others.
    bind(button, "onClick",
         R"([{"target": "Manager", "method": "NoSuchMethod"},
             {"target": "Manager", "component": "Slider", "method": "Ping"},
             {"target": "Missing", "method": "Ping"},
             {"target": "Manager", "method": "Ping"}])");
    button.onClick.invoke();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"Ping"}));
    EXPECT_TRUE(log::contains("NoSuchMethod"));
    EXPECT_TRUE(log::contains("no such component"));
}

TEST_F(UIEvents, MalformedSceneCallsFailTheField) {
    auto& button = GameObject::create("Play").addComponent<Button>();
    const char* bad[] = {
        R"({"target": "Manager"})",                                          // not a list
        R"([{"target": "Manager"}])",                                         // no method
        R"([{"target": "Manager", "method": "Add", "arg": "x", "argType": "int"}])",  // arg of the wrong kind
    };
    for (const char* json : bad) {
        SCOPED_TRACE(json);
        NameContext ctx;
        // The field is read directly, without resolving targets, because the error has to come
        // from reading. A JSON syntax error is not a runtime_error, so a typo in these strings
        // would fail the test rather than pass it.
        EXPECT_THROW(button.typeInfo().findField("onClick")->read(button, nlohmann::json::parse(json), ctx),
                     std::runtime_error);
    }
}

TEST_F(UIEvents, AValueEventPassesItsValueUnlessTheCallFixesOne) {
    auto& slider = GameObject::create("Volume").addComponent<Slider>();
    // The first call has no "arg" and gets the event's value, 0.5. The second has its own, and
    // 0.25 replaces the event's value.
    bind(slider, "onValueChanged",
         R"([{"target": "Manager", "method": "SetLevel"}, {"target": "Manager", "method": "SetLevel", "arg": 0.25}])");
    slider.setValue(0.5f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"SetLevel 0.50", "SetLevel 0.25"}));
}

TEST_F(UIEvents, AListenerOwnedByADestroyedObjectIsSkipped) {
    UIEvent<int> ev;
    GameObject& owner = GameObject::create("Owner");
    ev.addListener(&owner, [](int v) { g_calls.push_back("owned " + std::to_string(v)); });
    ev.addListener([](int v) { g_calls.push_back("free " + std::to_string(v)); });
    ev.invoke(1);
    destroy(&owner);
    // A frame runs after destroy before the event is invoked again. The listener without an owner
    // has to survive.
    step();
    ev.invoke(2);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"owned 1", "free 1", "free 2"}));
}

}  // namespace
}  // namespace engine::test
