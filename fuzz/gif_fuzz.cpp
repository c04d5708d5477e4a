// libFuzzer target: the GIF reader on any bytes, and a write-read round trip of what it produced.
#include <cstddef>
#include <cstdint>
#include <span>

#include "formats/codecs/gif_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  // The first byte picks the reader's options; the rest is the file.
  const std::uint8_t mode = data[0];
  const std::span<const std::uint8_t> file(data + 1, size - 1);
  formats::GifReadOptions opt;
  opt.repbm = (mode & 1) == 0;
  opt.usetransrepbm = (mode & 2) != 0;
  opt.oldtrans = (mode & 4) != 0;
  opt.oldtranscol = mode >> 4;
  opt.nodecode = (mode & 8) != 0 && (mode & 0x80) != 0;
  if (mode & 0x40) opt.transparent_colour = 0x00112233;
  opt.max_pixels = std::uint64_t(1) << 20;  // keeps each run quick; the limit itself is checked the same way

  formats::IndexImage canvas(7, 5, 3);
  core::Palette768 palette{};
  const auto r = formats::read_gif(file, opt, canvas, palette);
  if (!r.ok() || canvas.pixels.empty()) return 0;
  if (canvas.pixels.size() != std::size_t(canvas.width) * std::size_t(canvas.height)) __builtin_trap();
  if (canvas.pixels.size() > (1u << 16)) return 0;  // the round trip below on small pictures only

  const auto written = formats::write_gif(canvas, palette, {});
  if (!written.ok()) __builtin_trap();
  formats::IndexImage back;
  core::Palette768 back_palette{};
  const auto again = formats::read_gif(written.bytes, {}, back, back_palette);
  if (!again.ok() || back.pixels != canvas.pixels || back_palette != palette) __builtin_trap();
  return 0;
}
