#pragma once
// The base of every top-level scene and dialog: an engine node that answers
// the bus hooks, is opened by a parent with an open code and parameters,
// builds itself from a layout, shows its own queue of tips, may have one
// child dialog (its son) at a time, and closes itself. src/app/SCREENS.md
// shows how a screen is written on it.
//
// Events reach a screen through one entry, FEventWork, which no screen
// overrides: it calls the hook for the kind of event (OnConnected, OnClosed,
// OnMessage with the message's type and a reader on its body, OnEvent for
// every other code) and then always hands the event on to the son. Results
// of a son reach OnSonResult as a DialogResult.
//
// A layout or widget that is missing never leaves a screen with a null node:
// LoadRoot gives an empty root and Seek gives a detached stand-in widget, and
// the fault is reported once on standard error.

#include "app/DialogResult.h"
#include "app/SceneEvent.h"
#include "app/TipQueue.h"
#include "engine/node.h"
#include "engine/report.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class Sm_r;

class CommonBasisScene : public engine::Node, public SceneEvent {
public:
    CommonBasisScene();
    ~CommonBasisScene() override;

    // 1. remembers the parent; 2. becomes its child (default z-order);
    // 3. stores the code and 4. the parameters; 5. schedules its per-frame
    // update; 6. runs OpenInit().
    void Open(SceneEvent* parent, int code, std::vector<int> params);
    // Removes this node from its parent; it is destroyed when released.
    virtual void Close();
    // Fills the screen when it opens.
    virtual void OpenInit() = 0;

    // The one event entry: the hook for the event's kind, then the son.
    void FEventWork(TransmitterNews* news) final;
    // A son reports back; hands its result to OnSonResult.
    void IEventWork(int code, char* data) final;

    // This screen's own tips (see TipQueue): they go when the screen goes.
    void AddTips(const std::string& text, engine::Color3B colour);
    void RunTips(float dt) { tips_.Run(dt); }
    void update(float dt) override { RunTips(dt); }

    // True when the son opened last is still one of this node's children.
    bool IsSon() const;
    CommonBasisScene* GetSon() const;

    // The text id of this screen's name in the window title; 0 for a screen
    // that adds none (the title then names the screens around it).
    virtual int TitleText() const { return 0; }

    int GetOpenCode() const { return openCode_; }
    const std::vector<int>& GetOpenParams() const { return params_; }
    engine::Node* GetRootNode() const { return root_.get(); }
    std::size_t GetWaitingTipCount() const { return tips_.Waiting(); }
    std::size_t GetShownTipCount() const { return tips_.Shown(); }

protected:
    // The hooks of the event entry; each does nothing by default.
    // Event 100: the connection is up.
    virtual void OnConnected() {}
    // Event 102: the connection closed (by either side, or a failed attempt).
    virtual void OnClosed() {}
    // Event 101: one server message; `reader` stands at the start of its body.
    // Stop at the first failed read (FieldReader makes that a chain of &&).
    virtual void OnMessage(unsigned short type, Sm_r& reader) {
        (void)type;
        (void)reader;
    }
    // Every other event: the clock tick 1000001, the war's records.
    virtual void OnEvent(TransmitterNews& news) { (void)news; }
    // The son opened with kind `code` reports its result.
    virtual void OnSonResult(int code, const DialogResult& result) {
        (void)code;
        (void)result;
    }

    // Builds the root node from a layout and adds it as a child. On a missing
    // layout the root is an empty node (the screen shows nothing but works)
    // and false is returned.
    bool LoadRoot(const std::string& layout);
    // The widget at a name path below `from` (the root node by default) of
    // kind T. When it is missing or of another kind, the fault is reported
    // once and a detached stand-in is returned, so the result is never null.
    template <class T> T* Seek(const std::string& path, engine::Node* from = nullptr);
    // As Seek, but null when missing (no report): for optional widgets.
    template <class T> T* Find(const std::string& path, engine::Node* from = nullptr) const;

    // The son convention: removes the current son (with clean-up), then
    // makes the new one with `make`, opens it with this node as parent and
    // `kind` as its open code, and remembers it. A null result opens nothing.
    CommonBasisScene* OpenSonWith(int kind, std::vector<int> params,
                                  const std::function<std::shared_ptr<CommonBasisScene>()>& make);
    // Removes the son, if it is still a child.
    void CloseSon();
    // Opens `screen` as a child that lives beside the son for this screen's
    // whole life (the money strip of the world menu) and, like the son,
    // receives every event after this screen's hook. A null screen opens
    // nothing. Returns the screen.
    CommonBasisScene* OpenCompanion(std::shared_ptr<CommonBasisScene> screen, int code,
                                    std::vector<int> params = {});
    // Reports a result to the opener with this node's open code. The dialog
    // usually closes itself right after: AnswerAndClose.
    void ReportToOpener(const DialogResult& result);
    // Reports a result to the opener, then closes, unless the opener removed
    // this dialog meanwhile (it may open another son in its place while it
    // handles the result). The dialog stays alive until both are done, so a
    // button handler that ends with this call is safe.
    void AnswerAndClose(const DialogResult& result);

private:
    void ReportMissing(const std::string& path) const;
    engine::Node* StandIn(engine::NodePtr n);
    void PassToSon(TransmitterNews* news);
    void PassToCompanions(TransmitterNews* news);

    int openCode_ = 0;
    engine::NodePtr root_;
    SceneEvent* parent_ = nullptr;
    std::vector<int> params_;
    TipQueue tips_;
    std::weak_ptr<engine::Node> son_;
    std::vector<std::weak_ptr<engine::Node>> companions_;
    std::string layoutName_;
    std::vector<engine::NodePtr> standIns_;
};

// The engine node of a bus participant, or null when it is not a node.
engine::Node* NodeOf(SceneEvent* e);

template <class T> T* CommonBasisScene::Find(const std::string& path, engine::Node* from) const {
    engine::Node* base = from ? from : root_.get();
    return base ? dynamic_cast<T*>(base->findByPath(path)) : nullptr;
}

template <class T> T* CommonBasisScene::Seek(const std::string& path, engine::Node* from) {
    if (T* found = Find<T>(path, from)) return found;
    ReportMissing(path);
    return static_cast<T*>(StandIn(std::make_shared<T>()));
}
