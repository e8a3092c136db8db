/*
 * Lets the player pick a samsara skill for the corps named in the open parameters. CreateLVSamsara
 * fills the skill list for the current tab, LVSelectItem fills the hero list and both description
 * lines for the chosen skill, and OnButton_go sends a bind or an unbind request depending on the
 * skill's present state. The lists follow the server: a kSamsaraSkills or kCorps message rebuilds
 * them, which also drops the selection.
 */
#include "account/Corps_ToSamsaraDialog.h"

#include "account/Samsara_HeroSet.h"
#include "account/UserManager.h"
#include "app/CommonUiManager.h"
#include "common_ui/DialogKeys.h"
#include "common_ui/ListRows.h"
#include "common_ui/UiText.h"
#include "data/XmlManager.h"
#include "engine/controls.h"
#include "engine/list_view.h"
#include "engine/text.h"
#include "engine/widget.h"
#include "net/MessageNumber.h"
#include "net/ServerMessage.h"

namespace {
constexpr int kBindTabs = 2;
constexpr int kTabBound = 1;
} // namespace

std::shared_ptr<Corps_ToSamsaraDialog> Corps_ToSamsaraDialog::create() {
    auto dialog = std::make_shared<Corps_ToSamsaraDialog>();
    return dialog->init() ? dialog : nullptr;
}

bool Corps_ToSamsaraDialog::init() {
    LoadRoot("world/Corps_ToSamsaraDialog.csb");
    engine::Panel* win = Seek<engine::Panel>("Panel_win");
    engine::Panel* b = Seek<engine::Panel>("Panel_b", win);
    Seek<engine::Button>("Button_back", win)->addClickEventListener([this](engine::Widget* w) { OnButton_back(w); });
    list_ = Seek<engine::ListView>("ListView_samsara", b);
    rowTemplate_ = Seek<engine::Panel>("Panel_samsara", b);
    rowTemplate_->setVisible(false);
    heroes_ = Seek<engine::ListView>("ListView_hero", b);
    heroTemplate_ = Seek<engine::Panel>("Panel_hero", b);
    heroTemplate_->setVisible(false);
    tips_ = Seek<engine::Text>("Text_tips", b);
    tips1_ = Seek<engine::Text>("Text_tips1", b);
    tabs_.Bind([this, b](const std::string& name) { return Seek<engine::CheckBox>(name, b); }, kBindTabs,
               [this](int) { CreateLVSamsara(); });
    BindDialogKeys(*this, [this] { OnButton_back(nullptr); });
    return true;
}

int Corps_ToSamsaraDialog::CorpsId() const {
    // Without open parameters the id is 0, the same value that marks a skill as bound to no corps.
    const std::vector<int>& params = GetOpenParams();
    return params.empty() ? 0 : params[0];
}

void Corps_ToSamsaraDialog::OpenInit() {
    // The tab has to be set before the list is built, since CreateLVSamsara filters by Current()
    // and Show does not call back.
    tabs_.Show(0);
    CreateLVSamsara();
}

void Corps_ToSamsaraDialog::OnButton_back(engine::Widget*) { Close(); }

void Corps_ToSamsaraDialog::CreateLVSamsara() {
    list_->removeAllItems();
    // The heroes and both texts belong to the selected row, which disappears with the old list, so
    // they are cleared even when there is no user.
    heroes_->removeAllItems();
    tips_->setString("");
    tips1_->setString("");
    const UserObject* user = UserManager::Instance()->Get();
    if (!user) return;
    const bool bound = tabs_.Current() == kTabBound;
    const auto select = [this](engine::Widget* row) { LVSelectItem(row); };
    // All matching skills are added at once here, so this list needs no scroll listener.
    for (const auto& [id, samsara] : user->samsaras) {
        if ((samsara.corpsId != 0) != bound) continue;
        engine::Widget* row = list_rows::Add(list_, rowTemplate_, id, select);
        list_rows::SetText(row, "Text_samsaraName", samsara.skill ? samsara.skill->name : std::string());
        list_rows::SetText(row, "Text_corps", ui_text::CorpsName(samsara.corpsId), ui_text::CorpsColour(samsara.corpsId));
        if (auto* go = dynamic_cast<engine::Button*>(list_rows::Widget(row, "Button_go"))) {
            // A plain copy is captured because a structured binding cannot be captured by a lambda
            // before C++20.
            const int samsaraId = id;
            go->setTag(samsaraId);
            go->addClickEventListener([this, samsaraId](engine::Widget*) { OnButton_go(samsaraId); });
        }
    }
}

void Corps_ToSamsaraDialog::LVSelectItem(engine::Widget* row) {
    heroes_->removeAllItems();
    UserObject* user = UserManager::Instance()->Get();
    const UserSamsara* samsara = user ? user->GetSamsara(static_cast<unsigned>(row->getTag())) : nullptr;
    if (!samsara) return;
    // The heroes are compared with the corps this dialog was opened for, not with the one the
    // skill may be bound to. If that corps is not found, no hero is marked and the count stays 0.
    const UserCorps* corps = user->GetCorps(static_cast<unsigned>(CorpsId()));
    int inCorps = 0;
    for (const auto& [heroId, unused] : samsara->heroes) {
        engine::Widget* cell = list_rows::Add(heroes_, heroTemplate_, heroId);
        samsara_view::FillHeroCell(cell, *user, heroId);
        // Overlap gets a set holding this single hero, so a non-zero result concerns this hero
        // alone and can decide the cell's background.
        const bool marked = corps && samsara_view::Overlap(*corps, {{heroId, 0}}) != 0;
        inCorps += marked ? 1 : 0;
        if (auto* panel = dynamic_cast<engine::Panel*>(cell))
            panel->setBackGroundImage(marked ? CommonUiManager::kRowMarked : CommonUiManager::kRowNormal);
    }
    // With 5 heroes in the skill and 3 of them in the corps, this line gets 3 and 5, and the
    // effect text below is asked for 3 heroes.
    tips_->setString(samsara_view::CorpsShareLine(inCorps, static_cast<int>(samsara->heroes.size())));
    tips1_->setString(UserManager::GetSamsaraTips(samsara->skill, inCorps));
}

void Corps_ToSamsaraDialog::OnButton_go(int samsaraId) {
    UserObject* user = UserManager::Instance()->Get();
    const UserSamsara* samsara = user ? user->GetSamsara(static_cast<unsigned>(samsaraId)) : nullptr;
    if (!samsara) return;
    // A skill that is already bound is only released here, and binding it to this corps takes a
    // second press once it is free. The unbind request names the corps that holds the skill, not
    // the skill, and the dialog stays open for the refreshed list.
    if (samsara->corpsId != 0) {
        const int boundTo = samsara->corpsId;
        SendUser(net::kRouteWorld, net::ToServer::kUnbindCorpsSamsara, [boundTo](Sm_w& w) { return w.WriteBuff32(boundTo) != 0; });
        return;
    }
    const int corpsId = CorpsId();
    SendUser(net::kRouteWorld, net::ToServer::kBindSamsaraToCorps, [samsaraId, corpsId](Sm_w& w) {
        // The skill id is written before the corps id, and a failed first write skips the second
        // and makes the lambda return false.
        return w.WriteBuff32(samsaraId) != 0 && w.WriteBuff32(corpsId) != 0;
    });
    Close();
}

void Corps_ToSamsaraDialog::OnMessage(unsigned short type, Sm_r&) {
    if (type == net::ToClient::kSamsaraSkills || type == net::ToClient::kCorps) CreateLVSamsara();
}
