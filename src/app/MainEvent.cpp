/*
 * Hands out the process's single event bus, a function-local static.
 */
#include "app/MainEvent.h"

MainEvent* MainEvent::Instance() {
    static MainEvent bus;
    return &bus;
}
