#pragma once
// The world menu (scene code 3), the player's home between wars: his id and
// master name, the money strip, and the buttons that open the room hall and
// the account screens as son dialogs. The dialogs of later areas register
// themselves in Sons(); a button whose dialog is not there says so in a tip.
#include <memory>
#include <string>
#include <vector>

#include "app/CommonBasisScene.h"
#include "app/ShellText.h"
#include "common_ui/SonTable.h"

namespace engine {
class Node;
class Text;
class TextField;
class Widget;
} // namespace engine
class MoneyNode;

class WorldScene : public CommonBasisScene {
public:
    enum class _Son {
        Room = 0,
        Sys = 2,
        Guide = 3,
        ClassTreasure = 4,
        Samsara = 5,
        Corps = 6,
        Mail = 7,
        Rankings = 8,
        Vip = 9,
        // The box that asks before the game closes (Escape on the world menu).
        Quit = 10,
    };
    // The administrative credit packages of Panel_gm, 1 to 4.
    static constexpr int kCreditPackages = 4;

    static std::shared_ptr<WorldScene> create();
    // The son dialogs by kind.
    static SonTable& Sons();

    void OpenInit() override;
    int TitleText() const override { return ShellText::kTitleWorld; }
    CommonBasisScene* OpenSon(_Son son, std::vector<int> params = {});
    // The mail marker shows exactly while the player has mail.
    void OnOffMail();

    void OnButton_monarch(engine::Widget* sender);
    // Escape with no dialog open: asks whether to close the game.
    void AskToQuit();
    // Suggests a master name from the master-name list.
    void OnMaster_Button_0(engine::Widget* sender);
    // Asks the server for the master name typed in.
    void OnMaster_Button_1(engine::Widget* sender);
    MoneyNode* GetMoneyNode() const { return money_; }

protected:
    void OnMessage(unsigned short type, Sm_r& reader) override;
    void OnSonResult(int code, const DialogResult& result) override;

private:
    bool init();
    void BindGmPanel(engine::Node* panelWin);

    MoneyNode* money_ = nullptr;
    engine::Node* panelMaster_ = nullptr;
    engine::Text* userId_ = nullptr;
    engine::TextField* master_ = nullptr;
    engine::Node* mailMarker_ = nullptr;
};
