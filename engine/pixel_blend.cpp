/*
 * Blends a flat colour or a row of picture pixels into ARGB8888 pixels using integer arithmetic
 * only. Each blend has an SSE2 loop that takes four pixels at a time and a scalar loop for the
 * rest, or for the whole row without SSE2. Both must round identically, or the result would depend
 * on where a pixel falls in the row, so a change to one formula needs the same change in the
 * other.
 */
#include "engine/pixel_blend.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {

std::uint32_t Channel(std::uint32_t pixel, int shift) { return (pixel >> shift) & 0xff; }

std::uint32_t ColourPixel(std::uint32_t d, const std::uint32_t added[3], std::uint32_t keep) {
    std::uint32_t out = 0xff000000u;
    // With d = 100, a colour channel of 200 and opacity 128, keep is 128 and added is 25600:
    // (12800 + 25600) >> 8 = 150.
    for (int c = 0; c < 3; ++c) out |= ((Channel(d, 8 * c) * keep + added[c]) >> 8) << (8 * c);
    return out;
}

std::uint32_t PicturePixel(std::uint32_t d, std::uint32_t s) {
    const std::uint32_t a = s >> 24;
    if (a == 0) return d;
    if (a == 255) return s;
    // Each product is rounded down by itself, so alpha can drop: a = 128 over an opaque pixel
    // gives 127 + 126 = 253.
    std::uint32_t out = ((a * 255 >> 8) + (Channel(d, 24) * (255 - a) >> 8)) << 24;
    for (int c = 0; c < 3; ++c)
        out |= ((Channel(s, 8 * c) * a >> 8) + (Channel(d, 8 * c) * (255 - a) >> 8)) << (8 * c);
    return out;
}

} // namespace

void BlendColour(std::uint32_t* pixels, int count, Color3B colour, std::uint8_t opacity) {
    // d + (s - d) * a / 256 rounded down is (s * a + d * (256 - a)) / 256
    // rounded down: no sign, and within 16 bits.
    const std::uint32_t keep = 256u - opacity;
    // Blue, green, red: the order of the channels from the lowest byte up, as ColourPixel's shifts
    // and the SSE2 lanes expect.
    const std::uint32_t added[3] = {colour.b * std::uint32_t(opacity), colour.g * std::uint32_t(opacity),
                                    colour.r * std::uint32_t(opacity)};
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    // The casts to short only keep the bits. The largest sum, 255 * 256 = 65280, fits 16 unsigned
    // bits, and the logical shift reads it as unsigned.
    const __m128i keeps = _mm_set1_epi16(short(keep));
    const __m128i adds = _mm_setr_epi16(short(added[0]), short(added[1]), short(added[2]), 0, short(added[0]),
                                        short(added[1]), short(added[2]), 0);
    const __m128i opaque = _mm_set1_epi32(int(0xff000000u));
    for (; i + 4 <= count; i += 4) {
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + i));
        const __m128i lo = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), keeps), adds), 8);
        const __m128i hi = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), keeps), adds), 8);
        // Whatever the alpha lanes computed is overwritten with 255 here.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + i), _mm_or_si128(_mm_packus_epi16(lo, hi), opaque));
    }
#endif
    for (; i < count; ++i) pixels[i] = ColourPixel(pixels[i], added, keep);
}

void BlendPicture(std::uint32_t* pixels, const std::uint32_t* picture, int count) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i full = _mm_set1_epi16(255);
    // The alpha channel of the picture counts whole: its factor is 255.
    const __m128i alphaFactor = _mm_setr_epi16(0, 0, 0, 255, 0, 0, 0, 255);
    // Blends two pixels widened to 16 bits per channel; lane 3 of each pixel is its alpha.
    auto half = [&](__m128i s, __m128i d) {
        __m128i a = _mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3));
        a = _mm_shufflehi_epi16(a, _MM_SHUFFLE(3, 3, 3, 3));
        // Or-ing with 255 turns the alpha lane's factor into 255 and leaves `a` in the colour
        // lanes.
        const __m128i mixed = _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(s, _mm_or_si128(a, alphaFactor)), 8),
                                            _mm_srli_epi16(_mm_mullo_epi16(d, _mm_sub_epi16(full, a)), 8));
        // Alpha 0 and 255 need masks because the formula is not exact there: 255 * 255 >> 8 is
        // 254, so an untouched or replaced channel would lose one.
        const __m128i clear = _mm_cmpeq_epi16(a, zero), whole = _mm_cmpeq_epi16(a, full);
        const __m128i mixedPart = _mm_andnot_si128(_mm_or_si128(clear, whole), mixed);
        return _mm_or_si128(mixedPart, _mm_or_si128(_mm_and_si128(clear, d), _mm_and_si128(whole, s)));
    };
    for (; i + 4 <= count; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(picture + i));
        // Four clear pixels leave the screen as it is.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(s, 24), zero)) == 0xffff) continue;
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + i));
        const __m128i lo = half(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
        const __m128i hi = half(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + i), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < count; ++i) pixels[i] = PicturePixel(pixels[i], picture[i]);
}

} // namespace engine
