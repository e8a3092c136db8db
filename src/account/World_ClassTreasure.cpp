/*
 * Shows the known class treasures as a list that grows while the player scrolls, and lets him buy
 * one or open the creation dialog. Each row carries its treasure's id as its tag; paging,
 * selection and buying all start from that tag and look the treasure up again, so no row keeps a
 * pointer to a record. A purchase passes from the row's button to the message box, and only its
 * confirmed result sends the request. The list changes when the treasures arrive again, not when
 * the request goes out.
 */
#include "account/World_ClassTreasure.h"

#include <algorithm>
#include <iterator>

#include "account/AccountPrices.h"
#include "account/ClassTreasure_Create.h"
#include "account/ClassTreasureView.h"
#include "account/UserManager.h"
#include "app/ExternFormat.h"
#include "common_ui/DialogKeys.h"
#include "common_ui/ListRows.h"
#include "common_ui/MessBoxDialog.h"
#include "common_ui/UiText.h"
#include "data/XmlManager.h"
#include "engine/controls.h"
#include "engine/list_view.h"
#include "engine/text.h"
#include "engine/widget.h"
#include "net/MessageNumber.h"
#include "net/ServerMessage.h"

namespace {
constexpr int kTextBuyTitle = 52169;
constexpr int kTextBuyMessage = 52170;
constexpr int kShownTerritories = 3;
} // namespace

std::shared_ptr<World_ClassTreasure> World_ClassTreasure::create() {
    auto dialog = std::make_shared<World_ClassTreasure>();
    return dialog->init() ? dialog : nullptr;
}

bool World_ClassTreasure::init() {
    LoadRoot("world/World_ClassTreasure.csb");
    engine::Panel* win = Seek<engine::Panel>("Panel_win");
    Seek<engine::Button>("Button_back", win)->addClickEventListener([this](engine::Widget* w) { OnButton_back(w); });
    Seek<engine::Button>("Button_0", win)->addClickEventListener([this](engine::Widget* w) { OnButton_0(w); });
    engine::Panel* b = Seek<engine::Panel>("Panel_b", win);
    list_ = Seek<engine::ListView>("ListView_treasure", b);
    list_->addScrollViewEventListener([this](engine::ListView*, engine::ScrollEventType type) {
        // Reaching the end asks for three more rows; once the lowest id is shown the call adds
        // nothing.
        if (type == engine::ScrollEventType::ScrollToBottom) AddLVTreasure(kMoreRows);
    });
    rowTemplate_ = Seek<engine::Panel>("Panel_treasure", b);
    // Rows are made from this panel, so the panel itself stays hidden.
    rowTemplate_->setVisible(false);
    tips_ = Seek<engine::Text>("Text_tips", b);
    // The handler ignores its sender, so null is fine for a key press.
    BindDialogKeys(*this, [this] { OnButton_back(nullptr); });
    return true;
}

void World_ClassTreasure::OnMessage(unsigned short type, Sm_r&) {
    if (type == net::ToClient::kClassTreasures) CreateLVTreasure();
}

void World_ClassTreasure::CreateLVTreasure() {
    // The old rows must go first: AddLVTreasure continues below the last row it finds, and only an
    // empty list makes it start at the highest id.
    list_->removeAllItems();
    AddLVTreasure(kFirstRows);
}

void World_ClassTreasure::AddLVTreasure(int n) {
    const auto& treasures = UserManager::Instance()->classTreasures;
    // Below the last row shown while its class treasure still exists, else
    // from the highest id.
    auto next = treasures.end();
    if (const std::size_t shown = list_->getItemCount(); shown > 0) {
        const int lastId = list_->getItem(shown - 1)->getTag();
        if (treasures.count(lastId)) next = treasures.find(lastId);
    }
    const auto select = [this](engine::Widget* row) { LVTreasureSelectItem(row); };
    // The iterator stands just above the next row to add, so it steps back before it is used. With
    // ids 1 to 25 the first call adds 25 down to 16 and the next, for three rows, 15 to 13.
    // Reaching begin() means no lower id is left, which also covers an empty map.
    for (int added = 0; added < n && next != treasures.begin(); ++added) {
        --next;
        FillRow(list_rows::Add(list_, rowTemplate_, next->first, select), next->first);
    }
}

