// Row conversions into the work bitmap's layout, with SSSE3 byte shuffles where the processor
// has them (chosen once at run time; the build assumes only the base instruction set).
#include "platform/base/pixel_rows.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace platform {
namespace {

void rgb_row_to_bgr0_plain(const std::uint8_t* in, std::uint32_t* out, std::size_t width, int channels) {
  for (std::size_t x = 0; x < width; ++x, in += channels)
    out[x] = std::uint32_t(in[2]) | (std::uint32_t(in[1]) << 8) | (std::uint32_t(in[0]) << 16);
}

#if defined(__x86_64__) && defined(__GNUC__)
__attribute__((target("ssse3"))) void rgb_row_to_bgr0_ssse3(const std::uint8_t* in, std::uint32_t* out,
                                                            std::size_t width, int channels) {
  const __m128i order = channels == 3 ? _mm_setr_epi8(2, 1, 0, -1, 5, 4, 3, -1, 8, 7, 6, -1, 11, 10, 9, -1)
                                      : _mm_setr_epi8(2, 1, 0, -1, 6, 5, 4, -1, 10, 9, 8, -1, 14, 13, 12, -1);
  const std::size_t step = std::size_t(channels) * 4;
  std::size_t x = 0;
  // Sixteen bytes are loaded for four pixels: stop while they all lie inside the row.
  for (; (x + 4) * std::size_t(channels) + (16 - step) <= width * std::size_t(channels); x += 4, in += step)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x),
                     _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in)), order));
  rgb_row_to_bgr0_plain(in, out + x, width - x, channels);
}
#endif

}  // namespace

void rgb_row_to_bgr0(const std::uint8_t* in, std::uint32_t* out, std::size_t width, int channels) {
#if defined(__x86_64__) && defined(__GNUC__)
  static const bool ssse3 = __builtin_cpu_supports("ssse3");
  if (ssse3) return rgb_row_to_bgr0_ssse3(in, out, width, channels);
#endif
  rgb_row_to_bgr0_plain(in, out, width, channels);
}

void indexed_row_to_pixels(const std::uint8_t* in, int depth, const std::uint32_t (&table)[256], std::uint32_t* out,
                           std::size_t width) {
  if (depth == 8) {
    for (std::size_t x = 0; x < width; ++x) out[x] = table[in[x]];
    return;
  }
  const int per_byte = 8 / depth;
  const unsigned mask = (1u << depth) - 1;
  std::size_t x = 0;
  for (; x + std::size_t(per_byte) <= width; x += std::size_t(per_byte), ++in)
    for (int k = 0; k < per_byte; ++k) out[x + std::size_t(k)] = table[(*in >> (8 - depth * (k + 1))) & mask];
  for (int k = 0; x < width; ++x, ++k) out[x] = table[(*in >> (8 - depth * (k + 1))) & mask];
}

}  // namespace platform
