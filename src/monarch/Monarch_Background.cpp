/*
 * Draws the territory map from the player's data and opens the screen that belongs to a touched
 * territory. init pairs each territory of the table with its two layout panels and leaves them
 * hidden; UpdateAll then shows those the player has, when the map opens and again after each
 * territories message. Node tags connect the parts: a territory panel's tag is its id, which the
 * click handler reads back, and a road image's tag is the number in its name, which decides its
 * colour.
 */
#include "monarch/Monarch_Background.h"

#include <string>

#include "account/UserManager.h"
#include "common_ui/UiText.h"
#include "data/XmlManager.h"
#include "engine/layout.h"
#include "engine/text.h"
#include "engine/timeline.h"
#include "engine/widget.h"
#include "monarch/Monarch_BackgroundUi.h"
#include "monarch/Monarch_Territory.h"
#include "net/MessageNumber.h"
#include "net/PlainText.h"
#include "rooms/Room_Hall.h"

namespace {
// Road images are numbered by the territory the road leads to.
constexpr int kRoadImageFirst = 1, kRoadImageLast = 25;
// The flag shows this many characters of its corps's name.
constexpr std::size_t kFlagNameCharacters = 3;
constexpr int kHallTabMonarch = 1;

// The number n of a road image "Image_n" (1 to 25), else 0.
int RoadNumber(const std::string& name) {
    static const std::string kPrefix = "Image_";
    if (name.size() <= kPrefix.size() || name.compare(0, kPrefix.size(), kPrefix) != 0) return 0;
    int n = 0;
    for (std::size_t i = kPrefix.size(); i < name.size(); ++i) {
        // The size check comes before the next digit is added, so a long run of digits cannot
        // overflow n. "Image_251" still reaches 251 and fails the range test below, while
        // "Image_2510" stops here at its last digit.
        if (name[i] < '0' || name[i] > '9' || n > kRoadImageLast) return 0;
        n = n * 10 + (name[i] - '0');
    }
    return n >= kRoadImageFirst && n <= kRoadImageLast ? n : 0;
}

// Darkens each channel to 11/20 of its value, so 200 becomes 110. The product is computed as int,
// so 255 * 11 does not wrap before the division.
engine::Color3B ClothColour(engine::Color3B corps) {
    const auto deep = [](uint8_t c) { return static_cast<uint8_t>(c * 11 / 20); };
    return engine::Color3B{deep(corps.r), deep(corps.g), deep(corps.b)};
}

// A looping animation of `file` in `holder`; its layout's root, or null.
engine::Node* AddLooping(engine::Node* holder, const std::string& file) {
    if (!holder) return nullptr;
    engine::AnimatedLayout animation = engine::LoadAnimatedLayout(file);
    if (!animation.node) return nullptr;
    if (animation.timeline) animation.timeline->play("default", true);
    holder->addChild(animation.node);
    // The holder's child list keeps the node, so the raw pointer is good until the holder's
    // children are removed.
    return animation.node.get();
}
} // namespace

std::shared_ptr<Monarch_Background> Monarch_Background::create() {
    auto map = std::make_shared<Monarch_Background>();
    return map->init() ? map : nullptr;
}

bool Monarch_Background::init() {
    LoadRoot("monarch/Monarch_Background.csb");
    strip_ = static_cast<Monarch_BackgroundUi*>(OpenCompanion(Monarch_BackgroundUi::create(), 0));
    // Lets the strip see whether the map has a screen open, so that a settlement message does not
    // open another one over it. The callback captures this map, so it must not be called after the
    // map is gone.
    if (strip_) strip_->SetMapBusy([this] { return IsSon(); });
    engine::Node* background = Seek<engine::Panel>("Panel_background");
    for (const auto& [id, record] : XmlManager::Instance()->Territories()) {
        // A territory the layout has no panels for is left off the map.
        auto* territory = Find<engine::Widget>("Panel_territory" + std::to_string(id), background);
        engine::Node* line = Find<engine::Node>("Panel_line" + std::to_string(id), background);
        if (!territory || !line) continue;
        // Hidden until UpdateAll finds the territory among the player's own.
        territory->setVisible(false);
        territory->setTag(id);
        territory->setTouchEnabled(true);
        territory->addClickEventListener([this](engine::Widget* w) { OnButton_SelectTerritor(w); });
        line->setVisible(false);
        // Children with any other name keep their tag. UpdateAll sets the colour of every child of
        // the panel by its tag, whether or not it was numbered here.
        for (const engine::NodePtr& child : line->getChildren())
            if (const int n = RoadNumber(child->getName()); n != 0) child->setTag(n);
        territories_[id] = _NodeTerritor{territory, line};
    }
    return true;
}

