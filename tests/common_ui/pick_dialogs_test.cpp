// The hero pick dialog and the rewards notice on the test driver: what they
// list, in which order and colour, what the hero dialog answers, and what a
// short or repeated rewards message shows.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <iterator>
#include <string>

#include "SocialHarness.h"
#include "common_ui/CorpsDialog.h"
#include "common_ui/HeroDialog.h"
#include "common_ui/ReceiveDialog.h"
#include "data/XmlManager.h"
#include "engine/list_view.h"
#include "engine/text.h"
#include "engine/widget.h"
#include "net/MessageNumber.h"

namespace {

namespace C = net::ToClient;

// The corps number that GiveCorps writes into both messages and that the hero dialog gets as its
// first open parameter, so the two have to agree.
constexpr int kCorps = 1;
// Text colours indexed by hero quality: 0 is white and 3 is the orange {255, 127, 0}.
const engine::Color3B kQuality[] = {{255, 255, 255}, {100, 100, 255}, {255, 0, 203}, {255, 127, 0}};

// One entry for GiveCorps. A hero whose work is 0 still goes into both messages, but the hero
// dialog leaves it out of its list.
struct Hero {
    int id, work;
};

// The player's corps 1 with these heroes (ids of the shipped hero table).
void GiveCorps(SocialHarness& h, const std::vector<Hero>& heroes) {
    // Both messages are built from the same vector, so the heroes the player owns and the heroes
    // the corps names cannot drift apart. Each owned hero is four 32-bit numbers, with its corps
    // third and its work last.
    Frame owned(C::kHeroes);
    owned.I32(static_cast<int>(heroes.size()));
    for (const Hero& hero : heroes)
        owned.I32(hero.id).I32(0).I32(kCorps).I32(hero.work);
    // The corps message holds a count of corps, then for each one its number, its hero count, the
    // hero ids and a closing 0. The ids are 16 bits wide while the rest is 32, so writing an id
    // with I32 would shift what follows it.
    Frame corps(C::kCorps);
    corps.I32(1).I32(kCorps).I32(static_cast<int>(heroes.size()));
    for (const Hero& hero : heroes)
        corps.U16(static_cast<unsigned short>(hero.id));
    corps.I32(0);
    h.Deliver(owned.Bytes());
    h.Deliver(corps.Bytes());
}

// Row tags carry the ids in these lists, so one comparison of the result checks which rows there
// are and their order. The list must not be null.
std::vector<int> Tags(engine::ListView* list) {
    std::vector<int> tags;
    for (engine::Node* row : list->getItems())
        tags.push_back(row->getTag());
    return tags;
}

// Gives null when the path finds no text node. The callers use the result at once, so a renamed
// node in the layout stops the test there.
engine::Text* TextIn(engine::Node* row, const std::string& name) {
    return dynamic_cast<engine::Text*>(row->findByPath(name));
}

class PickDialogTest : public ::testing::Test {
protected:
    // Clears the host's recorded results first, so that a test can count on finding just the
    // answer of the dialog opened here. The parameters are the corps and the attribute index; the
    // 4 is the number under which the host records the answer.
    HeroDialog* OpenHeroes(std::vector<int> params) {
        h.Host()->results.clear();
        return h.OpenSon(HeroDialog::create(), std::move(params), 4);
    }
    engine::ListView* HeroList(CommonBasisScene* d) {
        return dynamic_cast<engine::ListView*>(
            d->GetRootNode()->findByPath("Panel_win/Panel_b/ListView_select"));
    }
    bool Tap(CommonBasisScene* d, const std::string& path) {
        return h.driver.tap(d->GetRootNode()->findByPath(path));
    }

