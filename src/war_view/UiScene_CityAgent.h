#pragma once
// The city's standing orders (map-view dialog kind 3), opened with (city id):
// up to five buildings and five recruit kinds to queue again and again, per
// resource kind a percentage to ship, and the city the shipments go to.
// "Button_ok" sends the whole set as one order and closes the dialog.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "war_view/WarDialogCity.h"
#include "war/WarCity.h"
#include "war_view/PercentSliders.h"

namespace engine {
class ListView;
}

class UiScene_CityAgent : public WarCityDialog {
public:
    // The most entries of the build list and of the recruit list.
    static constexpr size_t kListLimit = 5;

    static std::shared_ptr<UiScene_CityAgent> create();
    void OpenInit() override;

private:
    // What a row of the two choice lists and the two order lists stands for.
    enum class Entry { Building, Recruit };

    bool init();
    void CreateLVAgent0(const WarCity& city);
    void CreateLVAgent1();
    void UpdateLVMoney();
    engine::NodePtr EntryRow(Entry entry, int32_t id) const;
    void OnChoiceRow(Entry entry, int32_t id);
    void OnOrderRow(Entry entry, engine::Node* row);
    void OnCityRow(engine::Node* row);
    void OnButton_city0();
    void OnButton_ok();

    // The working copy of the city's standing orders; the percentages are
    // kept by the sliders until the order is built.
    WarCity::Agent agent_;
    PercentSliders sliders_;
    engine::Node* entryTemplate_ = nullptr;
    engine::ListView* building_ = nullptr;
    engine::ListView* buildingAgent_ = nullptr;
    engine::ListView* recruit_ = nullptr;
    engine::ListView* recruitAgent_ = nullptr;
    engine::Node* moneyTemplate_ = nullptr;
    engine::ListView* money_ = nullptr;
    engine::ListView* soldier_ = nullptr;
    engine::Node* cityTemplate_ = nullptr;
    engine::ListView* city_ = nullptr;
};
