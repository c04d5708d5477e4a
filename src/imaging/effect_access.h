// src/imaging/effect_access.h: the window side of the effect kernels: the selection of the
// picture read once as a plane of mode values and written back once, the picture mode as the
// kernels see it, the program's random generator, and the progress strip as a callback.
#pragma once
#include <cstdint>

#include "core/image.h"
#include "core/progress.h"
#include "imaging/effects/effect_plane.h"
#include "platform/base/ansistring.h"

class TBitmap;

namespace imaging {

// The process-wide generator (TForm1::NextInt and Random draw from it too).
class ProgramRandom final : public effects::Random {
public:
  int below(int n) override;
  double unit() override;
};
ProgramRandom& program_random();

// The selection rectangle clipped to the picture.
struct SelRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool empty() const { return w <= 0 || h <= 0; }
};
SelRect current_selection();

// The selection's mode values: palette indexes from the index plane in 8-bit mode, colour
// integers otherwise. write_selection puts them back (in 8-bit mode the colour plane gets each
// index's palette colour) when plane is r's size and the picture (and its index plane in 8-bit
// mode) still holds r; otherwise it writes nothing and returns false.
core::Image32 read_selection(const SelRect& r);
bool write_selection(const SelRect& r, const core::Image32& plane);

// A whole frame's mode values: palette indexes of the index plane in 8-bit mode, else the
// colours. write_frame sizes the frame to p and writes them (in 8-bit mode with indexes, the
// indexes and their palette colours).
core::Image32 read_frame(const TBitmap* colours, const TBitmap* indexes);
void write_frame(TBitmap* colours, TBitmap* indexes, const core::Image32& p);

// The picture mode now: 24-bit, or 8-bit on the palette with the ticked UNI matching.
effects::Mode current_mode();

// The colour mask of the next effect (Unit1::istc, TCV, ninvmark).
effects::Mask current_mask();

// Progress on the main window's strip: caption (with Unit1::addst unless direct), range
// 0..max, then each report moves the strip and lets the interface breathe.
core::ProgressFn progress_strip(const AnsiString& caption, int max, bool direct = false);

// Unit1::lockd (the picture ignores mouse and keys) for the life of a kernel run, cleared on
// every way out.
class PictureLock {
public:
  PictureLock();
  ~PictureLock();
  PictureLock(const PictureLock&) = delete;
  PictureLock& operator=(const PictureLock&) = delete;
};

// Shows list menu `menu` of the second text table with the cursor on row `row` (first visible row
// 0); the chosen item, or -1 when cancelled.
int choose_from_second_list(int menu, int row);

}  // namespace imaging
