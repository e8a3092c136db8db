#pragma once
// The keys of a dialog: Escape does what its cancel or back button does, and
// Enter what its confirm button does (none when not given). The dialog takes
// these keys before the screens beneath it.
#include <functional>

namespace engine {
class Node;
} // namespace engine

void BindDialogKeys(engine::Node& dialog, std::function<void()> cancel, std::function<void()> confirm = {});
