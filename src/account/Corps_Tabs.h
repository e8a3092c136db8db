#pragma once
// The tab check boxes of a dialog, "CheckBox_select0" up, each tagged with
// its number: choosing one selects it alone and calls the dialog back.
#include <functional>
#include <string>
#include <vector>

namespace engine {
class CheckBox;
} // namespace engine

namespace corps_lists {

class Tabs {
public:
    using Seek = std::function<engine::CheckBox*(const std::string& name)>;

    // Finds `count` check boxes with `seek` and binds them to `chosen`.
    void Bind(const Seek& seek, int count, std::function<void(int)> chosen);
    // Selects tab `tab` alone, without calling back.
    void Show(int tab);
    int Current() const { return current_; }

private:
    std::vector<engine::CheckBox*> boxes_;
    std::function<void(int)> chosen_;
    int current_ = 0;
};

} // namespace corps_lists
