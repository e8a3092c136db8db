/*
 * Checks externToSprintf, a printf-like formatter with a form for ints, one for floats and one for
 * strings, and the decimal externToString. Table rows hold a format, its arguments and the
 * expected text; Render makes the call and ExpectRendered compares the result. The tables cover
 * which conversions a form accepts and how arguments are used up, while the single tests cover
 * null formats, cut results and omitted arguments.
 */
#include "app/ExternFormat.h"

#include "case_label.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <tuple>

namespace {

// One call of a formatting form: the format, its arguments, the text expected.
template <typename Arg, size_t N> struct FormatCase {
    const char* format;
    // N has to match the number of arguments the form takes, since Render passes the whole array;
    // unused places are filled with zeros or empty strings.
    std::array<Arg, N> args;
    std::string expected;

    // std::apply spreads the array into N separate arguments, and their type Arg selects the form
    // being tested.
    std::string Render() const {
        return std::apply([this](auto... a) { return externToSprintf(format, a...); }, args);
    }
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FormatCase. The label is built from the format pointer, which therefore must not be null in a
// table row; null formats have their own test.
template <typename Arg, size_t N> void PrintTo(const FormatCase<Arg, N>& c, std::ostream* os) {
    *os << CaseLabel(c.format);
}

template <typename Case> class FormatFormTest : public ::testing::TestWithParam<Case> {
protected:
    // TEST_P needs a concrete fixture, so the shared check sits here and each of the three aliases
    // has a one-line test calling it.
    void ExpectRendered() {
        const Case& c = this->GetParam();
        EXPECT_EQ(c.Render(), c.expected);
    }
};

using IntCase = FormatCase<int, 6>;
using FloatCase = FormatCase<float, 6>;
using StringCase = FormatCase<const char*, 4>;

using IntFormatTest = FormatFormTest<IntCase>;
using FloatFormatTest = FormatFormTest<FloatCase>;
using StringFormatTest = FormatFormTest<StringCase>;

TEST_P(IntFormatTest, Renders) {
    ExpectRendered();
}
TEST_P(FloatFormatTest, Renders) {
    ExpectRendered();
}
TEST_P(StringFormatTest, Renders) {
    ExpectRendered();
}

// Length modifiers narrow or widen the int first: %hd keeps the low 16 bits of 65537 and %hhd the
// low 8 of 257, both giving 1, while %lx widens -1 to sixteen f digits. Precision applies before
// width, so %5.2d turns 3 into 03 and then pads it to five characters.
INSTANTIATE_TEST_SUITE_P(
    Cases, IntFormatTest,
    ::testing::Values(
        IntCase{"%d:%d:%d", {1, 2, 3, 0, 0, 0}, "1:2:3"}, IntCase{"", {1, 2, 3, 4, 5, 6}, ""},
        IntCase{"no conversions", {1, 2, 3, 4, 5, 6}, "no conversions"},
        IntCase{"%d%d%d%d%d%d", {1, 2, 3, 4, 5, 6}, "123456"},
        IntCase{"%05d|%-4d|%+d|% d", {42, 7, 3, 9, 0, 0}, "00042|7   |+3| 9"},
        IntCase{"%x %X %o %u %#x", {255, 255, 8, -1, 16, 0}, "ff FF 10 4294967295 0x10"},
        IntCase{"%i %c%c", {-12, 'o', 'k', 0, 0, 0}, "-12 ok"},
        IntCase{"%hd %hhd %ld %lld", {65537, 257, -5, -6, 0, 0}, "1 1 -5 -6"},
        IntCase{"%lx %llu", {-1, -1, 0, 0, 0, 0}, "ffffffffffffffff 18446744073709551615"},
        IntCase{"%.3d|%5.2d", {7, 3, 0, 0, 0, 0}, "007|   03"},
        IntCase{"100%%", {0, 0, 0, 0, 0, 0}, "100%"},
        // A seventh conversion has no argument: written as it stands.
        IntCase{"%d%d%d%d%d%d %d", {1, 2, 3, 4, 5, 6}, "123456 %d"},
        // Conversions of another form are written as they stand but keep
        // their argument, so the following ones get the argument meant for them.
        IntCase{"%s scored %d", {1, 2, 0, 0, 0, 0}, "%s scored 2"},
        IntCase{"%f %d", {1, 2, 0, 0, 0, 0}, "%f 2"}, IntCase{"%p %d", {1, 2, 0, 0, 0, 0}, "%p 2"},
        IntCase{"%n%d", {1, 2, 0, 0, 0, 0}, "%n2"},
        IntCase{"%Lf %jd %zd %lc", {1, 2, 3, 4, 5, 6}, "%Lf %jd %zd %lc"},
        // Undefined flag or precision combinations.
        IntCase{"%#d %05c %.2c", {1, 2, 3, 0, 0, 0}, "%#d %05c %.2c"},
        // Incomplete sequences take no argument.
        IntCase{"50%, now %d left", {3, 0, 0, 0, 0, 0}, "50%, now 3 left"},
        IntCase{"%*d %d", {5, 6, 0, 0, 0, 0}, "%*d 5"},
        IntCase{"%1$d %d", {5, 6, 0, 0, 0, 0}, "%1$d 5"},
        IntCase{"% %d", {5, 0, 0, 0, 0, 0}, "% 5"}, IntCase{"%5", {5, 0, 0, 0, 0, 0}, "%5"},
        IntCase{"end %", {5, 0, 0, 0, 0, 0}, "end %"}, IntCase{"%-", {5, 0, 0, 0, 0, 0}, "%-"},
        // Width or precision wider than the whole result.
        IntCase{"%512d|%d", {1, 2, 0, 0, 0, 0}, "%512d|2"},
        IntCase{"%.99999999999999999999d", {1, 0, 0, 0, 0, 0}, "%.99999999999999999999d"},
        // A zero character ends the text, as it would end a C string.
        IntCase{"a%cb", {0, 0, 0, 0, 0, 0}, "a"}));

// The null format fits every form, so the types of the remaining arguments decide which one each
// call reaches.
TEST(FormatTest, NullFormatGivesEmptyText) {
    EXPECT_EQ(externToSprintf(nullptr, 1, 2, 3, 4, 5, 6), "");
    EXPECT_EQ(externToSprintf(nullptr, 1.f, 2.f, 3.f, 4.f, 5.f, 6.f), "");
    EXPECT_EQ(externToSprintf(nullptr, "a", "b", "c", "d"), "");
}

// As in the int table, a conversion of another form still uses up its argument: %d and %s take 1
// and 2, which leaves 3 for %.1f.
INSTANTIATE_TEST_SUITE_P(
    Cases, FloatFormatTest,
    ::testing::Values(FloatCase{"%.2f%%", {12.5f, 0, 0, 0, 0, 0}, "12.50%"},
                      // Each number is widened to double: 0.1f shows its single-precision value.
                      FloatCase{"%.10f", {0.1f, 0, 0, 0, 0, 0}, "0.1000000015"},
                      FloatCase{"%g %e %lf %F",
                                {1.5f, 100.f, 2.f, 3.f, 0, 0},
                                "1.5 1.000000e+02 2.000000 3.000000"},
                      FloatCase{"%d %s %.1f", {1.f, 2.f, 3.f, 0, 0, 0}, "%d %s 3.0"},
                      FloatCase{"%.0f%.0f%.0f%.0f%.0f%.0f%.0f", {1, 2, 3, 4, 5, 6}, "123456%.0f"},
                      FloatCase{"%Lf", {1.f, 0, 0, 0, 0, 0}, "%Lf"}));

// A null string argument prints as nothing. A precision limits the characters taken, so %.2s cuts
// xyz to xy, and a fifth %s has no argument and stays as text.
INSTANTIATE_TEST_SUITE_P(
    Cases, StringFormatTest,
    ::testing::Values(StringCase{"%s(%s)", {"Zhao", "1234", "", ""}, "Zhao(1234)"},
                      StringCase{"[%5s|%-3s|%.2s]", {"ab", "c", "xyz", ""}, "[   ab|c  |xy]"},
                      StringCase{"%s%s%s%s%s", {"a", "b", "c", "d"}, "abcd%s"},
                      StringCase{"%d of %s", {"x", "y", "", ""}, "%d of y"},
                      StringCase{"%ls %#s %05s", {"a", "b", "c", ""}, "%ls %#s %05s"},
                      StringCase{"<%s>", {nullptr, "", "", ""}, "<>"}));

// Results hold at most 511 characters, and what fits is kept.
TEST(FormatTest, LongResultsAreCutAtTheBufferEnd) {
    const std::string long_text(600, 'q');
    EXPECT_EQ(externToSprintf(long_text.c_str(), 0, 0, 0, 0, 0, 0), std::string(511, 'q'));
    const std::string tail = std::string(505, '.') + "%d";
    // 505 dots leave room for 6 more characters, so the ten-digit number is cut after 123456.
    EXPECT_EQ(externToSprintf(tail.c_str(), 1234567890, 0, 0, 0, 0, 0),
              std::string(505, '.') + "123456");
    EXPECT_EQ(externToSprintf("%s%s%s", long_text.c_str(), "b", "c", ""), std::string(511, 'q'));
    // The widest width accepted: 510 spaces and the digit fill the result exactly, whereas the int
    // table shows %512d left as text.
    EXPECT_EQ(externToSprintf("%511d", 1, 0, 0, 0, 0, 0), std::string(510, ' ') + "1");
    const std::string wide = std::string(300, '-') + "%300d";
    EXPECT_EQ(externToSprintf(wide.c_str(), 1, 0, 0, 0, 0, 0).size(), 511u);
}

// An omitted int reads as 0 and an omitted string as empty. The first argument still selects the
// form.
TEST(FormatTest, UnusedArgumentsMayBeLeftOut) {
    EXPECT_EQ(externToSprintf("%d/%d", 7), "7/0");
    EXPECT_EQ(externToSprintf("%.1f", 2.5f), "2.5");
    EXPECT_EQ(externToSprintf("%s|%s", "one"), "one|");
}

TEST(FormatTest, ToStringIsDecimal) {
    EXPECT_EQ(externToString(0), "0");
    EXPECT_EQ(externToString(-17), "-17");
    EXPECT_EQ(externToString(2147483647), "2147483647");
    // Written as a subtraction because 2147483648 does not fit an int, and the minus sign would
    // apply only after the literal got a wider type.
    EXPECT_EQ(externToString(-2147483647 - 1), "-2147483648");
}

} // namespace
