// The client's presets: one per process, built from the loaded data tables.
#include "data/XmlManager.h"
#include "war/CommonGame.h"

CommonGame* CommonGame::Instance() {
    static CommonGame* instance = [] {
        auto* game = new CommonGame;
        game->Init();
        return game;
    }();
    return instance;
}

void CommonGame::Init() { Init(*XmlManager::Instance()); }
