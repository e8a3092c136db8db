/*
 * Builds the map view of the war that WarManager holds and keeps it in step with the war's events.
 * init loads the layout, opens the HUD, adds the cached layers and collects the hidden templates
 * before the battlefield is built. Afterwards OnEvent passes war records to the map and each event
 * on to the HUD. Dialogs open through OpenSon and answer through OnSonResult, while UiSceneManager
 * holds a march between its two dialogs. The war is fetched anew at each use and may be null.
 */
#include "war_view/BackgroundScene.h"

#include "app/EventCode.h"
#include "app/TransmitterNews.h"
#include "data/XmlManager.h"
#include "engine/controls.h"
#include "engine/director.h"
#include "engine/list_view.h"
#include "engine/widget.h"
#include "war/session/WarManager.h"
#include "war/WarObject.h"
#include "war/WarOrders.h"
#include "war/WarRecords.h"
#include "war_view/UiSceneManager.h"
#include "war_view/WarDialogRows.h"
#include "war_view/WarDialogs.h"
#include "war_view/WarRecord.h"
#include "war_view/WarViewText.h"

#include <random>

std::shared_ptr<BackgroundScene> BackgroundScene::create(WarViewOptions options) {
    std::shared_ptr<BackgroundScene> view(new BackgroundScene(options));
    return view->init() ? view : nullptr;
}

namespace {
std::uint32_t DeviceSeed() {
    std::random_device device;
    return device();
}
} // namespace

// A seed in the options is tested for presence, not value, so 0 is used as given. Without one, the
// scenery's seed comes from the random device.
BackgroundScene::BackgroundScene(WarViewOptions options)
    : options_(options), scenery_(options.scenerySeed ? *options.scenerySeed : DeviceSeed()) {}

bool BackgroundScene::init() {
    LoadRoot("war/GameScene.csb");
    GetRootNode()->setScale(kMapScale);
    hud_ = UiScene::create(this, options_.commands);
    if (hud_) hud_->Open(this, 0, {});
    // What never changes once built (ground, marks, roads and scenery) is
    // drawn from textures, and so is the fog, drawn again only when the
    // sight changes.
    groundLayer_ = engine::Node::create();
    groundLayer_->setRenderToTexture(true);
    GetRootNode()->addChild(groundLayer_, kZGround);
    fogLayer_ = engine::Node::create();
    fogLayer_->setRenderToTexture(true);
    GetRootNode()->addChild(fogLayer_, kZFog);
    FindPanels();
    // Without a war the scene still opens, just with no battlefield, and OpenInit then does
    // nothing.
    if (WarObject* war = WarManager::Instance()->Get()) {
        CreateBattlefield(*war);
        SetScrollBounds(*war);
    }
    return true;
}

// The layout must hold each panel and button named here, because the results of Seek are used at
// once. Templates and command panels alike start hidden.
void BackgroundScene::FindPanels() {
    // The size of cityTemplates_ decides which names are looked up: slot 0 takes "Panel_city0",
    // slot 1 "Panel_city1", and so on.
    for (int kind = 0; kind < static_cast<int>(cityTemplates_.size()); ++kind) {
        cityTemplates_[kind] = Seek<engine::Panel>("Panel_city" + std::to_string(kind));
        cityTemplates_[kind]->setVisible(false);
    }
    armyTemplate_ = Seek<engine::Panel>("Panel_army");
    armyTemplate_->setVisible(false);
    foundedTemplate_ = Seek<engine::Panel>("Panel_cityS");
    foundedTemplate_->setVisible(false);
    cityInfoTemplate_ = Seek<engine::Panel>("Panel_cityInfo");
    cityInfoTemplate_->setVisible(false);
    // Sought inside the city info panel, which must therefore be found first; InitCityInfo follows
    // once both are set.
    infoItemTemplate_ = Seek<engine::Panel>("Panel_info", cityInfoTemplate_);
    infoItemTemplate_->setVisible(false);
    InitCityInfo();

    cityCommand_ = Seek<engine::Panel>("Panel_cityCommand");
    cityCommand_->setVisible(false);
    cityCommand_->setLocalZOrder(kZTop);
    // The search starts in the panel because names repeat: "Button_0" also exists in the army and
    // move panels. The buttons of a group share one handler, which tells them apart by the widget
    // it is given.
    for (const char* name : {"Button_0", "Button_2", "Button_3", "Button_4", "Button_5"})
        Seek<engine::Button>(name, cityCommand_)->addClickEventListener([this](engine::Widget* w) {
            OnCityCommandButton(w);
        });
    for (const char* name : {"Button_p_1", "Button_p_2", "Button_p_4", "Button_p_8"})
        Seek<engine::Button>(name, cityCommand_)->addClickEventListener([this](engine::Widget* w) {
            OnBattlefieldCommandButton(w);
        });
    armyCommand_ = Seek<engine::Panel>("Panel_armyCommand");
    armyCommand_->setVisible(false);
    armyCommand_->setLocalZOrder(kZTop);
    for (const char* name : {"Button_0", "Button_2"})
        Seek<engine::Button>(name, armyCommand_)->addClickEventListener([this](engine::Widget* w) {
            OnArmyCommandButton(w);
        });
    movePanel_ = Seek<engine::Panel>("Panel_move");
    movePanel_->setVisible(false);
    movePanel_->setLocalZOrder(kZTop);
    for (const char* name : {"Button_0", "Button_1"})
        Seek<engine::Button>(name, movePanel_)->addClickEventListener([this](engine::Widget* w) {
            OnMoveButton(w);
        });
    battleTemplate_ = Seek<engine::Panel>("Panel_battlefield");
    battleTemplate_->setVisible(false);
}

