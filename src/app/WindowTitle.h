#pragma once
// The window's title: the game's name, then the name of each screen shown,
// from the top-level scene down its chain of open sons
// ("Marchfold - World menu - Room hall - Lobby").
#include <string>

class CommonBasisScene;

std::string WindowTitle(const CommonBasisScene* scene);
