/*
 * Keeps a facing and a base name and plays the animation their joined text names, such as "move"
 * and 3 for "move3".
 */
#include "war_view/ArmyFigure.h"

int ArmyDirection(int angle, int current) {
    if (angle >= 0 && angle <= 89) return 1;
    if (angle >= 90 && angle <= 179) return 2;
    if (angle >= -179 && angle <= -90) return 3;
    if (angle >= -89 && angle <= -1) return 4;
    return current;
}

void ArmyFigure::ActionGo(int angle, const std::string& name) {
    const int direction = ArmyDirection(angle, direction_);
    if (direction == direction_ && name == name_) return;
    direction_ = direction;
    name_ = name;
    Play();
}

// Unlike ActionGo, this restarts the animation even when neither name nor direction changed.
void ArmyFigure::ActionGo_Set0(const std::string& name) {
    if (direction_ == 0) direction_ = 1;
    name_ = name;
    Play();
}

// Until a direction is chosen nothing plays, though the name is already stored.
void ArmyFigure::Play() {
    if (timeline_ && direction_ != 0) timeline_->play(name_ + std::to_string(direction_), true);
}

std::string ArmyFigure::Playing() const { return timeline_ ? timeline_->getCurrentAnimation() : std::string(); }
