/*
 * Lets the player choose the map pattern of a new normal room. CreateLVMapPattern gives each known
 * pattern a row tagged with its id, and selecting a row stores that id and shows the pattern's
 * tips. Next answers with the stored id and Back answers with a cancel; both close the dialog, and
 * the hall sends the request to create the room.
 */
#include "rooms/Room_RoomSet.h"

#include "app/ExternFormat.h"
#include "common_ui/DialogKeys.h"
#include "common_ui/ListRows.h"
#include "common_ui/UiText.h"
#include "data/XmlManager.h"
#include "engine/controls.h"
#include "engine/list_view.h"
#include "engine/text.h"
#include "engine/widget.h"

namespace {
constexpr int kTextSides = 51026;
constexpr int kTextSize = 51014;
} // namespace

std::shared_ptr<Room_RoomSet> Room_RoomSet::create() {
    auto dialog = std::make_shared<Room_RoomSet>();
    return dialog->init() ? dialog : nullptr;
}

bool Room_RoomSet::init() {
    LoadRoot("room/Room_RoomSet.csb");
    engine::Panel* win = Seek<engine::Panel>("Panel_win");
    engine::Panel* b = Seek<engine::Panel>("Panel_b", win);
    Seek<engine::Button>("Button_next", win)->addClickEventListener([this](engine::Widget* w) { OnButton_next(w); });
    Seek<engine::Button>("Button_back", win)->addClickEventListener([this](engine::Widget* w) { OnButton_back(w); });
    list_ = Seek<engine::ListView>("ListView_mapPattern", b);
    rowTemplate_ = Seek<engine::Panel>("Panel_mapPattern", b);
    rowTemplate_->setVisible(false);
    tips_ = Seek<engine::Text>("Text_tips", b);
    // The two keys share the handlers of Back and Next, so key and button give the same answer.
    BindDialogKeys(*this, [this] { OnButton_back(nullptr); }, [this] { OnButton_next(nullptr); });
    return true;
}

void Room_RoomSet::CreateLVMapPattern() {
    // The list is emptied first, so building it again does not double the rows.
    list_->removeAllItems();
    const auto select = [this](engine::Widget* row) { LVMapPatternSelectItem(row); };
    for (const auto& [id, pattern] : XmlManager::Instance()->Patterns()) {
        // The pattern id becomes the row's tag, which is all that LVMapPatternSelectItem needs to
        // find the pattern again.
        engine::Widget* row = list_rows::Add(list_, rowTemplate_, id, select);
        list_rows::SetText(row, "Text_table", pattern.name);
        // The list shows team 0's slots for both sides.
        list_rows::SetText(row, "Text_union", ui_text::Format(kTextSides, pattern.team0Slots, pattern.team0Slots));
        list_rows::SetText(row, "Text_xy", ui_text::Format(kTextSize, pattern.width, pattern.height));
        list_rows::SetText(row, "Text_cityNum", externToString(pattern.cityTotal));
    }
    list_rows::ChooseFirst(list_, select);
}

void Room_RoomSet::LVMapPatternSelectItem(engine::Widget* row) {
    selectedPattern_ = row->getTag();
    const xmlPattern* pattern = XmlManager::Instance()->GetxmlPattern(selectedPattern_);
    // An id without a pattern clears the tips, so the text of an earlier selection does not stay
    // behind.
    tips_->setString(pattern ? pattern->tips : std::string());
}

void Room_RoomSet::OnButton_next(engine::Widget*) {
    // The hall reads this id as Value(0) and passes it to RoomRequest::CreateRoom.
    AnswerAndClose(DialogResult::Confirm({selectedPattern_}));
}

void Room_RoomSet::OnButton_back(engine::Widget*) {
    // The hall drops an unconfirmed answer, so going back creates no room.
    AnswerAndClose(DialogResult::Cancel());
}
