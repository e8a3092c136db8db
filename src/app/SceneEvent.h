#pragma once
// The two hooks every layer of the screen tree answers: events handed down by
// the main loop, and results reported back by a dialog this node opened.
// Screens combine this with a node of the engine; the hooks themselves know
// nothing of the engine.

class TransmitterNews;

class SceneEvent {
public:
    virtual ~SceneEvent() = default;

    // An event from the main loop reaches this node. Does nothing by default.
    virtual void FEventWork(TransmitterNews* news) { (void)news; }

    // A dialog opened by this node with open code `code` reports back; `data`
    // points to a result the dialog owns, valid only during the call. Does
    // nothing by default.
    virtual void IEventWork(int code, char* data) {
        (void)code;
        (void)data;
    }
};