    SocialHarness h;
};

// Hero 17 has work 0 and drops out, which leaves four rows. The equal heroes 9 and 36 come out as
// 9, 36, which is also the order in which they were delivered.
TEST_F(PickDialogTest, TheHeroDialogListsTheCorpsWorkingHeroesBestFirstInTheirQualityColours) {
    // Heroes 9 and 36 have the same Might; 17 does not work.
    GiveCorps(h, {{1, 1}, {9, 1}, {17, 0}, {25, 1}, {36, 1}});
    HeroDialog* d = OpenHeroes({kCorps, 0});
    engine::ListView* list = HeroList(d);
    ASSERT_EQ(Tags(list), (std::vector<int>{25, 9, 36, 1}));
    // Starting at INT_MAX lets the first row pass whatever its value. The comparison allows equal
    // neighbours because heroes 9 and 36 tie.
    int previous = INT_MAX;
    for (engine::Node* row : list->getItems()) {
        const int value = std::stoi(TextIn(row, "Text_table1")->getString());
        EXPECT_LE(value, previous);
        previous = value;
    }
    // Row numbers follow the order checked above: row 0 is hero 25, row 1 hero 9 and row 3 hero 1.
    // Name and value share the colour of the hero's quality.
    const struct {
        std::size_t row;
        const char* name;
        int quality;
    } rows[] = {{0, "Leofric the Bold", 3}, {1, "Roderick Vane", 1}, {3, "Bram Holloway", 0}};
    for (const auto& r : rows) {
        engine::Node* row = list->getItem(r.row);
        EXPECT_EQ(TextIn(row, "Text_table0")->getString(), r.name);
        EXPECT_EQ(TextIn(row, "Text_table0")->getTextColor(), kQuality[r.quality]);
        EXPECT_EQ(TextIn(row, "Text_table1")->getTextColor(), kQuality[r.quality]);
    }
    // Nothing has been tapped yet, so the best hero is selected from the moment the dialog opens.
    EXPECT_EQ(d->GetSelectedHero(), 25);
}

// The list order here is 25, 9, 1. Without a tap OK answers the top hero, 25; a tap on row 2
// answers hero 1; and cancel answers unconfirmed with no values, even though row 1 was tapped
// before it.
TEST_F(PickDialogTest, TheHeroDialogAnswersTheCorpsAndTheChosenHero) {
    GiveCorps(h, {{1, 1}, {9, 1}, {25, 1}});
    const struct {
        std::vector<int> params;
        int tapRow; // -1: none
        const char* button;
        bool confirmed;
        std::vector<int32_t> values;
    } cases[] = {
        {{kCorps, 0}, -1, "Panel_win/Button_ok", true, {kCorps, 25}},
        {{kCorps, 0}, 2, "Panel_win/Button_ok", true, {kCorps, 1}},
        {{kCorps, 0}, 1, "Panel_win/Button_cancel", false, {}},
        // An attribute index outside the list, or a corps the player has not,
        // lists nothing and answers hero 0.
        {{kCorps, 11}, -1, "Panel_win/Button_ok", true, {kCorps, 0}},
        {{kCorps, -1}, -1, "Panel_win/Button_ok", true, {kCorps, 0}},
        {{kCorps, 1000000}, -1, "Panel_win/Button_ok", true, {kCorps, 0}},
        {{5, 0}, -1, "Panel_win/Button_ok", true, {5, 0}},
    };
    // The cases share one host, so each dialog has to be closed before the next opens. The IsSon
    // check at the end of the round makes sure of that.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.params[0] << "/" << c.params[1] << " " << c.button);
        HeroDialog* d = OpenHeroes(c.params);
        engine::ListView* list = HeroList(d);
        // A hero of 0 in the expected answer marks the cases whose list must be empty. The size is
        // tested first because the cancel case expects no values, and indexing that empty vector
        // would be undefined.
        if (c.values.size() == 2 && c.values[1] == 0) {
            EXPECT_EQ(list->getItemCount(), 0u);
        }
        if (c.tapRow >= 0) {
            ASSERT_TRUE(h.driver.tap(list->getItem(static_cast<std::size_t>(c.tapRow))));
        }
        ASSERT_TRUE(Tap(d, c.button));
        ASSERT_EQ(h.Host()->results.size(), 1u);
        // The 4 is the number OpenHeroes opened the dialog with; the host gets it back with the
        // answer.
        EXPECT_EQ(h.Host()->results[0].first, 4);
        EXPECT_EQ(h.Host()->results[0].second.confirmed, c.confirmed);
        EXPECT_EQ(h.Host()->results[0].second.values, c.values);
        EXPECT_FALSE(h.Host()->IsSon());
    }
}

