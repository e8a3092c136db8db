#pragma once
// The one event bus of the process. Every poster (button handlers, the network
// pump, the war simulation, start-up) and the main loop use this instance, all
// on the main thread, so it has no lock.

#include "app/TransmitterNews.h"

class MainEvent : public ListTransmitter {
public:
    // Created empty on first use, destroyed at process exit. Tests empty it with
    // CreateReadList.
    static MainEvent* Instance();

private:
    MainEvent() = default;
};
