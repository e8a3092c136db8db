#pragma once
// The hero to bring onto a battle point (battle view dialog kind 1), opened
// with (battlefield id, side, point): every hero of the side's city, one row
// each; "Button_ok" orders the point to exchange its hero for the chosen one
// (order 140). The war carries the order out only while the point still
// holds the same hero and the city can send the chosen one.
#include <cstdint>
#include <memory>

#include "app/CommonBasisScene.h"

namespace engine {
class ListView;
}
class WarHero;
class WarObject;

class UiScene_BattlefieldHero : public CommonBasisScene {
public:
    static std::shared_ptr<UiScene_BattlefieldHero> create();
    void OpenInit() override;

    int32_t ChosenHero() const { return chosen_; }

private:
    int32_t Param(size_t i) const { return i < GetOpenParams().size() ? GetOpenParams()[i] : -1; }
    void AddRow(WarObject& war, const WarHero& hero);
    void OnRow(engine::Node* row);
    void OnButton_ok();

    engine::ListView* list_ = nullptr;
    engine::Node* rowTemplate_ = nullptr;
    int32_t chosen_ = 0;
};
