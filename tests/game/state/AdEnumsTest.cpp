/*
 * Casts plain integers to the ad, language and unlock enums and compares the text from toString,
 * so a member that is renamed, moved or inserted in the middle shows up as a mismatch.
 */
#include "game/state/AdEnums.h"

#include <gtest/gtest.h>

#include "game/state/Enums.h"

namespace {

// Analytics send these names as text, so both the numbers and the spelling matter.
TEST(AdEnumsTest, AdTypeNumbersAndNames) {
    const std::pair<int, const char*> expected[] = {
        {0, "open"}, {1, "resume"}, {2, "banner"}, {3, "inter"}, {4, "reward"}, {5, "MRec"}, {6, "native"},
    };
    for (const auto& [number, name] : expected) EXPECT_EQ(toString(static_cast<AD_TYPE>(number)), name);
    // The loop goes from number to text; this goes from the member's identifier to its number,
    // which ties the two together.
    EXPECT_EQ(static_cast<int>(AD_TYPE::MRec), 5);
}

TEST(AdEnumsTest, AdStateNumbersAndNames) {
    const std::pair<int, const char*> expected[] = {
        {0, "load"},      {1, "load_done"},      {2, "load_fail"},   {3, "show"},             {4, "show_fail"},
        {5, "show_open"}, {6, "show_open_fail"}, {7, "show_resume"}, {8, "show_resume_fail"},
    };
    for (const auto& [number, name] : expected) EXPECT_EQ(toString(static_cast<AD_STATE>(number)), name);
    EXPECT_EQ(static_cast<int>(AD_STATE::show_resume_fail), 8);
}

TEST(AdEnumsTest, ValueOutsideTheMembersGivesItsNumber) {
    // 7 is one past the last ad type and -1 lies just below the first ad state. Both come back as
    // decimal text, not as an empty string or a neighbour's name.
    EXPECT_EQ(toString(static_cast<AD_TYPE>(7)), "7");
    EXPECT_EQ(toString(static_cast<AD_STATE>(-1)), "-1");
}

TEST(AdEnumsTest, LanguageIndexAndUnlockTypeNumbers) {
    const std::pair<int, const char*> languages[] = {{0, "EN"}, {1, "PO"}, {2, "HI"}, {3, "SP"}};
    for (const auto& [number, name] : languages) EXPECT_EQ(toString(static_cast<LanguageName>(number)), name);
    const std::pair<int, const char*> unlocks[] = {{0, "Free"}, {1, "Gold"}, {2, "Ad"}};
    for (const auto& [number, name] : unlocks) EXPECT_EQ(toString(static_cast<UnlockType>(number)), name);
}

}  // namespace
