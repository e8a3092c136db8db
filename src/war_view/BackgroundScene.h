#pragma once
// The war map: an isometric grid of cells drawn in one root node, whose
// position is the scroll offset and whose scale (1.3) the zoom. It shows
// ground, scenery, roads, cities, armies, fog and battle markers, redraws
// itself from the war's frame events, turns taps into selections and march
// orders, and opens the war's dialogs as its son (WarDialogs). The HUD
// (UiScene) is its child and receives every event after it.
//
// The map reads the war (WarManager::Instance()->Get()) and never writes
// to it: every order leaves as a request and takes effect when the server
// relays it back.
#include <map>
#include <memory>
#include <random>
#include <vector>

#include "app/CommonBasisScene.h"
#include "engine/types.h"
#include "war/WarTypes.h"
#include "war_view/MapLayouts.h"
#include "war_view/UiScene.h"
#include "war_view/WarViewOptions.h"

class WarArmy;
class WarBattlefield;
class WarCity;
class WarObject;
class WarPower;
class WarRecord;
namespace engine {
class Panel;
class Sprite;
class Widget;
} // namespace engine

class BackgroundScene : public CommonBasisScene, public UiSceneHost {
public:
    static constexpr float kMapScale = 1.3f;
    // Local z-orders inside the map's root, back to front. The ground layer
    // holds the ground (0), the ground marks and roads (1) and the scenery
    // (kZDepth - y) in the same order among themselves.
    static constexpr int kZGround = 0;
    static constexpr int kZRoad = 1;
    static constexpr int kZMoveLine = 3;
    static constexpr int kZDepth = 10000; // cities and armies: kZDepth - y
    static constexpr int kZFog = 10100;
    static constexpr int kZCityInfo = 11000;
    static constexpr int kZTop = 12000; // battle markers and the three panels

    static std::shared_ptr<BackgroundScene> create(WarViewOptions options = {});

    void OpenInit() override;

    // Touches, in design points.
    void CursorBegan(engine::Vec2 p);
    void CursorMove(engine::Vec2 p);
    void CursorEnded(engine::Vec2 p);
    // Places the map's root at (x, y), kept within the scroll bounds.
    void SetView(float x, float y);
    // Centres map pixel (mx, my) on the screen.
    void FocusingView(float mx, float my);
    // A tap on cell (gx, gy); c is the move panel's move mode (0 for a tap).
    void OnBackgroundCursor(int gx, int gy, int c);

    CityLayout* GetCityLayout(int id);
    ArmyLayout* GetArmyLayout(int id);
    BattleMarker* GetBattlefieldLayout(int id);

    void OpenCityCursor(int cityId, engine::Color3B colour);
    void OpenArmyCursor(int armyId, engine::Color3B colour);
    void CloseAllCursor();
    void OpenCityCommand(int cityId);
    void OpenArmyCommand(int armyId);
    void CloseAllCommand();
    void OpenArmySelectLine(const XYList& path);
    void CloseArmySelectLine();

    // The dialog of a kind (WarDialogs), replacing the open one.
    CommonBasisScene* OpenSon(int kind, std::vector<int> args);
    using CommonBasisScene::CloseSon;

    // The city widgets' information: 0 to 3 choose the list, 4 switches
    // the lists on or off.
    void UpdateCityInfo(int value);
    void SeeCityUpdateInfo();

    // UiSceneHost: what the HUD asks of the map.
    void SelectCity(int cityId) override;
    void ShowCityInfo(int value) override { UpdateCityInfo(value); }
    void OpenPowerInfo() override;

    // Whether a cell is shown uncovered.
    bool IsSeen(int x, int y) const;
    UiScene* GetHud() const { return hud_.get(); }
    engine::Node* GetMapRoot() const { return GetRootNode(); }
    engine::Node* GetGroundLayer() const { return groundLayer_.get(); }
    const WarViewOptions& Options() const { return options_; }
    std::size_t GroundCount() const { return groundCount_; }
    std::size_t FogCount() const { return fogCount_; }
    const std::vector<engine::NodePtr>& MoveLine() const { return moveLine_; }

protected:
    void OnEvent(TransmitterNews& news) override;
    void OnSonResult(int code, const DialogResult& result) override;

private:
    explicit BackgroundScene(WarViewOptions options);
    bool init();
    void FindPanels();
    // Map construction (BackgroundSceneMap.cpp).
    void CreateBattlefield(WarObject& war);
    void CreateGround(WarObject& war);
    void CreateScenery(WarObject& war);
    void CreateRoads(WarObject& war);
    void CreateMapCity(const WarCity& city);
    void CreateStanding(WarObject& war);
    void SetScrollBounds(const WarObject& war);

