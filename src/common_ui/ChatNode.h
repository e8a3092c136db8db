#pragma once
// The chat box of the side menu: the last 30 lines of each of the four chat
// channels, the shown channel's lines newest on top, and the line the player
// types (at most 200 bytes, cut on a character boundary, so that request 103
// always fits its buffer). A sent line is not shown here: it comes back from
// the server as message 103 like everyone's.
#include <deque>
#include <map>
#include <memory>
#include <string>

#include "app/CommonBasisScene.h"
#include "engine/types.h"

namespace engine {
class Button;
class CheckBox;
class ListView;
class Node;
class TextField;
class Widget;
} // namespace engine

class ChatNode : public CommonBasisScene {
public:
    enum _ChatType { World = 0, Room = 1, War = 2, HegemonyHall = 3 };
    static constexpr int kChannelCount = 4;
    static constexpr std::size_t kLinesKept = 30;
    // The longest line the player can send, in UTF-8 bytes.
    static constexpr std::size_t kMaxLineBytes = 200;

    struct _ChatNews {
        int userId = 0;
        std::string name;
        std::string text;
        int time = 0;
        engine::Color3B colour;
    };

    static std::shared_ptr<ChatNode> create();

    void OpenInit() override { SelectShow(World); }
    // Stores a line of a channel (0 to 3; lines of other channels are
    // dropped) and shows it when its channel is shown.
    void AddChatNews(int channel, int time, int userId, const std::string& name,
                     const std::string& text, engine::Color3B colour);
    // Shows a channel, as touching its check box does; other numbers are ignored.
    void SelectShow(int channel);
    int GetChannel() const { return channel_; }
    // The line field stops taking the keyboard (the box is being hidden).
    void EndTyping();
    const std::deque<_ChatNews>* GetLines(int channel) const;

    void OnCheckBox_select(engine::CheckBox* sender);
    void onButton_send0(engine::Widget* sender);
    void onButton_send1(engine::Widget* sender);

private:
    bool init();
    void AddShow(const _ChatNews& line);
    // Reads and empties the text field: the line to send, cut to
    // kMaxLineBytes on a character boundary.
    std::string TakeLine();
    // Sends the typed line on the current channel; on the war channel to
    // everyone in the war or to the player's allies only.
    void SendLine(bool toAll);

    engine::Node* panelWin_ = nullptr;
    engine::ListView* list_ = nullptr;
    engine::Node* rowTemplate_ = nullptr;
    engine::TextField* field_ = nullptr;
    engine::Button* send0_ = nullptr;
    engine::Button* send1_ = nullptr;
    std::map<int, engine::CheckBox*> boxes_;
    std::map<int, std::deque<_ChatNews>> lines_;
    int channel_ = World;
};
