/*
 * Runs one lobby screen for three room kinds, with a Rules record deciding which widgets are used
 * and which message numbers are sent. CreateLVPower rebuilds the slot rows from RoomManager's
 * current room, at opening and again on each room detail message. Buttons and dialogs send
 * requests and leave the room data alone, so a change shows once the server's answer arrives.
 * Leaving works the same way: the back button asks, and the lobby closes on the reply. A lobby
 * message starts a countdown in update, which the war's set-up stops; if it runs out, the lobby
 * closes itself.
 */
#include "rooms/Room_Lobby.h"

#include "account/StoreKeys.h"
#include "account/UserManager.h"
#include "app/CommonUiManager.h"
#include "app/EventCode.h"
#include "app/MainEvent.h"
#include "app/TransmitterNews.h"
#include "common_ui/CorpsDialog.h"
#include "common_ui/LevelDialog.h"
#include "common_ui/ListRows.h"
#include "common_ui/MessBoxDialog.h"
#include "common_ui/PowerDialog.h"
#include "common_ui/UiText.h"
#include "data/XmlManager.h"
#include "engine/controls.h"
#include "engine/list_view.h"
#include "engine/text.h"
#include "engine/user_default.h"
#include "engine/widget.h"
#include "net/MessageNumber.h"
#include "net/ServerMessage.h"
#include "rooms/HegemonyClock.h"
#include "rooms/RoomManager.h"
#include "rooms/RoomRequestSender.h"

namespace S = net::ToServer;

// Values go by position in the order of Rules, and the last four are all bool (levels,
// corpsOnCorpsSlots, masterIsSlotZero, countdown), so two swapped ones would still compile. Each
// lobby keeps a reference to its record, which therefore has to be static.
const Room_Lobby::Rules Room_RoomCampaign::kRules{
    "room/Room_Campaign.csb", true, true, S::kStartRoomWar, PowerDialog::kRoomMask, S::kRoomSlot,
    S::kRoomCorps, true, true, false, false};
// Shares the layout of the normal room but sends the campaign requests, and has neither level
// buttons nor corps buttons on corps slots.
const Room_Lobby::Rules Room_MonarchCampaign::kRules{
    "room/Room_Campaign.csb", true, true, S::kStartCampaignWar, PowerDialog::kCampaignMask, S::kCampaignSlot,
    S::kCampaignCorps, false, false, false, false};
// Start request 0 and ready false mean that init looks up neither button. The slots stand in one
// list instead of two.
const Room_Lobby::Rules Room_HegemonyCampaign::kRules{
    "room/Room_HegemonyCampaign.csb", false, false, 0, PowerDialog::kCampaignMask, S::kCampaignSlot,
    S::kCampaignCorps, false, false, true, true};

namespace {

constexpr int kChannelWorld = 0;
constexpr int kChannelRoom = 1;
// The highest power level the level dialog offers.
constexpr int kHighestLevel = 80;

constexpr int kTextFilled = 51029;
constexpr int kTextEmpty = 51019;
constexpr int kTextLocked = 51020;
constexpr int kTextPlayer = 51021;
constexpr int kTextComputer = 51022;
constexpr int kTextNotReady = 51023;
constexpr int kTextReady = 51024;
constexpr int kTextMaster = 51025;
constexpr int kTextLevel = 51028;
constexpr int kTextGroupLevel = 51039;
constexpr int kTextTreasureLevel = 52045;
constexpr int kTextNumber = 10000;
constexpr int kTextBoxTitle = 50016;
constexpr int kTextBoxMessage = 50017;
constexpr int kTextWarDidNotStart = 59040;

constexpr engine::Color3B kRed{255, 0, 0};
constexpr engine::Color3B kGreen{0, 255, 0};

// The label and colour of a slot type; false for a type the lobby does not know.
bool SlotLook(int32_t type, bool master, int& text, engine::Color3B& colour) {
    // text and colour are written only when the result is true, so the caller must not use them
    // otherwise. master changes the label of a player slot and has no effect on the other types.
    switch (static_cast<_FightUserType>(type)) {
    case _FightUserType::Empty: text = kTextEmpty, colour = {255, 255, 255}; return true;
    case _FightUserType::Locked: text = kTextLocked, colour = {128, 128, 128}; return true;
    case _FightUserType::Player: text = master ? kTextMaster : kTextPlayer, colour = {255, 127, 0}; return true;
    case _FightUserType::Computer:
    case _FightUserType::Corps: text = kTextComputer, colour = {100, 100, 255}; return true;
    }
    return false;
}

// Who holds a slot: a player (or his corps) by name and user id; a computer
// power has no user, so its name stands alone, and an empty or locked slot
// shows none.
std::string HolderOf(const RoomPower& power) {
    return power.userId != 0 ? ui_text::NameWithId(power.name, power.userId) : power.name;
}

// The texts of a slot row drawn in the slot type's colour.
constexpr const char* kTypeColoured[] = {"Text_userInfo", "Text_groupLevel", "Text_treasuretLevel", "Text_level",
                                         "Text_samsaraEffect"};

} // namespace

