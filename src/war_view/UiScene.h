#pragma once
// The war HUD over the map: the date and the disaster in force, the powers
// with their city counts, a small map of roads and cities coloured by
// owner, buttons that step through the own cities, choose the information
// the city widgets show, open the power information and surrender; and the
// war's world notices as coloured tips. The map view opens it as its child
// and hands it every event after handling it.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/CommonBasisScene.h"

class WarObject;
class WarRecord;
namespace engine {
class ListView;
class Panel;
class Sprite;
class Widget;
} // namespace engine

// What the HUD asks of the map view under it.
class UiSceneHost {
public:
    virtual ~UiSceneHost() = default;
    // Centres the view on the city and selects it as a tap would.
    virtual void SelectCity(int cityId) = 0;
    // 0 to 3: the information list the city widgets show; 4: lists on/off.
    virtual void ShowCityInfo(int value) = 0;
    virtual void OpenPowerInfo() = 0;
};

class UiScene : public CommonBasisScene {
public:
    enum class _Son { MessBox = 0 };
    static constexpr engine::Color3B kGreen{0, 255, 0};
    static constexpr engine::Color3B kYellow{255, 255, 0};
    static constexpr engine::Color3B kRed{255, 0, 0};
    static constexpr engine::Color3B kBlue{0, 0, 255};
    static constexpr engine::Color3B kGrey{200, 200, 200};

    // `host` is the map view; `commands` false hides surrender (a recorded
    // war is only watched).
    static std::shared_ptr<UiScene> create(UiSceneHost* host, bool commands = true);

    void OpenInit() override;

    void OnButton_surrender(engine::Widget* sender);
    void OnButton_selectCity(engine::Widget* sender);
    void OnButton_cityInfo(engine::Widget* sender);
    void OnButton_powerInfo(engine::Widget* sender);
    CommonBasisScene* OpenSon(_Son son, std::vector<int> args);

    void FrameUpdateInfo();
    void MonthUpdateInfo();
    void WorldInfoEvent(const WarRecord& record);

    int GetSelectCount() const { return selectCount_; }
    engine::Sprite* GetSmallCity(int cityId) const;
    std::size_t SmallRoadCount() const { return smallRoads_; }

    // The year and month shown for a month counter.
    static int Year(int month) { return month / 12 + 189; }
    static int MonthOfYear(int month) { return month % 12 + 1; }

protected:
    void OnEvent(TransmitterNews& news) override;
    void OnSonResult(int code, const DialogResult& result) override;

private:
    UiScene(UiSceneHost* host, bool commands);
    bool init();
    void CreatePowerCity(WarObject& war);
    void CreateSmall(WarObject& war);

    UiSceneHost* host_;
    bool commands_;
    int selectCount_ = 0;
    engine::Node* powerTemplate_ = nullptr;
    engine::ListView* powerList_ = nullptr;
    float smallScaleX_ = 0;
    float smallScaleY_ = 0;
    engine::Panel* small_ = nullptr;
    std::map<int, engine::Sprite*> smallCities_;
    std::size_t smallRoads_ = 0;
};
