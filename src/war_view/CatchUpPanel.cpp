/*
 * Polls WarManager once per frame and copies its progress to the bar and the frame count. The last
 * update, after the catch-up has ended, hands control to the callback and takes the panel off its
 * parent.
 */
#include "war_view/CatchUpPanel.h"

#include "app/ExternFormat.h"
#include "data/XmlManager.h"
#include "engine/controls.h"
#include "engine/text.h"
#include "war/session/WarManager.h"
#include "war_view/WarViewText.h"

std::shared_ptr<CatchUpPanel> CatchUpPanel::create(std::function<void()> caughtUp) {
    std::shared_ptr<CatchUpPanel> panel(new CatchUpPanel(std::move(caughtUp)));
    return panel->init() ? panel : nullptr;
}

bool CatchUpPanel::init() {
    LoadRoot("war/CatchUp.csb");
    engine::Panel* window = Seek<engine::Panel>("Panel_win");
    Seek<engine::Text>("Text_catchUp", window)->setString(XmlManager::Instance()->GetText(WarViewText::kCatchingUp));
    bar_ = Seek<engine::LoadingBar>("LoadingBar_catchUp", window);
    frames_ = Seek<engine::Text>("Text_frames", window);
    scheduleUpdate();
    // Fills the controls at once, so they do not show the layout's own contents until the first
    // update.
    Refresh();
    return true;
}

void CatchUpPanel::update(float dt) {
    CommonBasisScene::update(dt);
    if (WarManager::Instance()->IsCatchingUp()) {
        Refresh();
        return;
    }
    // Updates stop first, so the callback cannot run a second time. Removal comes last because it
    // may release the panel, and caughtUp_ is one of its members.
    unscheduleUpdate();
    if (caughtUp_) caughtUp_();
    removeFromParent();
}

void CatchUpPanel::Refresh() {
    const WarCatchUp& catchUp = WarManager::Instance()->CatchUp();
    // Progress is a fraction, the bar takes percent: 0.25 shows as 25.
    bar_->setPercent(catchUp.Progress() * 100.0f);
    frames_->setString(externToSprintf(XmlManager::Instance()->GetText(WarViewText::kCatchUpFrames).c_str(),
                                       catchUp.TicksApplied(), catchUp.TicksAnnounced()));
}