// Make constructs the derived class first, which binds its kRules, and then runs the shared init
// that reads them.
std::shared_ptr<Room_RoomCampaign> Room_RoomCampaign::create() { return Make<Room_RoomCampaign>(); }
std::shared_ptr<Room_MonarchCampaign> Room_MonarchCampaign::create() { return Make<Room_MonarchCampaign>(); }
std::shared_ptr<Room_HegemonyCampaign> Room_HegemonyCampaign::create() { return Make<Room_HegemonyCampaign>(); }

// Widgets that depend on the rules are looked up only where the rules ask for them. The pointers
// of the rest stay null, and later code tests the pointer or the rule before using them.
bool Room_Lobby::init() {
    LoadRoot(rules_.layout);
    engine::Panel* win = Seek<engine::Panel>("Panel_win");
    panelB_ = Seek<engine::Panel>("Panel_b", win);
    Seek<engine::Button>("Button_back", win)->addClickEventListener([this](engine::Widget* w) { OnButton_back(w); });
    if (rules_.startRequest)
        Seek<engine::Button>("Button_listGo", win)->addClickEventListener([this](engine::Widget* w) {
            OnButton_listGo(w);
        });
    if (rules_.ready) {
        readyButton_ = Seek<engine::Button>("Button_ready", win);
        readyButton_->addClickEventListener([this](engine::Widget* w) { OnButton_ready(w); });
    }
    if (rules_.teamLists) {
        lists_[0] = Seek<engine::ListView>("ListView_powerGroup0", panelB_);
        lists_[1] = Seek<engine::ListView>("ListView_powerGroup1", panelB_);
    } else {
        // lists_[1] stays null here, which is why the loops over lists_ skip null entries.
        lists_[0] = Seek<engine::ListView>("ListView_power", panelB_);
    }
    rowTemplate_ = Seek<engine::Panel>("Panel_power", panelB_);
    rowTemplate_->setVisible(false);
    if (rules_.countdown) {
        timer_ = Seek<engine::Text>("Text_timerST", panelB_);
        engine::Button* test = Seek<engine::Button>("Button_bug0", panelB_);
        // The stored flag defaults to false; without it the button is hidden and gets no listener.
        // The request it sends has no content of its own, as the writer callback adds nothing.
        const bool gm = engine::UserDefault::Instance().getBoolForKey(StoreKeys::kGm, false);
        test->setVisible(gm);
        if (gm)
            test->addClickEventListener([](engine::Widget*) {
                SendUser(net::kRouteWorld, S::kAdminHegemony0, [](Sm_w&) { return true; });
            });
    }
    return true;
}

// Chat moves to the room channel here and back to the world channel in LeaveLobby, so each way out
// of the lobby has to pass through that method.
void Room_Lobby::OpenInit() {
    MainEvent::Instance()->AddNewsNumber(EventCode::SelectChatChannel, kChannelRoom);
    CreateLVPower();
}

