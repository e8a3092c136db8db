#pragma once
// The pattern dialog of a new skirmish room: the map patterns with their
// sides, size and cities, and the selected one's description. Next answers
// (1, (pattern id)) (0 with no pattern), Back answers (0).
#include <cstdint>
#include <memory>

#include "app/CommonBasisScene.h"

namespace engine {
class ListView;
class Node;
class Text;
class Widget;
} // namespace engine

class Room_RoomSet : public CommonBasisScene {
public:
    static std::shared_ptr<Room_RoomSet> create();
    void OpenInit() override { CreateLVMapPattern(); }

    void CreateLVMapPattern();
    void OnButton_next(engine::Widget* sender);
    void OnButton_back(engine::Widget* sender);
    int32_t GetSelectedPattern() const { return selectedPattern_; }

private:
    bool init();
    void LVMapPatternSelectItem(engine::Widget* row);

    engine::ListView* list_ = nullptr;
    engine::Node* rowTemplate_ = nullptr;
    engine::Text* tips_ = nullptr;
    int32_t selectedPattern_ = 0;
};
