#pragma once
// The player's free heroes (state 0) of one type, page by page, with their
// attributes and the treasure each carries: a hero without a treasure opens
// the treasure picker, one with a treasure takes it off (129).
#include <memory>

#include "account/Corps_Tabs.h"
#include "app/CommonBasisScene.h"

namespace engine {
class ListView;
class Node;
class Widget;
} // namespace engine

class Corps_HeroDialog : public CommonBasisScene {
public:
    enum class _Son { Treasure = 0 };

    static std::shared_ptr<Corps_HeroDialog> create();
    void OpenInit() override;
    void OnButton_back(engine::Widget* sender);
    // The hero's button: take its treasure off, or pick one for it.
    void OnButton_go(int heroId);

protected:
    void OnMessage(unsigned short type, Sm_r& reader) override;

private:
    bool init();
    void CreateLVHero();
    void AddLVHero(int rows);

    engine::ListView* list_ = nullptr;
    engine::Node* rowTemplate_ = nullptr;
    corps_lists::Tabs tabs_;
};
