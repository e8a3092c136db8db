#pragma once
// The hall of the player's own hegemony: its members with their standing,
// integrals and online sign, the sum of their levels out of 1500, and the
// applicants, integral and loss dialogs. The chat box shows the hegemony
// channel while the hall is open.
#include <memory>

#include "app/CommonBasisScene.h"

namespace engine {
class ListView;
class Node;
class Text;
} // namespace engine

class Hegemony_Hall : public CommonBasisScene {
public:
    enum class _Son { Apply = 0, Integral = 1, Loss = 2 };
    static constexpr engine::Color3B kOwnRow{0, 255, 0};
    static constexpr engine::Color3B kRow{139, 105, 20};
    static constexpr engine::Color3B kOnline{0, 255, 0};
    static constexpr engine::Color3B kOffline{255, 0, 0};

    static std::shared_ptr<Hegemony_Hall> create();
    void OpenInit() override;
    // Leaving the hall, the chat box goes back to the world channel.
    void Close() override;

    void CreateLVHUser();
    CommonBasisScene* OpenSon(_Son son, std::vector<int> params = {});

protected:
    void OnMessage(unsigned short type, Sm_r& reader) override;

private:
    bool init();
    void ShowApplicantsMark();

    engine::Node* panelWw_ = nullptr;
    engine::ListView* list_ = nullptr;
    engine::Node* rowTemplate_ = nullptr;
    engine::Text* level_ = nullptr;
};
