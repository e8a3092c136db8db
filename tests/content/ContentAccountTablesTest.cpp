// The account, monarch and shop tables are complete, and every picture the
// screens and the data name is a registered sprite frame.

#include <cstdio>
#include <set>
#include <string>

#include "ContentFixture.h"
#include "FormatArgs.h"

namespace {

// Which of the three parameters each samsara skill's war effects read.
struct SamsaraUse {
    // The key looked up with GetxmlSamsaraSkill; a missing row ends the test.
    int id;
    // When true, value4 must be non-zero; when false, value4 is not looked at.
    bool usesSecond;
    // The same switch for value5.
    bool usesThird;
};
// The first parameter, value3, is required of every skill, so the rows only carry the second and
// third. For example {3, true, false} demands a non-zero value3 and value4 and leaves value5
// unchecked.
const SamsaraUse kSamsaraSkills[] = {
    {1, true, true}, {2, false, false}, {3, true, false}, {4, true, false},
    {5, true, true}, {6, true, true},   {7, true, false}, {8, true, false},
};

// Effect kinds of class treasures that change attributes, and the work bonus.
bool IsTreasureKind(int kind) {
    // Both ends of the range count: 0, 20 and 100 pass, while -1, 21 and 99 fail.
    return (kind >= 0 && kind <= 20) || kind == 100;
}

const int kAccountMoneyKinds = 3;       // silver, provisions, crowns
// These grades must exist; the contents of a grade are checked for whichever grades the table
// holds, listed here or not.
const int kReadVipGrades[] = {1, 3, 5}; // grades whose values the screens read
// Also the highest territory id a road may lead to, since the road's id is compared with it
// directly.
const int kRoadImages = 25;             // "Image_1".."Image_25" of a territory's road panel
// Serves both as the exact size of the help table and as the exclusive upper bound of its types,
// so type 3 is the last and uses heading 52075.
const int kHelpTypes = 4;               // headings 52072 to 52075

// The pattern must hold exactly one int conversion, because n is the only argument passed:
// "hero%d.png" with 3 gives "hero3.png". snprintf keeps at most 63 characters and the terminator.
std::string Numbered(const char* pattern, int n) {
    char name[64];
    std::snprintf(name, sizeof name, pattern, n);
    return name;
}

} // namespace

TEST_F(ContentTest, SamsaraSkillsOneToEightMakeEveryEffectVisible) {
    for (const SamsaraUse& use : kSamsaraSkills) {
        SCOPED_TRACE("samsara skill " + std::to_string(use.id));
        const xmlSamsaraSkill* skill = Data().GetxmlSamsaraSkill(use.id);
        // Fatal because the pointer is dereferenced next; a missing skill therefore also stops the
        // checks of the skills after it.
        ASSERT_NE(skill, nullptr);
        EXPECT_FALSE(skill->name.empty());
        EXPECT_NE(skill->value3, 0);
        if (use.usesSecond) {
            EXPECT_NE(skill->value4, 0);
        }
        if (use.usesThird) {
            EXPECT_NE(skill->value5, 0);
        }
        // The tips are formatted with six floating values.
        const std::string args = FormatArgs(skill->tips);
        EXPECT_FALSE(skill->tips.empty());
        // Fewer than six conversions is fine, as printf-style formatting ignores surplus
        // arguments; a seventh would read a value that was never passed.
        EXPECT_LE(args.size(), 6u) << skill->tips;
        // A conversion other than a floating one would misread the double it is given. Tips
        // without conversions pass, since an empty string also yields npos.
        EXPECT_EQ(args.find_first_not_of('f'), std::string::npos) << skill->tips;
    }
    // The experience factor replaces the gain: below 1.0 it would shrink it.
    const xmlSamsaraSkill* experience = Data().GetxmlSamsaraSkill(8);
    ASSERT_NE(experience, nullptr);
    // value3 counts in ten-thousandths, so 10000 is a factor of 1.0 and 12000 would be 1.2. The
    // comparison is strict: a skill that leaves the gain unchanged fails too.
    EXPECT_GT(experience->value3, 10000);
}

