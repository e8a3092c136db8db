// The battle view following the battle: the frame tick, the battle records
// and the numbers and effects they bring.
#include "war_view/UiScene_Battlefield.h"

#include "app/TransmitterNews.h"
#include "data/XmlManager.h"
#include "engine/action.h"
#include "engine/layout.h"
#include "engine/text.h"
#include "engine/timeline.h"
#include "engine/widget.h"
#include "war/WarObject.h"
#include "war/WarRecords.h"
#include "war_view/BattleRecord.h"
#include "war_view/BattleSides.h"
#include "war_view/WarDialogCity.h"

namespace {

constexpr float kNumberX = 15;
constexpr float kNumberY = 15;
constexpr const char* kHitAnimation = "animation0";
constexpr const char* kAttack = "attack";
constexpr const char* kWait = "wait";

// The first word of a frame event: its code, or -1 when it has none.
int32_t FrameEventCode(const TransmitterNews& news) {
    int32_t code = -1;
    return news.ReadNumber(code) ? code : -1;
}

} // namespace

// Takes two kinds of news: frame events, which move the timer or end the view, and battle records,
// which change single points. News with any other code is ignored.
void UiScene_Battlefield::OnEvent(TransmitterNews& news) {
    if (news.GetCode() == war::kBusFrameEvent) {
        // Reading the code consumes the first word of the news, so it is done once and the result
        // compared twice.
        const int32_t code = FrameEventCode(news);
        if (code == war::FE_FrameUpdate) {
            OnFrameTick();
        } else if (code == war::FE_WarOver) {
            // The war is over: so is the battle view.
            RestoreWarMusic();
            Close();
        }
        return;
    }
    if (news.GetCode() != war::kBusBattle) return;
    BattleRecord record;
    // Records of all battles arrive here; those of another battle, or ones that cannot be read,
    // are dropped.
    if (!BattleRecord::Read(news, record) || record.battlefieldId != BattlefieldId()) return;
    OnBattleRecord(record);
}

// Passes a record to the method for its type. The records only say what happened: the numbers on
// the panels are reread from the battlefield by UpdateLGP.
void UiScene_Battlefield::OnBattleRecord(const BattleRecord& record) {
    switch (record.type) {
    case war::BR_AddPointHero:
        // The panel has to exist before UpdateLGP can write into it.
        AddLHero(record.side, record.point, record.hero, record.soldierKind);
        UpdateLGP(record.side, record.point);
        return;
    case war::BR_PointHeroAttack: OnAttack(record); return;
    case war::BR_PointHeroDeath:
        // Only the unit panel goes; the layout stays and can take the next hero.
        if (GPLayout* layout = Layout(record.side, record.point)) layout->RemoveUnit();
        return;
    case war::BR_PointHeroChangeSoldier: OnChangeSoldier(record); return;
    case war::BR_AttackType: OnAttackType(record); return;
    // The end of the battle opens the same outcome dialog as the info button.
    case war::BR_BattlefieldEnd: OnButton_info(); return;
    default: return;
    }
}

// Plays the attack on the attacker's figures and shows its result on the target's panel. The
// attacker needs a unit panel, the target does not, because a city can be the target and has none.
void UiScene_Battlefield::OnAttack(const BattleRecord& record) {
    GPLayout* attacker = Layout(record.side, record.point);
    GPLayout* target = Layout(record.targetSide, record.targetPoint);
    if (!attacker || !target || !attacker->unit) return;
    // Played once, not looped.
    attacker->AllActionGo(kAttack, false);
    WarObject* war = RunningWar();
    WarBattlefield* battlefield = battle::FindBattlefield(BattlefieldId());
    // The hit effect appears only while the war still has a hero on the attacking point; the
    // damage number is shown either way.
    if (war && battlefield && battle::PointHero(*war, *battlefield, record.side, record.point))
        AddHitEffect(target->point, attacker->soldierKind);
    AddRisingNumber(target->point, record.damage, battle::kEnemy);
    UpdateLGP(record.targetSide, record.targetPoint);
    // The soldier total of the target side's city is refreshed too. For an attack on the city
    // itself this repeats the line above with the same result.
    UpdateLGP(record.targetSide, kCityPoint);
}

// Shows a change in a point's soldiers, rebuilding the figures only if the kind changed, so that a
// mere change in number leaves them standing.
void UiScene_Battlefield::OnChangeSoldier(const BattleRecord& record) {
    GPLayout* layout = Layout(record.side, record.point);
    if (!layout || !layout->unit) return;
    if (record.soldierKind != layout->soldierKind) {
        layout->soldierKind = record.soldierKind;
        const std::string figures = FigureLayoutOf(record.soldierKind);
        // The direction stays: the point has not moved.
        if (figures.empty()) layout->DeleteActionNode();
        else layout->BuildFigures(figures, layout->DirectionIndex());
    }
    AddRisingNumber(layout->point, record.soldiers, battle::kOwn);
    // Must follow the rebuild, since it also passes the soldier count to the new figures.
    UpdateLGP(record.side, record.point);
    UpdateLGP(record.side, kCityPoint);
}

void UiScene_Battlefield::OnAttackType(const BattleRecord& record) {
    GPLayout* layout = Layout(record.side, record.point);
    if (!layout || !layout->unit) return;
    // The picture is optional: a unit panel without it is left as it is. Command 2 loads
    // "attackType2.png".
    if (auto* picture = Find<engine::ImageView>("Image_attackType", layout->unit.get()))
        picture->loadTexture("attackType" + std::to_string(record.command) + ".png");
}

// Each number is a node of its own, so several can rise at once.
void UiScene_Battlefield::AddRisingNumber(engine::Node* panel, int32_t value, engine::Color3B colour) {
    auto number = engine::Text::create(std::to_string(value), kNumberFont, kNumberFontSize);
    number->setTextColor(colour);
    number->setPosition(kNumberX, kNumberY);
    panel->addChild(number);
    // MoveTo takes an absolute target, hence the start height is added: from 15 to 15 + 150 = 165.
    // The sequence removes the node only after the move has finished.
    number->runAction(engine::Sequence::create(
        {engine::MoveTo::create(kNumberSeconds, {kNumberX, kNumberY + kNumberRise}), engine::RemoveSelf::create()}));
}

// Kinds that are unknown or have no hit animation show nothing.
void UiScene_Battlefield::AddHitEffect(engine::Node* panel, int32_t soldierKind) {
    const xmlSoldier* soldier = XmlManager::Instance()->GetXmlSoldier(soldierKind);
    if (!soldier || soldier->hitAnimation.empty()) return;
    engine::AnimatedLayout hit = engine::LoadAnimatedLayout(soldier->hitAnimation);
    // An effect that cannot play would never be taken away: it is not shown.
    if (!hit.node || !hit.timeline || !hit.timeline->IsAnimationInfoExists(kHitAnimation)) return;
    hit.node->setPosition(kNumberX, kNumberY);
    panel->addChild(hit.node);
    // The panel owns the effect and may be removed before it has played out. The weak pointer lets
    // the callback notice that, and keeps it from holding the node alive.
    std::weak_ptr<engine::Node> node = hit.node;
    // Registered before play starts, so that the end of the animation cannot be missed.
    hit.timeline->setAnimationEndCallFunc(kHitAnimation, [node] {
        if (engine::NodePtr n = node.lock()) n->removeFromParent(true);
    });
    hit.timeline->play(kHitAnimation, false);
}
