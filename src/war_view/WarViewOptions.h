#pragma once
// How the war screen shows a war: played live, or watched from a recording.
#include <cstdint>
#include <optional>

struct WarViewOptions {
    // Cells the own side does not see are covered.
    bool fog = true;
    // The player gives orders: command panels, the move panel and surrender.
    // A recorded war is only watched.
    bool commands = true;
    // The seed of the scenery's generator; when unset, a seed made from the
    // war's id and random table, so that every client of a war (and every
    // replay of it) shows the same trees and rocks.
    std::optional<std::uint32_t> scenerySeed;
};
