/*
 * Maps each dialog kind to the factory that makes it.
 */
#include "war_view/WarDialogs.h"

#include <map>

#include "app/CommonBasisScene.h"

namespace WarDialogs {

namespace {

std::map<int, Factory>& Table() {
    // Built on first use, so registration may run during static initialisation.
    static std::map<int, Factory> table;
    return table;
}

} // namespace

void Register(int kind, Factory make) {
    if (make) Table()[kind] = std::move(make);
    else Table().erase(kind);
}

bool IsRegistered(int kind) { return Table().count(kind) != 0; }

std::shared_ptr<CommonBasisScene> Create(int kind) {
    // Uses find because operator[] would add an empty entry that IsRegistered counts.
    auto it = Table().find(kind);
    return it == Table().end() ? nullptr : it->second();
}

} // namespace WarDialogs