TEST_F(ContentTest, TreasureSkillsHaveKnownEffectsIconsAndGradeTexts) {
    // Without this an empty table would pass, because the loop would check nothing.
    ASSERT_FALSE(Data().TreasureSkills().empty());
    for (const auto& [id, skill] : Data().TreasureSkills()) {
        SCOPED_TRACE("treasure skill " + std::to_string(id));
        EXPECT_FALSE(skill.name.empty());
        for (const std::string& text : {skill.tips, skill.text4, skill.text5, skill.text6})
            EXPECT_FALSE(text.empty());
        EXPECT_TRUE(IsTreasureKind(skill.value8)) << skill.value8;
        EXPECT_NE(skill.value9, 0);
        // The icon number is part of the frame name: a value7 of 7 needs
        // "treasureIcon/icon_7.jpg".
        EXPECT_TRUE(HasFrame(Numbered("treasureIcon/icon_%d.jpg", skill.value7)));
    }
}

TEST_F(ContentTest, VipGradesCarryAPriceInAnAccountMoney) {
    for (int grade : kReadVipGrades)
        EXPECT_TRUE(Data().Vips().count(grade)) << "VIP grade " << grade;
    for (const auto& [grade, vip] : Data().Vips()) {
        SCOPED_TRACE("VIP grade " + std::to_string(grade));
        EXPECT_FALSE(vip.name.empty());
        // Exactly one money per grade. It has to be fatal, since the next line dereferences
        // begin(), which is invalid on an empty map.
        ASSERT_EQ(vip.reward.size(), 1u);
        const auto& [kind, amount] = *vip.reward.begin();
        EXPECT_TRUE(HasFrame(Numbered("mMoney%d.png", kind)));
        EXPECT_GT(amount, 0);
    }
}

TEST_F(ContentTest, ShopItemsHavePricesContentsAndBothPaymentLinks) {
    ASSERT_FALSE(Data().BuyPayments().empty());
    for (const auto& [id, item] : Data().BuyPayments()) {
        SCOPED_TRACE("shop item " + std::to_string(id));
        EXPECT_FALSE(item.name.empty());
        EXPECT_FALSE(item.text3.empty());
        EXPECT_GT(item.price, 0);
        ASSERT_FALSE(item.contents.empty());
        // Two levels: the outer key says what sort of thing is sold, the inner pairs give a kind
        // and its amount.
        for (const auto& [what, entries] : item.contents) {
            // Class treasures (1) are account records; the shipped shop sells
            // money (0) and VIP points (2).
            EXPECT_TRUE(what == 0 || what == 2) << what;
            for (const auto& [kind, amount] : entries) {
                EXPECT_GT(amount, 0);
                // Only money entries need a picture here; for VIP points just the amount is
                // checked.
                if (what == 0) {
                    EXPECT_TRUE(HasFrame(Numbered("mMoney%d.png", kind)));
                }
            }
        }
        // rfind with position 0 can match only at the start, so it is a prefix test: it returns 0
        // or npos, and an empty link fails.
        for (const std::string& link : {item.text6, item.text7})
            EXPECT_EQ(link.rfind("https://", 0), 0u) << link;
    }
}

TEST_F(ContentTest, GuideAndHelpPagesAreFilledIn) {
    ASSERT_FALSE(Data().Guides().empty());
    for (const xmlGuide& guide : Data().Guides()) {
        EXPECT_FALSE(guide.name.empty());
        EXPECT_FALSE(guide.tips.empty());
        EXPECT_EQ(guide.link.rfind("https://", 0), 0u) << guide.link;
    }
    // Together with the range check on each type below, this size leaves no room for a gap: the
    // types must be 0, 1, 2 and 3.
    ASSERT_EQ(Data().Helps().size(), static_cast<std::size_t>(kHelpTypes));
    for (const auto& [type, pages] : Data().Helps()) {
        SCOPED_TRACE("help type " + std::to_string(type));
        EXPECT_GE(type, 0);
        EXPECT_LT(type, kHelpTypes);
        EXPECT_FALSE(Data().GetText(52072 + type).empty());
        for (const xmlHelp& page : pages) {
            EXPECT_FALSE(page.name.empty());
            EXPECT_FALSE(page.content.empty());
            EXPECT_TRUE(HasFrame(page.icon)) << page.icon;
        }
    }
}

