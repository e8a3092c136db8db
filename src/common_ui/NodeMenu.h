#pragma once
// The side menu above every scene, for the whole run: three tabs, collapsed
// (the menu slid off to the left, only its tabs showing), the chat box and
// the list of players online. The root layer hands it the chat lines, the
// online list and the chat channel of each screen that opens (RootMenu).
#include <map>
#include <memory>
#include <string>

#include "app/CommonBasisScene.h"
#include "app/RootMenu.h"
#include "engine/types.h"

namespace engine {
class CheckBox;
} // namespace engine
class ChatNode;
class OnlineNode;

class NodeMenu : public CommonBasisScene, public RootMenu {
public:
    enum _Tab { Collapsed = 0, Chat = 1, Online = 2 };
    // Where the menu stands collapsed: its tabs stay at the screen's left edge.
    static constexpr float kCollapsedX = -490.f;

    static std::shared_ptr<NodeMenu> create();

    void OpenInit() override { SelectTab(Collapsed); }
    void OnCheckBox_select(engine::CheckBox* sender);
    int GetTab() const { return tab_; }
    ChatNode* GetChat() const { return chat_; }
    OnlineNode* GetOnline() const { return online_; }

    void SelectChatChannel(int channel) override;
    void AddChatNews(int channel, int time, int userId, const std::string& name,
                     const std::string& text, engine::Color3B colour) override;
    void ResetOnline(int total, int page) override;
    void AddOnlineNews(int userId, const std::string& name, int value1, int state, int value3,
                       int value4, int value5) override;
    void ShowOnline() override;

private:
    bool init();
    void SelectTab(int tab);

    ChatNode* chat_ = nullptr;
    OnlineNode* online_ = nullptr;
    std::map<int, engine::CheckBox*> tabs_;
    int tab_ = Collapsed;
};
