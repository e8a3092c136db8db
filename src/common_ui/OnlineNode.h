#pragma once
// The list of players online in the side menu: one page of message 104,
// grouped by the players' state, shown for one tab (state 2, players who can
// be invited, or 10, players in a war), each row coloured by the player's
// strength. A row's invitation button asks the server to invite that player
// (request 105); the paging buttons ask for a page (request 104).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/CommonBasisScene.h"
#include "engine/types.h"

namespace engine {
class CheckBox;
class ListView;
class Node;
class Text;
class Widget;
} // namespace engine

class OnlineNode : public CommonBasisScene {
public:
    static constexpr int kTabIdle = 2;
    static constexpr int kTabBusy = 10;
    // A state with this bit set marks a player who cannot be invited.
    static constexpr int kStateNoInvitation = 8;
    // Players on one page of the server's list.
    static constexpr int kPageSize = 50;

    struct Entry {
        int userId = 0;
        std::string name;
        int value1 = 0; // shown in Text_blocks
        int state = 0;
        int value3 = 0; // strength, sets the row colour
        int value4 = 0, value5 = 0;
    };

    static std::shared_ptr<OnlineNode> create();

    void OpenInit() override;
    // Message 104's header: the number of players online and the page it gives.
    void SetHeader(int total, int page);
    void ClearEntries() { players_.clear(); }
    void AddOnlineNews(int userId, const std::string& name, int value1, int state, int value3,
                       int value4, int value5);
    void UpShow();
    int GetPage() const { return page_; }
    int GetTab() const { return tab_; }
    // Sends request 104 for the current page.
    void RequestPage();

    // The colour of a strength: white for 0, then the quality colours from
    // 1, 15000 and 35000 up; nothing (the layout's colour) for a negative one.
    static bool StrengthColour(int strength, engine::Color3B& colour);

    void OnCheckBox_select(engine::CheckBox* sender);
    void OnButton_first(engine::Widget* sender);
    void OnButton_top(engine::Widget* sender);
    void OnButton_lower(engine::Widget* sender);
    void OnButton_invitation(engine::Widget* sender);

private:
    bool init();
    void SelectTab(int tab);
    void AddRow(const Entry& entry, int ownId);

    engine::Node* panelWin_ = nullptr;
    engine::ListView* list_ = nullptr;
    engine::Node* rowTemplate_ = nullptr;
    engine::Text* info_ = nullptr;
    std::map<int, engine::CheckBox*> tabs_;
    std::map<int, std::vector<Entry>> players_;
    int page_ = 0;
    int total_ = 0;
    int tab_ = kTabIdle;
};
