#pragma once
// The settlement of the player's territories (message 110): the days it
// covers, the money it added of kinds 0 and 1 with the balances, and per
// territory whether it is settled and what it yields.
#include <memory>

#include "app/CommonBasisScene.h"

namespace engine {
class ListView;
class Node;
} // namespace engine

class Monarch_Settlement : public CommonBasisScene {
public:
    static constexpr engine::Color3B kPending{0, 255, 0};
    static constexpr engine::Color3B kSettled{255, 0, 0};

    static std::shared_ptr<Monarch_Settlement> create();
    void OpenInit() override;

protected:
    // A new settlement while the screen is open shows at once.
    void OnMessage(unsigned short type, Sm_r& reader) override;

private:
    bool init();

    engine::Node* panelB_ = nullptr;
    engine::ListView* list_ = nullptr;
    engine::Node* rowTemplate_ = nullptr;
};
