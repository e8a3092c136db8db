#pragma once
// The second step of sending an army out (child kind 0 of the hero step),
// opened with (city id): how much of each of the city's moneys and soldiers
// goes with the heroes. "Button_next" hands the (kind, percent) pairs back to
// the hero step. Heroes leaving an ally's city take none of its stock, so for
// such a city the step hands back no pairs as soon as it opens.
#include <cstdint>
#include <memory>

#include "war_view/WarDialogCity.h"
#include "war_view/PercentSliders.h"

namespace engine {
class ListView;
}

class UiScene_CityOutArmy1 : public WarCityDialog {
public:
    static std::shared_ptr<UiScene_CityOutArmy1> create();
    void OpenInit() override;

private:
    bool init();
    void UpdateLVMoney();
    // Reports the pairs in ascending kind order, those set to 0 included.
    void OnButton_next();

    PercentSliders sliders_;
    engine::Node* moneyTemplate_ = nullptr;
    engine::ListView* money_ = nullptr;
    engine::ListView* soldier_ = nullptr;
};
