#pragma once
// Hands a city to an ally (map-view dialog kind 1), opened with (city id):
// the friendly powers other than the player's own, one row each; "Button_ok"
// sends the hand-over to the chosen one and closes the dialog.
#include <cstdint>
#include <memory>

#include "war_view/WarDialogCity.h"

namespace engine {
class ListView;
}

class UiScene_CityChange : public WarCityDialog {
public:
    static std::shared_ptr<UiScene_CityChange> create();
    void OpenInit() override;

private:
    bool init();
    void CreateLVMaster();
    void OnButton_ok();

    int32_t selectedPower_ = 0;  // 0 until a row is chosen
    engine::Node* masterTemplate_ = nullptr;
    engine::ListView* master_ = nullptr;
};
