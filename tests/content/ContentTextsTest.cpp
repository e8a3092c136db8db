// The text table holds every text the screens and rules show, with the
// placeholders their callers fill.

#include <string>
#include <vector>

#include "ContentFixture.h"
#include "FormatArgs.h"

namespace {

// Every text id the program shows (ids first..last), with the conversions its
// callers pass.
struct ShownText {
    // Both ends are included; a run of ids that take the same arguments shares one entry, and a
    // single id repeats itself in first and last.
    int first;
    int last;
    // Written as printf conversions in calling order; the spaces only separate them, since
    // FormatArgs skips plain characters.
    const char* args;
};

const std::vector<ShownText> kShownTexts = {
    {10, 10, ""},
    {10000, 10000, "%d"},
    {10014, 10014, "%s"},
    {10015, 10015, ""},
    {11001, 11001, ""},
    {11002, 11002, "%d"},
    {12000, 12000, ""},
    {12002, 12005, ""},
    {20000, 20000, "%s %s"},
    {21000, 21002, "%s"},
    {22001, 22002, "%s %s"},
    {22003, 22003, "%s"},
    {22004, 22004, "%s %s"},
    {22005, 22007, "%d %d"},
    {22008, 22008, "%d"},
    {22009, 22009, "%f"},
    {50000, 50001, ""},
    {50004, 50008, ""},
    {50012, 50013, ""},
    {50016, 50017, ""},
    {51006, 51006, "%d %d"},
    {51007, 51007, "%d %d %d"},
    {51010, 51010, "%d"},
    {51014, 51015, "%d %d"},
    {51016, 51016, "%s %s"},
    {51019, 51025, ""},
    {51026, 51026, "%d %d"},
    {51027, 51028, "%d"},
    {51029, 51029, "%d %d"},
    {51034, 51034, "%d %d"},
    {51039, 51039, "%d"},
    {52045, 52045, "%d"},
    {52046, 52046, "%d %d %d"},
    {52047, 52049, ""},
    {52054, 52055, ""},
    {52058, 52062, ""},
    {52063, 52063, "%d"},
    {52064, 52065, ""},
    {52072, 52075, ""},
    {52076, 52076, "%d"},
    {52082, 52086, ""},
    {52091, 52093, ""},
    {52094, 52094, "%d"},
    {52095, 52104, ""},
    {52105, 52105, "%d %d %d"},
    {52106, 52108, ""},
    {52112, 52116, ""},
    {52140, 52146, ""},
    {52147, 52147, "%f"},
    {52148, 52148, ""},
    {52149, 52153, "%d"},
    {52160, 52161, ""},
    {52164, 52164, "%d"},
    {52165, 52165, "%d %d %d %d %d"},
    {52166, 52166, "%d"},
    {52167, 52167, "%d %d %d"},
    {52169, 52170, ""},
    {52171, 52171, "%d %d %d %d"},
    {52172, 52172, "%d %d"},
    {52180, 52181, ""},
    {52182, 52182, "%d %d %d"},
    {52183, 52183, "%d %d"},
    // The client shell's own texts.
    {59000, 59004, "%s %s"},
    {59005, 59005, ""},
    {59006, 59006, "%s"},
    {59007, 59010, ""},
    {59011, 59011, "%s"},
    {59021, 59025, ""},
    {59030, 59030, ""},
    {59032, 59040, ""},
    // The war screen's own texts.
    {59300, 59300, ""},
    {59301, 59301, "%d %d"},
    {59310, 59311, ""},
    {59312, 59312, "%d"},
    {59313, 59314, "%d %d %d %d"},
    {59315, 59315, ""},
    {59320, 59320, ""},
    {59321, 59321, "%d %d"},
};

} // namespace

TEST(FormatArgs, ReducesConversionsToWhatTheCallerPasses) {
    struct Case {
        const char* format;
        const char* args;
    };
    // The last three give '?': "50%" ends before a conversion letter, %c has no letter of its own
    // in the result, and in "%5%" the width keeps the second sign from being a literal. "%.1f%% of
    // %-5i" gives f, nothing for the pair, then d.
    const Case cases[] = {
        {"plain", ""},
        {"%d%%", "d"},
        {"%s (%s)", "ss"},
        {"Next refresh in %02d:%02d:%02d", "ddd"},
        {"%.1f%% of %-5i", "fd"},
        {"%ld items", "d"},
        {"50%", "?"},
        {"%c", "?"},
        {"%5%", "?"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatArgs(c.format), c.args) << c.format;
}

TEST_F(ContentTest, EveryFileLoadsWithoutSkippedRecords) {
    EXPECT_EQ(s_loadMessage, "");
    // The message is built only when the check fails, so front() is not called on an empty vector.
    EXPECT_TRUE(s_skipReports.empty()) << s_skipReports.front();
}

TEST_F(ContentTest, EveryShownTextIsPresentWithTheCallersPlaceholders) {
    for (const ShownText& shown : kShownTexts) {
        for (int id = shown.first; id <= shown.last; ++id) {
            SCOPED_TRACE("text " + std::to_string(id));
            // A missing id ends the whole test here, before the text is read; the checks below let
            // the loop go on to later ids.
            ASSERT_TRUE(Data().Texts().count(id)) << "missing";
            const std::string text = Data().GetText(id);
            EXPECT_FALSE(text.empty());
            // Both sides are reduced to letters, so the text may choose its own width and
            // precision: "%02d:%02d" matches the entry "%d %d", as both give "dd". Order counts:
            // "%s %d" does not match "%d %s".
            EXPECT_EQ(FormatArgs(text), FormatArgs(shown.args)) << text;
            // A text shown as it stands must not look like a format.
            if (FormatArgs(shown.args).empty()) {
                // Needed on top of the comparison above, which passes "100%%" for an entry without
                // arguments because the pair reduces to nothing.
                EXPECT_EQ(text.find('%'), std::string::npos) << text;
            }
        }
    }
}
