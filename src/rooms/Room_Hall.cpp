/*
 * Lists the rooms held by RoomManager one tab at a time and turns the buttons into room requests.
 * init wires the widgets once; OpenInit then draws the opening tab and asks for a fresh list,
 * whose arrival in OnMessage draws again. Drawing reads tab_, and picking a row writes
 * selectedRoom_, which the join button later sends. Creating a room goes through a son dialog
 * whose answer returns to OnSonResult, except for the hegemony kind, which is requested at once.
 * The lobby opens when the server reports that the player has entered a room, not when the button
 * is pressed.
 */
#include "rooms/Room_Hall.h"

#include "app/EventCode.h"
#include "app/TransmitterNews.h"
#include "common_ui/DialogKeys.h"
#include "common_ui/ListRows.h"
#include "common_ui/UiText.h"
#include "data/XmlManager.h"
#include "engine/controls.h"
#include "engine/list_view.h"
#include "engine/text.h"
#include "engine/widget.h"
#include "net/MessageNumber.h"
#include "rooms/HegemonyClock.h"
#include "rooms/RoomManager.h"
#include "rooms/RoomRequestSender.h"
#include "rooms/Room_Lobby.h"
#include "rooms/Room_MonarchSetDialog.h"
#include "rooms/Room_RoomSet.h"

namespace {
constexpr int kTextSlots = 51015;
// First of a run of text ids indexed by tab: tab 2 reads 52095 + 2 = 52097. The tips start right
// after it at 52098, so a fourth kind would run into them.
constexpr int kTextKindFirst = 52095;
constexpr int kTextTabTipsFirst = 52098;
constexpr int kTabCount = 3;
constexpr engine::Color3B kRowColour{139, 105, 20};
constexpr engine::Color3B kOwnHegemonyColour{0, 255, 0};

} // namespace

std::shared_ptr<Room_Hall> Room_Hall::create() {
    auto hall = std::make_shared<Room_Hall>();
    return hall->init() ? hall : nullptr;
}

// Returned by reference so that other code can replace the provider; the function-local static is
// one object shared by every hall.
std::function<int32_t()>& Room_Hall::OwnHegemonyId() {
    static std::function<int32_t()> provider = [] { return 0; };
    return provider;
}

bool Room_Hall::init() {
    LoadRoot("room/Room_Hall.csb");
    engine::Panel* win = Seek<engine::Panel>("Panel_win");
    engine::Panel* b = Seek<engine::Panel>("Panel_b", win);
    Seek<engine::Button>("Button_back", win)->addClickEventListener([this](engine::Widget* w) { OnButton_back(w); });
    Seek<engine::Button>("Button_createRoom", b)->addClickEventListener([this](engine::Widget* w) {
        OnButton_createRoom(w);
    });
    Seek<engine::Button>("Button_addRoom", b)->addClickEventListener([this](engine::Widget* w) {
        OnButton_addRoom(w);
    });
    Seek<engine::Button>("Button_update", b)->addClickEventListener([this](engine::Widget* w) {
        OnButton_update(w);
    });
    // The tag carries the kind to OnCheckBox_select, and the key in tabs_ is the same number. The
    // event type is ignored: a click that unticks the open tab goes through ShowTab too, which
    // ticks it again.
    for (int32_t kind = 0; kind < kTabCount; ++kind) {
        engine::CheckBox* box = Seek<engine::CheckBox>("CheckBox_select" + std::to_string(kind), b);
        box->setTag(kind);
        box->addEventListener([this](engine::CheckBox* sender, engine::CheckBoxEventType) { OnCheckBox_select(sender); });
        tabs_[kind] = box;
    }
    rooms_ = Seek<engine::ListView>("ListView_room", b);
    roomTemplate_ = Seek<engine::Panel>("Panel_room", b);
    roomTemplate_->setVisible(false);
    title_ = Seek<engine::Text>("Text_table", b);
    tips_ = Seek<engine::Text>("Text_tips", b);
    timer_ = Seek<engine::Text>("Text_timerST", b);
    // Escape leaves the hall, but not from under a lobby: the player would
    // stay in the room.
    BindDialogKeys(*this, [this] {
        if (!IsSon()) OnButton_back(nullptr);
    });
    return true;
}

int32_t Room_Hall::OpenTab() const {
    const std::vector<int>& params = GetOpenParams();
    return params.empty() ? 0 : params[0];
}

// The rooms already held are drawn first, so the hall has content while the requested list is on
// its way.
void Room_Hall::OpenInit() {
    ShowTab(OpenTab());
    OnButton_update(nullptr);
}

void Room_Hall::OnButton_back(engine::Widget*) { Close(); }

void Room_Hall::OnButton_update(engine::Widget*) { SendRoomRequest(RoomRequest::RoomList()); }

// Room id 0 stands for no selection, and then nothing is sent.
void Room_Hall::OnButton_addRoom(engine::Widget*) {
    if (selectedRoom_ != 0) SendRoomRequest(RoomRequest::JoinRoom(selectedRoom_));
}

// Normal and monarch rooms need a choice first, so their request waits for OnSonResult. A hegemony
// room has nothing to choose.
void Room_Hall::OnButton_createRoom(engine::Widget*) {
    switch (static_cast<_FightType>(tab_)) {
    case _FightType::Normal: OpenSon(_Son::RoomSet); return;
    case _FightType::Monarch: OpenSon(_Son::MonarchSet); return;
    case _FightType::Hegemony: SendRoomRequest(RoomRequest::HegemonyRoom()); return;
    }
}

