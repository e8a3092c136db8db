// The class treasure screen and its creation dialog on the test driver with
// a scripted server: paging by drags, the grade a creator sees, prices and
// their colours, the requests after confirmation, and redraws on 108.
#include <gtest/gtest.h>

#include <string>

#include "PlayerScreenHarness.h"
#include "account/ClassTreasure_Create.h"
#include "account/UserManager.h"
#include "account/World_ClassTreasure.h"
#include "data/XmlManager.h"
#include "engine/list_view.h"
#include "engine/text.h"
#include "engine/widget.h"
#include "net/MessageNumber.h"

namespace C = net::ToClient;
namespace S = net::ToServer;

namespace {

constexpr int kOwn = PlayerScreenHarness::kPlayer;
constexpr engine::Color3B kGreen{0, 255, 0};
constexpr engine::Color3B kRed{255, 0, 0};
constexpr engine::Color3B kQuality[] = {{255, 255, 255}, {100, 100, 255}, {255, 0, 203}, {255, 127, 0}};

struct Treasure {
    int id, code, skill, creator, grade;
    std::vector<int> territories;
};

std::vector<uint8_t> ClassTreasures(const std::vector<Treasure>& list) {
    Frame f(C::kClassTreasures);
    f.I32(static_cast<int>(list.size()));
    for (const Treasure& t : list) {
        f.I32(t.id).I32(t.code).I32(t.skill).I32(t.creator).Str(t.creator == kOwn ? "Aldo" : "Bea").I32(t.grade);
        f.I32(static_cast<int>(t.territories.size()));
        for (int territory : t.territories) f.I32(territory);
    }
    return f.Bytes();
}

const xmlTreasureSkill& Skill(int id) { return XmlManager::Instance()->TreasureSkills().at(id); }

class ClassTreasureTest : public ::testing::Test {
protected:
    void Open() {
        screen = h.OpenSon(World_ClassTreasure::create(), {}, 4);
        ASSERT_NE(screen, nullptr);
    }
    std::vector<int> Tags() const {
        std::vector<int> tags;
        for (engine::Node* row : h.driver.findAs<engine::ListView>("**/ListView_treasure")->getItems())
            tags.push_back(row->getTag());
        return tags;
    }
    // A finger drags the list upwards over most of its height: the rows move
    // up, towards the end of the list.
    void DragToTheEnd() {
        auto* list = h.driver.findAs<engine::ListView>("**/ListView_treasure");
        const engine::Vec2 centre = h.driver.worldCentre(list);
        const float half = list->getContentSize().height * 0.4f;
        h.driver.drag({centre.x, centre.y - half}, {centre.x, centre.y + half});
        h.Frames(1);
    }
    PlayerScreenHarness h;
    World_ClassTreasure* screen = nullptr;
};

} // namespace

TEST_F(ClassTreasureTest, TenRowsFromTheHighestIdThenThreeMoreAtEachScrollToTheEnd) {
    std::vector<Treasure> twelve;
    for (int id = 1; id <= 12; ++id) twelve.push_back({id, id, 1 + id % 3, kOwn + 1, 0, {}});
    h.Deliver(ClassTreasures(twelve));
    Open();
    EXPECT_EQ(Tags(), (std::vector<int>{12, 11, 10, 9, 8, 7, 6, 5, 4, 3}));
    DragToTheEnd();
    EXPECT_EQ(Tags(), (std::vector<int>{12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}));
    DragToTheEnd();
    EXPECT_EQ(Tags().size(), 12u);
    // A drag towards the start adds nothing.
    auto* list = h.driver.findAs<engine::ListView>("**/ListView_treasure");
    const engine::Vec2 centre = h.driver.worldCentre(list);
    h.driver.drag({centre.x, centre.y + 150}, {centre.x, centre.y - 150});
    EXPECT_EQ(Tags().size(), 12u);

    // The class treasures come again: ten rows again, from the new highest.
    twelve.push_back({20, 3, 2, kOwn + 1, 0, {}});
    h.Deliver(ClassTreasures(twelve));
    EXPECT_EQ(Tags(), (std::vector<int>{20, 12, 11, 10, 9, 8, 7, 6, 5, 4}));
    DragToTheEnd();
    EXPECT_EQ(Tags().back(), 1);
    EXPECT_EQ(Tags().size(), 13u);
}

