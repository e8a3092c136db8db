#pragma once
// The hegemony screen: the hegemonies of the contest by ranking, the
// player's own in green; a player in no hegemony founds one (163) or applies
// to the selected one (164), each after a confirmation; a member goes to his
// hegemony's hall or to the hegemony rooms. The histories of past
// hegemonies and former players open from here too. With the stored flag
// "gm" set, two administrative buttons send 176 and 177.
#include <memory>

#include "app/CommonBasisScene.h"

namespace engine {
class ListView;
class Node;
class Widget;
} // namespace engine

class Monarch_Hegemony : public CommonBasisScene {
public:
    enum class _Son { Create = 0, Apply = 1, Hall = 2, Rooms = 3, OldMonarch = 4, OldUser = 5 };
    static constexpr engine::Color3B kOwnRow{0, 255, 0};
    static constexpr engine::Color3B kRow{139, 105, 20};

    static std::shared_ptr<Monarch_Hegemony> create();
    void OpenInit() override;

    void CreateLVHegemony();
    CommonBasisScene* OpenSon(_Son son, std::vector<int> params = {});
    int GetSelectedHegemony() const { return selected_; }

protected:
    void OnMessage(unsigned short type, Sm_r& reader) override;
    void OnSonResult(int code, const DialogResult& result) override;

private:
    bool init();
    void BindGmButtons();
    // Member or not: the buttons that suit him.
    void ShowMembership();

    engine::Node* panelB_ = nullptr;
    engine::ListView* list_ = nullptr;
    engine::Node* rowTemplate_ = nullptr;
    int selected_ = 0;
};
