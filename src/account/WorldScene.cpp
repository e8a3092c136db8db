/*
 * Runs the player's home menu: it binds the buttons of a loaded layout, opens dialogs over itself
 * and sends the player's few requests from here. The dialogs come from a shared table filled
 * elsewhere, so the menu needs no knowledge of their classes. Texts and the mail marker are read
 * from the account record in UserManager, once on opening and again when a matching message
 * arrives. Layout widgets are held as plain pointers, which init must set before the other methods
 * use them.
 */
#include "account/WorldScene.h"

#include "account/StoreKeys.h"
#include "account/UserManager.h"
#include "app/EventCode.h"
#include "app/ExternFormat.h"
#include "app/ExternTime.h"
#include "app/MainEvent.h"
#include "app/ShellText.h"
#include "app/DialogResult.h"
#include "common_ui/MessBoxDialog.h"
#include "common_ui/MoneyNode.h"
#include "common_ui/UiText.h"
#include "data/XmlManager.h"
#include "data/XmlRecordReader.h"
#include "engine/audio.h"
#include "engine/controls.h"
#include "engine/director.h"
#include "engine/input.h"
#include "engine/text.h"
#include "engine/user_default.h"
#include "engine/widget.h"
#include "net/MessageNumber.h"
#include "net/ServerMessage.h"
#include "rooms/RoomManager.h"
#include "war/session/WarManager.h"

#include <SDL.h>

namespace {
constexpr int kTextNameChanged = 50007;
constexpr int kTextQuitTitle = 59050;
constexpr int kTextQuitMessage = 59051;
// The name of son kind k (for the tip of a screen not in this version).
constexpr int kTextSonNameFirst = 59030;
constexpr int kChannelWorld = 0;
constexpr engine::Color3B kGreen{0, 255, 0};
constexpr engine::Color3B kRed{255, 0, 0};
// The largest request of the master name (its string included).
constexpr int kMasterNameRequestBytes = 256;

struct SonButton {
    const char* name;
    WorldScene::_Son son;
};
// Pairs a button's name in the layout with the kind it opens. A new button needs an entry here and
// a creator in Sons() under the same kind.
constexpr SonButton kSonButtons[] = {
    {"Button_room", WorldScene::_Son::Room},
    {"Button_sys", WorldScene::_Son::Sys},
    {"Button_guide", WorldScene::_Son::Guide},
    {"Button_classTreasure", WorldScene::_Son::ClassTreasure},
    {"Button_samsara", WorldScene::_Son::Samsara},
    {"Button_corps", WorldScene::_Son::Corps},
    {"Button_mail", WorldScene::_Son::Mail},
    {"Button_rankings", WorldScene::_Son::Rankings},
    {"Button_vip", WorldScene::_Son::Vip},
};
// The room hall shows this tab when the world menu opens it.
constexpr int kHallTabNormal = 0;
} // namespace

std::shared_ptr<WorldScene> WorldScene::create() {
    auto scene = std::make_shared<WorldScene>();
    return scene->init() ? scene : nullptr;
}

SonTable& WorldScene::Sons() {
    // Built on the first call and shared by every WorldScene, so creators can be registered before
    // a scene exists and outlast each one.
    static SonTable sons;
    return sons;
}

bool WorldScene::init() {
    engine::UserDefault& store = engine::UserDefault::Instance();
    if (store.getBoolForKey(StoreKeys::kBackground, false))
        engine::Audio::Instance().playBackgroundMusic("sound/begin.mp3", true);

    LoadRoot("WorldScene.csb");
    engine::Panel* win = Seek<engine::Panel>("Panel_win");
    panelMaster_ = Seek<engine::Panel>("Panel_master", win);
    money_ = static_cast<MoneyNode*>(OpenCompanion(MoneyNode::create(), 0));

    for (const SonButton& b : kSonButtons) {
        // Copied so that the click handler, which runs long after this loop, holds its own value.
        const _Son son = b.son;
        Seek<engine::Button>(b.name, win)->addClickEventListener([this, son](engine::Widget*) {
            // Only the room hall is given a parameter, the tab to start on; the other dialogs open
            // with an empty list.
            OpenSon(son, son == _Son::Room ? std::vector<int>{kHallTabNormal} : std::vector<int>{});
        });
    }
    Seek<engine::Button>("Button_monarch", win)->addClickEventListener([this](engine::Widget* w) {
        OnButton_monarch(w);
    });
    // The VIP button is hidden only while this stored flag is set; a store without the key leaves
    // it visible.
    if (store.getBoolForKey(StoreKeys::kLimitUnlock, false)) Seek<engine::Button>("Button_vip", win)->setVisible(false);
    mailMarker_ = Seek<engine::ImageView>("Button_mail/Image_on", win);

    Seek<engine::Button>("Button_0", panelMaster_)->addClickEventListener([this](engine::Widget* w) {
        OnMaster_Button_0(w);
    });
    Seek<engine::Button>("Button_1", panelMaster_)->addClickEventListener([this](engine::Widget* w) {
        OnMaster_Button_1(w);
    });
    userId_ = Seek<engine::Text>("Text_userId", panelMaster_);
    master_ = Seek<engine::TextField>("TextField_master", panelMaster_);

    // The panel's buttons get handlers only when the flag is stored; otherwise the panel is hidden
    // and stays unbound.
    if (store.getBoolForKey(StoreKeys::kGm, false)) BindGmPanel(win);
    else Seek<engine::Panel>("Panel_gm", win)->setVisible(false);

    // An open dialog takes Escape first (it closes); with none, Escape asks
    // whether to close the game.
    auto keys = std::make_shared<engine::KeyboardListener>();
    keys->onKeyPressed = [this](engine::KeyCode key, engine::KeyMods) {
        // Returning false reports the key as not handled here, which leaves Escape to the open
        // dialog.
        if (key != SDLK_ESCAPE || IsSon()) return false;
        AskToQuit();
        return true;
    };
    setKeyboardListener(std::move(keys));
    return true;
}

