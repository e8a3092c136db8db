#include "app/CommonBasisScene.h"

#include "app/ExternTime.h"
#include "app/TipsDialog.h"
#include "engine/action.h"
#include "engine/clock.h"
#include "engine/layout.h"

namespace {
// One clock: the time helpers read the engine clock, which screen tests
// move by hand. Every program with screens links this file.
const bool kEngineClockInstalled = (externSetClock(&engine::Clock::Now), true);
} // namespace

engine::Node* NodeOf(SceneEvent* e) { return dynamic_cast<engine::Node*>(e); }

CommonBasisScene::~CommonBasisScene() = default;

void CommonBasisScene::Open(SceneEvent* parent, int code, std::vector<int> params) {
    parent_ = parent;
    if (engine::Node* p = NodeOf(parent)) p->addChild(self());
    else engine::ReportOnce("a screen was opened by a parent that is not a node");
    openCode_ = code;
    params_ = std::move(params);
    scheduleUpdate();
    OpenInit();
}

void CommonBasisScene::Close() { removeFromParent(true); }

void CommonBasisScene::AddTips(const std::string& text, engine::Color3B colour) {
    tipQueue_.push_back({text, colour});
}

void CommonBasisScene::RunTips(float dt) {
    for (auto it = shownTips_.begin(); it != shownTips_.end();) {
        it->remaining -= dt;
        if (it->remaining <= 0) {
            it->panel->removeFromParent(true);
            it = shownTips_.erase(it);
        } else {
            ++it;
        }
    }
    tipCountdown_ -= dt;
    if (!(tipCountdown_ > 0)) tipCountdown_ = 0;
    if (tipCountdown_ != 0 || tipQueue_.empty()) return;
    Tip tip = tipQueue_.front();
    tipQueue_.pop_front();
    auto panel = TipsDialog::create();
    panel->OpenInit(tip.text, tip.colour);
    addChild(panel);
    shownTips_.push_back({panel, kTipSeconds});
    engine::Vec2 at = panel->getPosition();
    panel->runAction(engine::Sequence::create({engine::MoveTo::create(kTipSeconds, {at.x, at.y + kTipRise})}));
    tipCountdown_ = kTipSpacing;
}

bool CommonBasisScene::IsSon() const {
    engine::NodePtr son = son_.lock();
    return son && hasChild(son.get());
}

CommonBasisScene* CommonBasisScene::GetSon() const {
    return IsSon() ? static_cast<CommonBasisScene*>(son_.lock().get()) : nullptr;
}

bool CommonBasisScene::LoadRoot(const std::string& layout) {
    layoutName_ = layout;
    if (root_) root_->removeFromParent(true);
    root_ = engine::LoadLayout(layout);
    bool ok = root_ != nullptr;
    if (!ok) root_ = engine::Node::create();
    addChild(root_);
    return ok;
}

void CommonBasisScene::ReportMissing(const std::string& path) const {
    engine::ReportOnce("layout " + (layoutName_.empty() ? std::string("(none)") : layoutName_) + ": widget " +
                       path + " missing");
}

engine::Node* CommonBasisScene::StandIn(engine::NodePtr n) {
    standIns_.push_back(n);
    return n.get();
}

CommonBasisScene* CommonBasisScene::OpenSonWith(int kind, std::vector<int> params,
                                                const std::function<std::shared_ptr<CommonBasisScene>()>& make) {
    CloseSon();
    std::shared_ptr<CommonBasisScene> son = make ? make() : nullptr;
    if (!son) return nullptr;
    son_ = son;
    son->Open(this, kind, std::move(params));
    return son.get();
}

void CommonBasisScene::CloseSon() {
    if (engine::NodePtr son = son_.lock(); son && hasChild(son.get())) removeChild(son.get(), true);
    son_.reset();
}

void CommonBasisScene::PassToSon(TransmitterNews* news) {
    if (!IsSon()) return;
    // The son may close itself while it handles the event.
    engine::NodePtr keep = son_.lock();
    static_cast<CommonBasisScene*>(keep.get())->FEventWork(news);
}

void CommonBasisScene::ReportToOpener(char* data) {
    engine::NodePtr keep = self(); // the opener may remove this dialog meanwhile
    if (parent_) parent_->IEventWork(openCode_, data);
}