// Corps 6 is the last with a colour and a name of its own, text 52146. From 7 on, the row shows
// the bare number in white, tried just past the end with 7 and far out with 250.
TEST_F(PickDialogTest, ACorpsNumberOutsideTheSevenCorpsColoursIsWhite) {
    Frame corps(C::kCorps);
    const int ids[] = {6, 7, 250};
    // Each corps is sent with no heroes: its number, a hero count of 0 and the closing 0, the same
    // layout that GiveCorps writes.
    corps.I32(static_cast<int>(std::size(ids)));
    for (int id : ids)
        corps.I32(id).I32(0).I32(0);
    h.Deliver(corps.Bytes());
    CommonBasisScene* d = h.OpenSon(CorpsDialog::create(), {}, 4);
    auto* list = dynamic_cast<engine::ListView*>(
        d->GetRootNode()->findByPath("Panel_win/Panel_b/ListView_heroGroup"));
    ASSERT_EQ(Tags(list), (std::vector<int>{6, 7, 250}));
    const struct {
        std::size_t row;
        std::string name;
        engine::Color3B colour;
    } rows[] = {{0, XmlManager::Instance()->GetText(52146), {0, 255, 255}},
                {1, "7", {255, 255, 255}},
                {2, "250", {255, 255, 255}}};
    for (const auto& r : rows) {
        EXPECT_EQ(TextIn(list->getItem(r.row), "Text_corps")->getString(), r.name);
        EXPECT_EQ(TextIn(list->getItem(r.row), "Text_corps")->getTextColor(), r.colour);
    }
}

// An opener that answers a hero pick by opening the next pick at once, so
// that the answering dialog is removed while its button handler still runs.
class ChainingOpener : public CommonBasisScene {
public:
    void OpenInit() override { Next(); }
    int answers = 0;
    CommonBasisScene* first = nullptr;

protected:
    // The answer itself is ignored. The count goes up before the next pick opens, so one tap on OK
    // must leave it at exactly 1.
    void OnSonResult(int, const DialogResult&) override {
        ++answers;
        Next();
    }

private:
    void Next() {
        CommonBasisScene* d = OpenSonWith(0, {kCorps, 0}, [] { return HeroDialog::create(); });
        if (!first) first = d;
    }
};

// The tap makes the opener put a second pick in the first one's place in the middle of the first
// one's answer. If the first dialog then closed whatever its opener now shows, the second pick
// would vanish, and if it closed one level too far, the opener would go from the host.
TEST_F(PickDialogTest, ADialogItsOpenerReplacesWhileAnsweringClosesNothingElse) {
    GiveCorps(h, {{9, 1}});
    auto* opener = h.OpenSon(std::make_shared<ChainingOpener>(), {}, 6);
    CommonBasisScene* first = opener->GetSon();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(h.driver.tap(first->GetRootNode()->findByPath("Panel_win/Button_ok")));
    // A frame runs before the checks, so a close put off until the next frame would show up in
    // them as well.
    h.Frames(1);
    EXPECT_EQ(opener->answers, 1);
    ASSERT_NE(opener->GetSon(), nullptr);
    // After the tap the old pointer serves for comparing addresses and is not followed again,
    // since that dialog has been replaced.
    EXPECT_NE(opener->GetSon(), first);
    EXPECT_TRUE(h.Host()->IsSon());
    EXPECT_EQ(h.Host()->GetSon(), opener);
}

// Takes over the harness of the pick tests. Both accessors ask the root anew on each call, because
// a later rewards message puts a new notice in place of the old one and a kept pointer would be
// out of date.
class RewardsTest : public PickDialogTest {
protected:
    ReceiveDialog* Notice() const {
        return dynamic_cast<ReceiveDialog*>(h.Root()->GetReceiveDialog());
    }
    // Needs a notice on the root: Notice() is used without a null check, so the tests assert it
    // first.
    engine::ListView* Rows() const {
        return dynamic_cast<engine::ListView*>(
            Notice()->GetRootNode()->findByPath("Panel_win/Panel_b/ListView_receive"));
    }
    // Each entry is kind, id and amount. In the entries used here kind 0 is money, kind 1 a class
    // treasure and kind 2 gives the row with the VIP icon.
    static std::vector<uint8_t> Rewards(const std::vector<std::array<int, 3>>& entries) {
        Frame f(C::kRewards);
        f.I32(static_cast<int>(entries.size()));
        for (const auto& e : entries)
            f.I32(e[0]).I32(e[1]).I32(e[2]);
        return f.Bytes();
    }
};