TEST_F(ClassTreasureTest, TheCreatorSeesHisOwnOneGradeHigherInColourDescriptionAndPrice) {
    h.Deliver(ClassTreasures({{1, 4, 2, kOwn + 1, 1, {1, 2, 3}},
                              {2, 4, 2, kOwn, 1, {4}},
                              {3, 9, 3, kOwn, 3, {}},
                              {4, 500, 1, kOwn + 1, 0, {}}}));
    Open();
    ASSERT_EQ(Tags(), (std::vector<int>{4, 3, 2, 1}));
    const struct {
        int row;
        int seen;          // the grade the player sees
        int colour;        // quality colour index
        std::string tips;  // the description of that grade
        std::string price;
    } rows[] = {
        {3, 1, 1, Skill(2).text5, "61"},    // another's grade 1: 65 - 4
        {2, 2, 2, Skill(2).text4, "66"},    // his own grade 1 counts 2: 70 - 4
        {1, 4, 3, Skill(3).tips, "54"},     // his own grade 3 counts 4: the last colour and text, 63 - 9
        {0, 0, 0, Skill(1).text6, "0"},     // 63 - 500 is shown as nothing
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.row);
        const std::string row = "**/ListView_treasure[" + std::to_string(r.row) + "]/";
        for (const char* text : {"Text_code", "Text_userId", "Text_skillName", "Text_territory0"})
            EXPECT_EQ(h.driver.textColorOf(row + text), kQuality[r.colour]) << text;
        EXPECT_EQ(h.driver.textOf(row + "Text_buMoney"), r.price);
        ASSERT_TRUE(h.driver.tap("**/ListView_treasure[" + std::to_string(r.row) + "]"));
        EXPECT_EQ(h.driver.textOf("**/Panel_b/Text_tips"), r.tips);
    }
    const std::string first = "**/ListView_treasure[3]/";
    EXPECT_EQ(h.driver.textOf(first + "Text_code"), "4");
    EXPECT_EQ(h.driver.textOf(first + "Text_userId"), "Bea (" + std::to_string(kOwn + 1) + ")");
    EXPECT_EQ(h.driver.textOf(first + "Text_skillName"), Skill(2).name);
    EXPECT_EQ(h.driver.findAs<engine::ImageView>(first + "Image_icon")->getTextureName(), "treasureIcon/icon_2.jpg");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(h.driver.textOf(first + "Text_territory" + std::to_string(i)),
                  XmlManager::Instance()->GetxmlTerritory(i + 1)->name);
    EXPECT_EQ(h.driver.textOf("**/ListView_treasure[2]/Text_territory1"), "");
    h.Frames(1);
    h.Screenshot("world_class_treasure");
}

TEST_F(ClassTreasureTest, ABuyIsSentOnlyWhenConfirmed) {
    h.Deliver(ClassTreasures({{6, 1, 1, kOwn + 1, 0, {}}}));
    Open();
    for (bool confirm : {false, true}) {
        h.RequestsWithin(0.2f);
        ASSERT_TRUE(h.driver.tap("**/ListView_treasure[0]/Button_buy"));
        ASSERT_TRUE(screen->IsSon());
        EXPECT_EQ(screen->GetSon()->GetOpenCode(), 1);
        EXPECT_EQ(screen->GetSon()->GetOpenParams(), (std::vector<int>{2, 52169, 52170, 6}));
        ASSERT_TRUE(h.driver.tap(
            screen->GetSon()->GetRootNode()->findByPath(confirm ? "Panel_win/Button_ok" : "Panel_win/Button_cancel")));
        h.Frames(2);
        if (!confirm) {
            EXPECT_TRUE(h.RequestsWithin(0.3f).empty());
            continue;
        }
        Request r = h.NextRequestOfType(S::kBuyClassTreasure);
        ASSERT_EQ(r.route, 1);
        EXPECT_EQ(r.Body().ReadBuff32(), 6);
    }
}