// A negative warStartWait_ means no wait is running. From 15 it falls by dt each frame, about 900
// frames at 60 a second. Exactly 0 still counts as waiting. The steps after the last test run once
// per wait, because the value then stays negative until another lobby message sets it.
void Room_Lobby::update(float dt) {
    CommonBasisScene::update(dt);
    if (warStartWait_ < 0) return;
    warStartWait_ -= dt;
    if (warStartWait_ >= 0) return;
    // The war's set-up did not follow the box: the room is gone on the
    // server's side, so the lobby goes too and says so on the hall.
    CloseSon();
    // The parent is asked for while the lobby is still open. If it is not a CommonBasisScene the
    // cast gives null and the tip is dropped, but the lobby still closes.
    if (auto* hall = dynamic_cast<CommonBasisScene*>(getParent()))
        hall->AddTips(ui_text::Get(kTextWarDidNotStart), kRed);
    // No kRoomLeft is awaited on this path, so the room is given up locally and the hall's list is
    // requested anew. LeaveLobby comes last because it closes this scene.
    RoomManager::Instance()->LeaveAll();
    SendRoomRequest(RoomRequest::RoomList());
    LeaveLobby();
}

void Room_Lobby::LeaveLobby() {
    MainEvent::Instance()->AddNewsNumber(EventCode::SelectChatChannel, kChannelWorld);
    Close();
}

// Only asks to leave. The lobby stays open until kRoomLeft arrives and RoomManager has no current
// room.
void Room_Lobby::OnButton_back(engine::Widget*) { SendRoomRequest(RoomRequest::LeaveRoom()); }

void Room_Lobby::OnButton_ready(engine::Widget*) { SendRoomRequest(RoomRequest::Ready()); }

// The number comes from the rules, so one handler starts both kinds of war. It is never wired when
// startRequest is 0.
void Room_Lobby::OnButton_listGo(engine::Widget*) { SendRoomRequest(RoomRequest{rules_.startRequest, {}}); }

// The slot is remembered because OnSonResult takes just the corps from the dialog's answer.
void Room_Lobby::OnButton_Corps(engine::Widget* sender) {
    corpsSlot_ = sender->getTag();
    OpenSon(_Son::Corps, {0});
}

// Between drawing the row and the click the room or the slot may have gone; then no dialog opens.
// Otherwise the dialog gets the slot's current level, the upper limit and the slot's id.
void Room_Lobby::OnButton_Level(engine::Widget* sender) {
    RoomObject* room = RoomManager::Instance()->Get();
    const RoomPower* power = room ? room->GetPower(sender->getTag()) : nullptr;
    if (power) OpenSon(_Son::Level, {power->powerLevel, kHighestLevel, power->powerId});
}

// The row is passed to both team lists, whichever one holds it. Any player can select a row, but
// the slot editor opens for the room's master alone.
void Room_Lobby::LVPowerSelectItem(engine::Widget* row) {
    for (engine::ListView* list : lists_)
        if (list) CommonUiManager::Instance()->ListViewSelect(row, list);
    RoomObject* room = RoomManager::Instance()->Get();
    if (room && room->IsUserIdMaster(UserManager::Instance()->GetOwnUserId()))
        OpenSon(_Son::Power, {rules_.powerMask, row->getTag()});
}

void Room_Lobby::OnMessage(unsigned short type, Sm_r&) {
    switch (type) {
    case net::ToClient::kRoomDetail:
        CreateLVPower();
        return;
    // The message does not by itself mean that this player is out: while RoomManager still holds a
    // current room, the lobby stays.
    case net::ToClient::kRoomLeft:
        if (RoomManager::Instance()->Get() == nullptr) LeaveLobby();
        return;
    // The box has no button, so it is the set-up or the end of the countdown that moves things on.
    // A second message starts the wait again at the full 15 seconds.
    case net::ToClient::kLobbyMessage:
        OpenSon(_Son::MessBox, {MessBoxDialog::kNoButton, kTextBoxTitle, kTextBoxMessage});
        warStartWait_ = kWarStartWaitSeconds;
        return;
    case net::ToClient::kWarSetup:
        warStartWait_ = -1; // the war's set-up follows; the game scene takes over
        return;
    default:
        return;
    }
}

