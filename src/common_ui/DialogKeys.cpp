/*
 * Gives a dialog a keyboard listener that hands Escape and both Enter keys to the callbacks passed
 * in and reports other keys as not handled.
 */
#include "common_ui/DialogKeys.h"

#include <SDL.h>

#include <memory>

#include "engine/input.h"
#include "engine/node.h"

void BindDialogKeys(engine::Node& dialog, std::function<void()> cancel, std::function<void()> confirm) {
    auto keys = std::make_shared<engine::KeyboardListener>();
    keys->onKeyPressed = [cancel = std::move(cancel), confirm = std::move(confirm)](engine::KeyCode key,
                                                                                   engine::KeyMods) {
        // An empty callback leaves its key unhandled; calling an empty std::function would throw.
        if (key == SDLK_ESCAPE && cancel) {
            cancel();
            return true;
        }
        if ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && confirm) {
            confirm();
            return true;
        }
        return false;
    };
    dialog.setKeyboardListener(std::move(keys));
}
