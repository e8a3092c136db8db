/*
 * Start-up prepares the director step by step (design size, drawing target, frame interval,
 * resource path) and runs the root scene last, so that the scene finds all of them in place.
 */
#include "app/AppDelegate.h"

#include "app/MainScene.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/report.h"

void AppDelegate::initGLContextAttrs() {
    engine::GLContextAttrs attrs;
    attrs.redBits = attrs.greenBits = attrs.blueBits = attrs.alphaBits = 8;
    attrs.depthBits = 24;
    attrs.stencilBits = 8;
    setGLContextAttrs(attrs);
}

bool AppDelegate::applicationDidFinishLaunching() {
    engine::Director& director = engine::Director::Instance();
    director.setDesignResolution(kDesignWidth, kDesignHeight);
    // A director that already has a backend keeps it, and no window is tried.
    if (!director.hasBackend() && !director.initWindow("Marchfold", kDesignWidth, kDesignHeight)) {
        // Without a display the program still runs, drawing offscreen.
        engine::ReportOnce("no window could be opened; drawing offscreen");
        // The launch fails only when the offscreen target cannot be set up either; no scene runs
        // then.
        if (!director.initOffscreen()) return false;
    }
    director.setDisplayStats(false);
    director.setAnimationInterval(kFrameInterval);
    engine::FileUtils::Instance().addSearchPath("res");
    director.runWithScene(MainScene::createScene());
    return true;
}

void AppDelegate::applicationDidEnterBackground() { engine::Director::Instance().stopAnimation(); }

void AppDelegate::applicationWillEnterForeground() { engine::Director::Instance().startAnimation(); }
