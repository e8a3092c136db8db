/*
 * Registers factories, not dialogs: nothing is built here, and each lambda creates a new one when
 * called, the shop under MoneyNode's Shop key.
 */
#include "common_ui/CommonScreens.h"

#include "common_ui/MoneyNode.h"
#include "common_ui/MoneyNode_Buy.h"
#include "common_ui/NodeMenu.h"
#include "common_ui/ReceiveDialog.h"

void RegisterCommonScreens(MainScene::Services& services) {
    services.createNodeMenu = [] { return NodeMenu::create(); };
    services.createReceiveDialog = [] { return ReceiveDialog::create(); };
    MoneyNode::Sons().Set(static_cast<int>(MoneyNode::_Son::Shop),
                          [] { return MoneyNode_Buy::create(); });
}