void WorldScene::BindGmPanel(engine::Node* win) {
    engine::Panel* gm = Seek<engine::Panel>("Panel_gm", win);
    engine::TextField* user = Seek<engine::TextField>("TextField_buyUser", gm);
    const char* const buttons[kCreditPackages] = {"Button_6", "Button_20", "Button_54", "Button_108"};
    // Packages count from 1 but the names from 0, so package 3 belongs to buttons[2], "Button_54".
    // The package number, not the figure in the name, goes into the request.
    for (int package = 1; package <= kCreditPackages; ++package) {
        Seek<engine::Button>(buttons[package - 1], gm)->addClickEventListener([user, package](engine::Widget*) {
            // The target user is read at the click, so it is whatever the field holds then.
            const int target = XmlToInt(user->getString().c_str());
            SendUser(net::kRouteWorld, net::ToServer::kAdminWorld, [&](Sm_w& w) {
                // The user goes first, then the package. A write that returns 0 makes the whole
                // builder report failure.
                return w.WriteBuff32(target) != 0 && w.WriteBuff32(package) != 0;
            });
        });
    }
}

void WorldScene::OpenInit() {
    // Without an account record both fields keep what they held before.
    if (UserObject* user = UserManager::Instance()->Get()) {
        userId_->setString(externToString(user->userId));
        master_->setString(user->name);
    }
    OnOffMail();
    // Wars and rooms left from an earlier game end here; a war the player is
    // back in (it is being caught up on, or goes on) stays.
    if (!WarManager::Instance()->IsLive()) WarManager::Instance()->Delete();
    RoomManager::Instance()->LeaveAll();
    MainEvent::Instance()->AddNewsNumber(EventCode::SelectChatChannel, kChannelWorld);
}

void WorldScene::OnOffMail() {
    const UserObject* user = UserManager::Instance()->Get();
    // A missing account record counts as no mail and hides the marker.
    mailMarker_->setVisible(user != nullptr && !user->mail.empty());
}

CommonBasisScene* WorldScene::OpenSon(_Son son, std::vector<int> params) {
    const int kind = static_cast<int>(son);
    // A kind without a creator ends in a red tip and a null return, so callers must be ready for
    // null. The tip's name is found by adding the kind to the first text id: Corps, kind 6, uses
    // text 59036.
    if (!Sons().Has(kind)) {
        AddTips(ShellText::Format(ShellText::kNoScreen, ui_text::Get(kTextSonNameFirst + kind)), kRed);
        return nullptr;
    }
    return OpenSonWith(kind, std::move(params), Sons().Get(kind));
}

void WorldScene::AskToQuit() {
    // Brings its own creator instead of asking Sons(), so the question works whatever has been
    // registered. The parameters are the button set, the title text and the message text; the
    // answer returns through OnSonResult under the Quit code.
    OpenSonWith(static_cast<int>(_Son::Quit), {MessBoxDialog::kOkCancel, kTextQuitTitle, kTextQuitMessage},
                [] { return MessBoxDialog::create(); });
}

void WorldScene::OnSonResult(int code, const DialogResult& result) {
    // Results of the other dialogs need no action here, and a cancelled question leaves the game
    // running.
    if (code == static_cast<int>(_Son::Quit) && result.confirmed) engine::Director::Instance().requestQuit();
}

void WorldScene::OnButton_monarch(engine::Widget*) {
    MainEvent::Instance()->AddNews(EventCode::SwitchToMonarchScene);
}

void WorldScene::OnMaster_Button_0(engine::Widget*) {
    const auto& names = XmlManager::Instance()->MasterNames();
    // An empty list must stop here, since the remainder below would divide by zero.
    if (names.empty()) return;
    const auto now = static_cast<uint32_t>(externGetTimeMsce());
    // The clock serves as a cheap random pick: a reading of 12345 with 100 names takes index 45.
    // The unsigned type keeps the index from going negative. The name is only put in the field;
    // nothing is sent until Button_1 is pressed.
    master_->setString(names[now % names.size()].name);
}

void WorldScene::OnMaster_Button_1(engine::Widget*) {
    // Nothing is stored locally at this point. The account's name is put back into the field when
    // kPlayerName arrives.
    const std::string name = master_->getString();
    // A name the request cannot hold is not sent: the request would go out
    // without its string and the server would close the connection.
    SendUser(net::kRouteWorld, net::ToServer::kSetMasterName, [&](Sm_w& w) { return w.WriteString(name) != 0; },
             kMasterNameRequestBytes);
}

// The reader is left unused: the texts come from the account record, so that record has to be
// updated before this runs for the new values to show.
void WorldScene::OnMessage(unsigned short type, Sm_r&) {
    switch (type) {
    case net::ToClient::kPlayerInfo:
        if (UserObject* user = UserManager::Instance()->Get()) userId_->setString(externToString(user->userId));
        return;
    case net::ToClient::kPlayerName:
        AddTips(ui_text::Get(kTextNameChanged), kGreen);
        if (UserObject* user = UserManager::Instance()->Get()) master_->setString(user->name);
        return;
    case net::ToClient::kMail:
        OnOffMail();
        return;
    default:
        return;
    }
}
