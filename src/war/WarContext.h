// What a war runs from: the data tables and the presets, which any number of
// wars share and only read, and the buffer its records go to, which is the
// war's own (null drops them: a war nobody watches).
#pragma once

class CommonGame;
class WarRecords;
class WarTables;

struct WarContext {
    const WarTables* tables = nullptr;
    const CommonGame* presets = nullptr;
    WarRecords* records = nullptr;
};
