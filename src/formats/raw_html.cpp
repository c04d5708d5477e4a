// The HTML page of a picture and the raw byte layouts.
#include "formats/raw_html.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace formats {

// Turns pixel values into HTML text and raw file bytes into pixels, with no state kept between
// calls. The page side walks each row of values, joins equal neighbours into one block and asks
// the caller for the block's colour. The raw side chooses by layout number: layouts 0 to 3 find a
// pixel's bits from its index alone, while 4 to 8 advance a byte position by the per-pixel size.
// The size calculation uses that same per-pixel figure, so it must change together with the
// filling loop.
std::string html_page(std::span<const std::uint32_t> values, int width, int height,
                      const std::function<std::uint32_t(std::uint32_t)>& colour_of, int tx, int ty,
                      std::optional<std::uint32_t> transparent, const core::ProgressFn& progress) {
  std::string out = "<html>\r\n<body>\r\n";
  const std::string h = std::to_string(ty);
  for (int y = 0; y < height; ++y) {
    const std::uint32_t* row = values.data() + std::size_t(y) * std::size_t(width);
    for (int x = 0; x < width;) {
      const std::uint32_t c = row[x];
      int n = 1;
      while (x + n < width && row[x + n] == c) ++n;
      if (!transparent || c != *transparent) {
        const std::uint32_t rgb = colour_of(c);
        char hex[8];
        // Red is the low byte, so it is printed first: 0x00FF8000 becomes 0080FF.
        std::snprintf(hex, sizeof hex, "%02X%02X%02X", unsigned(rgb & 0xFF), unsigned((rgb >> 8) & 0xFF),
                      unsigned((rgb >> 16) & 0xFF));
        const std::string w = std::to_string(std::int64_t(n) * tx);
        out += "<div style=\"position:absolute; left:";
        out += std::to_string(std::int64_t(x) * tx);
        out += "px; top:";
        out += std::to_string(std::int64_t(y) * ty);
        out += "px; width:" + w + "px; height:" + h + "px; background-color:#" + hex + "; clip:rect(0," + w +
               "px," + h + "px,0);\"></div>\r\n";
      }
      x += n;
    }
    core::report(progress, y + 1, height);
  }
  out += "</body>\r\n</html>\r\n";
  return out;
}

std::uint32_t vga_colour(int n) {
  // Below 8, bit 0 is blue, bit 1 green and bit 2 red; from 9 on the same bits give full
  // brightness, so 4 is dark red and 12 bright red.
  static constexpr std::array<std::uint32_t, 16> kTable = {
      core::rgb(0, 0, 0),     core::rgb(0, 0, 128),     core::rgb(0, 128, 0),   core::rgb(0, 128, 128),
      core::rgb(128, 0, 0),   core::rgb(128, 0, 128),   core::rgb(128, 128, 0), core::rgb(192, 192, 192),
      core::rgb(128, 128, 128), core::rgb(0, 0, 255),   core::rgb(0, 255, 0),   core::rgb(0, 255, 255),
      core::rgb(255, 0, 0),   core::rgb(255, 0, 255),   core::rgb(255, 255, 0), core::rgb(255, 255, 255)};
  return n >= 0 && n < 16 ? kTable[std::size_t(n)] : 0;
}

int raw_bytes_per_pixel(int layout) {
  static constexpr std::array<int, kRawLayouts> kBytes = {0, 0, 0, 0, 1, 2, 2, 3, 4};
  return layout >= 0 && layout < kRawLayouts ? kBytes[std::size_t(layout)] : 0;
}

std::uint64_t raw_bytes_needed(int layout, int w, int h) {
  const std::uint64_t p = std::uint64_t(std::max(w, 0)) * std::uint64_t(std::max(h, 0));
  // Pixels are packed across row ends without padding, so only the total rounds up: 10 pixels take
  // 2 bytes here and 5 in the half-byte layouts.
  if (layout <= 1) return (p + 7) / 8;
  if (layout <= 3) return (p + 1) / 2;
  return p * std::uint64_t(raw_bytes_per_pixel(layout));
}

void raw_fill(std::span<const std::uint8_t> data, int layout, core::Image32& img, const core::ProgressFn& progress) {
  const std::uint64_t size = data.size();
  const int bpp = raw_bytes_per_pixel(layout);
  std::uint64_t at = 0;   // next byte of the byte-per-pixel layouts
  bool ended = false;     // those layouts stop at the first pixel that does not fit
  for (int y = 0; y < img.height; ++y) {
    for (int x = 0; x < img.width && !ended; ++x) {
      const std::uint64_t p = std::uint64_t(y) * std::uint64_t(img.width) + std::uint64_t(x);
      std::uint32_t& px = img.at(x, y);
      switch (layout) {
        case 0:
        case 1: {
          // This break leaves only the switch; the pixel keeps its colour and the loop goes on.
          if (p / 8 >= size) break;
          // Byte 0x80 lights its first pixel in layout 0 and its eighth in layout 1.
          const int bit = layout == 0 ? 7 - int(p % 8) : int(p % 8);
          px = (data[p / 8] >> bit) & 1 ? core::rgb(255, 255, 255) : core::rgb(0, 0, 0);
          break;
        }
        case 2:
        case 3: {
          if (p / 2 >= size) break;
          // The high half comes first: 0x3A gives 3, then 10.
          const int n = p % 2 == 0 ? data[p / 2] >> 4 : data[p / 2] & 15;
          px = layout == 2 ? core::rgb(17 * n, 17 * n, 17 * n) : vga_colour(n);
          break;
        }
        default: {
          if (bpp == 0) return;
          // The position moves only after this test has passed, so it never exceeds size and the
          // subtraction cannot wrap.
          if (size - at < std::uint64_t(bpp) || at > size) {
            ended = true;
            break;
          }
          const std::uint8_t* b = data.data() + at;
          at += std::uint64_t(bpp);
          switch (layout) {
            case 4: px = core::rgb(b[0], b[0], b[0]); break;
            case 5: px = core::rgb(b[0], b[1], 0); break;
            // Five bits red, six green, five blue, high byte first: 0xFF 0xE0 gives 248, 252, 0.
            case 6: px = core::rgb(b[0] & 248, ((b[0] & 7) * 8 + b[1] / 32) * 4, (b[1] & 31) * 8); break;
            // Layouts 7 and 8 both land here; the fourth byte of layout 8 is stepped over unused.
            default: px = core::rgb(b[0], b[1], b[2]); break;
          }
        }
      }
    }
    core::report(progress, y + 1, img.height);
  }
}

}  // namespace formats
