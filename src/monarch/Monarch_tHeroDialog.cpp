/*
 * Goes through the user's heroes once, adds a row for each one working on the given territory and
 * then writes their number. FillRow builds a row in layers: the common hero item first, then the
 * quality colours, the soldier kinds and last the treasure, which may be missing or unknown. It is
 * all done on opening; the dialog handles no messages and sends nothing.
 */
#include "monarch/Monarch_tHeroDialog.h"

#include <string>
#include <vector>

#include "account/Corps_Lists.h"
#include "account/UserManager.h"
#include "app/ExternFormat.h"
#include "common_ui/DialogKeys.h"
#include "common_ui/ListRows.h"
#include "common_ui/UiText.h"
#include "data/XmlUnitRecords.h"
#include "engine/controls.h"
#include "engine/list_view.h"
#include "engine/text.h"
#include "engine/widget.h"

namespace {
constexpr int kTextHeroCount = 51010;
constexpr int kTextUnknownTreasure = 52049;
constexpr engine::Color3B kRed{255, 0, 0};

// Makes the widget visible as well as loading the frame, because FillRow hides the treasure icon
// beforehand. A widget that is no image is merely shown.
void ShowFrame(engine::Node* row, const std::string& name, const std::string& frame) {
    engine::Widget* widget = list_rows::Widget(row, name);
    widget->setVisible(true);
    if (auto* image = dynamic_cast<engine::ImageView*>(widget))
        image->loadTexture(frame, engine::TextureResType::SpriteFrame);
}
} // namespace

std::shared_ptr<Monarch_tHeroDialog> Monarch_tHeroDialog::create() {
    auto dialog = std::make_shared<Monarch_tHeroDialog>();
    return dialog->init() ? dialog : nullptr;
}

bool Monarch_tHeroDialog::init() {
    LoadRoot("monarch/Monarch_tHeroDialog.csb");
    engine::Panel* win = Seek<engine::Panel>("Panel_win");
    panelB_ = Seek<engine::Panel>("Panel_b", win);
    Seek<engine::Button>("Button_back", win)->addClickEventListener([this](engine::Widget*) { Close(); });
    list_ = Seek<engine::ListView>("ListView_hero", panelB_);
    rowTemplate_ = Seek<engine::Panel>("Panel_hero", panelB_);
    rowTemplate_->setVisible(false);
    BindDialogKeys(*this, [this] { Close(); });
    return true;
}

void Monarch_tHeroDialog::OpenInit() {
    list_->removeAllItems();
    const std::vector<int>& params = GetOpenParams();
    const int territory = params.empty() ? 0 : params[0];
    int rows = 0;
    if (UserObject* user = UserManager::Instance()->Get()) {
        for (const auto& [id, hero] : user->heroes) {
            // The corps field names a territory only for a hero at work, so the state has to be
            // tested too. Otherwise a hero in another state with 7 in that field would be listed
            // under territory 7.
            if (hero.state != kAtWork || hero.corps != territory) continue;
            FillRow(list_rows::Add(list_, rowTemplate_, id), hero);
            ++rows;
        }
    }
    // Written outside the user check, so that without a user the text says 0.
    Seek<engine::Text>("Text_heroNum", panelB_)->setString(ui_text::Format(kTextHeroCount, rows));
}

void Monarch_tHeroDialog::FillRow(engine::Node* row, const UserHero& hero) {
    // The hero list item of the corps lists, every value in the hero's quality colour.
    corps_lists::FillHeroItem(row, hero);
    const xmlHero* record = hero.hero;
    // A hero without a record is coloured as quality 0. The colours are set after the common item
    // is filled, so that they have the last word.
    const engine::Color3B colour = ui_text::QualityColour(record ? record->quality : 0);
    for (const char* value : {"Text_groupLevel", "Text_attribute0", "Text_attribute1", "Text_attribute2", "Text_attribute3"})
        list_rows::Text(row, value)->setTextColor(colour);
    // The position in the list selects the image: kinds {2, 0, 5} put soldier2.png in Image_0,
    // hide Image_1 and put soldier5.png in Image_2. A hero without a record has no kinds, and its
    // images stay as the template has them.
    const std::vector<int> kinds = record ? record->soldierKinds : std::vector<int>{};
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        const std::string image = "Image_" + std::to_string(i);
        if (kinds[i] < 1) list_rows::Widget(row, image)->setVisible(false);
        else ShowFrame(row, image, externToSprintf("soldier%d.png", kinds[i]));
    }
    engine::Text* skill = list_rows::Text(row, "Text_treasureSkill");
    engine::Widget* icon = list_rows::Widget(row, "Image_treasureIcon");
    // Hidden first, so that the early returns below leave no template text or icon on the row.
    skill->setVisible(false);
    icon->setVisible(false);
    if (!hero.treasure) return;
    int grade = 0;
    float factor = 0;
    // The call returns the treasure and writes grade and factor through its last two arguments. It
    // takes the hero's owner, since the grade depends on whose treasure it is; the factor is not
    // needed here.
    const ClassTreasureObject* treasure =
        UserManager::Instance()->GetClassTreasureQuality(hero.owner, hero.treasure->classTreasureId, grade, factor);
    skill->setVisible(true);
    // A treasure that is not found or has no skill is still mentioned, in red, but its icon stays
    // hidden.
    if (!treasure || !treasure->skill) {
        skill->setString(ui_text::Get(kTextUnknownTreasure));
        skill->setTextColor(kRed);
        return;
    }
    skill->setString(treasure->skill->name);
    // The grade is brought into the range of quality colours before it is used to pick one.
    skill->setTextColor(ui_text::QualityColour(ui_text::ClampQuality(grade)));
    ShowFrame(row, "Image_treasureIcon", externToSprintf("treasureIcon/icon_%d.jpg", treasure->skill->value7));
}
