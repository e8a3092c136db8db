/*
 * Builds a tip panel from a layout, or from a bare node and text when parts are missing, so that
 * text_ and root_ are both set once create returns.
 */
#include "app/TipsDialog.h"

#include "engine/director.h"
#include "engine/layout.h"
#include "engine/report.h"
#include "app/TipQueue.h"

std::shared_ptr<TipsDialog> TipsDialog::create() {
    auto d = std::make_shared<TipsDialog>();
    d->root_ = engine::LoadLayout("comm/TipsDialog.csb");
    if (d->root_) {
        d->text_ = engine::FindAs<engine::Text>(d->root_.get(), "Text_text");
        if (!d->text_) engine::ReportOnce("layout comm/TipsDialog.csb: widget Text_text missing");
    } else {
        d->root_ = engine::Node::create();
    }
    if (!d->text_) {
        auto text = engine::Text::create("", "Consolas", 26);
        engine::Size s = engine::Director::Instance().getDesignSize();
        text->setPosition(s.width / 2, s.height / 3);
        // text_ does not own the widget; root_ keeps it alive as its child.
        d->text_ = text.get();
        d->root_->addChild(text);
    }
    d->addChild(d->root_);
    return d;
}

void TipsDialog::OpenInit(const std::string& text, engine::Color3B colour) {
    // The string has to be set before FitTipBar measures it. The fallback panel has no bar and is
    // left as it is.
    text_->setString(text);
    text_->setTextColor(colour);
    if (engine::Node* bar = root_->getChildByName("Panel_back")) FitTipBar(*text_, *bar);
}
