// Rules of the text entry controls that need no window: list stepping, the character-set label's
// mouse buttons, the measured range and the size of the MLF preview.
#pragma once
#include <vector>

namespace text {
// Previous (-1) or next (+1) entry of a list of count entries, wrapping at both ends.
int wrap_step(int position, int count, int direction);

enum class MouseKey { left, right, middle };
// The character-set list position after a release of that button on the label; k is the
// label's position in the list, -1 when absent.
int charset_step(int k, int count, MouseKey button);

// The character range GetReqWidth measures for a text of length characters.
struct ReqRange {
  int start, end;
};
ReqRange req_range(int length, int start, int end);

// Size of the MLF preview of lines measured as widths: the widest line (at least 0), and the
// running height where line 0 offers scale x glyph height and every further line that plus the
// line interval on top of the height so far; the height grows only when the offer is larger.
struct PreviewSize {
  int width, height;
};
PreviewSize mlf_preview_size(const std::vector<int>& line_widths, int scale, int glyph_height, int line_interval);
}  // namespace text
