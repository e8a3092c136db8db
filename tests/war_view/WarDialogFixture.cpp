/*
 * Plays the game server for the dialog tests. StartWar sends a whole set-up stream and waits until
 * the client has built the war from it; Tick and Relay then push single messages and wait for the
 * client to run each frame. War, CityOf, Tick and Relay work on the war WarManager holds, so
 * StartWar comes before them, and ReloadData before StartWar when a test needs changed data. The
 * list helpers record a test failure for a missing list, and those that take a list accept null,
 * so one wrong path does not end the run.
 */
#include "WarDialogFixture.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "SentOrders.h"
#include "WarStreamGen.h"
#include "WarStreamWriter.h"
#include "app/EventCode.h"
#include "data/XmlManager.h"
#include "engine/list_view.h"
#include "engine/text.h"
#include "net/MessageNumber.h"
#include "war/session/WarManager.h"
#include "war/CommonGame.h"

namespace {

// Without the environment variable the path starts at the working directory. A file that cannot be
// opened gives an empty string, which ReloadData reports to the loader as not loaded.
std::string ResFile(const std::string& name) {
    const char* root = std::getenv("MARCHFOLD_SOURCE_DIR");
    std::ifstream in(std::string(root ? root : ".") + "/res/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The first and last hero values follow from the hero id, so they differ between heroes but stay
// the same in each run: hero 11 gets 40 + 2 = 42 and 25 + 4 = 29.
WarStreamPower Power(int32_t id, int32_t userId, int32_t team, const std::vector<int32_t>& heroes) {
    WarStreamPower power;
    power.id = id;
    power.userId = userId;
    power.team = team;
    power.levelId = 10;
    power.name = "Lord" + std::to_string(id);
    for (int32_t hero : heroes) power.heroes.push_back({hero, {int16_t(40 + hero % 9), 35, 30, int16_t(25 + hero % 7)}});
    return power;
}

}  // namespace

void WarDialogTest::SetUp() {
    // The war's start asks for the game scene: the host stays the screen.
    h.Services().scenes[EventCode::SwitchToGameScene] = [] { return std::make_shared<HostScene>(); };
    // StartWar gives the player's power this same user id and then waits for the war's ownPower.
    WarManager::Instance()->SetUserId(kUserId);
}

void WarDialogTest::TearDown() { WarManager::Instance()->Delete(); }

void WarDialogTest::ReloadData(
    const std::map<std::string, std::vector<std::pair<std::string, std::string>>>& edits) {
    XmlManager& xml = *XmlManager::Instance();
    xml.Reset();
    XmlLoadResult result = xml.LoadAll([&](const std::string& name, std::string& text) {
        text = ResFile(name);
        auto found = edits.find(name);
        if (found != edits.end()) {
            for (const auto& [from, to] : found->second) {
                // Only the first place where the text stands is replaced, and edits of one file
                // apply in order, each to what the one before left. A text that is not found fails
                // the test but lets the load go on.
                const size_t at = text.find(from);
                EXPECT_NE(at, std::string::npos) << name << ": " << from;
                if (at != std::string::npos) text.replace(at, from.size(), to);
            }
        }
        return !text.empty();
    });
    ASSERT_TRUE(result.ok) << result.message;
    // Reached only after a good load, as the assertion above leaves the method otherwise.
    CommonGame::Instance()->Init();
}

void WarDialogTest::StartWar(const std::vector<int32_t>& ownHeroes) {
    WarStreamWriter stream;
    stream.Setup(7, 3, 300, 0);
    stream.RandTable(GenerateRandTable(11, 600));
    stream.Powers({Power(kOwnPower, kUserId, 0, ownHeroes), Power(kAllyPower, 6002, 0, {11, 12}),
                   Power(kEnemyPower, 6003, 1, {21, 22}), Power(kOtherEnemyPower, 6004, 1, {31})});
    stream.Start();
    h.server.Send(std::vector<uint8_t>(stream.Bytes().begin(), stream.Bytes().end()));
    // The cities are waited for as well, because CityOf falls back on the first one.
    ASSERT_TRUE(h.RunUntil([] {
        WarObject* war = WarManager::Instance()->Get();
        return war && war->ownPower && !war->Cities().empty();
    }));
    h.Frames(2);  // the switch to the game scene passes
    ASSERT_NE(h.Host(), nullptr);
}

WarObject& WarDialogTest::War() const { return *WarManager::Instance()->Get(); }

// Takes the first match in the map's order and skips cities without a power. With no match it
// records a failure and still returns a city, so the caller has a valid reference.
WarCity& WarDialogTest::CityOf(int32_t powerId) const {
    for (const auto& [id, city] : War().Cities())
        if (city.power && city.power->id == powerId) return *War().GetCity(id);
    ADD_FAILURE() << "power " << powerId << " has no city";
    return *War().GetCity(War().Cities().begin()->first);
}

std::vector<int32_t> WarDialogTest::NextOrder() {
    return SentOrderValues(h.NextRequest());
}

bool WarDialogTest::SendsNothing() {
    h.Frames(4);
    return h.server.Received().empty();
}

// The body is the power id, the count, then the values: order {7, 8} of power 2 goes out as 2, 2,
// 7, 8. The order is sent before the tick, so it is there when the frame runs.
void WarDialogTest::Relay(int32_t powerId, const std::vector<int32_t>& order) {
    Frame relayed(net::ToClient::kWarOrder);
    relayed.I32(powerId).I32(static_cast<int>(order.size()));
    for (int32_t value : order) relayed.I32(value);
    h.server.Send(relayed.Bytes());
    Tick();
}

// Sends one frame at a time and waits for exactly the next frame number. A failed assertion leaves
// only this method, not the test that called it.
void WarDialogTest::Tick(int frames) {
    for (int i = 0; i < frames; ++i) {
        const int32_t before = War().frameNum;
        h.server.Send(Frame(net::ToClient::kWarFrame).Bytes());
        ASSERT_TRUE(h.RunUntil([&] { return War().frameNum == before + 1; }))
            << "frame " << War().frameNum << " connected " << h.server.Connected() << " closed " << h.server.ClientClosed();
        h.Frames(1);  // the frame's records reach the screens
    }
}

engine::ListView* WarDialogTest::List(const std::string& path) const {
    auto* list = h.driver.findAs<engine::ListView>(path);
    EXPECT_NE(list, nullptr) << path;
    return list;
}

engine::ListView* WarDialogTest::List(const CommonBasisScene* screen, const std::string& path) const {
    auto* list = screen ? engine::FindAs<engine::ListView>(screen->GetRootNode(), path) : nullptr;
    EXPECT_NE(list, nullptr) << path;
    return list;
}

size_t WarDialogTest::Rows(const engine::ListView* list) const { return list ? list->getItemCount() : 0; }

std::vector<int> WarDialogTest::Tags(const engine::ListView* list) const {
    std::vector<int> tags;
    if (list)
        for (engine::Node* row : list->getItems()) tags.push_back(row->getTag());
    return tags;
}

engine::Node* WarDialogTest::Row(const engine::ListView* list, size_t i) const {
    return list ? list->getItem(i) : nullptr;
}

engine::Text* WarDialogTest::TextIn(engine::Node* row, const std::string& name) const {
    auto* text = row ? dynamic_cast<engine::Text*>(row->findByPath(name)) : nullptr;
    EXPECT_NE(text, nullptr) << name;
    return text;
}

// The offset is the height of the rows above plus one margin for each: with rows 40 high and a
// margin of 5, row 2 lies at 90. The layout is done before the tap, so that the tap aims at the
// row's new place. A null list or a row past the end gives false.
bool WarDialogTest::TapRow(engine::ListView* list, size_t i) {
    if (!list || i >= list->getItemCount()) return false;
    float offset = 0;
    for (size_t k = 0; k < i; ++k) offset += list->getItem(k)->getContentSize().height + list->getItemsMargin();
    list->setScrollOffset(offset);
    list->doLayout();
    return h.driver.tap(list->getItem(i));
}
