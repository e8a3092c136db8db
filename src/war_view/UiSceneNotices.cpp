// The war's world notices as coloured tips on the HUD.
#include "war_view/UiScene.h"

#include "app/ExternFormat.h"
#include "data/XmlManager.h"
#include "war/session/WarManager.h"
#include "war/WarObject.h"
#include "war_view/WarRecord.h"

namespace {

// Where the texts of the notices start, in bytes from the record's start.
constexpr std::size_t kNoticeText = 24;
constexpr std::size_t kChatText = 16;

enum NoticeKind { kNews = 1, kHeroFate = 2, kCityNews = 3, kChat = 4, kPowerLeft = 5 };

// A text of 0 means no tip. The two strings fill the format in order, so a chat passes the sender
// before the message.
struct Tip {
    int text = 0;
    engine::Color3B colour;
    std::string first;
    std::string second;
};

// The tip of a notice, or none (text 0) when the notice passes no filter.
Tip NoticeTip(WarObject& war, const WarRecord& record) {
    const int subKind = record.Field(1, -1);
    // Only kPowerLeft may come without a sub-kind; another record lacking field 1 gives no tip.
    if (!record.HasField(1) && record.Code() != kPowerLeft) return {};
    WarPower* own = war.ownPower;
    WarPower* power = war.GetPower(record.Field(0, -1));
    const std::string powerName = power ? power->name : std::string();
    switch (record.Code()) {
    case kNews:
        if (!power || subKind != 0) return {};
        return {20000, war.IsPowerFF(power, own) ? UiScene::kGreen : UiScene::kRed, record.Text(kNoticeText),
                powerName};
    case kHeroFate: {
        // Hero notices are shown for the player's own power alone, while city news below also
        // covers allies.
        if (!power || power != own) return {};
        const WarHero* hero = record.HasField(2) ? war.GetHero(record.Field(2)) : nullptr;
        // The name comes from the hero's record, so a hero without one gives no tip.
        if (!hero || !hero->record) return {};
        if (subKind == 0) return {21000, UiScene::kRed, hero->record->name, {}};
        if (subKind == 1) return {21001, UiScene::kGreen, hero->record->name, {}};
        if (subKind == 2) return {21002, UiScene::kGreen, hero->record->name, {}};
        return {};
    }
    case kCityNews:
        if (!power || !war.IsPowerFF(power, own)) return {};
        // The text ids run against the sub-kinds: 0 takes 22002 in green, 1 takes 22001 in red.
        if (subKind == 0) return {22002, UiScene::kGreen, record.Text(kNoticeText), powerName};
        if (subKind == 1) return {22001, UiScene::kRed, record.Text(kNoticeText), powerName};
        return {};
    case kChat: {
        // The sender is looked up with GetPowerU, so the power found above is not used for chat.
        const WarPower* sender = war.GetPowerU(record.Field(0, -1));
        if (!sender) return {};
        // Sub-kind 0 is shown only from the player's side; sub-kind 1 is shown whoever sent it.
        if (subKind == 0 && war.IsPowerFF(sender, own))
            return {22004, UiScene::kGreen, sender->name, record.Text(kChatText)};
        if (subKind == 1) return {22004, UiScene::kYellow, sender->name, record.Text(kChatText)};
        return {};
    }
    case kPowerLeft:
        if (!power) return {};
        return {22003, UiScene::kYellow, powerName, {}};
    default: return {};
    }
}

} // namespace

void UiScene::WorldInfoEvent(const WarRecord& record) {
    WarObject* war = WarManager::Instance()->Get();
    if (!war) return;
    const Tip tip = NoticeTip(*war, record);
    if (tip.text == 0) return;
    const std::string format = XmlManager::Instance()->GetText(tip.text);
    // Both tip and format are named locals, which keeps the c_str pointers valid throughout the
    // call.
    AddTips(externToSprintf(format.c_str(), tip.first.c_str(), tip.second.c_str(), "", ""), tip.colour);
}