// Six entries make five rows: {0, 1} comes twice, with 50 and then 70, and the row shows 70,
// neither the first amount nor the sum. Rows are ordered by kind and then id, not by arrival, so
// {2, 0, 100}, sent first, ends up last.
TEST_F(RewardsTest, OneRowPerKindAndIdWithTheLastAmountAndTheRightIcon) {
    // Class treasure 40 (skill 2, icon 2) is in the player's records; 999 is not.
    h.Deliver(Frame(C::kClassTreasures)
                  .I32(1)
                  .I32(40)
                  .I32(0)
                  .I32(2)
                  .I32(7001)
                  .Str("Fan")
                  .I32(3)
                  .I32(0)
                  .Bytes());
    h.Deliver(Rewards({{2, 0, 100}, {0, 1, 50}, {1, 999, 1}, {0, 2, 60}, {1, 40, 2}, {0, 1, 70}}));
    ReceiveDialog* notice = Notice();
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isVisibleInTree());
    // The tag is the entry's id without its kind. The unknown treasure 999 keeps its row, but its
    // icon is hidden and a red notice stands where the amount would be.
    const struct {
        int tag;
        std::string icon; // empty: hidden
        std::string amount;
        engine::Color3B colour;
    } rows[] = {
        {1, "mMoney1.png", "70", {255, 255, 255}},
        {2, "mMoney2.png", "60", {255, 255, 255}},
        {40, "treasureIcon/icon_2.jpg", "2", {255, 255, 255}},
        {999, "", "Unknown treasure", {255, 0, 0}},
        {0, "vip.png", "100", {255, 255, 255}},
    };
    // This must stop the test on a mismatch, since the loop below asks the list for each of these
    // rows by index.
    ASSERT_EQ(Rows()->getItemCount(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(i);
        engine::Node* row = Rows()->getItem(i);
        EXPECT_EQ(row->getTag(), rows[i].tag);
        auto* icon = dynamic_cast<engine::ImageView*>(row->findByPath("Image_icon"));
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->isVisible(), !rows[i].icon.empty());
        if (!rows[i].icon.empty()) {
            EXPECT_EQ(icon->getTextureName(), rows[i].icon);
        }
        EXPECT_EQ(TextIn(row, "Text_num")->getString(), rows[i].amount);
        EXPECT_EQ(TextIn(row, "Text_num")->getTextColor(), rows[i].colour);
    }
    h.Screenshot("rewards");
    ASSERT_TRUE(h.driver.tap(notice->GetRootNode()->findByPath("Panel_win/Button_cancel")));
    EXPECT_EQ(h.Root()->GetReceiveDialog(), nullptr);
}

// The cut message announces two entries but holds five numbers: the whole entry 0, 0, 5 and then
// 0, 1 without an amount. The row with tag 0 stays and the half entry is dropped.
TEST_F(RewardsTest, ANewNoticeReplacesTheOldAndACutOneShowsTheWholeEntriesBeforeTheCut) {
    h.Deliver(Rewards({{0, 2, 60}}));
    ReceiveDialog* first = Notice();
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(Rows()->getItemCount(), 1u);
    Frame cut(C::kRewards);
    cut.I32(2).I32(0).I32(0).I32(5).I32(0).I32(1);
    h.Deliver(cut.Bytes());
    ASSERT_NE(Notice(), nullptr);
    EXPECT_EQ(Tags(Rows()), (std::vector<int>{0}));
    // Only one notice is ever on the root layer.
    int notices = 0;
    // Counts by type over the root's children, since GetReceiveDialog gives a single pointer and
    // would not reveal an old notice left beside the new one.
    for (const auto& child : h.Root()->getChildren())
        notices += dynamic_cast<ReceiveDialog*>(child.get()) != nullptr;
    EXPECT_EQ(notices, 1);
    // A count that lies shows what the message holds; no count shows nothing.
    h.Deliver(Frame(C::kRewards).I32(1000000).I32(0).I32(2).I32(9).Bytes());
    EXPECT_EQ(Tags(Rows()), (std::vector<int>{2}));
    // Even the empty message puts up a notice. Rows() on the next line depends on that, and so
    // shows that the notice is there with no rows in it.
    h.Deliver(Frame(C::kRewards).Bytes());
    EXPECT_EQ(Rows()->getItemCount(), 0u);
}

} // namespace
