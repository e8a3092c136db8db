/*
 * Writes a corps's funds figures into whichever panel is passed in, so that different screens can
 * share one display; it keeps no state and must be called again after the corps changes.
 */
#include "account/Corps_FundsView.h"

#include "account/CorpsRules.h"
#include "account/UserCorps.h"
#include "app/ExternFormat.h"
#include "common_ui/ListRows.h"
#include "common_ui/UiText.h"
#include "engine/controls.h"
#include "engine/node.h"

namespace corps_lists {

namespace {
constexpr int kTextFundsLevel = 10000;
} // namespace

void ShowFunds(engine::Node* panel, const UserCorps& corps) {
    // The bar is skipped if the node is missing or of another type. Level 50 of 200 gives 25
    // percent.
    if (auto* bar = dynamic_cast<engine::LoadingBar*>(panel->findByPath("LoadingBar_trend")))
        bar->setPercent(static_cast<float>(corps.fundsLevel) / static_cast<float>(corps_rules::kMaxFundsLevel) * 100.0f);
    list_rows::SetText(panel, "Text_funds", ui_text::Format(kTextFundsLevel, corps.fundsLevel));
    list_rows::SetText(panel, "Text_trend0", externToString(corps.GetFundsEconomic()));
    list_rows::SetText(panel, "Text_trend1", externToString(corps.GetFundsBattleLevel()));
}

} // namespace corps_lists
