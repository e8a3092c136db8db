#pragma once
// The root layer: lives for the whole run, builds the start-up state, and its
// per-frame update is the program's main loop. It holds the current
// top-level scene, the node menu, the received-rewards dialog and the global
// tips, and handles the server messages of notices, chat and the online list.
//
// The screens of later layers plug in through MainScene::Services (the scene
// table, the node menu, the rewards dialog), which the program fills before
// launching. The network pump, the player record and the clock default to
// the process's own (workRunSys, UserManager, the wall clock); tests may
// replace them.

#include "app/CommonBasisScene.h"
#include "app/SceneEvent.h"
#include "app/TipsNews.h"
#include "engine/node.h"

#include <functional>
#include <list>
#include <map>
#include <memory>

class RootMenu;
class Sm_r;
class TransmitterNews;

class MainScene : public engine::Node, public SceneEvent {
public:
    using SceneFactory = std::function<std::shared_ptr<CommonBasisScene>()>;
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
        // Whether a player record exists, and the player's user id.
        std::function<bool()> playerExists;
        std::function<int()> playerUserId;
        // The wall clock in whole seconds (for the periodic tick).
        std::function<std::int64_t()> clockSeconds;
    };
    static Services& GetServices();

    // The scene creation of the launch hook: an engine scene holding a
    // MainScene when its initialisation succeeds, an empty scene otherwise.
    static std::shared_ptr<engine::Scene> createScene();
    static std::shared_ptr<MainScene> create();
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
    std::size_t GetTipCount() const { return tips_.size(); }
    std::size_t GetShownTipCount() const;

    static constexpr float kTipSeconds = 5.0f;
    static constexpr float kTipSpacing = 0.5f;
    static constexpr float kTipRise = 280.f;
    static constexpr int kTipZOrder = 2;
    static constexpr int kNodeMenuZOrder = 1;

private:
    struct TipEntry {
        engine::NodePtr widget; // null while waiting
        float age = 0;
        TipsNews news;
    };

    void LoadGameData();
    void RegisterSpriteFrames();
    // The root layer's own part of a server message (types 100-104, 111).
    void RootNews(TransmitterNews* news);
    void NewsChatHistory(Sm_r& reader);
    void NewsChatLine(Sm_r& reader);
    void NewsOnline(Sm_r& reader);
    void NewsReceive(TransmitterNews* news);
    RootMenu* Menu() const;
    void PassToScene(TransmitterNews* news);

    engine::NodePtr root_;
    engine::Node* tipsTemplate_ = nullptr;
    std::list<TipEntry> tips_;
    float tipCountdown_ = 0;
    std::weak_ptr<engine::Node> currentScene_;
    std::shared_ptr<CommonBasisScene> nodeMenu_;
    std::weak_ptr<engine::Node> receiveDialog_;
};
