// The application template: the program derives from it and fills the
// launch, background and foreground hooks; run() drives the frame loop.
#pragma once

namespace engine {

struct GLContextAttrs {
    int redBits = 8, greenBits = 8, blueBits = 8, alphaBits = 8, depthBits = 24, stencilBits = 8;
};

class Application {
public:
    Application();
    virtual ~Application();
    static Application* getInstance();

    // Asked before the window is made.
    virtual void initGLContextAttrs() {}
    // Launching has finished: set up the director and run the first scene.
    // Returning false ends the program.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}

    static void setGLContextAttrs(const GLContextAttrs& attrs);
    static const GLContextAttrs& getGLContextAttrs();

    // Launches and runs frames at the director's interval until the window
    // closes (or the director is asked to quit). With maxFrames > 0 it stops
    // after that many frames. Returns the process exit code.
    int run(unsigned long long maxFrames = 0);

private:
    void handleEvents();
    // Calls the background or foreground hook when the state changes.
    void setBackground(bool background);
    bool background_ = false;
};

} // namespace engine
