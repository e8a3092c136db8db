#pragma once
// The login scene (scene code 2): connects to the game server the account
// server named, presents the login ticket, receives the player's id, and goes
// on to the world scene. The player's data that follows reaches UserManager
// through the root layer.
#include <memory>

#include "app/CommonBasisScene.h"
#include "app/ShellText.h"

class Sm_r;

class LoginScene : public CommonBasisScene {
public:
    static std::shared_ptr<LoginScene> create();

    void OpenInit() override;
    int TitleText() const override { return ShellText::kTitleLogin; }

protected:
    void OnConnected() override;
    void OnClosed() override;
    void OnMessage(unsigned short type, Sm_r& reader) override;

private:
    bool init();
    void OnLoginResult(Sm_r& reader);
};
