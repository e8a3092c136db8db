#pragma once
// What the root layer asks of the node menu (the chat box and the online
// list that stay above every scene). The node menu implements it beside
// CommonBasisScene, so the root layer needs none of its classes.

#include "engine/types.h"

#include <string>

class RootMenu {
public:
    virtual ~RootMenu() = default;
    // The chat box shows a channel (ChatNode::SelectShow).
    virtual void SelectChatChannel(int channel) = 0;
    // One chat line (ChatNode::AddChatNews).
    virtual void AddChatNews(int channel, int time, int userId, const std::string& name,
                             const std::string& text, engine::Color3B colour) = 0;
    // The online list is emptied and its two header values set.
    virtual void ResetOnline(int valueA, int valueB) = 0;
    // One online entry (OnlineNode::AddOnlineNews).
    virtual void AddOnlineNews(int userId, const std::string& name, int value1, int state, int value3,
                               int value4, int value5) = 0;
    // Redraws the online list (OnlineNode::UpShow).
    virtual void ShowOnline() = 0;
};