void Monarch_Background::OpenInit() { UpdateAll(); }

// Works in two passes, because a territory in contest can colour roads lying in the panel of a
// territory handled earlier. The first pass shows the territories and collects the road numbers,
// the second colours the roads of all panels. Without a user the first pass is skipped and the
// roads get the ordinary colour.
void Monarch_Background::UpdateAll() {
    UserObject* user = UserManager::Instance()->Get();
    // The territories whose roads lead into a territory in contest.
    std::map<int, bool> contest;
    if (user) {
        for (const auto& [id, held] : user->territories) {
            auto it = territories_.find(id);
            if (it == territories_.end()) continue;
            ShowHeld(id, it->second, held.value, held.corps ? held.corps->id : 0, contest);
        }
    }
    for (const auto& [id, nodes] : territories_)
        for (const engine::NodePtr& road : nodes.line->getChildren())
            road->setColor(contest.count(road->getTag()) ? kContestRoad : kRoad);
}

void Monarch_Background::ShowHeld(int id, _NodeTerritor& nodes, int value, int corps, std::map<int, bool>& contest) {
    nodes.territory->setVisible(true);
    nodes.line->setVisible(true);
    engine::Node* flag = nodes.territory->findByPath("Text_flag");
    engine::Node* flame = nodes.territory->findByPath("Text_flame");
    // UpdateAll runs repeatedly, so the old animation has to go first, or flags and flames would
    // pile up. It also clears the flame of a territory that has since been won.
    if (flag) flag->removeAllChildren();
    if (flame) flame->removeAllChildren();
    if (value != 0) {
        if (const xmlTerritory* record = XmlManager::Instance()->GetxmlTerritory(id))
            for (const auto& [road, unused] : record->set6) contest[road] = true;
        AddLooping(flame, "animation/flame.csb");
        return;
    }
    engine::Node* banner = AddLooping(flag, "animation/flag10.csb");
    if (!banner) return;
    auto* name = engine::FindAs<engine::Text>(banner, "Text_name");
    // No corps is stationed: the flag keeps the colour of its layout, and the name is emptied so
    // that the layout's own text does not show.
    if (corps == 0) {
        if (name) name->setString("");
        return;
    }
    const engine::Color3B colour = ui_text::CorpsColour(corps);
    // The cloth takes a deep shade of the corps's colour, so that the name
    // written on it in the colour itself stays readable.
    if (engine::Node* cloth = banner->findByPath("Sprite_flag")) cloth->setColor(ClothColour(colour));
    if (name) {
        name->setString(std::string(net::FirstCharacters(ui_text::CorpsName(corps), kFlagNameCharacters)));
        name->setTextColor(colour);
    }
}

void Monarch_Background::OnButton_SelectTerritor(engine::Widget* sender) {
    const int id = sender->getTag();
    UserObject* user = UserManager::Instance()->Get();
    // Looked up at the moment of the touch, so the choice follows the current value and not the
    // one last drawn. With no user or no such territory, the territory screen opens.
    const UserTerritory* held = user ? user->GetTerritory(id) : nullptr;
    if (held && held->value != 0) {
        OpenSon(_Son::Hall, {kHallTabMonarch});
        return;
    }
    OpenSon(_Son::Territory, {id});
}

void Monarch_Background::OnMessage(unsigned short type, Sm_r&) {
    // Redraws from the user object and not from the message body, so it relies on the new
    // territories having been stored there beforehand.
    if (type == net::ToClient::kTerritories) UpdateAll();
}

CommonBasisScene* Monarch_Background::OpenSon(_Son son, std::vector<int> params) {
    // Hands over a factory for the screen along with its number; son is captured by value, so the
    // factory does not depend on this call's variables.
    return OpenSonWith(static_cast<int>(son), std::move(params), [son]() -> std::shared_ptr<CommonBasisScene> {
        switch (son) {
        case _Son::Territory: return Monarch_Territory::create();
        case _Son::Hall: return Room_Hall::create();
        }
        return nullptr;
    });
}
