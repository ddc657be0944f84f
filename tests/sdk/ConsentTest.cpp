// The consent stand-in: the update, the form when required, whether ads may
// be requested, the stored choice and the answering thread.
#include <fstream>

#include "sdk/consent/Consent.h"
#include "tests/sdk/SdkFixture.h"

namespace sdk::consent {
namespace {

class Consent : public sdk::testing::SdkFixture {
protected:
    // The outer optional is empty until the callback comes; the inner one holds the error, if
    // there was one. Tests therefore assert the outer before reading the inner.
    std::optional<std::optional<FormError>> update(ConsentRequestParameters p = {}) {
        std::optional<std::optional<FormError>> got;
        ConsentInformation::Update(p, [&](std::optional<FormError> e) { got = e; });
        EXPECT_FALSE(got) << "answered inside the call";
        settle();
        return got;
    }
    std::optional<std::optional<FormError>> form() {
        std::optional<std::optional<FormError>> got;
        ConsentForm::LoadAndShowConsentFormIfRequired([&](std::optional<FormError> e) { got = e; });
        settle();
        return got;
    }
};

TEST_F(Consent, NotRequiredByDefaultSoAdsMayBeRequested) {
    auto u = update();
    ASSERT_TRUE(u);
    EXPECT_FALSE(u->has_value());
    EXPECT_EQ(ConsentInformation::GetConsentStatus(), ConsentStatus::NotRequired);
    auto f = form();
    ASSERT_TRUE(f);
    EXPECT_FALSE(f->has_value());
    EXPECT_TRUE(ConsentInformation::CanRequestAds());
}

TEST_F(Consent, AFailedUpdateAnswersItsError) {
    ConsentScript::Update bad;
    bad.ok = false;
    bad.code = 7;
    bad.message = "offline";
    plan().consent.updates.push_back(bad);
    auto u = update();
    // Both levels are asserted at once, since the lines below read through the two optionals.
    ASSERT_TRUE(u && u->has_value());
    EXPECT_EQ((*u)->ErrorCode, 7);
    EXPECT_EQ((*u)->Message, "offline");
    // No form is required by default, yet a failed update alone keeps ads from being requested.
    EXPECT_FALSE(ConsentInformation::CanRequestAds());
}

TEST_F(Consent, ARequiredFormEndsWithThePlansChoiceAndStoresIt) {
    struct Case {
        ConsentScript::Choice choice;
        bool error, canRequest;
        // Null means that no file may exist after the form, as when it ends in an error.
        const char* stored;
    };
    const Case cases[] = {{ConsentScript::Choice::Consent, false, true, "consent"},
                          {ConsentScript::Choice::Decline, false, false, "decline"},
                          {ConsentScript::Choice::Error, true, false, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.choice));
        // Reset has to drop the choice stored by the previous case, file included. Otherwise the
        // consent from the first case would leave the status at Obtained instead of Required, and
        // the error case would still find a file.
        ConsentInformation::Reset();
        plan().consent.formRequired = true;
        plan().consent.choice = c.choice;
        update();
        EXPECT_EQ(ConsentInformation::GetConsentStatus(), ConsentStatus::Required);
        auto f = form();
        ASSERT_TRUE(f);
        // Declining is a regular end of the form: no error is reported, but ads may not be
        // requested either.
        EXPECT_EQ(f->has_value(), c.error);
        EXPECT_EQ(ConsentInformation::CanRequestAds(), c.canRequest);
        const auto file = dataDir() / "consent.json";
        EXPECT_EQ(std::filesystem::exists(file), c.stored != nullptr);
        if (c.stored) {
            std::ifstream in(file);
            std::string line;
            std::getline(in, line);
            EXPECT_NE(line.find(c.stored), std::string::npos) << line;
        }
    }
}

TEST_F(Consent, AStoredChoiceMeansNoFormNextLaunch) {
    {
        // The inner scope closes the stream, so the choice is on disk before update() looks for
        // it.
        std::ofstream out(dataDir() / "consent.json");
        out << R"({"choice":"consent"})";
    }
    plan().consent.formRequired = true;
    update();
    // The plan still demands a form, but the stored choice takes precedence.
    EXPECT_EQ(ConsentInformation::GetConsentStatus(), ConsentStatus::Obtained);
    auto f = form();
    ASSERT_TRUE(f);
    EXPECT_FALSE(f->has_value());
    EXPECT_TRUE(ConsentInformation::CanRequestAds());
    EXPECT_EQ(recorder().count("ConsentForm:notRequired"), 1u);
}

TEST_F(Consent, AnEeaDebugGeographyAsksForConsent) {
    ConsentRequestParameters p;
    // The plan is left alone here; the debug geography by itself makes consent required.
    p.ConsentDebugSettings = ConsentDebugSettings{DebugGeography::EEA, {"TEST-DEVICE"}};
    update(p);
    EXPECT_EQ(ConsentInformation::GetConsentStatus(), ConsentStatus::Required);
    auto calls = recorder().named("ConsentInformation.Update");
    ASSERT_EQ(calls.size(), 1u);
    // Test devices are recorded as a count, so the one identifier passed above appears as 1.
    EXPECT_EQ(calls[0].detail, "underAge=0 debugGeography=1 testDevices=1");
}

TEST_F(Consent, AnAskingFormWaitsForThePlayersTap) {
    plan().consent.formRequired = true;
    plan().consent.choice = ConsentScript::Choice::Ask;
    update();
    // The form() helper does not fit here: it returns after settling, and the answer to the later
    // tap would then be written to a local that no longer exists.
    std::optional<std::optional<FormError>> got;
    ConsentForm::LoadAndShowConsentFormIfRequired([&](std::optional<FormError> e) { got = e; });
    settle();
    EXPECT_FALSE(got);
    tap("ServiceOverlay/Dialog/Card/Decline");
    settle();
    ASSERT_TRUE(got);
    EXPECT_FALSE(got->has_value());
    EXPECT_FALSE(ConsentInformation::CanRequestAds());
}

TEST_F(Consent, CallbacksComeOnTheThreadThePlanSelects) {
    for (auto thread : {AnswerThread::Main, AnswerThread::Worker}) {
        // The plan is changed between two updates of one session, so the thread is chosen for each
        // update and not fixed at the first.
        plan().consent.thread = thread;
        ThreadSeen seen;
        ConsentInformation::Update({}, [&](std::optional<FormError>) { seen.note(engine()); });
        settle();
        EXPECT_EQ(seen.main, thread == AnswerThread::Main ? 1 : 0);
        EXPECT_EQ(seen.worker, thread == AnswerThread::Worker ? 1 : 0);
    }
}

}  // namespace
}  // namespace sdk::consent