    // Cursors, panels and the move preview (BackgroundSceneCursor.cpp).
    void OnCityCommandButton(engine::Widget* sender);
    void OnArmyCommandButton(engine::Widget* sender);
    void OnBattlefieldCommandButton(engine::Widget* sender);
    void OnMoveButton(engine::Widget* sender);
    void SelectOnCell(WarObject& war, int gx, int gy);
    void ShowPreview(WarObject& war, int gx, int gy);
    void CloseOrder();

    // The city widgets' information lists (BackgroundSceneCityInfo.cpp).
    void InitCityInfo();
    void CreateCityInfo(const WarCity& city, CityLayout& layout);
    void UpdateCityInfo_1(const WarCity& city, CityLayout& layout);
    void UpdateCityInfo_2(const WarCity& city, CityLayout& layout);
    void UpdateCityInfo_3(const WarCity& city, CityLayout& layout);
    void UpdateResourceList(const WarCity& city, engine::ListView* list);

    // Frame events (BackgroundSceneFrame.cpp).
    void FrameEvent(WarObject& war, const WarRecord& record);
    void FrameUpdateInfo(WarObject& war);
    void ShowPendingChanges();
    void UpdateBattleMarkers(WarObject& war);
    void FillBattleMarker(WarObject& war, const WarBattlefield& battle, BattleMarker& marker);
    void OnWAR_FARME_OnFrameArmyAdd(WarObject& war, int armyId);
    void OnWAR_FARME_OnFrameArmyDelete(int armyId);
    void OnWAR_FARME_OnFrameArmyWait(WarObject& war, int armyId);
    void OnWAR_FARME_OnFrameArmyMove(WarObject& war, int armyId);
    void OnWAR_FARME_OnFrameCityMoneyChange(WarObject& war, const WarRecord& record);
    void OnWAR_FARME_OnFrameCityHeroChange(WarObject& war, int cityId);
    void OnWAR_FARME_OnFrameCitySAdd(WarObject& war, int cityId);
    void OnWAR_FARME_OnFrameCitySDelete(int cityId);
    void OnWAR_FARME_OnFrameCityUpdate(WarObject& war, int cityId);
    void OnWAR_FARME_OnFrameBattlefieldAdd(WarObject& war, int battlefieldId);
    void OnWAR_FARME_OnFrameBattlefieldDelete(int battlefieldId);

    // Widgets made from the layout's templates.
    engine::NodePtr CloneTemplate(const engine::Node* tmpl) const;
    engine::NodePtr MakeCursor(float scale) const;
    void SetFlag(engine::Node* widget, engine::NodePtr& flag, const WarPower* power);

    WarViewOptions options_;
    std::mt19937 scenery_;
    std::shared_ptr<UiScene> hud_;
    engine::NodePtr groundLayer_;
    engine::NodePtr fogLayer_;
    std::array<engine::Node*, 3> cityTemplates_{};
    engine::Node* armyTemplate_ = nullptr;
    engine::Node* foundedTemplate_ = nullptr;
    engine::Node* cityInfoTemplate_ = nullptr;
    engine::Node* infoItemTemplate_ = nullptr;
    engine::Panel* cityCommand_ = nullptr;
    engine::Panel* armyCommand_ = nullptr;
    engine::Node* battleTemplate_ = nullptr;
    engine::Panel* movePanel_ = nullptr;

    std::map<int, CityLayout> cities_;
    std::map<int, ArmyLayout> armies_;
    std::map<int, std::map<int, engine::Sprite*>> fog_;
    std::map<int, BattleMarker> battles_;
    int infoIndex_ = 0;
    bool infoShown_ = true;
    std::vector<engine::NodePtr> moveLine_;
    XYList moveCells_;
    // Scroll bounds in map pixels.
    float left_ = -108, bottom_ = -54, right_ = 0, top_ = 0;
    engine::Vec2 lastTouch_;
    std::size_t groundCount_ = 0;
    std::size_t fogCount_ = 0;
};
