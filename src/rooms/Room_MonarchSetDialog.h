#pragma once
// The territory dialog of a new monarch room: the player's territories that
// hold a value, and the enemy levels of the selected territory's pattern
// level. OK answers (1, (territory id)) once one is selected; Cancel answers (0).
#include <cstdint>
#include <memory>

#include "app/CommonBasisScene.h"

namespace engine {
class ListView;
class Node;
class Widget;
} // namespace engine

class Room_MonarchSetDialog : public CommonBasisScene {
public:
    static std::shared_ptr<Room_MonarchSetDialog> create();
    void OpenInit() override;

    void CreateLVTerritory();
    void onButton_ok(engine::Widget* sender);
    void OnButton_cancel(engine::Widget* sender);
    int32_t GetSelectedTerritory() const { return selectedTerritory_; }

private:
    bool init();
    void LVTerritorySelectItem(engine::Widget* row);

    engine::ListView* territories_ = nullptr;
    engine::Node* territoryTemplate_ = nullptr;
    engine::ListView* levels_ = nullptr;
    engine::Node* levelTemplate_ = nullptr;
    int32_t selectedTerritory_ = 0;
};
