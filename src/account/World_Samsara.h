#pragma once
// The samsara screen of the world menu (son kind 5): the samsara shop with
// its prices, the player's daily record, and the ways to create a samsara
// skill and to buy an offer. A green notice with code 307 (the server has
// drawn new candidates) opens the creation dialog by itself.
#include <memory>
#include <vector>

#include "app/CommonBasisScene.h"

namespace engine {
class ListView;
class Node;
class Text;
class Widget;
} // namespace engine

class World_Samsara : public CommonBasisScene {
public:
    enum class _Son { AskCandidates = 0, ConfirmBuy = 1, Daily = 2, Create = 3, BuyInfo = 4 };
    // The notice code of the server's answer to new candidates.
    static constexpr int kNoticeCandidates = 307;

    static std::shared_ptr<World_Samsara> create();
    void OpenInit() override;

    void OnButton_back(engine::Widget* sender);
    void OnButton_create(engine::Widget* sender);
    void OnButton_selectDaily(engine::Widget* sender);
    void CreateLVSellSamsara();
    void UpdateDailyText();
    CommonBasisScene* OpenSon(_Son son, std::vector<int> params = {});

protected:
    void OnMessage(unsigned short type, Sm_r& reader) override;
    void OnSonResult(int code, const DialogResult& result) override;

private:
    bool init();

    engine::ListView* shop_ = nullptr;
    engine::Node* rowTemplate_ = nullptr;
    engine::Text* dailyText_ = nullptr;
};