void Room_Lobby::OnEvent(TransmitterNews& news) {
    // The rule is tested first because timer_ is null in lobbies without a countdown.
    if (rules_.countdown && news.GetCode() == EventCode::ClockTick) timer_->setString(HegemonyTimeLeftText());
}

// An unconfirmed answer sends nothing. Slot and corps answers take their message number from the
// rules, so the same dialogs serve all three kinds.
void Room_Lobby::OnSonResult(int code, const DialogResult& result) {
    if (!result.confirmed) return;
    switch (static_cast<_Son>(code)) {
    case _Son::Level:
        SendRoomRequest(RoomRequest::SetLevel(result.Value(0), result.Value(1)));
        return;
    case _Son::Power:
        SendRoomRequest(RoomRequest{rules_.slotRequest, {result.Value(0), result.Value(1), result.Value(2)}});
        return;
    case _Son::Corps: {
        // A corps slot of the player's takes the corps on that slot; the
        // request with a corps alone would change his own slot instead.
        RoomObject* room = RoomManager::Instance()->Get();
        // The slot is looked up again because the room can change while the dialog is open. If the
        // slot is gone or is no longer a corps slot, the plain corps request is sent.
        const RoomPower* slot = room ? room->GetPower(corpsSlot_) : nullptr;
        if (rules_.corpsOnCorpsSlots && slot && slot->type == static_cast<int32_t>(_FightUserType::Corps))
            SendRoomRequest(RoomRequest::SetSlot(corpsSlot_, SlotMode::Corps, result.Value(0)));
        else
            SendRoomRequest(RoomRequest{rules_.corpsRequest, {result.Value(0)}});
        return;
    }
    case _Son::MessBox:
        return;
    }
}

// Null means the slot gets no row. Team 2, for example, appears in the single list of the hegemony
// lobby but in neither list of the others, where the check for 0 or 1 also keeps the array index
// in range.
engine::ListView* Room_Lobby::ListOf(const RoomPower& power) const {
    if (!rules_.teamLists) return power.team != 1 ? lists_[0] : nullptr;
    return power.team == 0 || power.team == 1 ? lists_[power.team] : nullptr;
}

// Compares ids and ignores the slot type; FillRow asks only about player slots.
bool Room_Lobby::IsMasterSlot(const RoomObject& room, const RoomPower& power) const {
    if (rules_.masterIsSlotZero) return power.powerId == 0;
    return power.powerId == room.masterPowerId;
}

void Room_Lobby::CreateLVPower() {
    // Clearing comes before the room test, so no old rows remain when there is no current room.
    for (engine::ListView* list : lists_)
        if (list) list->removeAllItems();
    RoomObject* room = RoomManager::Instance()->Get();
    if (!room) return;
    const int32_t self = UserManager::Instance()->GetOwnUserId();
    const bool master = room->IsUserIdMaster(self);
    Seek<engine::Text>("Text_patternName", panelB_)->setString(room->pattern ? room->pattern->name : std::string());
    // The master has the ready button hidden; readyButton_ is null in a lobby without one.
    if (master && readyButton_) readyButton_->setVisible(false);
    // A room without a pattern shows totals of 0. With 2 slots filled of 4 on team 0, the text
    // below gets 2 and 4.
    const int team0 = room->pattern ? room->pattern->team0Slots : 0;
    const int team1 = room->pattern ? room->pattern->team1Slots : 0;
    Seek<engine::Text>("Text_powerNum0", panelB_)->setString(ui_text::Format(kTextFilled, room->FilledSlots(0), team0));
    if (rules_.teamLists)
        Seek<engine::Text>("Text_powerNum1", panelB_)->setString(ui_text::Format(kTextFilled, room->FilledSlots(1), team1));
    const auto select = [this](engine::Widget* row) { LVPowerSelectItem(row); };
    for (const auto& [powerId, power] : room->powers) {
        engine::ListView* list = ListOf(power);
        if (!list) continue;
        FillRow(list_rows::Add(list, rowTemplate_, powerId, select), *room, power, self, master);
    }
}

