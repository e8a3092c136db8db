#pragma once
// The root layer: lives for the whole run, builds the start-up state, and its
// per-frame update is the program's main loop. It holds the current
// top-level scene, the node menu, the received-rewards dialog and the global
// tips, and handles the server messages of notices, chat and the online list.
//
// The screens of later layers plug in through MainScene::Services (the scene
// table, the node menu, the rewards dialog), which the program fills before
// launching (RegisterScreens in ScreenTable.cpp). The network pump, the data
// managers, the player record and the clock default to the process's own
// (workRunSys, UserManager and WarManager, the wall clock); tests may replace
// them.
//
// Every server message goes first to the data managers (Services::managers,
// in order), then to the current scene: screens draw from the managers and
// never hand messages to them themselves. A switch event with no scene keeps
// the current scene and says so in a red tip; losing the game server's
// connection after login forgets the player and returns to the connect scene.

#include "app/CommonBasisScene.h"
#include "app/SceneEvent.h"
#include "app/TipQueue.h"
#include "app/TipsNews.h"
#include "engine/node.h"

#include <functional>
#include <list>
#include <map>
#include <memory>
#include <vector>

class RootMenu;
class Sm_r;
class TransmitterNews;

class MainScene : public engine::Node, public SceneEvent {
public:
    using SceneFactory = std::function<std::shared_ptr<CommonBasisScene>()>;
    // A data manager's entry for one server message: its type, and a reader
    // standing at the start of the body (each manager gets its own reader).
    using ManagerNews = std::function<void(unsigned short type, Sm_r& reader)>;
    struct Services {
        Services();
        // Scenes for the switch events 1 to 5.
        std::map<unsigned, SceneFactory> scenes;
        // The node menu (a CommonBasisScene that is also a RootMenu).
        SceneFactory createNodeMenu;
        // The received-rewards dialog opened on message 111.
        SceneFactory createReceiveDialog;
        // Step 1 of the main loop: turns socket activity into bus events.
        std::function<void()> pumpNetwork;
        // Where every server message goes before the scenes, in this order:
        // by default the war recorder, WarManager (war messages) and
        // UserManager (the player's data).
        std::vector<ManagerNews> managers;
        // Forgets the logged-in player and the war when the game server's
        // connection is lost.
        std::function<void()> forgetPlayer;
        // Whether a player record exists, and the player's user id.
        std::function<bool()> playerExists;
        std::function<int()> playerUserId;
        // Runs at the end of every main-loop frame (script mode steps here).
        std::function<void()> afterFrame;
        // The wall clock in whole seconds (for the periodic tick).
        std::function<std::int64_t()> clockSeconds;
    };
    static Services& GetServices();

    // The scene creation of the launch hook: an engine scene holding a
    // MainScene when its initialisation succeeds, an empty scene otherwise.
    static std::shared_ptr<engine::Scene> createScene();
    static std::shared_ptr<MainScene> create();
    MainScene();
    // The start-up sequence.
    bool init();

    // The main loop, once per frame.
    void update(float dt) override;
    void AddTips(const TipsNews* news);
    void RunCloseTips(float dt);
    // Switches the current scene for events 1 to 5.
    void ITransmitterNews(TransmitterNews* news);
    bool IsSon() const;

    CommonBasisScene* GetCurrentScene() const;
    CommonBasisScene* GetNodeMenu() const { return nodeMenu_.get(); }
    CommonBasisScene* GetReceiveDialog() const;
    engine::Node* GetRootNode() const { return root_.get(); }
    // Global tips waiting or showing.
    std::size_t GetTipCount() const { return tips_.Waiting() + tips_.Shown(); }
    std::size_t GetShownTipCount() const { return tips_.Shown(); }

    static constexpr int kTipZOrder = 2;
    static constexpr int kNodeMenuZOrder = 1;

private:
    void LoadGameData();
    void RegisterSpriteFrames();
    // The root layer's own part of a server message (types 100-104, 111).
    void RootNews(TransmitterNews* news);
    void NewsChatHistory(Sm_r& reader);
    void NewsChatLine(Sm_r& reader);
    void NewsOnline(Sm_r& reader);
    void NewsReceive(TransmitterNews* news);
    void PassToManagers(TransmitterNews* news);
    // Event 102 after login: the game server is gone.
    void LoseConnection();
    engine::NodePtr MakeTipPanel(const TipsNews& tip) const;
    RootMenu* Menu() const;
    void PassToScene(TransmitterNews* news);

    engine::NodePtr root_;
    engine::Node* tipsTemplate_ = nullptr;
    TipQueue tips_;
    std::weak_ptr<engine::Node> currentScene_;
    std::shared_ptr<CommonBasisScene> nodeMenu_;
    std::weak_ptr<engine::Node> receiveDialog_;
};
