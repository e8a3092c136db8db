#pragma once
// The login scene (scene code 2): connects to the game server the account
// server named, presents the login ticket, receives the player's id and data,
// and goes on to the world scene.
#include <memory>

#include "app/CommonBasisScene.h"

class Sm_r;

class LoginScene : public CommonBasisScene {
public:
    static std::shared_ptr<LoginScene> create();

    void OpenInit() override;
    void FEventWork(TransmitterNews* news) override;

private:
    bool init();
    void OnLoginResult(Sm_r& reader);
};
