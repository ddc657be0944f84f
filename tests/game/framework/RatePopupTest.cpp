/*
 * Plays the rating popup through taps on a hand-built canvas and checks the stars, the store page
 * and the game's time. SetUp() wires the buttons to the controller and its root by name, and
 * openPopup() freezes time before it asks the root to show the popup. From there a tap either
 * changes the choice or closes the popup, and closing has to bring the time scale back to 1. The
 * choice lives in the controller and survives from one showing to the next, so a test that opens
 * the popup repeatedly sets it back.
 */
#include "game/framework/RateController.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "game/framework/KORM3rdLib.h"
#include "FrameworkFixture.h"

namespace {

using framework_test::bindClick;

// Canvas/Root (KORM3rdLib) / Rate (RateController, hidden) with five stars,
// a submit button, a hidden no-thanks button and a close button that asks
// the root to hide the popup.
class RatePopupTest : public framework_test::FrameworkFixture {
protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        auto& canvas = makeCanvas();
        auto& root = makeRect(canvas, "Root", {}, {1080, 1920});
        root_ = &root.addComponent<KORM::KORM3rdLib>();
        auto& popup = makeRect(root, "Rate", {}, {1080, 1920});
        // The popup is hidden before its controller is added and stays so after SetUp(), so the
        // first showing is the one a test asks for.
        popup.setActive(false);
        auto& stars = makeRect(popup, "Stars", {0, 400}, {1000, 200});
        for (int i = 0; i < 5; ++i) {
            // The five stars stand at -400, -200, 0, 200 and 400.
            auto& star = makeButton(stars, "Star" + std::to_string(i), {-400.0f + 200.0f * i, 0});
            makeRect(star.gameObject(), "Filled");
            // The star passes its own object along, which is how one handler can tell which of the
            // five was tapped.
            bindClick(star, popup, "KORM.RateController", "ClickChoose", {}, &star.gameObject());
        }
        auto& submit = makeButton(popup, "Submit", {0, 0});
        bindClick(submit, popup, "KORM.RateController", "SubmitRate");
        auto& noThanks = makeButton(popup, "NoThanks", {0, -200});
        noThanks.gameObject().setActive(false);
        // No-thanks has two handlers: one restores the time scale, the other asks the root to hide
        // the popup.
        bindClick(noThanks, popup, "KORM.RateController", "ResetTimeScale");
        bindClick(noThanks, root, "KORM.KORM3rdLib", "ShowPopUpRate", engine::Arg::ofBool(false));
        auto& close = makeButton(popup, "Close", {400, 800});
        bindClick(close, root, "KORM.KORM3rdLib", "ShowPopUpRate", engine::Arg::ofBool(false));

        rate_ = &popup.addComponent<KORM::RateController>();
        rate_->_delayTimeShowNoButton = 3;
        rate_->_noThankButton.reset(&noThanks.gameObject());
        rate_->_starManTrans.reset(&stars.transform());
        root_->_popupRate.reset(&popup);
        step();
    }

    // As the ad controller asks for it: the game's time frozen first.
    void openPopup() {
        // With the scale at 0, a test sees 1 again only if closing the popup restored it.
        engine::Time::setTimeScale(0);
        root_->ShowPopUpRate(true);
        step();
    }
    bool shown() { return find("Canvas/Root/Rate")->activeSelf(); }
    std::size_t urls() const { return engine::Application::openedUrls().size(); }

    KORM::KORM3rdLib* root_ = nullptr;
    KORM::RateController* rate_ = nullptr;
};

// Stars count from 0, so index 2 is three stars and opens nothing, while index 3 is four stars and
// opens the store. Submitting without a tap leaves the preset 5, which opens it too.
TEST_F(RatePopupTest, FourOrFiveStarsOrNoChoiceOpenTheStorePage) {
    struct Case {
        int star;  // -1: submit without tapping a star
        bool opensStore;
    };
    const Case cases[] = {{-1, true}, {0, false}, {1, false}, {2, false}, {3, true}, {4, true}};
    const std::string store = "market://details?id=" + engine::Application::identifier();
    for (const auto& c : cases) {
        rate_->_starRate = 5;  // the popup keeps its choice between showings
        openPopup();
        if (c.star >= 0) tap("Canvas/Root/Rate/Stars/Star" + std::to_string(c.star));
        // The list of opened addresses grows over the whole table, so the growth is compared and
        // not the total.
        const auto before = urls();
        tap("Canvas/Root/Rate/Submit");
        EXPECT_EQ(urls() - before, c.opensStore ? 1u : 0u) << "star " << c.star;
        if (c.opensStore) {
            EXPECT_EQ(engine::Application::openedUrls().back(), store);
        }
        EXPECT_FALSE(shown());
        EXPECT_EQ(engine::Time::timeScale(), 1.0f) << "star " << c.star;
    }
}

// The popup opens with all five filled. Tapping Star1 leaves stars 0 and 1 filled and stores the
// index 1, not the number of filled stars.
TEST_F(RatePopupTest, AStarFillsItselfAndThoseBeforeIt) {
    openPopup();
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(find("Canvas/Root/Rate/Stars/Star" + std::to_string(i) + "/Filled")->activeSelf());
    tap("Canvas/Root/Rate/Stars/Star1");
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(find("Canvas/Root/Rate/Stars/Star" + std::to_string(i) + "/Filled")->activeSelf(), i <= 1) << i;
    EXPECT_EQ(rate_->_starRate, 1);
}

TEST_F(RatePopupTest, EveryWayOfClosingResumesTheGame) {
    // No-thanks shows after its delay of real time, with the game frozen.
    openPopup();
    EXPECT_FALSE(find("Canvas/Root/Rate/NoThanks")->activeSelf());
    // This waits real time, a little over the delay of 3 set in SetUp(), because scaled time
    // stands still while the game is frozen.
    waitReal(3.1);
    ASSERT_TRUE(find("Canvas/Root/Rate/NoThanks")->activeSelf());
    tap("Canvas/Root/Rate/NoThanks");
    EXPECT_FALSE(shown());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);

    openPopup();
    tap("Canvas/Root/Rate/Close");
    EXPECT_FALSE(shown());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);

    openPopup();
    root_->ShowPopUpRate(false);
    EXPECT_FALSE(shown());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);

    openPopup();
    // Nothing asks the popup itself to close here, so time has to resume because the popup went
    // inactive with its parent. This comes last, as the root stays hidden afterwards.
    find("Canvas/Root")->setActive(false);  // a parent hidden with it
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(RatePopupTest, OfferedOnceShowingIsRefusedButHidingStillWorks) {
    prefs().setInt("RATE", 1);
    root_->ShowPopUpRate(true);
    EXPECT_FALSE(shown());
    // Showing is refused, so the popup is switched on directly to give the hide request something
    // to close.
    find("Canvas/Root/Rate")->setActive(true);
    root_->ShowPopUpRate(false);
    EXPECT_FALSE(shown());
}

}  // namespace
