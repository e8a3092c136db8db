/*
 * Events travel down a tree of screens and results travel back up. FEventWork runs a screen's own
 * hook first, then enters the FEventWork of the son and of each companion; a dialog's result goes
 * through its parent's IEventWork into OnSonResult. The node tree holds the screens, while son_
 * and companions_ are weak, so a link counts only while its node is still a child. Handlers may
 * remove screens in the middle of a call, hence the local owning pointers.
 */
#include "app/CommonBasisScene.h"

#include "app/EventCode.h"
#include "app/ExternTime.h"
#include "app/TipsDialog.h"
#include "app/TransmitterNews.h"
#include "engine/clock.h"
#include "engine/layout.h"
#include "net/ServerMessage.h"

namespace {
// One clock: the time helpers read the engine clock, which screen tests
// move by hand. Every program with screens links this file.
const bool kEngineClockInstalled = (externSetClock(&engine::Clock::Now), true);
} // namespace

engine::Node* NodeOf(SceneEvent* e) { return dynamic_cast<engine::Node*>(e); }

CommonBasisScene::CommonBasisScene()
    : tips_(*this, 0, [](const TipsNews& tip) -> engine::NodePtr {
          auto panel = TipsDialog::create();
          panel->OpenInit(tip.text, tip.colour);
          return panel;
      }) {}

CommonBasisScene::~CommonBasisScene() = default;

void CommonBasisScene::Open(SceneEvent* parent, int code, std::vector<int> params) {
    // A raw pointer: the opener must still exist when this screen reports to it.
    parent_ = parent;
    if (engine::Node* p = NodeOf(parent)) p->addChild(self());
    else engine::ReportOnce("a screen was opened by a parent that is not a node");
    openCode_ = code;
    params_ = std::move(params);
    scheduleUpdate();
    // Last, because the override may read the code and parameters, open sons or report to the
    // parent.
    OpenInit();
}

void CommonBasisScene::Close() { removeFromParent(true); }

void CommonBasisScene::AddTips(const std::string& text, engine::Color3B colour) {
    tips_.Add(TipsNews(text, colour));
}

void CommonBasisScene::FEventWork(TransmitterNews* news) {
    engine::NodePtr keep = self(); // a hook may close this screen
    switch (news->GetCode()) {
    case EventCode::NetConnected: OnConnected(); break;
    case EventCode::NetClosed: OnClosed(); break;
    case EventCode::NetMessage: {
        // Each screen builds its own message from the frame, so its reader does not depend on what
        // other screens have read; a frame that is not ok skips the hook but is still passed on.
        ServerMessage message(*news);
        if (message.ok) OnMessage(message.type, message.reader);
        break;
    }
    default: OnEvent(*news); break;
    }
    // A son that the hook has just opened gets this same event too.
    PassToSon(news);
    PassToCompanions(news);
}

void CommonBasisScene::IEventWork(int code, char* data) {
    OnSonResult(code, DialogResult::FromRaw(data));
}

bool CommonBasisScene::IsSon() const {
    // A removed son can still be alive through another owner, so a live pointer alone is not
    // enough.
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
    // The old son goes first, and stays gone even if make gives null.
    CloseSon();
    std::shared_ptr<CommonBasisScene> son = make ? make() : nullptr;
    if (!son) return nullptr;
    // Set before Open: OpenInit may already report, and if the opener answers by opening another
    // son, setting the link afterwards would overwrite the newer one.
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

CommonBasisScene* CommonBasisScene::OpenCompanion(std::shared_ptr<CommonBasisScene> screen, int code,
                                                  std::vector<int> params) {
    if (!screen) return nullptr;
    // Entries are never taken out; PassToCompanions skips the ones that have gone.
    companions_.push_back(screen);
    screen->Open(this, code, std::move(params));
    return screen.get();
}

void CommonBasisScene::PassToCompanions(TransmitterNews* news) {
    // Walk a copy: a companion's handler may open or close screens.
    const std::vector<std::weak_ptr<engine::Node>> companions = companions_;
    for (const auto& weak : companions) {
        engine::NodePtr companion = weak.lock();
        if (companion && hasChild(companion.get()))
            static_cast<CommonBasisScene*>(companion.get())->FEventWork(news);
    }
}

void CommonBasisScene::ReportToOpener(const DialogResult& result) {
    engine::NodePtr keep = self(); // the opener may remove this dialog meanwhile
    if (parent_) parent_->IEventWork(openCode_, result.ToRaw());
}

void CommonBasisScene::AnswerAndClose(const DialogResult& result) {
    // ReportToOpener's own hold ends when it returns, and getParent() still needs this object.
    engine::NodePtr keep = self();
    ReportToOpener(result);
    if (getParent()) Close();
}
