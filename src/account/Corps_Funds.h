#pragma once
// The funds of a corps, opened with (corps id): its funds level and what it
// gives, and the price of a step against the player's money. Either button
// opens the hero picker on the corps's working heroes (ranked by attribute 2
// or 0); the picked hero works a step of the funds (145).
#include <memory>

#include "app/CommonBasisScene.h"

namespace engine {
class Node;
class Text;
class Widget;
} // namespace engine

class Corps_Funds : public CommonBasisScene {
public:
    // The son kinds are also the direction sent with request 145
    // (corps_rules::FundsDirection): "Button_funds0" works the funds up,
    // "Button_funds1" down.
    enum class _Son { Funds0 = 0, Funds1 = 1 };

    static std::shared_ptr<Corps_Funds> create();
    void OpenInit() override;
    void OnButton_cancel(engine::Widget* sender);
    void OnButton_funds(_Son son);

protected:
    void OnMessage(unsigned short type, Sm_r& reader) override;
    void OnSonResult(int code, const DialogResult& result) override;

private:
    bool init();
    int CorpsId() const;
    void Update();

    engine::Node* panel_ = nullptr;
    engine::Text* money_ = nullptr;
};
