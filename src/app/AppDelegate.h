#pragma once
// The launch hook: sets up the window, the design area, the frame interval
// and the search path, and runs the root scene. Going to the background
// stops the frame loop; coming back starts it again.

#include "engine/application.h"

class AppDelegate : public engine::Application {
public:
    void initGLContextAttrs() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    static constexpr int kDesignWidth = 1280;
    static constexpr int kDesignHeight = 720;
    static constexpr float kFrameInterval = 1.0f / 30.0f;
};
