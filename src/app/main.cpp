// marchfold: the game client.
//   --server HOST, --server-port N, --resolve-timeout-ms N, --connect-timeout-ms N
//                        network settings (see net/NetSettings.h); they override the
//                        entries of the settings file "client.conf" in the
//                        configuration folder (see account/AccountServerSettings.h)
//   --offscreen          draw into an offscreen surface instead of a window
//   --frames N           stop after N frames
//   --screenshot FILE    save the last frame as a PNG picture at the end
#include "account/AccountServerSettings.h"
#include "app/AppDelegate.h"
#include "app/ScreenTable.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/user_default.h"
#include "net/NetSettings.h"
#include "net/workRunSys.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {
int Usage(const char* program) {
    std::fprintf(stderr,
                 "usage: %s [--server HOST] [--server-port N] [--offscreen] [--frames N] "
                 "[--screenshot FILE]\n",
                 program);
    return 2;
}
} // namespace

int main(int argc, char** argv) {
    NetSettings net = workRunSys::Instance()->GetSettings();
    std::string error;
    if (!ApplySettingsFile(SettingsFilePath(engine::ConfigDirectory()), net, error) ||
        !ApplyNetArguments(argc, argv, net, error)) {
        std::fprintf(stderr, "marchfold: %s\n", error.c_str());
        return 2;
    }
    workRunSys::Instance()->SetSettings(net);

    bool offscreen = false;
    unsigned long long frames = 0;
    std::string screenshot;
    for (int i = 1; i < argc; ++i) {
        if (IsNetOption(argv[i])) ++i; // handled above, with its value
        else if (!std::strcmp(argv[i], "--offscreen")) offscreen = true;
        else if (!std::strcmp(argv[i], "--frames") && i + 1 < argc) frames = std::strtoull(argv[++i], nullptr, 10);
        else if (!std::strcmp(argv[i], "--screenshot") && i + 1 < argc) screenshot = argv[++i];
        else return Usage(argv[0]);
    }
#ifdef MARCHFOLD_SOURCE_DIR
    // Run from a build folder, the content is found in the source checkout.
    engine::FileUtils::Instance().addRootDirectory(MARCHFOLD_SOURCE_DIR);
#endif
    RegisterScreens(MainScene::GetServices());
    engine::Director& director = engine::Director::Instance();
    director.setDesignResolution(AppDelegate::kDesignWidth, AppDelegate::kDesignHeight);
    if (offscreen && !director.initOffscreen()) return 1;
    AppDelegate app;
    int code = app.run(frames);
    if (!screenshot.empty() && !director.saveScreenshot(screenshot)) {
        std::fprintf(stderr, "marchfold: the screenshot could not be saved to %s\n", screenshot.c_str());
        code = code ? code : 1;
    }
    director.shutdown();
    return code;
}
