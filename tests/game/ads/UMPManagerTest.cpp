// The consent step's outcome table, with the order of its hooks, on the
// consent stand-in; and the first launch as the only one that asks.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/ads/UMPManager.h"
#include "game/state/PlayerData.h"
#include "sdk/consent/Consent.h"
#include "tests/game/ads/ControllerFixture.h"

namespace {

using Choice = sdk::ConsentScript::Choice;

class ConsentStep : public ads_test::ControllerFixture {
protected:
    // The step gives the new component a frame to start before a test calls InitUMP() on it.
    UMPManager& makeManager() {
        auto& ump = engine::GameObject::create("UMPManager").addComponent<UMPManager>();
        step();
        return ump;
    }
    // Runs one consent step and gives what was heard, in order.
    std::vector<std::string> run(UMPManager& ump) {
        std::vector<std::string> heard;
        // The hooks hold a reference to the local list, so the step has to be over when run()
        // returns; settle() is there to let it finish.
        ump.InitUMP([&] { heard.push_back("callback"); }, [&] { heard.push_back("pause"); },
                    [&] { heard.push_back("resume"); });
        settle();
        return heard;
    }
};

struct OutcomeCase {
    const char* name;
    bool updateOk;
    bool formRequired;
    Choice choice;
    std::vector<std::string> heard;
    int flagAfter;  // PlayerData.IsFirstTimeOpenApp after the step
};

// A failed update or a failed form leaves the flag at 1. A declined form clears it like consent
// does, but the callback isn't heard. Pause and resume come as a pair even when no form is
// required.
TEST_F(ConsentStep, OutcomeTable) {
    const OutcomeCase cases[] = {
        {"update fails", false, true, Choice::Consent, {"callback"}, 1},
        {"no form required", true, false, Choice::Consent, {"pause", "resume", "callback"}, 0},
        {"form, consent given", true, true, Choice::Consent, {"pause", "resume", "callback"}, 0},
        {"form, consent declined", true, true, Choice::Decline, {"pause", "resume"}, 0},
        {"form fails", true, true, Choice::Error, {"pause", "resume", "callback"}, 1},
    };
    auto& ump = makeManager();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One manager serves the whole table, so the consent state and the flag are set back for
        // each row; otherwise a row that ends with 0 would make the next one start as a later
        // launch.
        sdk::consent::ConsentInformation::Reset();
        PlayerData::SetIsFirstTimeOpenApp(1);
        auto& consent = plan().consent;
        consent.updateDefault.ok = c.updateOk;
        consent.formRequired = c.formRequired;
        consent.choice = c.choice;
        EXPECT_EQ(run(ump), c.heard);
        EXPECT_EQ(PlayerData::IsFirstTimeOpenApp(), c.flagAfter);
    }
}

// With no hooks to listen to, the cleared flag is the sign that the step ran to its end.
TEST_F(ConsentStep, AbsentHooksAreSkipped) {
    auto& ump = makeManager();
    ump.InitUMP(nullptr, nullptr, nullptr);
    settle();
    EXPECT_EQ(PlayerData::IsFirstTimeOpenApp(), 0);
}

TEST_F(ConsentStep, WithoutDebugTheRequestCarriesNoDebugSettings) {
    auto& ump = makeManager();
    ump.InitUMP(nullptr, nullptr, nullptr);
    settle();
    auto updates = services().recorder().named("ConsentInformation.Update");
    // This stops the test when there is no request, since the next line reads the first one.
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(updates[0].detail, "underAge=0 debugGeography=0 testDevices=0");
}

}  // namespace
