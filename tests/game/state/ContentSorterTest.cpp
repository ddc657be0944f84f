/*
 * Builds a tray of named children, lets ContentSorter reorder them and reads the names back, then
 * checks number parsing and the comparison on their own. The order rests on ExtractNumber for the
 * leading key and on SortsBefore, which also has to separate names whose keys are equal.
 */
#include "game/state/ContentSorter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/harness/TestHarness.h"

namespace {

class ContentSorterTest : public engine::testing::HarnessFixture {
protected:
    // The result is read from the tray's children, so SortItems must reorder the hierarchy itself;
    // the component is added after the children exist.
    std::vector<std::string> sorted(const std::vector<std::string>& names) {
        auto& tray = engine::GameObject::create("Tray");
        for (auto& n : names) engine::GameObject::create(n, &tray);
        tray.addComponent<ContentSorter>().SortItems();
        std::vector<std::string> out;
        for (auto& c : tray.children()) out.push_back(c->name());
        return out;
    }
};

TEST_F(ContentSorterTest, OrdersByTheFirstNumberThenNamesWithoutDigits) {
    struct Case {
        std::vector<std::string> in, out;
    };
    const Case cases[] = {
        {{"Item 12", "Item 3", "Item 20"}, {"Item 3", "Item 12", "Item 20"}},  // numeric, not alphabetical
        {{"b30", "a10b2", "c20"}, {"a10b2", "c20", "b30"}},                    // the first number counts
        {{"Cloud", "Item 2", "Sun", "Item 1"}, {"Item 1", "Item 2", "Cloud", "Sun"}},
        {{"Sun", "Cloud", "Moon"}, {"Sun", "Cloud", "Moon"}},  // all text: order kept
        // Beyond 32 bits saturates, and still sorts before text.
        {{"Text", "Item 99999999999", "Item 7"}, {"Item 7", "Item 99999999999", "Text"}},
        {{}, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(sorted(c.in), c.out);
}

TEST_F(ContentSorterTest, ExtractNumberIsTheFirstRunOfDigits) {
    EXPECT_EQ(ContentSorter::ExtractNumber("a10b2"), 10);
    EXPECT_EQ(ContentSorter::ExtractNumber("Item 007"), 7);
    // A name without digits and a number too large for 32 bits share this key. ExtractNumber alone
    // therefore cannot put "Item 99999999999" before "Text"; the comparison must also look at
    // whether there are digits.
    EXPECT_EQ(ContentSorter::ExtractNumber("no digits"), 2147483647);
    EXPECT_EQ(ContentSorter::ExtractNumber("x99999999999999999999999"), 2147483647);
}

// The sort must be able to rely on its comparison: irreflexive and
// transitive over a mix of numbers, saturated numbers and text.
TEST_F(ContentSorterTest, TheComparisonIsAStrictWeakOrdering) {
    // b2 and c2 tie on their number, x and y have none, z sits exactly on the limit and w beyond
    // it, and the empty name has nothing to parse.
    const std::vector<std::string> names = {"a1", "b2", "c2", "x", "y", "z2147483647", "w99999999999", "0", ""};
    for (auto& a : names) {
        EXPECT_FALSE(ContentSorter::SortsBefore(a, a)) << a;
        for (auto& b : names) {
            if (ContentSorter::SortsBefore(a, b)) {
                EXPECT_FALSE(ContentSorter::SortsBefore(b, a)) << a << " " << b;
            }
            for (auto& c : names) {
                if (ContentSorter::SortsBefore(a, b) && ContentSorter::SortsBefore(b, c)) {
                    EXPECT_TRUE(ContentSorter::SortsBefore(a, c)) << a << " " << b << " " << c;
                }
            }
        }
    }
}

}  // namespace
