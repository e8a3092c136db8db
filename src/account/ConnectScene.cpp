/*
 * Signs the player in through the account server, one reply at a time. The button checks the
 * fields and starts the connection; once connected, the scene sends its version, and a good answer
 * makes it send name and password. The account reply stores the login state and ticket in
 * workRunSys, and the address list stores the game server there and closes the connection.
 * OnClosed then decides by loginState whether to go on to the login scene or to show why the
 * connection failed.
 */
#include "account/ConnectScene.h"

#include "account/AccountNames.h"
#include "account/Connect_Member.h"
#include "net/ServerMessage.h"
#include "account/StoreKeys.h"
#include "app/EventCode.h"
#include "app/MainEvent.h"
#include "app/ShellText.h"
#include "data/XmlManager.h"
#include "engine/audio.h"
#include "engine/controls.h"
#include "engine/secret_store.h"
#include "engine/text.h"
#include "engine/user_default.h"
#include "engine/widget.h"
#include "net/FieldReader.h"
#include "net/MessageNumber.h"
#include "net/workRunSys.h"

namespace {

constexpr engine::Color3B kRefusalColour{255, 0, 0};
constexpr int kTextVersionRefused = 50004;
constexpr int kTextAccountUnknown = 50005;
constexpr int kTextAccountBarred = 50008;

} // namespace

std::shared_ptr<ConnectScene> ConnectScene::create() {
    auto scene = std::make_shared<ConnectScene>();
    // Callers get null instead of a scene that is only half set up.
    return scene->init() ? scene : nullptr;
}

bool ConnectScene::init() {
    engine::UserDefault& store = engine::UserDefault::Instance();
    // Music is off unless the store says otherwise, since the default for a missing key is false.
    if (store.getBoolForKey(StoreKeys::kBackground, false))
        engine::Audio::Instance().playBackgroundMusic("sound/begin.mp3", true);

    LoadRoot("ConnectScene.csb");
    engine::Panel* panelWin = Seek<engine::Panel>("Panel_win");
    engine::Panel* panelB = Seek<engine::Panel>("Panel_b", panelWin);
    Seek<engine::Button>("Button_0", panelB)->addClickEventListener([this](engine::Widget* w) {
        onButton_0(w);
    });
    Seek<engine::Button>("Button_1", panelWin)->addClickEventListener([this](engine::Widget* w) {
        onButton_1(w);
    });
    account_ = Seek<engine::TextField>("TextField_0", panelB);
    password_ = Seek<engine::TextField>("TextField_1", panelB);
    // Enter in either field connects, as the button does; Tab and Shift+Tab
    // move between them (the engine's own focus order).
    for (engine::TextField* field : {account_, password_})
        field->addSubmitListener([this](engine::TextField*) { onButton_0(nullptr); });
    // The one-line note on new accounts, and the connection's status line.
    if (auto* note = Find<engine::Text>("Text_note", panelB))
        note->setString(XmlManager::Instance()->GetText(ShellText::kFirstLoginCreates));
    status_ = Seek<engine::Text>("Text_status", panelWin);
    status_->setString("");

    // The name comes from the plain store and the password from the protected one, matching how
    // OnVersionResult saves them.
    account_->setString(store.getStringForKey(StoreKeys::kAccounts, ""));
    password_->setString(engine::ProtectedStore::GetString(StoreKeys::kPassword));
    return true;
}

void ConnectScene::OpenInit() {
    // OnClosed reads loginState, so each opening of the scene gives it a defined starting value.
    workRunSys::Instance()->loginState = 1;
}

void ConnectScene::onButton_0(engine::Widget*) {
    workRunSys& net = *workRunSys::Instance();
    // Enter in a field and the button both arrive here, so a second press during an attempt must
    // do nothing.
    if (net.IsConnecting()) return; // one attempt at a time
    // Say what is wrong before anything is sent.
    if (!account_names::IsAcceptableName(account_->getString())) {
        AddTips(XmlManager::Instance()->GetText(ShellText::kBadName), kRefusalColour);
        return;
    }
    if (!account_names::IsGoodPassword(password_->getString())) {
        AddTips(XmlManager::Instance()->GetText(ShellText::kBadPassword), kRefusalColour);
        return;
    }
    engine::UserDefault& store = engine::UserDefault::Instance();
    store.setBoolForKey(StoreKeys::kLimitUnlock, true);
    store.setBoolForKey(StoreKeys::kGm, false);
    store.flush();
    // Success shows up as event 100, failure as event 102 in a later frame;
    // the frames go on meanwhile.
    const NetSettings& settings = net.GetSettings();
    // Shown before the attempt starts; OnConnected and OnClosed clear it again, whichever comes.
    ShowStatus(ShellText::Format(ShellText::kConnecting, settings.accountServerHost,
                                 std::to_string(settings.accountServerPort)));
    net.StartAccountServer();
}

void ConnectScene::ShowStatus(const std::string& text) {
    status_->setString(text);
}

void ConnectScene::onButton_1(engine::Widget*) {
    OpenSon(_Son::Member, {});
}

