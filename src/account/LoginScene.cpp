/*
 * Drives the sign-in as a chain of network callbacks. OpenInit only starts the connection;
 * OnConnected then sends the ticket, and OnLoginResult stores the player's id and asks for the
 * world scene. A closed connection at any point leads to the connect scene instead, through
 * OnClosed.
 */
#include "account/LoginScene.h"

#include "net/ServerMessage.h"
#include "account/UserManager.h"
#include "app/EventCode.h"
#include "account/StoreKeys.h"
#include "app/MainEvent.h"
#include "app/ShellText.h"
#include "engine/text.h"
#include "engine/user_default.h"
#include "net/MessageNumber.h"
#include "net/workRunSys.h"
#include "war/session/WarManager.h"

std::shared_ptr<LoginScene> LoginScene::create() {
    auto scene = std::make_shared<LoginScene>();
    return scene->init() ? scene : nullptr;
}

bool LoginScene::init() {
    LoadRoot("LoginScene.csb");
    return true;
}

void LoginScene::OpenInit() {
    workRunSys& net = *workRunSys::Instance();
    if (auto* tips = Find<engine::Text>("Panel_win/Text_tips"))
        tips->setString(ShellText::Format(ShellText::kConnecting, net.gameServerHost,
                                          std::to_string(net.gameServerPort)));
    net.Start(net.gameServerHost, net.gameServerPort);
}

void LoginScene::OnConnected() {
    SendDirect(net::ToServer::kLogin, [](Sm_w& w) { w.WriteString(workRunSys::Instance()->loginTicket); });
}

void LoginScene::OnClosed() {
    MainEvent::Instance()->AddNews(EventCode::SwitchToConnectScene);
}

void LoginScene::OnMessage(unsigned short type, Sm_r& reader) {
    if (type == net::ToClient::kLoginResult) OnLoginResult(reader);
}

// The reply is a result code, followed by the player's id that is read only when the code is 0.
// Each read is checked before its value is used, so a short reply leaves the user data untouched.
void LoginScene::OnLoginResult(Sm_r& reader) {
    const int result = reader.ReadBuff32();
    if (reader.EndIsErr() || result != 0) return; // refused: the server closes the connection
    const int id = reader.ReadBuff32();
    if (reader.EndIsErr()) return;
    UserManager& users = *UserManager::Instance();
    // The id is registered with UserManager and WarManager before the scene switch is announced,
    // so the world scene can rely on it.
    users.SetOwnUserId(id);
    users.Add(id);
    // The power of this player in a war is the one with this user id.
    WarManager::Instance()->SetUserId(id);
    // Until the next scene opens (or when it is missing), say so.
    if (auto* tips = Find<engine::Text>("Panel_win/Text_tips"))
        tips->setString(ShellText::Format(ShellText::kSignedIn,
                                          engine::UserDefault::Instance().getStringForKey(StoreKeys::kAccounts, "")));
    MainEvent::Instance()->AddNews(EventCode::SwitchToWorldScene);
}
