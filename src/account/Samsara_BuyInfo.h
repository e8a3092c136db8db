#pragma once
// The details of a samsara shop offer, opened with (offer id): the player's
// corps with the offer's heroes in each, the offer's heroes marked for the
// selected corps, and the skill with its counts, cost and description.
#include <memory>

#include "app/CommonBasisScene.h"

namespace engine {
class ListView;
class Node;
class Widget;
} // namespace engine

class Samsara_BuyInfo : public CommonBasisScene {
public:
    static std::shared_ptr<Samsara_BuyInfo> create();
    void OpenInit() override;
    void OnButton_back(engine::Widget* sender);
    int GetSelectedCorps() const { return selectedCorps_; }

protected:
    // The shop changed: the offer may be gone.
    void OnMessage(unsigned short type, Sm_r& reader) override;

private:
    bool init();
    void LVCorpsSelectItem(engine::Widget* row);
    void CreateLVHero();

    engine::Node* panel_ = nullptr;
    engine::ListView* heroes_ = nullptr;
    engine::Node* heroTemplate_ = nullptr;
    engine::ListView* corps_ = nullptr;
    engine::Node* corpsTemplate_ = nullptr;
    int selectedCorps_ = 0;
};