CommonBasisScene* ConnectScene::OpenSon(_Son son, std::vector<int> list) {
    // The son's number doubles as the code under which it is opened, so the enum values matter
    // beyond this switch.
    return OpenSonWith(static_cast<int>(son), std::move(list),
                       [son]() -> std::shared_ptr<CommonBasisScene> {
                           switch (son) {
                           case _Son::Member:
                               return Connect_Member::create();
                           }
                           return nullptr;
                       });
}

void ConnectScene::OnConnected() {
    ShowStatus("");
    // The version goes first and alone: name and password follow only after the server has
    // accepted it.
    SendDirect(net::ToServer::kVersionCheck, [](Sm_w& w) { w.WriteBuff32(kClientVersion); });
}

void ConnectScene::OnClosed() {
    workRunSys& net = *workRunSys::Instance();
    ShowStatus("");
    // An accepted sign-in also ends in a closed connection, because OnGameServer closes it; this
    // test keeps that from being reported as a failure.
    if (net.loginState == kAccepted) {
        MainEvent::Instance()->AddNews(EventCode::SwitchToLoginScene);
        return;
    }
    const std::string failure = ShellText::ConnectionFailure(net.GetCloseReason(), net.host, net.port);
    // An empty text means there is nothing to tell the player, and no tip appears.
    if (!failure.empty()) AddTips(failure, kRefusalColour);
}

void ConnectScene::OnMessage(unsigned short type, Sm_r& reader) {
    switch (type) {
    case net::ToClient::kVersionResult: OnVersionResult(reader); break;
    case net::ToClient::kAccountResult: OnAccountResult(reader); break;
    case net::ToClient::kGameServerAddress: OnGameServer(reader); break;
    // Other message types are ignored by this scene.
    default: break;
    }
}

void ConnectScene::OnVersionResult(Sm_r& reader) {
    const int result = reader.ReadBuff32();
    // The value counts only if the read stayed inside the message; a short reply would otherwise
    // be taken for a result.
    if (reader.EndIsErr()) return;
    if (result != 0) {
        AddTips(XmlManager::Instance()->GetText(kTextVersionRefused), kRefusalColour);
        return;
    }
    // Read from the fields now, not when the button was pressed, so what is stored and sent is
    // what they hold when the version reply arrives.
    const std::string account = account_->getString();
    const std::string password = password_->getString();
    engine::UserDefault& store = engine::UserDefault::Instance();
    // Name and password are remembered once the version is accepted, before the server has judged
    // them, so a refused pair is filled in again next time.
    store.setStringForKey(StoreKeys::kAccounts, account);
    // Only the protected form is ever stored; when it cannot be made the
    // password is simply not remembered.
    engine::ProtectedStore::SetString(StoreKeys::kPassword, password);
    store.flush();
    // Capturing by reference relies on the message being filled before this method returns. The
    // server reads the name first, then the password.
    SendDirect(net::ToServer::kAccountCheck, [&](Sm_w& w) {
        w.WriteString(account);
        w.WriteString(password);
    });
}

void ConnectScene::OnAccountResult(Sm_r& reader) {
    workRunSys& net = *workRunSys::Instance();
    const int status = reader.ReadBuff32();
    // A reply cut short changes nothing: in particular it never counts as accepted.
    if (reader.EndIsErr()) return;
    // These two refusals end the handling: no ticket is read, and the one held before stays.
    if (status == kRefusedUnknown || status == kRefusedBarred) {
        net.loginState = status;
        AddTips(XmlManager::Instance()->GetText(status == kRefusedUnknown ? kTextAccountUnknown
                                                                          : kTextAccountBarred),
                kRefusalColour);
        return;
    }
    if (status == kRefusedFormat) {
        net.loginState = status;
        AddTips(XmlManager::Instance()->GetText(ShellText::kBadFormatRefused), kRefusalColour);
    }
    std::string ticket = reader.ReadString();
    // The ticket is checked before anything from it is kept, so an accepted status is never stored
    // with a ticket cut short.
    if (reader.EndIsErr()) return;
    net.loginState = status;
    net.loginTicket = std::move(ticket);
}

void ConnectScene::OnGameServer(Sm_r& reader) {
    workRunSys& net = *workRunSys::Instance();
    FieldReader in(reader);
    int count = 0;
    // Without a readable count the message is dropped, and the connection stays open.
    if (!in.Int(count)) return;
    // The last entry wins; a list cut short or counted wrong is not used.
    std::string name = net.gameServerName, host = net.gameServerHost;
    int port = net.gameServerPort;
    // Each round overwrites the same three locals, so of two entries the second remains; a failed
    // read returns before the stored address is touched.
    for (int i = 0; i < count; ++i)
        if (!(in.Text(name) && in.Text(host) && in.Int(port))) return;
    net.gameServerName = std::move(name);
    net.gameServerHost = std::move(host);
    net.gameServerPort = port;
    // Reported as event 102 in the next frame, which leads on to the login scene.
    net.Close();
}
