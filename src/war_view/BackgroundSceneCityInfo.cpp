// The information lists beside each city: its kind, level and speciality,
// its heroes by type, its soldiers and its money.
#include "war_view/BackgroundScene.h"

#include "app/ExternFormat.h"
#include "data/XmlManager.h"
#include "engine/list_view.h"
#include "engine/text.h"
#include "war/session/WarManager.h"
#include "war/WarObject.h"

namespace {

// The types 0 to 3 double as the tags of the items in the second list and as indexes into the
// counts from GetCountHeroType.
constexpr int kHeroTypes = 4;
constexpr int kCategoryMoney = 0;
constexpr int kCategorySoldiers = 1;
constexpr int kTextHeroCounts = 22005;
constexpr engine::Color3B kOwnHeroColour{255, 127, 0};
constexpr engine::Color3B kWhite{255, 255, 255};
const char* const kListNames[] = {"ListView_info0", "ListView_info1", "ListView_info2", "ListView_info3"};

// The list's item tagged `tag`, or null.
engine::Node* Item(engine::ListView* list, int tag) { return list ? list->getChildByTag(tag) : nullptr; }

// A null picture or text leaves that part of the item as it was. InitCityInfo uses this to set
// pictures alone, and the level item to change its text alone.
void SetItem(engine::Node* item, const std::string* picture, const std::string* text) {
    if (!item) return;
    if (picture)
        if (auto* icon = engine::FindAs<engine::ImageView>(item, "Image_icon"))
            icon->loadTexture(*picture, engine::TextureResType::SpriteFrame);
    if (text)
        if (auto* num = engine::FindAs<engine::Text>(item, "Text_num")) num->setString(*text);
}

} // namespace

// Fills the lists of the template itself, so it has to run before the first city is made:
// CreateCityInfo clones the template and then finds the items by the tags given here.
void BackgroundScene::InitCityInfo() {
    auto* lists = cityInfoTemplate_;
    auto add = [&](int list, int tag, const std::string& picture) {
        auto* view = Find<engine::ListView>(kListNames[list], lists);
        if (!view) return;
        engine::NodePtr item = CloneTemplate(infoItemTemplate_);
        // In the first two lists the tag is a fixed row or hero type; in the other two it is the
        // money id, which UpdateResourceList passes to WarCity::Amount.
        item->setTag(tag);
        SetItem(item.get(), &picture, nullptr);
        view->pushBackCustomItem(item);
    };
    add(0, 0, "cityInfo16_0_0.png");
    add(0, 1, "cityInfo16_1.png");
    add(0, 2, "cityInfo16_0_0.png");
    for (int type = 0; type < kHeroTypes; ++type) add(1, type, "hero16_" + std::to_string(type) + ".png");
    // The category decides the list: soldiers go to the third, money to the fourth. A record of
    // another category gets no item.
    for (const auto& [id, money] : XmlManager::Instance()->WarMoneys()) {
        if (money.category == kCategorySoldiers) add(2, id, money.smallIcon);
        else if (money.category == kCategoryMoney) add(3, id, money.smallIcon);
    }
}

// Needs layout.widget made and placed already, as the information copies its position. It is added
// to the map's root and not to the city's widget, which puts it above the fog (11000 against
// 10100) but means that it must be removed separately when the city goes.
void BackgroundScene::CreateCityInfo(const WarCity& city, CityLayout& layout) {
    layout.info = CloneTemplate(cityInfoTemplate_);
    for (std::size_t i = 0; i < layout.lists.size(); ++i) {
        layout.lists[i] = engine::FindAs<engine::ListView>(layout.info.get(), kListNames[i]);
        // All lists start hidden; a later call of CityLayout::SetVisible is given the chosen list
        // and the on/off switch.
        if (layout.lists[i]) layout.lists[i]->setVisible(false);
    }
    layout.info->setPosition(layout.widget->getPosition());
    GetRootNode()->addChild(layout.info, kZCityInfo);

    engine::ListView* list0 = layout.lists[0];
    const int kind = city.KindId();
    const xmlCity* record = city.kind;
    const std::string kindPicture = "cityInfo16_0_" + std::to_string(kind) + ".png";
    const std::string kindName = record ? record->name : std::string();
    SetItem(Item(list0, 0), &kindPicture, &kindName);
    const std::string level = externToString(city.grade);
    SetItem(Item(list0, 1), nullptr, &level);
    engine::Node* speciality = Item(list0, 2);
    const int characteristic = city.GetBuildingCharacteristic();
    // A founded city has no speciality, so its item is hidden. For a map city with characteristic
    // -1, or with an id that has no record, the item stays as the template has it.
    if (city.founded == 1) {
        if (speciality) speciality->setVisible(false);
    } else if (characteristic != -1) {
        if (const xmlWarMoney* money = XmlManager::Instance()->GetxmlWarMoney(characteristic))
            SetItem(speciality, &money->smallIcon, &money->name);
    }
    UpdateCityInfo_1(city, layout);
    UpdateCityInfo_2(city, layout);
    UpdateCityInfo_3(city, layout);
}

// Shows one number per hero type, or two when both sides have heroes of it. With 2 own and 3
// others the text comes from the format with both numbers; with 0 own and 3 others it is a white
// 3; with 2 own and 0 others an orange 2.
void BackgroundScene::UpdateCityInfo_1(const WarCity& city, CityLayout& layout) {
    std::vector<std::int32_t> own;
    std::vector<std::int32_t> other;
    city.GetCountHeroType(own, other);
    const std::string format = XmlManager::Instance()->GetText(kTextHeroCounts);
    for (int type = 0; type < kHeroTypes; ++type) {
        engine::Node* item = Item(layout.lists[1], type);
        auto* num = item ? engine::FindAs<engine::Text>(item, "Text_num") : nullptr;
        if (!num) continue;
        // A count vector may be shorter than the four types; a missing entry counts as 0.
        const int mine = type < static_cast<int>(own.size()) ? own[type] : 0;
        const int theirs = type < static_cast<int>(other.size()) ? other[type] : 0;
        if (mine >= 1 && theirs >= 1) num->setString(externToSprintf(format.c_str(), mine, theirs));
        else num->setString(externToString(mine > theirs ? mine : theirs));
        num->setTextColor(mine >= 1 ? kOwnHeroColour : kWhite);
    }
}

void BackgroundScene::UpdateResourceList(const WarCity& city, engine::ListView* list) {
    if (!list) return;
    for (engine::Node* item : list->getItems())
        if (auto* num = engine::FindAs<engine::Text>(item, "Text_num"))
            num->setString(externToString(city.Amount(item->getTag())));
}

void BackgroundScene::UpdateCityInfo_2(const WarCity& city, CityLayout& layout) {
    UpdateResourceList(city, layout.lists[2]);
}

void BackgroundScene::UpdateCityInfo_3(const WarCity& city, CityLayout& layout) {
    UpdateResourceList(city, layout.lists[3]);
}

// Choosing a list does not switch the lists on: after a 4 has turned them off, a 2 is remembered
// and appears with the next 4.
void BackgroundScene::UpdateCityInfo(int value) {
    if (value <= 3) infoIndex_ = value;
    else if (value == 4) infoShown_ = !infoShown_;
    SeeCityUpdateInfo();
}

void BackgroundScene::SeeCityUpdateInfo() {
    WarObject* war = WarManager::Instance()->Get();
    if (!war) return;
    for (auto& [id, layout] : cities_) {
        if (const WarCity* city = war->GetCity(id)) layout.SetVisible(IsSeen(city->x, city->y), infoIndex_, infoShown_);
    }
}
