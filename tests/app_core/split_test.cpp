/*
 * Checks splitting text at delimiter characters, into one list of items or into rows of items.
 * mf::strsep also returns empty tokens, while externStringToSplit1 and externStringToSplit2 leave
 * out empty items. Both append to the output they are given.
 */
#include "app/ExternSplit.h"

#include "case_label.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Items = std::vector<std::string>;
using Rows = std::vector<Items>;

// The two commas side by side give an empty token between a and b. The last token sets the cursor
// to null, and the next call then returns null, which is how a loop knows to stop.
TEST(SplitTest, StrsepWalksTokensAndEndsWithNull) {
    char text[] = "a,,b";
    char* cursor = text;
    EXPECT_STREQ(mf::strsep(&cursor, ","), "a");
    EXPECT_STREQ(mf::strsep(&cursor, ","), "");
    EXPECT_STREQ(mf::strsep(&cursor, ","), "b");
    EXPECT_EQ(cursor, nullptr);
    EXPECT_EQ(mf::strsep(&cursor, ","), nullptr);
    EXPECT_EQ(mf::strsep(nullptr, ","), nullptr);
}

struct Split1Case {
    const char* text;
    const char* delimiters;
    Items expected;
};

// A string_view cannot be built from a null pointer, so the row with null text gets a fixed label.
void PrintTo(const Split1Case& c, std::ostream* os) {
    *os << CaseLabel(c.text != nullptr ? c.text : "null");
}

class Split1Test : public ::testing::TestWithParam<Split1Case> {};

TEST_P(Split1Test, KeepsNonEmptyTokens) {
    const Split1Case& c = GetParam();
    Items out;
    externStringToSplit1(c.text, out, c.delimiters);
    EXPECT_EQ(out, c.expected);
}

// Each character of the delimiter text separates on its own, so ",;" splits 1,2;3 into three
// items. With empty or null delimiters the text stays one item; empty or null text gives none.
INSTANTIATE_TEST_SUITE_P(
    Cases, Split1Test,
    ::testing::Values(Split1Case{"a,,b,", ",", {"a", "b"}}, Split1Case{",a", ",", {"a"}},
                      Split1Case{"1,2;3", ",;", {"1", "2", "3"}},
                      Split1Case{"whole", ",", {"whole"}}, Split1Case{"", ",", {}},
                      Split1Case{",,,", ",", {}}, Split1Case{"a b", "", {"a b"}},
                      Split1Case{"a,b", nullptr, {"a,b"}}, Split1Case{nullptr, ",", {}}));

TEST(SplitTest, Split1KeepsTheCallersTextAndAppends) {
    const char text[] = "x|y";
    Items out{"first"};
    externStringToSplit1(text, out, "|");
    EXPECT_STREQ(text, "x|y");
    EXPECT_EQ(out, (Items{"first", "x", "y"}));
}

struct Split2Case {
    const char* text;
    Rows expected;
};

void PrintTo(const Split2Case& c, std::ostream* os) {
    *os << CaseLabel(c.text);
}

class Split2Test : public ::testing::TestWithParam<Split2Case> {};

TEST_P(Split2Test, SplitsRowsThenItems) {
    const Split2Case& c = GetParam();
    Rows out;
    // The first delimiter separates rows, the second the items within a row.
    externStringToSplit2(c.text, out, ";", ",");
    EXPECT_EQ(out, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, Split2Test,
                         ::testing::Values(Split2Case{"1,2;3,4", {{"1", "2"}, {"3", "4"}}},
                                           Split2Case{";;1,,2;;", {{"1", "2"}}},
                                           // A row of delimiters only is a row with no items.
                                           Split2Case{"1;,,;2", {{"1"}, {}, {"2"}}},
                                           Split2Case{"", {}}));

// The first new row starts after the existing one and is not merged into it.
TEST(SplitTest, Split2AppendsNewRowsAfterExistingOnes) {
    Rows out{{"kept"}};
    externStringToSplit2("a,b;c", out, ";", ",");
    EXPECT_EQ(out, (Rows{{"kept"}, {"a", "b"}, {"c"}}));
}

} // namespace
