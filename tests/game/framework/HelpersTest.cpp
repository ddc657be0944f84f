// Money text, curves and the Gossamine library.
#include <gtest/gtest.h>

#include <any>
#include <limits>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/framework/BezierCurveApplication.h"
#include "game/framework/FormatCurrency.h"
#include "game/framework/GossamineEventManager.h"
#include "game/framework/GossamineUtilities.h"
#include "FrameworkFixture.h"

namespace {

// Format drops the fraction (12.75 gives 12) and sets a comma after each three characters counted
// from the left, with none at the end, so 1000 gives 100,0 and the word Infinity gives Inf,ini,ty.
// KFormat divides by a thousand, a million or a billion and rounds to two decimals: 2345678
// becomes 2,35M. Below a thousand it adds no suffix and keeps the point, as in 12.75.
TEST(FormatCurrency, CommasCountFromTheLeftAndSuffixesShorten) {
    struct Case {
        float value;
        const char* format;
        const char* kformat;
    };
    const Case cases[] = {
        {999, "999", "999"},
        {1000, "100,0", "1,00K"},
        {1500, "150,0", "1,50K"},
        {1234567, "123,456,7", "1,23M"},
        {2345678, "234,567,8", "2,35M"},
        {12.75f, "12", "12.75"},
        {3000000000.0f, "300,000,000,0", "3,00B"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN", "NaN"},
        {std::numeric_limits<float>::infinity(), "Inf,ini,ty", "Infinity"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatCurrency::Format(c.value), c.format) << c.value;
        EXPECT_EQ(FormatCurrency::KFormat(c.value), c.kformat) << c.value;
    }
}

TEST(BezierCurve, PointsOnTheThreeCurves) {
    using engine::Vec3;
    EXPECT_EQ(BezierCurveApplication::LinearBezier({0, 0, 0}, {2, 4, 6}, 0.5f), Vec3(1, 2, 3));
    // At t = 0.5 the weights are 1/4, 1/2 and 1/4, so x is 0.5 + 0.5 = 1 and y is 2 * 0.5 = 1.
    EXPECT_EQ(BezierCurveApplication::QuadraticBezier({0, 0, 0}, {1, 2, 0}, {2, 0, 0}, 0.5f), Vec3(1, 1, 0));
    // The weights at the middle are 1/8, 3/8, 3/8 and 1/8: x is 3/8 + 1/8 = 0.5 and y is 3/8 + 3/8
    // = 0.75.
    EXPECT_EQ(BezierCurveApplication::CubicBezier({0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}, 0.5f),
              Vec3(0.5f, 0.75f, 0));
    // At t = 1 the first three weights are zero, so the curve ends exactly on its last point.
    EXPECT_EQ(BezierCurveApplication::CubicBezier({0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}, 1.0f), Vec3(1, 0, 0));
    EXPECT_EQ(BezierCurveApplication::LinearBezier({0, 0, 0}, {1, 0, 0}, 2.0f), Vec3(2, 0, 0));  // no clamping
}

using Gossamine::GossamineEventManager;

class GossamineTest : public framework_test::FrameworkFixture {
protected:
    void TearDown() override {
        // Listeners are registered through static calls and capture a test's locals by reference,
        // so one left behind could run in a later test and touch variables that are gone.
        GossamineEventManager::StopAllListeners();
        FrameworkFixture::TearDown();
    }
};

TEST_F(GossamineTest, PostingToNobodyStillStoresSenderAndData) {
    GossamineEventManager::PostEvent("nobody");
    GossamineEventManager::PostEvent("nobody", std::any(std::string("me")));
    // This post carries data but no sender, and the sender stored by the post before it must
    // survive.
    GossamineEventManager::PostEventData("nobody", std::any(std::string("5")));
    EXPECT_EQ(std::any_cast<std::string>(GossamineEventManager::GetSender("nobody")), "me");
    EXPECT_EQ(GossamineEventManager::GetDataString("nobody"), "5");
    EXPECT_EQ(GossamineEventManager::GetDataInt("nobody"), 0);  // text is not an int
    // Stored sender and data do not make an event exist; a listener has to have been registered
    // under the name.
    EXPECT_FALSE(GossamineEventManager::EventExists("nobody"));
}

// A typed getter answers only when the stored std::any holds its own type. The int 7 is not
// converted for the float, bool or string getters, which give 0, false and an empty string
// instead.
TEST_F(GossamineTest, TypedGettersAnswerTheirDefaults) {
    GossamineEventManager::SetData("n", std::any(7));
    // An empty any under a known name differs from an unknown name: GetDataString answers nullopt
    // for the first and an empty string for the second.
    GossamineEventManager::SetData("null", std::any());
    auto& go = engine::GameObject::create("Thing");
    GossamineEventManager::SetData("obj", std::any(&go));
    EXPECT_EQ(GossamineEventManager::GetDataInt("n"), 7);
    EXPECT_EQ(GossamineEventManager::GetDataFloat("n"), 0.0f);
    EXPECT_FALSE(GossamineEventManager::GetDataBool("n"));
    EXPECT_EQ(GossamineEventManager::GetDataString("n"), "");
    EXPECT_EQ(GossamineEventManager::GetDataString("absent"), "");
    EXPECT_EQ(GossamineEventManager::GetDataString("null"), std::nullopt);
    EXPECT_EQ(GossamineEventManager::GetDataSceneObject("obj"), &go);
    EXPECT_EQ(GossamineEventManager::GetDataSceneObject("n"), nullptr);
}

TEST_F(GossamineTest, ListenersRunInOrderAndRemovingTheLastKeepsTheName) {
    std::string got;
    // The actions are kept in variables because StopListening is given the same ones that
    // StartListening got.
    GossamineEventManager::Action a = [&] { got += "a"; };
    GossamineEventManager::Action b = [&] { got += "b"; };
    GossamineEventManager::StartListening("e", a);
    GossamineEventManager::StartListening("e", b);
    GossamineEventManager::PostEvent("e");
    EXPECT_EQ(got, "ab");
    GossamineEventManager::StopListening("e", a);
    GossamineEventManager::StopListening("e", b);
    // With both listeners gone the post reaches nobody, yet the name stays registered. IsListening
    // therefore remains true until StopAllListeners clears the names as well.
    GossamineEventManager::PostEvent("e");
    EXPECT_EQ(got, "ab");
    EXPECT_TRUE(GossamineEventManager::EventExists("e"));
    EXPECT_TRUE(GossamineEventManager::IsListening());
    GossamineEventManager::StopAllListeners();
    EXPECT_FALSE(GossamineEventManager::IsListening());
}

TEST_F(GossamineTest, DelayedPostsWaitRealTimeAndShortDelaysPostAtOnce) {
    int n = 0, late = 0;
    GossamineEventManager::StartListening("e", [&] { ++n; });
    GossamineEventManager::PostEvent("e", 0.0005f);
    EXPECT_EQ(n, 1);  // rounds down to 0 ms: during the call

    engine::Time::setTimeScale(0);  // real time: runs while the game is frozen
    GossamineEventManager::PostEvent("e", 0.5f);
    GossamineEventManager::StartListening("e", [&] { ++late; });  // joins the waiting list
    // One frame is far short of the half second, so the delayed post must still be waiting here.
    step();
    EXPECT_EQ(n, 1);
    waitReal(0.6);
    // The first listener has now run twice, once for the immediate post and once for the delayed
    // one, while late has seen just the delayed one.
    EXPECT_EQ(n, 2);
    EXPECT_EQ(late, 1);
}

TEST(GossamineConstants, VectorsAndConversions) {
    using namespace Gossamine::Utilities;
    EXPECT_EQ(Constants::Math::Vector3One, engine::Vec3(1, 1, 1));
    EXPECT_EQ(Constants::Math::Vector2Unused.x, -3.4028235e38f);
    // The second component becomes z and y is set to zero, which lays a flat vector on the ground
    // plane.
    EXPECT_EQ(VectorExtensions::ToVector3xz({1, 2}), engine::Vec3(1, 0, 2));
    // x and z change places and the new x is negated, while y is kept. In the xz plane the result
    // is at a right angle to the input: 1 * -3 + 3 * 1 = 0.
    EXPECT_EQ(VectorExtensions::Perpendicular({1, 2, 3}), engine::Vec3(-3, 2, 1));
}

}  // namespace
