/*
 * Sets up the root layer, then drives the program frame by frame. Each frame pumps the network,
 * advances the tips, takes the waiting events off the MainEvent bus and routes them: switch events
 * replace the current scene, while a server message passes through the root's own handlers, the
 * managers and then the scene. The factories and hooks behind these steps sit in one shared
 * Services object, and init reads the menu factory from it once. The current scene and the rewards
 * dialog are held by weak pointers, so users of them must lock and check first.
 */
#include "app/MainScene.h"

#include "app/EventCode.h"
#include "app/ExternFormat.h"
#include "app/ExternTime.h"
#include "app/MainEvent.h"
#include "app/MusicVolume.h"
#include "app/RootMenu.h"
#include "app/ShellText.h"
#include "app/TransmitterNews.h"
#include "app/WindowTitle.h"
#include "account/UserManager.h"
#include "account/UserObject.h"
#include "data/XmlManager.h"
#include "engine/action.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/layout.h"
#include "engine/report.h"
#include "engine/sprite_frame.h"
#include "engine/text.h"
#include "net/MessageNumber.h"
#include "net/ServerMessage.h"
#include "net/SocialWire.h"
#include "net/Sm_r.h"
#include "net/Sm_w.h"
#include "net/workRunSys.h"
#include "war/CommonGame.h"
#include "war/session/WarManager.h"

#include <string>

namespace {
constexpr engine::Color3B kGreen{0, 255, 0};
constexpr engine::Color3B kRed{255, 0, 0};
constexpr engine::Color3B kYellow{255, 255, 0};
constexpr int kChatTipText = 22004;

const char* const kMusic[] = {"sound/background.mp3", "sound/battlefield.mp3", "sound/begin.mp3",
                              "sound/rpg.mp3"};
} // namespace

// The two default managers test the message type in opposite ways, so a message goes to exactly
// one of them. A change to one condition needs the same change in the other.
MainScene::Services::Services()
    : pumpNetwork([] { workRunSys::Instance()->RunNoWhile(); }),
      managers({[](unsigned short type, Sm_r& reader) {
                    if (net::IsWarMessage(type) || net::IsWarSessionMessage(type))
                        WarManager::Instance()->News(type, reader);
                },
                [](unsigned short type, Sm_r& reader) {
                    if (!net::IsWarMessage(type) && !net::IsWarSessionMessage(type))
                        UserManager::Instance()->News(type, &reader);
                }}),
      forgetPlayer([] {
          WarManager::Instance()->Delete();
          UserManager::Instance()->Reset();
      }),
      playerExists([] { return UserManager::Instance()->Get() != nullptr; }),
      playerUserId([] {
          UserObject* user = UserManager::Instance()->Get();
          return user ? user->userId : 0;
      }),
      clockSeconds([] { return externGetTimeSec(); }) {}

MainScene::Services& MainScene::GetServices() {
    static Services services;
    return services;
}

std::shared_ptr<engine::Scene> MainScene::createScene() {
    auto scene = engine::Scene::create();
    if (auto layer = create()) scene->addChild(layer);
    return scene;
}

MainScene::MainScene()
    : tips_(*this, kTipZOrder, [this](const TipsNews& tip) { return MakeTipPanel(tip); }) {}

std::shared_ptr<MainScene> MainScene::create() {
    auto layer = std::make_shared<MainScene>();
    if (!layer->init()) return nullptr;
    return layer;
}

void MainScene::LoadGameData() {
    // The twenty files in their fixed order, each read whole through the
    // search paths and handed to its loader. A missing file reaches its
    // loader as empty text; the loaders cope.
    XmlManager* xml = XmlManager::Instance();
    for (const std::string& name : XmlManager::StartupFiles()) {
        auto text = engine::FileUtils::Instance().getDataFromFile(name);
        if (!text) engine::ReportOnce("data file missing: " + name);
        XmlLoadResult r = xml->LoadFromText(name, text ? text->c_str() : "");
        // A load failure is reported only when the file was read; a missing one has already been
        // reported above.
        if (!r && text) engine::ReportOnce(r.message);
    }
    // The war presets point into the pattern table: they are built from the
    // tables just loaded, not from any loaded before.
    CommonGame::Instance()->Init();
}

