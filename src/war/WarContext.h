// What a war runs from: the data tables and the presets, which any number of
// wars share and only read, and the buffer its records go to, which is the
// war's own (null drops them: a war nobody watches).
//
// To hold many wars (a server): build one WarTables over the loaded data and
// one CommonGame (Init with the same data), give each war a context with them
// and a WarRecords of its own, and feed each war its messages through
// ApplyWarMessage (war/session) or call its operations directly. The client's
// WarManager is such an owner of one war.
#pragma once

class CommonGame;
class WarRecords;
class WarTables;

struct WarContext {
    const WarTables* tables = nullptr;
    const CommonGame* presets = nullptr;
    WarRecords* records = nullptr;
};
