#pragma once
// The slot editor of a room. Opened with (choice mask, power id): the mask's
// bits allow 1 empty, 2 lock, 4 computer, 8 a player of the room (from the
// list), 16 one of the player's corps (from the list). Each choice answers
// (1, (power id, mode, argument)) with the slot modes of the room requests;
// Cancel closes without an answer.
#include <memory>

#include "app/CommonBasisScene.h"

namespace engine {
class ListView;
class Node;
class Widget;
} // namespace engine

class PowerDialog : public CommonBasisScene {
public:
    enum Choice { kEmpty = 1, kLock = 2, kComputer = 4, kPlayer = 8, kCorps = 16 };
    // The masks of the lobbies: every choice, and no player or computer.
    static constexpr int kRoomMask = kEmpty | kLock | kComputer | kPlayer | kCorps;
    static constexpr int kCampaignMask = kEmpty | kLock | kCorps;

    static std::shared_ptr<PowerDialog> create();
    void OpenInit() override;

    void OnButton_null(engine::Widget* sender);
    void OnButton_lock(engine::Widget* sender);
    void OnButton_heroXml(engine::Widget* sender);
    void OnButton_power(engine::Widget* sender);
    void OnButton_corps(engine::Widget* sender);
    void OnButton_cancel(engine::Widget* sender);

    int GetSelectedSlot() const { return selectedSlot_; }
    int GetSelectedCorps() const { return selectedCorps_; }

private:
    bool init();
    void CreateLVPower();
    void CreateLVCorps();
    void Answer(int mode, int argument);

    engine::Node* panelB_ = nullptr;
    engine::ListView* players_ = nullptr;
    engine::Node* playerTemplate_ = nullptr;
    engine::ListView* corps_ = nullptr;
    engine::Node* corpsTemplate_ = nullptr;
    int selectedSlot_ = 0;
    int selectedCorps_ = 0;
};