void MainScene::RegisterSpriteFrames() {
    auto& cache = engine::SpriteFrameCache::Instance();
    for (const xmlSpriteFrame& f : XmlManager::Instance()->SpriteFrames())
        cache.addSpriteFrame(engine::SpriteFrame::create(f.imageFile), f.frameName);
}

// The order matters: the sprite frames come from the tables LoadGameData fills, and the tip
// template is looked up in the layout loaded here. A missing layout or widget is reported but does
// not make init fail.
bool MainScene::init() {
    setContentSize(engine::Director::Instance().getDesignSize());
    LoadGameData();
    RegisterSpriteFrames();
    MusicVolume::ApplyStored();
    for (const char* m : kMusic) engine::Audio::Instance().preloadBackgroundMusic(m);

    root_ = engine::LoadLayout("MainScene.csb");
    if (!root_) root_ = engine::Node::create();
    addChild(root_);
    tipsTemplate_ = root_->getChildByName("Panel_tips");
    if (!tipsTemplate_) {
        engine::ReportOnce("layout MainScene.csb: widget Panel_tips missing");
    } else {
        // The template itself stays hidden; MakeTipPanel shows clones of it.
        tipsTemplate_->setVisible(false);
        if (!engine::FindAs<engine::Text>(tipsTemplate_, "Text_tips"))
            engine::ReportOnce("layout MainScene.csb: widget Panel_tips/Text_tips missing");
    }

    // The war's requests (orders, the result) go out on the war route.
    WarManager::Instance()->SetRequestSender(
        [](const Sm_w& request) { workRunSys::Instance()->Send_2(request.GetBuff()); });
    scheduleUpdate();
    // The first scene is not opened here: the event waits on the bus until update handles it.
    MainEvent::Instance()->AddNews(EventCode::SwitchToConnectScene);

    if (auto& make = GetServices().createNodeMenu) {
        // Without a factory, or when it returns null, nodeMenu_ stays null and the message
        // handlers skip their menu calls.
        if ((nodeMenu_ = make())) {
            nodeMenu_->Open(this, 0, {});
            nodeMenu_->setLocalZOrder(kNodeMenuZOrder);
        }
    }
    return true;
}

// The cast holds because currentScene_ is only ever set from a CommonBasisScene. The raw pointer
// returned does not keep the scene alive.
CommonBasisScene* MainScene::GetCurrentScene() const {
    engine::NodePtr n = currentScene_.lock();
    return n ? static_cast<CommonBasisScene*>(n.get()) : nullptr;
}

CommonBasisScene* MainScene::GetReceiveDialog() const {
    engine::NodePtr n = receiveDialog_.lock();
    return n ? static_cast<CommonBasisScene*>(n.get()) : nullptr;
}

// A scene that something else still owns after its removal does not count: it must also be a child
// of this layer.
bool MainScene::IsSon() const {
    engine::NodePtr n = currentScene_.lock();
    return n && hasChild(n.get());
}

RootMenu* MainScene::Menu() const { return dynamic_cast<RootMenu*>(nodeMenu_.get()); }

void MainScene::PassToScene(TransmitterNews* news) {
    if (!IsSon()) return;
    engine::NodePtr keep = currentScene_.lock(); // a scene may post a switch and go on
    static_cast<CommonBasisScene*>(keep.get())->FEventWork(news);
}

