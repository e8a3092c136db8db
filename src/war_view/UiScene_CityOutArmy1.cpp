/*
 * Lets the player choose what percent of each resource of an own city marches, and reports the
 * choice to the opener as one flat list of numbers. init wires the widgets, OpenInit has sliders_
 * fill both lists, and the callback given to sliders_ runs UpdateLVMoney to refresh the figures.
 * The percentages live in sliders_, while the city is looked up anew at each use.
 */
#include "war_view/UiScene_CityOutArmy1.h"

#include <string>
#include <vector>

#include "app/ExternFormat.h"
#include "data/XmlManager.h"
#include "engine/controls.h"
#include "engine/list_view.h"
#include "war/WarArith.h"
#include "war/WarCity.h"
#include "war_view/WarDialogCity.h"
#include "war_view/WarDialogRows.h"

using namespace wardialog;

namespace {

constexpr int kTextOutOf = 51015;

}  // namespace

std::shared_ptr<UiScene_CityOutArmy1> UiScene_CityOutArmy1::create() {
    auto dialog = std::make_shared<UiScene_CityOutArmy1>();
    return dialog->init() ? dialog : nullptr;
}

bool UiScene_CityOutArmy1::init() {
    LoadRoot("war/UiScene_CityOutArmy1.csb");
    engine::Panel* win = Seek<engine::Panel>("Panel_win");
    Seek<engine::Button>("Button_back", win)->addClickEventListener([this](engine::Widget*) { Close(); });
    Seek<engine::Button>("Button_next", win)->addClickEventListener([this](engine::Widget*) { OnButton_next(); });
    engine::Panel* soldiers = Seek<engine::Panel>("Panel_soldier", win);
    engine::Panel* moneys = Seek<engine::Panel>("Panel_money", win);
    soldier_ = Seek<engine::ListView>("ListView_soldier", soldiers);
    money_ = Seek<engine::ListView>("ListView_money", moneys);
    moneyTemplate_ = Seek<engine::Panel>("Panel_money", moneys);
    moneyTemplate_->setVisible(false);
    sliders_.BindCategoryButtons(Seek<engine::Button>("Button_money0", moneys),
                                 Seek<engine::Button>("Button_money1", moneys),
                                 Seek<engine::Button>("Button_soldier0", soldiers),
                                 Seek<engine::Button>("Button_soldier1", soldiers));
    return true;
}

void UiScene_CityOutArmy1::OpenInit() {
    const WarCity* city = FindFriendlyCity(CityId());
    if (!city) return;
    // An ally's city passes the check above but fails this one, so OnButton_next reports an empty
    // list at once and no rows are built.
    if (!FindOwnCity(CityId())) {
        OnButton_next();  // the hero step may replace this dialog meanwhile
        return;
    }
    sliders_.Create(moneyTemplate_, money_, soldier_, {}, [this] { UpdateLVMoney(); });
    UpdateLVMoney();
}

void UiScene_CityOutArmy1::UpdateLVMoney() {
    const WarCity* city = FindOwnCity(CityId());
    const std::string format = XmlManager::Instance()->GetText(kTextOutOf);
    for (engine::ListView* list : {money_, soldier_})
        ForEachRow(list, [&](engine::Node& row) {
            // The row's tag is its resource kind. If the city was lost meanwhile, the stock counts
            // as 0 instead of keeping an outdated figure.
            const int32_t stock = city ? city->Amount(row.getTag()) : 0;
            // What leaves is the war's share of the stock at the stored percent.
            const int32_t taken = war::Percent(stock, sliders_.PercentOf(row.getTag()));
            SetRowText(&row, "Text_num", externToSprintf(format.c_str(), taken, stock));
        });
}

void UiScene_CityOutArmy1::OnButton_next() {
    // When the city is gone or no longer friendly, nothing is reported and the dialog stays open.
    if (!FindFriendlyCity(CityId())) return;
    std::vector<int32_t> values;
    if (FindOwnCity(CityId())) {
        // Kinds and percents alternate: kind 3 at 50 and kind 7 at 0 give 3, 50, 7, 0.
        for (const auto& [kind, percent] : sliders_.Percentages()) {
            values.push_back(kind);
            values.push_back(percent);
        }
    }
    // The hero step may remove this dialog while it handles the report:
    // nothing of this dialog is touched after it.
    ReportToOpener(DialogResult::Confirm(std::move(values)));
}
