#pragma once
// A message box with up to two buttons. Opened with (style, title text id,
// message text id, values to hand back...):
//   style 0: no button; it stays until its opener removes it;
//   style 1: "Button_ok" only, moved to the box's bottom centre;
//   any other style: both buttons where the layout puts them; Escape
//   cancels and Enter confirms.
// "Button_ok" reports Confirm(the values from the fourth argument on),
// "Button_cancel" reports Cancel(); either way the box then closes.
#include <memory>

#include "app/CommonBasisScene.h"

namespace engine {
class Widget;
} // namespace engine

class MessBoxDialog : public CommonBasisScene {
public:
    enum Style { kNoButton = 0, kOkOnly = 1, kOkCancel = 2 };

    static std::shared_ptr<MessBoxDialog> create();

    void OpenInit() override;
    void OnButton_ok(engine::Widget* sender);
    void OnButton_cancel(engine::Widget* sender);

private:
    bool init();
};
