#pragma once
// Shared fixture of the screen tests: an offscreen driver, an empty bus, the
// root layer's services reset, and test screens that log what reaches them.

#include "account/UserManager.h"
#include "app/CommonBasisScene.h"
#include "app/EventCode.h"
#include "app/MainEvent.h"
#include "app/MainScene.h"
#include "app/TransmitterNews.h"
#include "data/XmlManager.h"
#include "engine/testing/test_driver.h"

#include <list>
#include <string>
#include <vector>

// Every test screen writes "<name>:<what>" lines into one shared log.
inline std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

class LoggingScene : public CommonBasisScene {
public:
    explicit LoggingScene(std::string name) : name_(std::move(name)) {}
    ~LoggingScene() override { Log().push_back(name_ + ":destroyed"); }
    void OpenInit() override { Log().push_back(name_ + ":OpenInit"); }
    // Every hook logs the event code it stands for; the kit hands the event
    // on to the son by itself.
    void OnConnected() override { codes.push_back(EventCode::NetConnected); }
    void OnClosed() override { codes.push_back(EventCode::NetClosed); }
    void OnMessage(unsigned short type, Sm_r&) override {
        codes.push_back(EventCode::NetMessage);
        messageTypes.push_back(type);
    }
    void OnEvent(TransmitterNews& news) override { codes.push_back(news.GetCode()); }
    void OnSonResult(int code, const DialogResult& result) override {
        reports.push_back({code, result.confirmed ? result.Value(0) : -1});
    }
    void Close() override {
        Log().push_back(name_ + ":Close");
        CommonBasisScene::Close();
    }
    // Opens a logging son of this kind.
    CommonBasisScene* OpenSon(int kind, std::vector<int> params = {}) {
        return OpenSonWith(kind, std::move(params), [kind] {
            return std::make_shared<LoggingScene>("son" + std::to_string(kind));
        });
    }
    using CommonBasisScene::CloseSon;
    using CommonBasisScene::LoadRoot;
    using CommonBasisScene::ReportToOpener;
    using CommonBasisScene::Seek;

    std::vector<unsigned> codes;
    std::vector<unsigned short> messageTypes;
    std::vector<std::pair<int, int>> reports;

private:
    std::string name_;
};

struct ScreenFixture {
    engine::TestDriver driver;
    ScreenFixture() { Reset(); }
    ~ScreenFixture() { Reset(); }
    static void Reset() {
        std::list<TransmitterNews> drop;
        MainEvent::Instance()->CreateReadList(drop);
        MainScene::GetServices() = MainScene::Services{};
        XmlManager::Instance()->Reset();
        UserManager::Instance()->Reset();
        Log().clear();
    }
};
