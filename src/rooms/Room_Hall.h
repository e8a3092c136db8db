#pragma once
// The room hall: one tab per room kind, the rooms of the tab, and the ways to
// create, join and refresh. Opened with (tab). When the server puts the
// player into a room (150), the hall opens the lobby of the room's kind.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "app/CommonBasisScene.h"
#include "app/ShellText.h"

namespace engine {
class CheckBox;
class ListView;
class Node;
class Text;
class Widget;
} // namespace engine

class Room_Hall : public CommonBasisScene {
public:
    enum class _Son { RoomSet = 0, MonarchSet = 1, RoomCampaign = 2, MonarchCampaign = 3, HegemonyCampaign = 4 };

    static std::shared_ptr<Room_Hall> create();
    // The id of the player's own hegemony, whose rooms the hegemony tab shows
    // in green; 0 (none) until the monarch data says otherwise.
    static std::function<int32_t()>& OwnHegemonyId();

    void OpenInit() override;
    int TitleText() const override { return ShellText::kTitleRoomHall; }

    void OnButton_back(engine::Widget* sender);
    void OnButton_update(engine::Widget* sender);
    void OnButton_addRoom(engine::Widget* sender);
    void OnButton_createRoom(engine::Widget* sender);
    void OnCheckBox_select(engine::Widget* sender);
    void SEC_UI_UPDATE();
    CommonBasisScene* OpenSon(_Son son, std::vector<int> params = {});

    int32_t GetTab() const { return tab_; }
    int32_t GetSelectedRoom() const { return selectedRoom_; }

protected:
    void OnMessage(unsigned short type, Sm_r& reader) override;
    void OnEvent(TransmitterNews& news) override;
    void OnSonResult(int code, const DialogResult& result) override;

private:
    bool init();
    void ShowTab(int32_t tab);
    void CreateLVRoom();
    void LVRoomSelectItem(engine::Widget* row);
    int32_t OpenTab() const;

    engine::ListView* rooms_ = nullptr;
    engine::Node* roomTemplate_ = nullptr;
    engine::Text* title_ = nullptr;
    engine::Text* tips_ = nullptr;
    engine::Text* timer_ = nullptr;
    std::map<int32_t, engine::CheckBox*> tabs_;
    int32_t selectedRoom_ = 0;
    int32_t tab_ = 0;
};