void World_ClassTreasure::FillRow(engine::Widget* row, int id) {
    UserManager* users = UserManager::Instance();
    int grade = 0;
    float factor = 0;
    // Looked up for the player himself, since the grade depends on who is looking. The call fills
    // grade, which sets the colour and the price below; factor is required by the call but not
    // used here.
    const ClassTreasureObject* treasure = users->GetClassTreasureQuality(users->GetOwnUserId(), id, grade, factor);
    if (!treasure) return;
    // The grade is clamped for the colour only; the price is worked out from the unclamped grade.
    const engine::Color3B colour = ui_text::QualityColour(ui_text::ClampQuality(grade));
    list_rows::SetText(row, "Text_code", externToString(treasure->code), colour);
    list_rows::SetText(row, "Text_userId", ui_text::NameWithId(treasure->name, treasure->creator), colour);
    class_treasure_view::SetIcon(row->findByPath("Image_icon"), treasure->skill);
    list_rows::SetText(row, "Text_skillName", treasure->skill ? treasure->skill->name : "", colour);
    for (int i = 0; i < kShownTerritories; ++i) {
        const auto at = static_cast<std::size_t>(i);
        // The size is checked before the access, so a treasure with two territories leaves the
        // third text blank. Territories after the third are not shown.
        const xmlTerritory* territory =
            at < treasure->territories.size() ? XmlManager::Instance()->GetxmlTerritory(treasure->territories[at]) : nullptr;
        list_rows::SetText(row, "Text_territory" + externToString(i), territory ? territory->name : "", colour);
    }
    engine::Widget* buy = list_rows::Widget(row, "Button_buy");
    // The button needs its own tag, because the click handler receives the button and not the row.
    buy->setTag(id);
    buy->addClickEventListener([this](engine::Widget* w) { OnButton_buy(w); });
    // The server never pays a buyer: a price below nothing is shown as nothing.
    list_rows::SetText(row, "Text_buMoney",
                       externToString(std::max(0, UserManager::GetBuyClassTreasureUMoney(grade, treasure->code))));
}

void World_ClassTreasure::LVTreasureSelectItem(engine::Widget* row) {
    UserManager* users = UserManager::Instance();
    int grade = 0;
    float factor = 0;
    const ClassTreasureObject* treasure =
        users->GetClassTreasureQuality(users->GetOwnUserId(), row->getTag(), grade, factor);
    // A treasure that has gone since the row was drawn clears the text instead of leaving the
    // previous description.
    tips_->setString(treasure ? class_treasure_view::Description(treasure->skill, grade) : "");
}

void World_ClassTreasure::OnButton_buy(engine::Widget* sender) {
    // The id travels as the fourth parameter, behind the button set and the two texts, so the
    // purchase does not depend on the row still being there when the player answers.
    OpenSon(_Son::MessBox, {MessBoxDialog::kOkCancel, kTextBuyTitle, kTextBuyMessage, sender->getTag()});
}

void World_ClassTreasure::OnSonResult(int code, const DialogResult& result) {
    // The creation dialog's result also arrives here and is passed over, as is a cancelled
    // purchase.
    if (code != static_cast<int>(_Son::MessBox) || !result.confirmed) return;
    // The id comes from the dialog's first returned value, not from the list, which may have been
    // redrawn meanwhile.
    const int id = result.Value(0);
    SendUser(net::kRouteWorld, net::ToServer::kBuyClassTreasure, [id](Sm_w& w) { return w.WriteBuff32(id) != 0; });
}

void World_ClassTreasure::OnButton_0(engine::Widget*) { OpenSon(_Son::Create); }

CommonBasisScene* World_ClassTreasure::OpenSon(_Son son, std::vector<int> params) {
    return OpenSonWith(static_cast<int>(son), std::move(params), [son]() -> std::shared_ptr<CommonBasisScene> {
        switch (son) {
        case _Son::Create: return ClassTreasure_Create::create();
        case _Son::MessBox: return MessBoxDialog::create();
        }
        // Reached only by a value outside the enum; both kinds return above.
        return nullptr;
    });
}

void World_ClassTreasure::OnButton_back(engine::Widget*) { Close(); }
