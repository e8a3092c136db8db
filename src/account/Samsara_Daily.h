#pragma once
// The player's daily record, oldest first: level, force, interior and score
// of each entry, coloured by the grade of the score.
#include <memory>

#include "app/CommonBasisScene.h"

namespace engine {
class ListView;
class Node;
class Widget;
} // namespace engine

class Samsara_Daily : public CommonBasisScene {
public:
    static std::shared_ptr<Samsara_Daily> create();
    void OpenInit() override;
    void OnButton_cancel(engine::Widget* sender);
    // The quality grade of a daily score: 3 above 288, 2 above 199, 1 above 99, else 0.
    static int ScoreGrade(int score);

private:
    bool init();

    engine::ListView* list_ = nullptr;
    engine::Node* rowTemplate_ = nullptr;
};