void Room_Hall::OnCheckBox_select(engine::Widget* sender) { ShowTab(sender->getTag()); }

// tab_ has to be set before CreateLVRoom, which filters by it. The loop visits every box so that
// the others are unticked; the list and texts are redone just for the matching one.
void Room_Hall::ShowTab(int32_t tab) {
    tab_ = tab;
    for (auto& [kind, box] : tabs_) {
        box->setSelected(kind == tab);
        if (kind != tab) continue;
        CreateLVRoom();
        title_->setString(ui_text::Get(kTextKindFirst + tab));
        tips_->setString(ui_text::Get(kTextTabTipsFirst + tab));
    }
}

void Room_Hall::CreateLVRoom() {
    // The deadline belongs to the hegemony tab alone. SEC_UI_UPDATE keeps writing the text while
    // it is hidden, so it is current when that tab opens.
    timer_->setVisible(tab_ == static_cast<int32_t>(_FightType::Hegemony));
    rooms_->removeAllItems();
    const auto select = [this](engine::Widget* row) { LVRoomSelectItem(row); };
    // An empty std::function throws when called, so a provider that was cleared counts as id 0.
    const int32_t ownHegemony = OwnHegemonyId() ? OwnHegemonyId()() : 0;
    for (const auto& [id, room] : RoomManager::Instance()->rooms) {
        // The row takes its name and slot total from the pattern, so a room without one is left
        // out.
        if (room.type != tab_ || room.pattern == nullptr) continue;
        engine::Widget* row = list_rows::Add(rooms_, roomTemplate_, id, select);
        list_rows::SetText(row, "Text_table", room.pattern->name);
        list_rows::SetText(row, "Text_type", ui_text::Get(kTextKindFirst + room.type));
        // A free-slot count the room's pattern cannot hold shows no count rather than a wrong one.
        const int32_t slots = room.pattern->sideTotal;
        // With sideTotal 8 and 3 free slots the text gets 5 and 8; with 9 free slots it stays
        // empty.
        const bool countKnown = room.freeSlots >= 0 && room.freeSlots <= slots;
        list_rows::SetText(row, "Text_userNum",
                           countKnown ? ui_text::Format(kTextSlots, slots - room.freeSlots, slots) : std::string());
        list_rows::SetText(row, "Text_master", ui_text::NameWithId(room.masterName, room.masterId));
        // The emptiness test must precede front(), which is undefined on an empty container. The
        // test for 0 keeps a player without a hegemony from matching a room whose first value is
        // 0.
        const bool own = room.type == static_cast<int32_t>(_FightType::Hegemony) && !room.values.empty() &&
                         ownHegemony != 0 && room.values.front() == ownHegemony;
        list_rows::ColourChildren(row, own ? kOwnHegemonyColour : kRowColour);
    }
    list_rows::ChooseFirst(rooms_, select);
}

// The tag is the room id that CreateLVRoom gave to list_rows::Add. Nothing else in the class
// writes selectedRoom_.
void Room_Hall::LVRoomSelectItem(engine::Widget* row) { selectedRoom_ = row->getTag(); }

void Room_Hall::SEC_UI_UPDATE() { timer_->setString(HegemonyTimeLeftText()); }

void Room_Hall::OnMessage(unsigned short type, Sm_r&) {
    if (type == net::ToClient::kRoomList) {
        ShowTab(OpenTab());
        return;
    }
    if (type != net::ToClient::kRoomEntered) return;
    const RoomObject* room = RoomManager::Instance()->Get();
    if (!room) return;
    // The room's own type picks the lobby, not tab_, so the right lobby opens whichever tab is
    // showing.
    switch (static_cast<_FightType>(room->type)) {
    case _FightType::Normal: OpenSon(_Son::RoomCampaign); return;
    case _FightType::Monarch: OpenSon(_Son::MonarchCampaign); return;
    case _FightType::Hegemony: OpenSon(_Son::HegemonyCampaign); return;
    }
}

void Room_Hall::OnEvent(TransmitterNews& news) {
    if (news.GetCode() == EventCode::ClockTick) SEC_UI_UPDATE();
}

// code is the _Son value that OpenSon handed over. The lobbies' codes match neither test, so their
// answers send nothing. Value(0) is the pattern id from the room set dialog or the territory id
// from the monarch one.
void Room_Hall::OnSonResult(int code, const DialogResult& result) {
    if (!result.confirmed) return;
    if (code == static_cast<int>(_Son::RoomSet)) SendRoomRequest(RoomRequest::CreateRoom(result.Value(0)));
    if (code == static_cast<int>(_Son::MonarchSet)) SendRoomRequest(RoomRequest::CreateMonarchRoom(result.Value(0)));
}

CommonBasisScene* Room_Hall::OpenSon(_Son son, std::vector<int> params) {
    return OpenSonWith(static_cast<int>(son), std::move(params), [son]() -> std::shared_ptr<CommonBasisScene> {
        switch (son) {
        case _Son::RoomSet: return Room_RoomSet::create();
        case _Son::MonarchSet: return Room_MonarchSetDialog::create();
        case _Son::RoomCampaign: return Room_RoomCampaign::create();
        case _Son::MonarchCampaign: return Room_MonarchCampaign::create();
        case _Son::HegemonyCampaign: return Room_HegemonyCampaign::create();
        }
        return nullptr;
    });
}
