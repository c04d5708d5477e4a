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

// The depth fixed, so that the indexes of a byte are taken out by constant shifts; four bytes
// of 8-bit indexes a step.
template <int kDepth>
void indexed_row(const std::uint8_t* in, const std::uint32_t (&table)[256], std::uint32_t* out, std::size_t width) {
  constexpr std::size_t kPerByte = 8 / kDepth;
  constexpr unsigned kMask = (1u << kDepth) - 1;
  std::size_t x = 0;
  if constexpr (kDepth == 8) {
    for (; x + 4 <= width; x += 4) {
      const std::uint32_t a = table[in[x]], b = table[in[x + 1]], c = table[in[x + 2]], d = table[in[x + 3]];
      out[x] = a;
      out[x + 1] = b;
      out[x + 2] = c;
      out[x + 3] = d;
    }
    for (; x < width; ++x) out[x] = table[in[x]];
    return;
  }
  for (; x + kPerByte <= width; x += kPerByte, ++in) {
    const unsigned byte = *in;
#pragma GCC unroll 8
    for (std::size_t k = 0; k < kPerByte; ++k) out[x + k] = table[(byte >> (8 - kDepth * (k + 1))) & kMask];
  }
  for (std::size_t k = 0; x < width; ++x, ++k) out[x] = table[(*in >> (8 - kDepth * (k + 1))) & kMask];
}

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
  switch (depth) {
    case 1: return indexed_row<1>(in, table, out, width);
    case 2: return indexed_row<2>(in, table, out, width);
    case 4: return indexed_row<4>(in, table, out, width);
    default: return indexed_row<8>(in, table, out, width);
  }
}

}  // namespace platform
