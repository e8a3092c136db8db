#pragma once
// The city interior (map-view dialog kind 0), opened with (city id): the
// city's moneys and soldiers, its buildings and recruitable kinds with their
// costs and yields, and its two production queues with the head's progress.
// Tapping a building or a kind queues it, tapping a queue entry cancels it;
// each tap sends one order and the lists change when the war applies it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "war_view/WarDialogCity.h"
#include "war/WarOrders.h"

class WarCity;
namespace engine {
class ListView;
class Text;
}  // namespace engine

// The progress of a queue's head in percent: (T - r) / T x 100 for a timer
// of T frames with r left, 0 when T is 0 or less, kept within 0 to 100.
float QueueHeadProgress(int32_t total, int32_t remaining);
// The bonus percent a hero attribute a brings to building or recruiting: the
// whole part of ((0.7 a)^2 x 0.0001 + a x 0.01) x 0.5 x 100.
int32_t HeroBonusPercent(int32_t a);

class UiScene_CityInterior : public WarCityDialog {
public:
    static std::shared_ptr<UiScene_CityInterior> create();
    void OpenInit() override;

protected:
    // Frame update: the progress bars; production changed in this city: everything.
    void OnEvent(TransmitterNews& news) override;

private:
    bool init();
    void UpdateInfo();
    void FrameUpdateInfo();
    void ShowNothing();
    void CreateLVBuilding(const WarCity& city);
    void CreateLVRecruit(const WarCity& city);
    void CreateLVMoney();
    // One row per queue position, tagged with it, showing the queued kind's icon.
    void CreateLVProduce(engine::ListView* list, const engine::Node* rowTemplate, const std::vector<int32_t>& queue,
                         war::OrderKind cancel, const std::function<std::string(int32_t)>& iconOf);
    void CreateLVBuildingProduce(const WarCity& city);
    void CreateLVRecruitProduce(const WarCity& city);
    void UpdateLVMoney(const WarCity& city);
    void UpdateCityHero(const WarCity& city);
    void UpdateLVBuilding(const WarCity& city);
    void UpdateLVRecruit(const WarCity& city);
    // A row that sends `kind` with the row's tag when a touch ends on it.
    void BindOrderRow(engine::Node& row, engine::ListView* list, war::OrderKind kind);
    void OnOrderRow(engine::Node* row, engine::ListView* list, war::OrderKind kind);

    engine::ListView* money_ = nullptr;
    engine::ListView* soldier_ = nullptr;
    engine::Node* moneyTemplate_ = nullptr;
    engine::ListView* building_ = nullptr;
    engine::Node* buildingTemplate_ = nullptr;
    engine::ListView* buildingProduce_ = nullptr;
    engine::Node* buildingProduceTemplate_ = nullptr;
    engine::ListView* recruit_ = nullptr;
    engine::Node* recruitTemplate_ = nullptr;
    engine::ListView* recruitProduce_ = nullptr;
    engine::Node* recruitProduceTemplate_ = nullptr;
    engine::Text* attribute2_ = nullptr;
    engine::Text* maxLevel_ = nullptr;
    engine::Text* attribute3_ = nullptr;
    engine::Text* speedUp_ = nullptr;
    bool showing_ = false;  // false while the city is gone
};
