/*
 * Builds the panel from its layout file and wires one control, the back button inside Panel_win,
 * which closes the panel; opening it fills in nothing.
 */
#include "account/Connect_Member.h"

#include "engine/controls.h"
#include "engine/widget.h"

std::shared_ptr<Connect_Member> Connect_Member::create() {
    auto panel = std::make_shared<Connect_Member>();
    return panel->init() ? panel : nullptr;
}

bool Connect_Member::init() {
    LoadRoot("Connect_Member.csb");
    Seek<engine::Button>("Button_back", Seek<engine::Panel>("Panel_win"))
        ->addClickEventListener([this](engine::Widget* w) { OnButton_back(w); });
    return true;
}

void Connect_Member::OnButton_back(engine::Widget*) {
    Close();
}
