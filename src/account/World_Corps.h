#pragma once
// The corps screen of the world menu (son kind 6): one row per corps with
// its heroes by type, group and treasure levels, funds and samsara skill, and
// the buttons to the dialogs that change them.
#include <memory>
#include <vector>

#include "app/CommonBasisScene.h"

namespace engine {
class ListView;
class Node;
class Widget;
} // namespace engine
struct UserCorps;

class World_Corps : public CommonBasisScene {
public:
    enum class _Son { Hero = 0, Treasure = 1, Samsara = 2, HeroGroup = 3, Funds = 4, ToSamsara = 5 };

    static std::shared_ptr<World_Corps> create();
    void OpenInit() override;
    void OnButton_back(engine::Widget* sender);
    void CreateLVCorps();
    CommonBasisScene* OpenSon(_Son son, std::vector<int> params = {});

protected:
    void OnMessage(unsigned short type, Sm_r& reader) override;

private:
    bool init();
    void FillRow(engine::Node* row, const UserCorps& corps);

    engine::ListView* list_ = nullptr;
    engine::Node* rowTemplate_ = nullptr;
};
