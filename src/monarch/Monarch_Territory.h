#pragma once
// The territory screen, opened with (territory id): the territory's five
// values with what its stationed corps adds, the corps, and the ways to
// station or withdraw a corps (146), send a hero of the corps on a treasure
// hunt (147) or to work the land (148), each for 300 of money kind 1, and to
// see the territory's treasures and working heroes.
#include <memory>

#include "app/CommonBasisScene.h"

namespace engine {
class Node;
class Text;
class Widget;
} // namespace engine
struct UserCorps;

class Monarch_Territory : public CommonBasisScene {
public:
    enum class _Son { Corps = 0, Treasures = 1, Heroes = 2, TreasureHero = 3, WorkHero = 4 };
    // The hero dialog lists the corps's heroes by this attribute entry.
    static constexpr int kTreasureHeroAttribute = 1;
    static constexpr int kWorkHeroAttribute = 3;

    static std::shared_ptr<Monarch_Territory> create();
    void OpenInit() override { UpdataAll(); }

    void UpdataAll();
    void OnButton_corps(engine::Widget* sender);
    void OnButton_corpsTo0(engine::Widget* sender);
    // Opens the hero dialog of the stationed corps (son TreasureHero or
    // WorkHero), or says that no corps is stationed.
    void OnButton_sendHero(_Son son, int attribute);
    CommonBasisScene* OpenSon(_Son son, std::vector<int> params = {});

    int GetTerritoryId() const;

protected:
    void OnMessage(unsigned short type, Sm_r& reader) override;
    void OnSonResult(int code, const DialogResult& result) override;

private:
    bool init();
    // The corps stationed on the territory, or null.
    const UserCorps* StationedCorps() const;

    engine::Node* panelB_ = nullptr;
};