void Room_Lobby::FillRow(engine::Node* row, const RoomObject& room, const RoomPower& power, int32_t self,
                         bool master) {
    using list_rows::SetText;
    SetText(row, "Text_userInfo", HolderOf(power));
    int label = 0;
    engine::Color3B colour;
    // For an unknown type label and colour hold nothing usable, so the row keeps the template's
    // look. Text_samsaraName is absent from kTypeColoured because it takes the quality colour
    // below.
    if (SlotLook(power.type, power.type == static_cast<int32_t>(_FightUserType::Player) && IsMasterSlot(room, power),
                 label, colour)) {
        SetText(row, "Text_powerType", ui_text::Get(label), colour);
        for (const char* name : kTypeColoured) list_rows::Text(row, name)->setTextColor(colour);
    }
    if (rules_.ready) {
        if (power.ready != 0) SetText(row, "Text_ready", ui_text::Get(kTextReady), kGreen);
        else SetText(row, "Text_ready", ui_text::Get(kTextNotReady), kRed);
    }
    SetText(row, "Text_groupLevel", ui_text::Format(kTextGroupLevel, power.groupLevel));
    SetText(row, "Text_treasuretLevel", ui_text::Format(kTextTreasureLevel, power.treasureLevel));
    SetText(row, "Text_level", ui_text::Format(kTextLevel, power.powerLevel));
    // A slot without a known skill gets both texts blanked, so nothing from the template shows
    // through.
    if (const xmlSamsaraSkill* skill = XmlManager::Instance()->GetxmlSamsaraSkill(power.samsaraSkillId)) {
        SetText(row, "Text_samsaraName", skill->name, CommonUiManager::Instance()->QualityText(power.qualityColour));
        // The effect is divided by 100 for display: 1500 is shown as 15.
        SetText(row, "Text_samsaraEffect", ui_text::Format(kTextNumber, power.samsaraEffect / 100));
    } else {
        SetText(row, "Text_samsaraName", "");
        SetText(row, "Text_samsaraEffect", "");
    }
    const bool filled = power.IsFilled();
    const bool own = power.userId == self;
    // A user id can be on a player slot and on corps slots. With corpsOnCorpsSlots every filled
    // slot of the player gets the button; otherwise just his player slot does.
    const bool corpsShown = rules_.corpsOnCorpsSlots ? filled && own
                                                     : power.type == static_cast<int32_t>(_FightUserType::Player) && own;
    engine::Widget* corps = list_rows::Widget(row, "Button_corps");
    // The handlers learn the slot from the button's tag, so it has to be the power id. Hidden
    // buttons are tagged and wired as well.
    corps->setTag(power.powerId);
    corps->setVisible(corpsShown);
    corps->addClickEventListener([this](engine::Widget* w) { OnButton_Corps(w); });
    engine::Widget* level = list_rows::Widget(row, "Button_level");
    level->setTag(power.powerId);
    // Grading needs all three: a room kind with levels, a filled slot, and the viewer being the
    // master.
    level->setVisible(rules_.levels && filled && master);
    level->addClickEventListener([this](engine::Widget* w) { OnButton_Level(w); });
}

// The number of son goes with the dialog and comes back as the code in OnSonResult. The hall's
// _Son starts at 0 too, so a code has meaning only to the scene that opened the dialog.
CommonBasisScene* Room_Lobby::OpenSon(_Son son, std::vector<int> params) {
    return OpenSonWith(static_cast<int>(son), std::move(params), [son]() -> std::shared_ptr<CommonBasisScene> {
        switch (son) {
        case _Son::Level: return LevelDialog::create();
        case _Son::Power: return PowerDialog::create();
        case _Son::Corps: return CorpsDialog::create();
        case _Son::MessBox: return MessBoxDialog::create();
        }
        return nullptr;
    });
}
