#pragma once
// The connect scene (scene code 1): the player's account name and password,
// the version and account checks with the account server, and the hand-over
// of the login ticket and the game server's address to the login scene.
#include <memory>
#include <string>
#include <vector>

#include "app/CommonBasisScene.h"
#include "app/ShellText.h"

class Sm_r;
namespace engine {
class Text;
class TextField;
class Widget;
} // namespace engine

class ConnectScene : public CommonBasisScene {
public:
    enum class _Son { Member = 0 };

    // The version this client announces to the account server.
    static constexpr int kClientVersion = 30;
    // What the account server's reply 11 says about the account.
    static constexpr int kAccepted = 0;
    static constexpr int kRefusedUnknown = 1;
    static constexpr int kRefusedBarred = 2;
    static constexpr int kRefusedFormat = 3;

    static std::shared_ptr<ConnectScene> create();

    void OpenInit() override;
    int TitleText() const override { return ShellText::kTitleConnect; }

    // The connect button.
    void onButton_0(engine::Widget* sender);
    // Opens the information panel.
    void onButton_1(engine::Widget* sender);
    CommonBasisScene* OpenSon(_Son son, std::vector<int> list);

protected:
    void OnConnected() override;
    void OnClosed() override;
    void OnMessage(unsigned short type, Sm_r& reader) override;

private:
    bool init();
    void OnVersionResult(Sm_r& reader);
    void OnAccountResult(Sm_r& reader);
    void OnGameServer(Sm_r& reader);
    // The line under the form: what the connection is doing, or empty.
    void ShowStatus(const std::string& text);

    engine::TextField* account_ = nullptr;
    engine::TextField* password_ = nullptr;
    engine::Text* status_ = nullptr;
};
