/*
 * Checks three helpers that need no screen: parsing a colour from text, marking list rows by their
 * background picture, and cutting tip text to a fixed size. The list tests build small lists of
 * tagged rows, run one marking call after another on the same list and compare the backgrounds, so
 * marks left over from an earlier call show up as failures.
 */
#include "app/CommonUiManager.h"
#include "app/TipsNews.h"
#include "engine/list_view.h"
#include "engine/testing/test_driver.h"
#include "engine/widget.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {
std::shared_ptr<engine::ListView> ListWithTags(std::initializer_list<int> tags) {
    auto list = engine::ListView::create();
    for (int t : tags) {
        auto row = engine::Panel::create();
        row->setContentSize({100, 20});
        row->setTag(t);
        list->pushBackCustomItem(row);
    }
    return list;
}

// The cast relies on the rows being Panels, as ListWithTags makes them.
std::vector<std::string> Backgrounds(engine::ListView& list) {
    std::vector<std::string> out;
    for (engine::Node* row : list.getItems()) out.push_back(static_cast<engine::Panel*>(row)->getBackGroundImage());
    return out;
}

const std::string N = CommonUiManager::kRowNormal, S = CommonUiManager::kRowSelected, M = CommonUiManager::kRowMarked;
} // namespace

TEST(QualityText, ParsesCommaSeparatedComponentsKeepingTheLowByte) {
    // A component keeps its low byte: 300 is 256 + 44 and gives 44, and -1 gives 255. Leading
    // blanks and trailing letters are skipped, text without a number counts as 0, missing
    // components are 0 and a fourth is ignored. The eleven-digit number ends in the byte 255, and
    // so does the largest int, so clamping it gives the same answer.
    struct Case {
        const char* text;
        engine::Color3B colour;
    } cases[] = {
        {"255,128,0", {255, 128, 0}}, {"300,0,0", {44, 0, 0}},  {"", {0, 0, 0}},
        {"12", {12, 0, 0}},           {"1,2", {1, 2, 0}},       {" 7x,abc,-1", {7, 0, 255}},
        {"100,100,255,9", {100, 100, 255}}, {",,5", {0, 0, 5}}, {"99999999999,1,1", {255, 1, 1}},
    };
    for (auto& c : cases) EXPECT_EQ(CommonUiManager::Instance()->QualityText(c.text), c.colour) << c.text;
}

TEST(ListViewMarking, SelectMarksOneRowAndResetsTheOthers) {
    engine::TestDriver driver;
    auto list = ListWithTags({1, 2, 3});
    auto* ui = CommonUiManager::Instance();
    ui->ListViewSelect(list->getItem(1), list.get());
    EXPECT_EQ(Backgrounds(*list), (std::vector<std::string>{N, S, N}));
    ui->ListViewSelect(list->getItem(2), list.get());
    EXPECT_EQ(Backgrounds(*list), (std::vector<std::string>{N, N, S}));
    // A row from outside the list matches nothing, yet the pass still resets the old selection, so
    // the list ends with no row selected.
    auto stranger = engine::Panel::create();
    ui->ListViewSelect(stranger.get(), list.get());
    EXPECT_EQ(Backgrounds(*list), (std::vector<std::string>{N, N, N}));
    ui->ListViewSelect(nullptr, nullptr); // no list: nothing to do
}

// Matching is by tag, not by row: both rows tagged 5 are marked, while the 9 finds no partner.
TEST(ListViewMarking, SetMarksRowsWhoseTagAppearsInTheOtherList) {
    engine::TestDriver driver;
    auto list = ListWithTags({4, 5, 6, 5});
    auto other = ListWithTags({5, 9});
    auto* ui = CommonUiManager::Instance();
    ui->ListViewSet(list.get(), other.get());
    EXPECT_EQ(Backgrounds(*list), (std::vector<std::string>{N, M, N, M}));
    auto empty = ListWithTags({});
    // An empty second list clears the earlier marks, because the unmatched rows are set back to
    // normal and not left as they were.
    ui->ListViewSet(list.get(), empty.get());
    EXPECT_EQ(Backgrounds(*list), (std::vector<std::string>{N, N, N, N}));
}

TEST(TipsNewsRecord, LongTextIsCutAtACharacterBoundary) {
    TipsNews shortTip("hello", {1, 2, 3});
    EXPECT_STREQ(shortTip.text, "hello");
    EXPECT_EQ(shortTip.colour, engine::Color3B(1, 2, 3));
    std::string exact(255, 'a');
    // 255 bytes is the longest text that fits whole.
    EXPECT_EQ(std::strlen(TipsNews(exact, {}).text), 255u);
    // 254 ASCII bytes then a 3-byte character: it does not fit and is dropped whole.
    std::string cut = std::string(254, 'b') + "\xE2\x82\xAC" + "tail";
    TipsNews t(cut, {});
    EXPECT_EQ(std::string(t.text), std::string(254, 'b'));
    std::string wide;
    for (int i = 0; i < 200; ++i) wide += "\xC3\xA9"; // 400 bytes of two-byte characters
    // 255 is odd, so 127 two-byte characters fill 254 bytes and the last byte stays unused instead
    // of holding half a character.
    EXPECT_EQ(std::strlen(TipsNews(wide, {}).text), 254u);
}