TEST_F(ContentTest, TerritoriesHaveFiveValuesAndRoadsToOtherTerritories) {
    ASSERT_FALSE(Data().Territories().empty());
    for (const auto& [id, territory] : Data().Territories()) {
        SCOPED_TRACE("territory " + std::to_string(id));
        EXPECT_FALSE(territory.name.empty());
        EXPECT_GE(territory.list8.size(), 5u);
        EXPECT_TRUE(territory.value7 >= 0 && territory.value7 <= 2) << territory.value7;
        EXPECT_FALSE(territory.set6.empty());
        // The keys of set6 are the ids of the neighbouring territories; the mapped value plays no
        // part here.
        for (const auto& [road, unused] : territory.set6) {
            EXPECT_GE(road, 1);
            EXPECT_LE(road, kRoadImages);
            EXPECT_TRUE(Data().Territories().count(road)) << "road to unknown territory " << road;
            // A territory may not list itself as a neighbour.
            EXPECT_NE(road, id);
            // Roads run both ways.
            if (Data().Territories().count(road)) {
                // If territory 4 lists 7, then 7 must list 4. The surrounding check keeps an
                // unknown id, already reported above, from being looked up and dereferenced.
                EXPECT_TRUE(Data().GetxmlTerritory(road)->set6.count(id));
            }
        }
    }
}

TEST_F(ContentTest, MasterNamesAreOfferedAndNonEmpty) {
    ASSERT_FALSE(Data().MasterNames().empty());
    for (const xmlMasterName& name : Data().MasterNames())
        EXPECT_FALSE(name.name.empty());
}

TEST_F(ContentTest, SpriteFramesCoverThePicturesTheScreensLoadByName) {
    // Gathers the names seen so far; insert reports false in its second member when a name is
    // already there, which exposes a duplicate registration.
    std::set<std::string> names;
    for (const xmlSpriteFrame& frame : Data().SpriteFrames()) {
        EXPECT_TRUE(names.insert(frame.frameName).second)
            << "frame registered twice: " << frame.frameName;
        EXPECT_FALSE(frame.imageFile.empty()) << frame.frameName;
    }
    // Both first and last are included, so {"sCity%d.png", 1, 4} stands for four frames.
    struct Range {
        const char* pattern;
        int first;
        int last;
    };
    // A new numbered picture needs its range widened here, or its frame goes unchecked. The money
    // range follows kAccountMoneyKinds: three kinds give mMoney0.png to mMoney2.png.
    const Range ranges[] = {
        {"hero%d.png", 0, 3},          {"hero16_%d.png", 0, 3},
        {"cityInfo16_0_%d.png", 0, 3}, {"cityInfo0_%d.png", 0, 3},
        {"flagIcon%d.png", 0, 10},     {"mMoney%d.png", 0, kAccountMoneyKinds - 1},
        {"surfaceZ%d.png", 0, 6},      {"decorate%d.png", 0, 26},
        {"line%d.png", 1, 15},         {"sCity%d.png", 1, 4},
        {"sCityS%d.png", 1, 4},        {"attackType%d.png", 0, 2},
    };
    for (const Range& range : ranges)
        for (int n = range.first; n <= range.last; ++n)
            EXPECT_TRUE(HasFrame(Numbered(range.pattern, n))) << Numbered(range.pattern, n);
    for (const char* single : {"surface.png", "see.png", "moveLine.png", "cityS0.png",
                               "cityInfo16_1.png", "smallCity.png"})
        EXPECT_TRUE(HasFrame(single)) << single;
}
