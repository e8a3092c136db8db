// Blending into rows of ARGB8888 pixels, to the pixel as SDL's software
// blitter blends the same drawing (see the renderer's tests), several pixels
// at a time where the processor allows.
#pragma once

#include "engine/types.h"

#include <cstdint>

namespace engine {

// `count` pixels under a colour of one opacity a, as SDL copies an opaque
// picture under an alpha modulation: each channel d + (s - d) * a / 256
// rounded down, and the pixel made opaque.
void BlendColour(std::uint32_t* pixels, int count, Color3B colour, std::uint8_t opacity);

// `count` pixels under as many of a picture, each by its own alpha a, as SDL
// blends such a picture: a clear pixel leaves the one below, an opaque one
// replaces it, and else each colour channel becomes (s * a >> 8) +
// (d * (255 - a) >> 8) and the alpha (a * 255 >> 8) + (d * (255 - a) >> 8).
void BlendPicture(std::uint32_t* pixels, const std::uint32_t* picture, int count);

} // namespace engine