void MainScene::update(float dt) {
    Services& s = GetServices();
    if (s.pumpNetwork) s.pumpNetwork();
    RunCloseTips(dt);
    std::list<TransmitterNews> batch;
    // The batch is a separate list, so events posted by the handlers below, such as the switch in
    // LoseConnection, go to the bus and wait for a later frame.
    MainEvent::Instance()->CreateReadList(batch);
    for (TransmitterNews& news : batch) {
        unsigned code = news.GetCode();
        // The range test relies on the switch codes being consecutive.
        if (code >= EventCode::SwitchToConnectScene && code <= EventCode::SwitchToMonarchScene) {
            ITransmitterNews(&news);
            continue;
        }
        if (code == EventCode::SelectChatChannel) {
            int32_t channel = 0;
            if (news.ReadNumber(channel))
                if (RootMenu* menu = Menu()) menu->SelectChatChannel(channel);
            continue;
        }
        // Without a player record the event falls through to the current scene instead.
        if (code == EventCode::NetClosed && s.playerExists && s.playerExists()) {
            LoseConnection();
            continue;
        }
        if (code == EventCode::NetMessage) {
            // The root reads the message before the managers do, so NewsChatLine compares user ids
            // with the player record as it was before this message.
            RootNews(&news);
            PassToManagers(&news);
        }
        PassToScene(&news);
    }
    // The handlers were given pointers into the batch, so it is handed back only after the loop.
    MainEvent::Instance()->Recycle(batch);
    if (s.playerExists && s.playerExists() && IsSon()) {
        std::int64_t now = s.clockSeconds ? s.clockSeconds() : externGetTimeSec();
        // True for all frames of an even second: those in second 10 each send a tick, those in
        // second 11 none.
        if (now % 2 == 0) {
            TransmitterNews tick(EventCode::ClockTick, nullptr, 0);
            PassToScene(&tick);
        }
    }
    engine::Director::Instance().setWindowTitle(WindowTitle(GetCurrentScene()));
    if (s.afterFrame) s.afterFrame();
}

void MainScene::ITransmitterNews(TransmitterNews* news) {
    const unsigned code = news->GetCode();
    auto& table = GetServices().scenes;
    auto it = table.find(code);
    // The factory runs before the old scene is removed, so a failure leaves that scene in place.
    std::shared_ptr<CommonBasisScene> scene = it != table.end() && it->second ? it->second() : nullptr;
    if (!scene) {
        // The player keeps the screen he has, and is told why nothing changed.
        const std::string name = XmlManager::Instance()->GetText(ShellText::kScreenNameFirst + int(code) - 1);
        TipsNews tip(ShellText::Format(ShellText::kNoScreen, name), kRed);
        AddTips(&tip);
        engine::ReportOnce("no scene for switch event " + std::to_string(code));
        return;
    }
    if (engine::NodePtr old = currentScene_.lock()) removeChild(old.get(), true);
    // Set before Open, so code that Open calls already finds the new scene. The local pointer
    // keeps it alive until Open returns; the weak member would not.
    currentScene_ = scene;
    scene->Open(this, int(code), {});
}

void MainScene::AddTips(const TipsNews* news) {
    if (news) tips_.Add(*news);
}

void MainScene::RunCloseTips(float dt) { tips_.Run(dt); }

engine::NodePtr MainScene::MakeTipPanel(const TipsNews& tip) const {
    // Without the template (reported at start-up) no tip can show.
    if (!tipsTemplate_) return nullptr;
    engine::NodePtr panel = tipsTemplate_->clone();
    if (auto* text = engine::FindAs<engine::Text>(panel.get(), "Text_tips")) {
        text->setString(tip.text);
        text->setTextColor(tip.colour);
        FitTipBar(*text, *panel);
    }
    // The clone comes from a hidden template, so it is made visible explicitly.
    panel->setVisible(true);
    return panel;
}

void MainScene::PassToManagers(TransmitterNews* news) {
    for (const ManagerNews& manager : GetServices().managers) {
        // Built anew on each pass because a manager moves its reader forward. A message that fails
        // to parse ends the loop for the remaining managers too.
        ServerMessage message(*news);
        if (!message.ok) return;
        if (manager) manager(message.type, message.reader);
    }
}

void MainScene::LoseConnection() {
    Services& s = GetServices();
    // The player is forgotten first, since update checks playerExists to decide whether a further
    // NetClosed in the same batch comes here again.
    if (s.forgetPlayer) s.forgetPlayer();
    TipsNews tip(XmlManager::Instance()->GetText(ShellText::kGameServerLost), kRed);
    AddTips(&tip);
    MainEvent::Instance()->AddNews(EventCode::SwitchToConnectScene);
}

