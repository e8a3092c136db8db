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
    // The seed of the scenery's generator (ground marks and decorations).
    // Unset: a fresh seed from the device's own random source, so the
    // scenery differs from map to map; pictures that must match give one.
    std::optional<std::uint32_t> scenerySeed;
};
