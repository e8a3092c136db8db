#include "account/LoginScene.h"

#include "account/ServerMessage.h"
#include "account/UserManager.h"
#include "app/EventCode.h"
#include "app/MainEvent.h"
#include "app/TransmitterNews.h"
#include "net/MessageNumber.h"
#include "net/workRunSys.h"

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
    net.Start(net.gameServerHost, net.gameServerPort);
}

void LoginScene::FEventWork(TransmitterNews* news) {
    switch (news->GetCode()) {
    case EventCode::NetConnected:
        SendDirect(net::ToServer::kLogin,
                   [](Sm_w& w) { w.WriteString(workRunSys::Instance()->loginTicket); });
        return;
    case EventCode::NetClosed:
        MainEvent::Instance()->AddNews(EventCode::SwitchToConnectScene);
        return;
    case EventCode::NetMessage:
        break;
    default:
        return;
    }
    ServerMessage message(*news);
    if (!message.ok) return;
    if (message.type == net::ToClient::kLoginResult) {
        OnLoginResult(message.reader);
    } else {
        UserManager::Instance()->News(message.type, &message.reader);
    }
}

void LoginScene::OnLoginResult(Sm_r& reader) {
    const int result = reader.ReadBuff32();
    if (reader.EndIsErr() || result != 0) return; // refused: the server closes the connection
    const int id = reader.ReadBuff32();
    if (reader.EndIsErr()) return;
    UserManager& users = *UserManager::Instance();
    users.SetOwnUserId(id);
    users.Add(id);
    MainEvent::Instance()->AddNews(EventCode::SwitchToWorldScene);
}
