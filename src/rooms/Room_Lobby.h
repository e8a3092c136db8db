#pragma once
// The lobby of a room while its players prepare a war: the room's slots with
// their owners, types, levels and samsara skills; the corps each player
// brings, ready, the master's slot and level settings, and the start. The
// three room kinds share this screen and differ in the rules below.
#include <cstdint>
#include <memory>

#include "app/CommonBasisScene.h"
#include "app/ShellText.h"
#include "rooms/RoomWire.h"

namespace engine {
class ListView;
class Node;
class Text;
class Widget;
} // namespace engine
struct RoomObject;
struct RoomPower;

class Room_Lobby : public CommonBasisScene {
public:
    enum class _Son { Level = 0, Power = 1, Corps = 2, MessBox = 3 };

    // How one room kind's lobby differs from the others.
    struct Rules {
        const char* layout;
        bool teamLists;          // a list per team, or one list of the slots not on team 1
        bool ready;              // the ready button and marks
        uint16_t startRequest;   // 0: no start button
        int powerMask;           // the choices of the slot editor
        uint16_t slotRequest;    // the slot editor's answer
        uint16_t corpsRequest;   // the corps dialog's answer for the player's own slot
        bool levels;             // the master grades the slots
        bool corpsOnCorpsSlots;  // the corps button also on the player's corps slots
        bool masterIsSlotZero;   // the master's label goes on the player slot with power id 0
        bool countdown;          // the hegemony deadline, and the administrative button
    };

    // Seconds the box of message 157 waits for the war's set-up.
    static constexpr float kWarStartWaitSeconds = 15.0f;

    void OpenInit() override;
    int TitleText() const override { return ShellText::kTitleLobby; }
    void update(float dt) override;

    void OnButton_back(engine::Widget* sender);
    void OnButton_ready(engine::Widget* sender);
    void OnButton_listGo(engine::Widget* sender);
    void OnButton_Corps(engine::Widget* sender);
    void OnButton_Level(engine::Widget* sender);
    void LVPowerSelectItem(engine::Widget* row);
    // Rebuilds the slot lists from the current room.
    void CreateLVPower();
    CommonBasisScene* OpenSon(_Son son, std::vector<int> params);

protected:
    explicit Room_Lobby(const Rules& rules) : rules_(rules) {}
    template <class T> static std::shared_ptr<T> Make() {
        auto lobby = std::make_shared<T>();
        return lobby->init() ? lobby : nullptr;
    }
    bool init();
    void OnMessage(unsigned short type, Sm_r& reader) override;
    void OnEvent(TransmitterNews& news) override;
    void OnSonResult(int code, const DialogResult& result) override;

private:
    void FillRow(engine::Node* row, const RoomObject& room, const RoomPower& power, int32_t self, bool master);
    bool IsMasterSlot(const RoomObject& room, const RoomPower& power) const;
    engine::ListView* ListOf(const RoomPower& power) const;
    // The room is gone: back to the world channel, and the lobby closes.
    void LeaveLobby();

    const Rules& rules_;
    engine::Node* panelB_ = nullptr;
    engine::ListView* lists_[2] = {nullptr, nullptr};
    engine::Node* rowTemplate_ = nullptr;
    engine::Widget* readyButton_ = nullptr;
    engine::Text* timer_ = nullptr;
    // The slot whose corps button opened the corps dialog.
    int32_t corpsSlot_ = 0;
    // Seconds left for the war's set-up (1000) after 157; below 0 while not waiting.
    float warStartWait_ = -1;
};

class Room_RoomCampaign : public Room_Lobby {
public:
    static const Rules kRules;
    Room_RoomCampaign() : Room_Lobby(kRules) {}
    static std::shared_ptr<Room_RoomCampaign> create();
};

class Room_MonarchCampaign : public Room_Lobby {
public:
    static const Rules kRules;
    Room_MonarchCampaign() : Room_Lobby(kRules) {}
    static std::shared_ptr<Room_MonarchCampaign> create();
};

class Room_HegemonyCampaign : public Room_Lobby {
public:
    static const Rules kRules;
    Room_HegemonyCampaign() : Room_Lobby(kRules) {}
    static std::shared_ptr<Room_HegemonyCampaign> create();
};
