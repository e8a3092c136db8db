/*
 * Picks the picture and the text that class treasure screens show for a skill record, and accepts
 * a missing record in both cases.
 */
#include "account/ClassTreasureView.h"

#include "app/ExternFormat.h"
#include "common_ui/UiText.h"
#include "data/XmlUnitRecords.h"
#include "engine/widget.h"

namespace class_treasure_view {

void SetIcon(engine::Node* image, const xmlTreasureSkill* skill) {
    // A node of another kind casts to null, and the icon is then left as it was.
    auto* icon = dynamic_cast<engine::ImageView*>(image);
    if (icon && skill)
        icon->loadTexture(externToSprintf("treasureIcon/icon_%d.jpg", skill->value7), engine::TextureResType::SpriteFrame);
}

std::string Description(const xmlTreasureSkill* skill, int grade) {
    if (!skill) return "";
    // Clamping first means a grade of 7 shows the text of grade 3.
    switch (ui_text::ClampQuality(grade)) {
    case 3: return skill->tips;
    case 2: return skill->text4;
    case 1: return skill->text5;
    default: return skill->text6;
    }
}

} // namespace class_treasure_view