TEST_F(ClassTreasureTest, TheCreationDialogPricesEverySkillAndColoursWhatThePlayerCanPay) {
    h.Deliver(ClassTreasures({{1, 1, 1, kOwn + 1, 2, {}}}));
    h.Deliver(Frame(C::kMoney).I32(1).I32(3).I32(1250).Bytes());
    Open();
    ASSERT_TRUE(h.driver.tap("**/Panel_win/Button_0"));
    auto* create = dynamic_cast<ClassTreasure_Create*>(screen->GetSon());
    ASSERT_NE(create, nullptr);
    const auto& skills = XmlManager::Instance()->TreasureSkills();
    ASSERT_EQ(h.driver.itemCount("**/ListView_treasureSkill"), skills.size());
    // Skill 1 has one class treasure of grade 2: 800 + 50 x 9; the others 800.
    EXPECT_EQ(h.driver.textOf("**/ListView_treasureSkill[0]/Text_money"), "1250");
    EXPECT_EQ(h.driver.textOf("**/ListView_treasureSkill[1]/Text_money"), "800");
    EXPECT_EQ(h.driver.textOf("**/ListView_treasureSkill[1]/Text_skillName"), Skill(2).name);
    // The first skill is chosen: exactly its price in money of kind 3 is green.
    EXPECT_EQ(create->GetSelectedSkillId(), 1);
    auto* price = dynamic_cast<engine::Text*>(create->GetRootNode()->findByPath("Panel_win/Text_money"));
    auto* tips = dynamic_cast<engine::Text*>(create->GetRootNode()->findByPath("Panel_win/Panel_b/Text_tips"));
    ASSERT_NE(price, nullptr);
    ASSERT_NE(tips, nullptr);
    EXPECT_EQ(price->getString(), "1250");
    EXPECT_EQ(price->getTextColor(), kGreen);
    EXPECT_EQ(tips->getString(), Skill(1).tips);
    // One less is red, and a change of money recolours the price at once.
    h.Deliver(Frame(C::kMoney).I32(1).I32(3).I32(1249).Bytes());
    EXPECT_EQ(price->getTextColor(), kRed);
    h.Frames(1);
    h.Screenshot("class_treasure_create");

    // Another skill, confirmed: 125 with it. The request goes whatever the money.
    ASSERT_TRUE(h.driver.tap("**/ListView_treasureSkill[1]"));
    EXPECT_EQ(create->GetSelectedSkillId(), 2);
    EXPECT_EQ(price->getString(), "800");
    EXPECT_EQ(price->getTextColor(), kGreen);
    h.RequestsWithin(0.2f);
    ASSERT_TRUE(h.driver.tap(create->GetRootNode()->findByPath("Panel_win/Button_ok")));
    ASSERT_TRUE(create->IsSon());
    EXPECT_EQ(create->GetSon()->GetOpenParams(), (std::vector<int>{2, 52047, 52048, 2}));
    ASSERT_TRUE(h.driver.tap(create->GetSon()->GetRootNode()->findByPath("Panel_win/Button_ok")));
    Request r = h.NextRequestOfType(S::kCreateClassTreasure);
    ASSERT_EQ(r.route, 1);
    EXPECT_EQ(r.Body().ReadBuff32(), 2);

    // The server's 108 reaches the dialog through the screen: new prices.
    h.Deliver(ClassTreasures({{1, 1, 1, kOwn + 1, 2, {}}, {2, 1, 2, kOwn, 0, {}}}));
    EXPECT_EQ(screen->GetSon(), create);
    EXPECT_EQ(h.driver.textOf("**/ListView_treasureSkill[1]/Text_money"), "850");
    EXPECT_EQ(Tags(), (std::vector<int>{2, 1}));
}

// The server's 108 may come while the box asks (another player made a class
// treasure): the list is drawn again with its first skill chosen, but what
// the box confirms is the skill the player asked about.
TEST_F(ClassTreasureTest, ARedrawWhileTheBoxAsksKeepsTheSkillThePlayerConfirms) {
    h.Deliver(ClassTreasures({{1, 1, 1, kOwn + 1, 2, {}}}));
    Open();
    ASSERT_TRUE(h.driver.tap("**/Panel_win/Button_0"));
    auto* create = dynamic_cast<ClassTreasure_Create*>(screen->GetSon());
    ASSERT_NE(create, nullptr);
    ASSERT_TRUE(h.driver.tap("**/ListView_treasureSkill[2]"));
    ASSERT_EQ(create->GetSelectedSkillId(), 3);
    ASSERT_TRUE(h.driver.tap(create->GetRootNode()->findByPath("Panel_win/Button_ok")));
    ASSERT_TRUE(create->IsSon());
    h.Deliver(ClassTreasures({{1, 1, 1, kOwn + 1, 2, {}}, {2, 1, 2, kOwn + 2, 0, {}}}));
    ASSERT_TRUE(create->IsSon());
    h.RequestsWithin(0.2f);
    ASSERT_TRUE(h.driver.tap(create->GetSon()->GetRootNode()->findByPath("Panel_win/Button_ok")));
    Request r = h.NextRequestOfType(S::kCreateClassTreasure);
    ASSERT_EQ(r.route, 1);
    EXPECT_EQ(r.Body().ReadBuff32(), 3);
}
