/*
 * Index and size arithmetic for the text entry controls, with no state kept between calls.
 * GetReqWidth and RenderMLF take their character range and bitmap size from here.
 */
#include "text/text_entry_rules.h"

#include <algorithm>

namespace text {
int wrap_step(int position, int count, int direction) {
  if (count <= 0) return -1;
  int p = position + direction;
  if (p < 0) p = count - 1;
  if (p >= count) p = 0;
  return p;
}

int charset_step(int k, int count, MouseKey button) {
  switch (button) {
    case MouseKey::left: return k + 1 >= count ? 0 : k + 1;
    case MouseKey::right: return k - 1 < 0 ? count - 1 : k - 1;
    case MouseKey::middle: return count < 2 ? 0 : 1;
  }
  return k;
}

ReqRange req_range(int length, int start, int end) {
  const int last = length - 1;
  if (start < 0) start = 0;
  // An empty text has last = -1 and yields {-1, -1}.
  if (start > last) start = last;
  if (end < 0 || end > last) end = last;
  if (end < start) end = start;
  return {start, end};
}

PreviewSize mlf_preview_size(const std::vector<int>& line_widths, int scale, int glyph_height, int line_interval) {
  PreviewSize s{0, 0};
  for (std::size_t i = 0; i < line_widths.size(); ++i) {
    s.width = std::max(s.width, line_widths[i]);
    // With scale 2, glyph height 10 and interval 3, two lines give 20, then 20 + 20 + 3 = 43; an
    // interval of -25 offers 15 and leaves 20.
    const int offer = i == 0 ? scale * glyph_height : s.height + scale * glyph_height + line_interval;
    s.height = std::max(s.height, offer);
  }
  return s;
}
}  // namespace text
