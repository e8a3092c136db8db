/*
 * Shows the player's heroes, marks the samsara candidates among them and sends the request to
 * create a samsara with the chosen skill. The work is split in two: CreateHeroGrid builds the
 * cells, and Update colours them and refills the corps list, the skill name, the counts and the
 * cost line. Update works on the cells that exist, so it has to follow CreateHeroGrid. The
 * candidates come from the user data and are never edited here; a server message that changes them
 * leads to another Update.
 */
#include "account/Samsara_Create.h"

#include "account/Samsara_CSelectSkillDialog.h"
#include "account/Samsara_HeroSet.h"
#include "account/UserManager.h"
#include "app/CommonUiManager.h"
#include "common_ui/DialogKeys.h"
#include "common_ui/ListRows.h"
#include "data/XmlManager.h"
#include "engine/controls.h"
#include "engine/list_view.h"
#include "engine/text.h"
#include "engine/widget.h"
#include "net/MessageNumber.h"
#include "net/ServerMessage.h"

std::shared_ptr<Samsara_Create> Samsara_Create::create() {
    auto dialog = std::make_shared<Samsara_Create>();
    return dialog->init() ? dialog : nullptr;
}

bool Samsara_Create::init() {
    LoadRoot("world/Samsara_Create.csb");
    engine::Panel* win = Seek<engine::Panel>("Panel_win");
    panel_ = Seek<engine::Panel>("Panel_b", win);
    Seek<engine::Button>("Button_back", win)->addClickEventListener([this](engine::Widget* w) { OnButton_back(w); });
    selectSkill_ = Seek<engine::Button>("Button_selectSkill", panel_);
    selectSkill_->addClickEventListener([this](engine::Widget* w) { OnButton_selectSkill(w); });
    Seek<engine::Button>("Button_ok", panel_)->addClickEventListener([this](engine::Widget* w) { OnButton_ok(w); });
    Seek<engine::Button>("Button_update", panel_)->addClickEventListener([this](engine::Widget* w) {
        OnButton_update(w);
    });
    grid_ = Seek<engine::ListView>("ListView_heroList", panel_);
    rowTemplate_ = Seek<engine::Panel>("Panel_heroList", panel_);
    rowTemplate_->setVisible(false);
    cellTemplate_ = Seek<engine::Panel>("Panel_hero", panel_);
    cellTemplate_->setVisible(false);
    corps_ = Seek<engine::ListView>("ListView_corps", panel_);
    corpsTemplate_ = Seek<engine::Panel>("Panel_corps", panel_);
    corpsTemplate_->setVisible(false);
    tips_ = Seek<engine::Text>("Text_tips", panel_);
    // The key closes the dialog only when IsSon() is false.
    BindDialogKeys(*this, [this] {
        if (!IsSon()) OnButton_back(nullptr);
    });
    return true;
}

// Each opening starts again from skill 1, whatever was chosen before.
void Samsara_Create::OpenInit() {
    selectedSkill_ = 1;
    CreateHeroGrid();
    Update();
}

// The grid is a list of lists: each outer row holds its own ListView_hero with up to kHeroesPerRow
// cells. Cells are added under the hero id, which Update later reads from their tags.
void Samsara_Create::CreateHeroGrid() {
    grid_->removeAllItems();
    const UserObject* user = UserManager::Instance()->Get();
    if (!user) return;
    engine::ListView* row = nullptr;
    // Starting with a full count makes the first hero open the first row. If kHeroesPerRow were 5,
    // 12 heroes would give rows of 5, 5 and 2.
    int inRow = kHeroesPerRow;
    for (const auto& [heroId, hero] : user->heroes) {
        if (inRow == kHeroesPerRow) {
            // The row's id is the number of rows before it, so rows are numbered from 0.
            engine::Widget* added = list_rows::Add(grid_, rowTemplate_, static_cast<int>(grid_->getItemCount()));
            row = added ? dynamic_cast<engine::ListView*>(added->findByPath("ListView_hero")) : nullptr;
            inRow = 0;
        }
        ++inRow;
        if (engine::Widget* cell = list_rows::Add(row, cellTemplate_, heroId))
            samsara_view::FillHeroCell(cell, *user, heroId);
    }
}

void Samsara_Create::Update() {
    const UserObject* user = UserManager::Instance()->Get();
    if (!user) return;
    for (engine::Node* row : grid_->getItems()) {
        auto* cells = dynamic_cast<engine::ListView*>(row->findByPath("ListView_hero"));
        if (!cells) continue;
        for (engine::Node* cell : cells->getItems()) {
            auto* panel = dynamic_cast<engine::Panel*>(cell);
            // The cell's tag is its hero id, so this marks exactly the heroes in the candidate set
            // and resets the others.
            if (panel)
                panel->setBackGroundImage(user->samsaraCandidates.count(cell->getTag()) ? CommonUiManager::kRowMarked
                                                                                       : CommonUiManager::kRowNormal);
        }
    }
    // The corps rows are rebuilt on every call, unlike the hero cells, which are only repainted.
    corps_->removeAllItems();
    for (const auto& [corpsId, corps] : user->corps)
        samsara_view::FillCorpsOverlap(list_rows::Add(corps_, corpsTemplate_, corpsId), corpsId,
                                       samsara_view::Overlap(corps, user->samsaraCandidates));
    const samsara_view::Summary summary = samsara_view::Summarise(*user, user->samsaraCandidates);
    const xmlSamsaraSkill* skill = XmlManager::Instance()->GetxmlSamsaraSkill(selectedSkill_);
    selectSkill_->setTitleText(skill ? skill->name : std::string());
    samsara_view::ShowTypeCounts(panel_, summary);
    samsara_view::ShowCostLine(tips_, summary);
}

void Samsara_Create::OnButton_back(engine::Widget*) { Close(); }

void Samsara_Create::OnButton_selectSkill(engine::Widget*) {
    const UserObject* user = UserManager::Instance()->Get();
    // The picker needs the number of candidates to describe each skill for that many heroes.
    const int candidates = user ? static_cast<int>(user->samsaraCandidates.size()) : 0;
    OpenSonWith(static_cast<int>(_Son::SelectSkill), {candidates}, [] { return Samsara_CSelectSkillDialog::create(); });
}

void Samsara_Create::OnButton_update(engine::Widget*) {
    // The request has no fields, so the writer callback reports success without writing.
    SendUser(net::kRouteWorld, net::ToServer::kRefreshSamsaraCreation, [](Sm_w&) { return true; });
}

void Samsara_Create::OnButton_ok(engine::Widget*) {
    // Only the skill id is sent; the candidates are not part of the request.
    const int skill = selectedSkill_;
    SendUser(net::kRouteWorld, net::ToServer::kCreateSamsara, [skill](Sm_w& w) { return w.WriteBuff32(skill) != 0; });
    Close();
}

void Samsara_Create::OnMessage(unsigned short type, Sm_r&) {
    // New hero data replaces the cells first, because the Update below must paint the new ones.
    // Candidate or corps messages leave the grid in place.
    if (type == net::ToClient::kHeroes) CreateHeroGrid();
    if (type == net::ToClient::kHeroes || type == net::ToClient::kSamsaraCandidates || type == net::ToClient::kCorps)
        Update();
}

void Samsara_Create::OnSonResult(int code, const DialogResult& result) {
    // Cancelling, or an answer from another child dialog, keeps the current skill.
    if (code != static_cast<int>(_Son::SelectSkill) || !result.confirmed) return;
    selectedSkill_ = result.Value(0);
    Update();
}
