#pragma once
// The first step of sending an army out (map-view dialog kind 2), opened with
// (city id): the heroes that lead it. "Button_next" opens the resource step
// (child kind 0); its pairs, or one of the four shortcuts, complete the army
// make-up, which goes to the opener as the confirmed values: the city id,
// then the make-up as war::ArmyMakeUp writes it. The opener then lets the
// player pick the destination and sends the order; it may remove this dialog
// and its child while it handles the report.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "war_view/WarDialogCity.h"
#include "war/WarOrders.h"

class WarCity;
class WarHero;
namespace engine {
class ListView;
}

class UiScene_CityOutArmy0 : public WarCityDialog {
public:
    enum class _Son { Resources = 0 };
    // Hero rows shown at first, and added each time the list is scrolled to its bottom.
    static constexpr size_t kFirstHeroRows = 15;
    static constexpr size_t kMoreHeroRows = 6;

    static std::shared_ptr<UiScene_CityOutArmy0> create();
    void OpenInit() override;

protected:
    // The resource step's pairs complete the make-up.
    void OnSonResult(int code, const DialogResult& result) override;

private:
    bool init();
    // Appends up to n hero rows after the last one shown.
    void AddLVHero(size_t n);
    engine::NodePtr HeroRow(const WarHero& hero) const;
    void RefreshMarks();
    void OnHeroRow(engine::Node* row);
    void OnHeroGoRow(engine::Node* row);
    void OnButton_next();
    void OnButton_all0();
    // "Button_all1" (soldiers, category 1) and "Button_all2" (money, category 0):
    // no heroes, the whole stock of the category of an own city.
    void OnButton_stock(int category);
    void OnButton_all3();
    // Every resource kind of one category (0 money, 1 soldiers; -1 both)
    // the city holds, at 100 percent.
    void TakeWholeStock(const WarCity& city, int category);
    // Reports the make-up. Nothing of this dialog may be touched after it.
    void NextGo();

    war::ArmyMakeUp makeUp_;
    engine::ListView* hero_ = nullptr;
    engine::Node* heroTemplate_ = nullptr;
    engine::ListView* heroGo_ = nullptr;
    engine::Node* heroGoTemplate_ = nullptr;
};