void MainScene::RootNews(TransmitterNews* news) {
    Sm_r reader(*news);
    // Skips the length field at the front; the 16-bit type follows it.
    reader.SetReadPosition(TCP_MSG_BASE::kLengthSize);
    unsigned short type = static_cast<unsigned short>(reader.ReadBuff16());
    if (reader.EndIsErr()) return;
    switch (type) {
    case net::ToClient::kNoticeGreen:
    case net::ToClient::kNoticeRed: {
        reader.ReadBuff32(); // the notice code: some screens react to it, not the root
        std::string text = reader.ReadString();
        // One check covers both reads above, so a message that is cut short shows no tip.
        if (reader.EndIsErr()) return;
        TipsNews tip(text, type == net::ToClient::kNoticeGreen ? kGreen : kRed);
        AddTips(&tip);
        break;
    }
    case net::ToClient::kChatHistory: NewsChatHistory(reader); break;
    case net::ToClient::kChatLine: NewsChatLine(reader); break;
    case net::ToClient::kOnlineList: NewsOnline(reader); break;
    // Gets the whole event, not the advanced reader, because the dialog takes it through
    // FEventWork.
    case net::ToClient::kRewards: NewsReceive(news); break;
    default: break;
    }
}

void MainScene::NewsChatHistory(Sm_r& reader) {
    int channel = reader.ReadBuff32();
    int count = reader.ReadBuff32();
    RootMenu* menu = Menu();
    // The count comes from the message, so a read error also ends the loop; a count of 0 or less
    // adds nothing. Entries are read even without a menu.
    for (int i = 0; i < count && !reader.EndIsErr(); ++i) {
        ChatLineEntry line;
        if (!social_wire::Read(reader, line)) return;
        if (menu) menu->AddChatNews(channel, line.time, line.userId, line.name, line.text, kGreen);
    }
}

void MainScene::NewsChatLine(Sm_r& reader) {
    const int channel = reader.ReadBuff32();
    ChatLineEntry line;
    if (!social_wire::Read(reader, line)) return;
    Services& s = GetServices();
    bool own = s.playerExists && s.playerExists() && s.playerUserId && s.playerUserId() == line.userId;
    engine::Color3B colour = own ? kGreen : kYellow;
    if (RootMenu* menu = Menu()) menu->AddChatNews(channel, line.time, line.userId, line.name, line.text, colour);
    // Lines on channels 0 and 3 appear in the menu only; a line on channel 1, for example, also
    // shows as a tip.
    if (channel != 0 && channel != 3) {
        std::string format = XmlManager::Instance()->GetText(kChatTipText);
        // The table text is the format, with the name as first argument and the line as second.
        TipsNews tip(externToSprintf(format.c_str(), line.name.c_str(), line.text.c_str(), "", ""), colour);
        AddTips(&tip);
    }
}

void MainScene::NewsOnline(Sm_r& reader) {
    OnlineListHead head;
    if (!social_wire::Read(reader, head)) return;
    RootMenu* menu = Menu();
    if (menu) menu->ResetOnline(head.total, head.page);
    for (int i = 0; i < head.count; ++i) {
        OnlineEntry e;
        // Leaves the loop but not the method, so the entries read so far are still shown below.
        if (!social_wire::Read(reader, e)) break;
        if (menu) menu->AddOnlineNews(e.userId, e.name, e.territories, e.state, e.strength, e.wins, e.losses);
    }
    if (menu) menu->ShowOnline();
}

// Keeps at most one dialog: the old one is removed even when no new one can be made. Open comes
// before the message is passed in, and the dialog sees that message before the managers do.
void MainScene::NewsReceive(TransmitterNews* news) {
    if (engine::NodePtr old = receiveDialog_.lock()) removeChild(old.get(), true);
    receiveDialog_.reset();
    auto& make = GetServices().createReceiveDialog;
    std::shared_ptr<CommonBasisScene> dialog = make ? make() : nullptr;
    if (!dialog) return;
    receiveDialog_ = dialog;
    dialog->Open(this, 0, {});
    dialog->FEventWork(news);
}
