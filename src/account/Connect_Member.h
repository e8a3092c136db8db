#pragma once
// The information panel of the connect scene (its son kind 0).
#include <memory>

#include "app/CommonBasisScene.h"

namespace engine {
class Widget;
} // namespace engine

class Connect_Member : public CommonBasisScene {
public:
    static std::shared_ptr<Connect_Member> create();

    void OpenInit() override {}
    void OnButton_back(engine::Widget* sender);

private:
    bool init();
};