void BackgroundScene::OpenInit() {
    WarObject* war = WarManager::Instance()->Get();
    std::vector<std::int32_t> own;
    // own stays empty when there is no war or no own power, which leads to the fallback below. A
    // player with cities but no HUD takes the fallback too.
    if (war && war->ownPower) war->ownPower->GetCityTotal(own);
    if (!own.empty() && hud_) {
        hud_->OnButton_selectCity(nullptr);
    } else if (war && !war->Cities().empty()) {
        // A watcher without a side of his own starts on the first city.
        const WarCity& first = war->Cities().begin()->second;
        auto [mx, my] = WarObject::GetXYB(first.x, first.y);
        FocusingView(mx, my);
    }
}

// With fog off every cell counts as seen, even without a war; with fog on and no war, none does.
bool BackgroundScene::IsSeen(int x, int y) const {
    if (!options_.fog) return true;
    const WarObject* war = WarManager::Instance()->Get();
    return war && war->IsSee(x, y);
}

// Gives a pointer to the entry itself, or null for an unknown id. It must not be kept past the
// entry's removal. The army and battle lookups below work the same way.
CityLayout* BackgroundScene::GetCityLayout(int id) {
    auto it = cities_.find(id);
    return it == cities_.end() ? nullptr : &it->second;
}

ArmyLayout* BackgroundScene::GetArmyLayout(int id) {
    auto it = armies_.find(id);
    return it == armies_.end() ? nullptr : &it->second;
}

BattleMarker* BackgroundScene::GetBattlefieldLayout(int id) {
    auto it = battles_.find(id);
    return it == battles_.end() ? nullptr : &it->second;
}

void BackgroundScene::OnEvent(TransmitterNews& news) {
    if (news.GetCode() == war::kBusFrameEvent) {
        WarRecord record(news);
        // The end of the war is handled before the war is looked up, so its dialog opens even when
        // the manager no longer holds one. Other records need the war and are dropped without it.
        if (record.Code() == war::FE_WarOver) {
            OpenSon(WarDialogs::End, {});
        } else if (WarObject* war = WarManager::Instance()->Get()) {
            FrameEvent(*war, record);
        }
    }
    // The HUD, then (through the base) the open dialog.
    if (hud_) {
        // This second reference keeps the HUD alive until FEventWork returns, even if handling the
        // event clears or replaces hud_.
        engine::NodePtr keep = hud_;
        hud_->FEventWork(&news);
    }
}

// A kind with no registered dialog shows a tip and returns null, so callers that use the result
// must test it.
CommonBasisScene* BackgroundScene::OpenSon(int kind, std::vector<int> args) {
    if (!WarDialogs::IsRegistered(kind)) {
        AddTips(XmlManager::Instance()->GetText(WarViewText::kNotAvailable), wardialog::kRed);
        return nullptr;
    }
    return OpenSonWith(kind, std::move(args), [kind] { return WarDialogs::Create(kind); });
}

void BackgroundScene::OnSonResult(int code, const DialogResult& result) {
    UiSceneManager* orders = UiSceneManager::Instance();
    switch (code) {
    case WarDialogs::CityOutArmy0: {
        // The army's make-up is chosen (city id, then the make-up): the
        // player now picks its target.
        war::ArmyMakeUp makeUp;
        // Index 0 is the city id, so the make-up is read from index 1. A cancelled dialog or an
        // unreadable make-up returns here, before any march is begun.
        if (!result.confirmed || !war::ArmyMakeUp::Read(result.values, 1, makeUp)) return;
        // The march is recorded before the next dialog opens, so the target is picked for a march
        // that already exists.
        orders->BeginCityMarch(result.values[0], std::move(makeUp));
        OpenSon(WarDialogs::ArmyMove, {});
        return;
    }
    // The result is not examined: whatever this dialog returns drops the pending order, the
    // selection line and the dialog itself.
    case WarDialogs::ArmyMove:
        // Its back button: the march is called off.
        orders->Empty();
        CloseArmySelectLine();
        CloseSon();
        return;
    default: return;
    }
}

// Centres the view on the city and then acts as if its cell had been picked. FocusingView takes
// the map position from GetXYB, while OnBackgroundCursor takes the cell. An unknown city id does
// nothing.
void BackgroundScene::SelectCity(int cityId) {
    WarObject* war = WarManager::Instance()->Get();
    WarCity* city = war ? war->GetCity(cityId) : nullptr;
    if (!city) return;
    const int x = city->x;
    const int y = city->y;
    auto [mx, my] = WarObject::GetXYB(x, y);
    FocusingView(mx, my);
    OnBackgroundCursor(x, y, 0);
}

void BackgroundScene::OpenPowerInfo() { OpenSon(WarDialogs::PowerInfo, {}); }
