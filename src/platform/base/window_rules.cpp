// Window placement rules and accelerator marks, without Qt.
#include "platform/base/window_rules.h"

#include <algorithm>
#include <iterator>

#include "platform/base/cp1251.h"

namespace platform {
namespace {
// Decides by plain arithmetic on boxes and captions. Placement works on half-open boxes, so two
// that merely touch share no pixel, and fitting treats the horizontal and vertical axes separately
// with the same steps. Caption marks are decoded from code page 1251 and turned into virtual keys
// through a pair of parallel tables.
bool overlaps(const Box& a, const Box& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// One axis: the start and length of the inner span, its frame before and after, the area's span.
void fit_axis(int& start, int& length, int before, int after, int area_start, int area_length) {
  const int room = std::max(1, area_length - before - after);
  length = std::min(length, room);
  const int lowest = area_start + before, highest = area_start + area_length - after - length;
  // If the frame alone fills the area, highest falls below lowest; the max keeps the clamp bounds
  // in order and the near edge wins. Area 0 to 10 with margins of 8 gives length 1 and start 8.
  start = std::clamp(start, lowest, std::max(lowest, highest));
}

}  // namespace

bool wholly_off_screens(const Box& window, const std::vector<Box>& screens) {
  // An empty window counts as one pixel, so its position still decides.
  const Box w{window.x, window.y, std::max(1, window.w), std::max(1, window.h)};
  return !screens.empty() && std::none_of(screens.begin(), screens.end(), [&](const Box& s) { return overlaps(w, s); });
}

Box fit_in_area(Box inner, FrameMargins frame, const Box& area) {
  fit_axis(inner.x, inner.w, frame.left, frame.right, area.x, area.w);
  fit_axis(inner.y, inner.h, frame.top, frame.bottom, area.y, area.h);
  return inner;
}

std::uint16_t key_of_russian_letter(char32_t upper) {
  static constexpr char32_t kLetters[] = U"ЙЦУКЕНГШЩЗХЪФЫВАПРОЛДЖЭЯЧСМИТЬБЮЁ";
  // 0xDB [, 0xDD ], 0xBA ;, 0xDE ', 0xBC ",", 0xBE ".", 0xC0 `: the keys' virtual codes.
  static constexpr std::uint16_t kKeys[] = {'Q', 'W', 'E', 'R', 'T', 'Y', 'U', 'I', 'O', 'P', 0xDB, 0xDD,
                                            'A', 'S', 'D', 'F', 'G', 'H', 'J', 'K', 'L', 0xBA, 0xDE,
                                            'Z', 'X', 'C', 'V', 'B', 'N', 'M', 0xBC, 0xBE, 0xC0};
  static_assert(std::size(kLetters) - 1 == std::size(kKeys));
  for (std::size_t i = 0; kLetters[i]; ++i) {
    if (kLetters[i] == upper) return kKeys[i];
  }
  return 0;
}

std::uint16_t mnemonic_key(std::string_view caption) {
  for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != '&') continue;
    const auto c = static_cast<unsigned char>(caption[i + 1]);
    if (c == '&') {
      // Steps over the pair, so "&&&F" gives F.
      ++i;
      continue;
    }
    if (c >= 'a' && c <= 'z') return std::uint16_t(c - 'a' + 'A');
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return c;
    char32_t u = cp1251::to_unicode(c);
    // Lower case lies 0x20 above upper case in Unicode, except ё, which is handled apart.
    if (u >= U'а' && u <= U'я') u -= 0x20;
    if (u == U'ё') u = U'Ё';
    return key_of_russian_letter(u);
  }
  return 0;
}
}  // namespace platform
