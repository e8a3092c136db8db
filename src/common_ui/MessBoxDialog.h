#pragma once
// The message box: a title and a message from the text table, and up to two
// buttons. Opened with (style, title text id, message text id, values...):
// style 0 shows no button (its opener removes it), style 1 only OK, any other
// style OK and Cancel. OK answers (1, the values from the fourth argument on),
// Cancel answers (0).
#include <memory>

#include "app/CommonBasisScene.h"

namespace engine {
class Widget;
} // namespace engine

class MessBoxDialog : public CommonBasisScene {
public:
    enum Style { kNoButtons = 0, kOkOnly = 1 };

    static std::shared_ptr<MessBoxDialog> create();
    void OpenInit() override;

    void OnButton_ok(engine::Widget* sender);
    void OnButton_cancel(engine::Widget* sender);

private:
    bool init();

    engine::Widget* ok_ = nullptr;
    engine::Widget* cancel_ = nullptr;
};
