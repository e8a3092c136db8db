#pragma once
// The small panel of one scene or dialog tip: the layout "comm/TipsDialog.csb"
// with its text widget "Text_text".

#include "engine/node.h"
#include "engine/text.h"

#include <memory>
#include <string>

class TipsDialog : public engine::Node {
public:
    // Builds the panel; a missing layout gives a panel with a plain text of
    // its own so that the tip still shows.
    static std::shared_ptr<TipsDialog> create();
    void OpenInit(const std::string& text, engine::Color3B colour);
    engine::Text* GetText() const { return text_; }

private:
    engine::NodePtr root_;
    engine::Text* text_ = nullptr;
};
