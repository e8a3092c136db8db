#pragma once
// A corps's funds as the corps screens show them: the bar of the level out
// of its maximum, the level (text 10000) and the economic and battle figures
// it gives.
namespace engine {
class Node;
} // namespace engine
struct UserCorps;

namespace corps_lists {

// Fills "LoadingBar_trend", "Text_funds", "Text_trend0" and "Text_trend1" under `panel`.
void ShowFunds(engine::Node* panel, const UserCorps& corps);

} // namespace corps_lists
