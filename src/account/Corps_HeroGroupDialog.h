#pragma once
// The hero group editor of a corps, opened with (corps id). The group (kept
// in hero id order, each hero once) shows beside the reserve: the player's
// free heroes of the selected type, page by page. Touching a reserve hero
// adds him while the group's cost stays within the limit, touching a group
// hero removes him; the group can also be filled automatically (at most 10,
// 10, 2 and 2 heroes of types 0 to 3, cheapest first) or set to the heroes of
// the corps's samsara skill. "Button_save" sends the group (117).
#include <memory>
#include <set>
#include <vector>

#include "account/Corps_Tabs.h"
#include "app/CommonBasisScene.h"

namespace engine {
class ListView;
class Node;
class Text;
class Widget;
} // namespace engine
struct UserCorps;
struct UserObject;

class Corps_HeroGroupDialog : public CommonBasisScene {
public:
    static constexpr int kTextOverLimit = 50006;

    static std::shared_ptr<Corps_HeroGroupDialog> create();
    void OpenInit() override;

    void OnButton_back(engine::Widget* sender);
    void OnButton_save(engine::Widget* sender);
    void OnButton_one(engine::Widget* sender);
    void OnButton_oneSamsara(engine::Widget* sender);
    // A touch on a reserve row: the hero joins the group if the cost allows.
    void AddToGroup(int heroId);
    void RemoveFromGroup(int heroId);

    const std::set<int>& GetGroup() const { return group_; }
    int GetGroupCost() const;

    // The automatic fill: the heroes to add to `group`, in the order chosen.
    static std::vector<int> AutoFill(const UserObject& user, const std::set<int>& group);

protected:
    void OnMessage(unsigned short type, Sm_r& reader) override;

private:
    bool init();
    int CorpsId() const;
    const UserCorps* Corps() const;
    void CreateLVReserve();
    void AddLVReserve(int rows);
    // Redraws the group list and the figures after a change.
    void UpdateGroup();

    engine::Node* panel_ = nullptr;
    engine::ListView* groupList_ = nullptr;
    engine::Node* groupTemplate_ = nullptr;
    engine::ListView* reserve_ = nullptr;
    engine::Node* reserveTemplate_ = nullptr;
    engine::Text* oneSamsaraText_ = nullptr;
    corps_lists::Tabs tabs_;
    std::set<int> group_;
};
