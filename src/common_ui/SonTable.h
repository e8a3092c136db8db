#pragma once
// The son dialogs a screen opens by kind, filled by the areas that build
// them: a screen whose buttons open dialogs of later areas keeps one table,
// and each area registers its dialog (WorldScene::Sons().Set(kind, factory)).
#include <functional>
#include <map>
#include <memory>

class CommonBasisScene;

class SonTable {
public:
    using Factory = std::function<std::shared_ptr<CommonBasisScene>()>;

    void Set(int kind, Factory make) { factories_[kind] = std::move(make); }
    bool Has(int kind) const { return factories_.count(kind) != 0; }
    // The factory of the kind, or an empty one.
    Factory Get(int kind) const {
        auto it = factories_.find(kind);
        return it == factories_.end() ? Factory{} : it->second;
    }
    void Clear() { factories_.clear(); }

private:
    std::map<int, Factory> factories_;
};
