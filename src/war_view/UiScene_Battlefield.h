#pragma once
// The battle view (map dialog kind 5), opened with (battlefield id): the two
// cities at the ends, up to eight battle points a side with the hero on each,
// his soldiers as figures, their bars, the attacks as hit effects and rising
// numbers. The player switches his sides to automatic play (order 141) and
// has an own point exchange its hero through UiScene_BattlefieldHero (order
// 140). It follows the battle through the frame ticks and the battle records
// the war posts, reading every number from the battlefield afresh.
//
// The battle music plays while the view is open; the war music comes back
// whenever the view goes: its back button, another dialog taking its place,
// the end of the war.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/CommonBasisScene.h"
#include "app/ShellText.h"
#include "engine/types.h"
#include "war_view/GPLayout.h"

namespace engine {
class CheckBox;
class Text;
class Widget;
} // namespace engine
class WarBattlefield;
class WarObject;
struct BattleRecord;

class UiScene_Battlefield : public CommonBasisScene {
public:
    enum class _Son { Info = 0, Hero = 1 };

    static constexpr int kSides = 2;
    static constexpr int kPoints = 8;     // battle points 0 to 7 a side
    static constexpr int kCityPoint = 9;  // the city at a side's end
    static constexpr float kNumberRise = 150;
    static constexpr float kNumberSeconds = 3;
    static constexpr int kNumberFontSize = 30;
    static constexpr const char* kNumberFont = "Consolas";
    static constexpr const char* kBattleMusic = "sound/battlefield.mp3";
    static constexpr const char* kWarMusic = "sound/background.mp3";

    static std::shared_ptr<UiScene_Battlefield> create();
    void OpenInit() override;
    int TitleText() const override { return ShellText::kTitleBattle; }
    CommonBasisScene* OpenSon(_Son son, std::vector<int> list);

    int32_t BattlefieldId() const;
    // The layout of a side's point (0 to 7, or 9 for the city), or null.
    GPLayout* Layout(int side, int point);

protected:
    void OnEvent(TransmitterNews& news) override;
    void onExit() override;

private:
    void BindLayouts(const WarBattlefield& battlefield);
    void BindSelect(engine::Panel* select, int side, int point);
    void ShowCities(WarObject& war, WarBattlefield& battlefield);
    void InitLGP(WarObject& war, const WarBattlefield& battlefield);
    void AddLHero(int side, int point, int32_t heroId, int32_t soldierKind);
    void UpdateLGP(int side, int point);
    void UpdatePoint(WarObject& war, WarBattlefield& battlefield, GPLayout& layout, int side, int point);
    void UpdateCity(WarObject& war, WarBattlefield& battlefield, GPLayout& layout, int side);

    void OnSelect(int side, int point);
    void OnButton_0();
    void OnButton_back();
    void OnButton_info();
    void OnCheckBox_automatic(bool selected);

    void OnFrameTick();
    void OnBattleRecord(const BattleRecord& record);
    void OnAttack(const BattleRecord& record);
    void OnChangeSoldier(const BattleRecord& record);
    void OnAttackType(const BattleRecord& record);
    // A number at (15, 15) of a point panel, rising 150 units in 3 s, then gone.
    void AddRisingNumber(engine::Node* panel, int32_t value, engine::Color3B colour);
    // The hit effect of a soldier kind over a point panel, gone when played.
    void AddHitEffect(engine::Node* panel, int32_t soldierKind);
    // The figure layout of a soldier kind, empty for an unknown kind.
    static std::string FigureLayoutOf(int32_t soldierKind);
    int DirectionIndexOf(const WarBattlefield& battlefield, int side) const;
    void RestoreWarMusic();

    std::map<int, std::map<int, GPLayout>> layouts_; // side -> point -> layout
    engine::Node* unitTemplate_ = nullptr;
    engine::Widget* unitCommand_ = nullptr;
    engine::CheckBox* automatic_ = nullptr;
    engine::Text* timer_ = nullptr;
    int selectedSide_ = -1;
    int selectedPoint_ = -1;
    int heroSide_ = -1;
    int heroPoint_ = -1;
    bool battleMusic_ = false;
};
