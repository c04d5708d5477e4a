// src/canvas/controls/long_job.h: a long job on the picture shows its progress from its start.
#pragma once
#include <functional>

#include "platform/base/ansistring.h"

class TBitmap;

namespace canvas {
// A long job on the picture, for the life of the object. The copies and fills that open it (the
// undo point, a new picture's planes, the values read out for a resampling) then move the
// progress strip under its caption and let the window repaint and answer, as the job's later
// loops do: on a large picture they took seconds with the window standing still. The strip shows
// at the job's start, then by time (StripPace). Outside a job they stay silent (a stroke's undo
// point pumps nothing). A job begun inside another keeps the outer one's caption.
class LongJob {
public:
  explicit LongJob(const AnsiString& caption);
  ~LongJob();
  LongJob(const LongJob&) = delete;
  LongJob& operator=(const LongJob&) = delete;

private:
  bool m_outer;
};

// Pixels worked between two moves of the strip: a few milliseconds' copying.
constexpr int kBandPixels = 1 << 20;
// Tests give a small picture several bands; 0 gives kBandPixels back.
void set_band_pixels_for_test(int pixels);

// Asked by the strip at each move: whether this one shows now (see StripPace). A job's start
// shows at once: a LongJob's, or outside one a new range (a loop of its own about to begin).
bool strip_move_shows(bool new_range);
// Tests that act at a move in the middle of a job show every move.
void set_strip_every_move_for_test(bool every);
// For the bench: the strip neither moves nor pumps, so that a job is timed without it.
void set_strip_off_for_bench(bool off);
bool strip_off();

// The rows of a plane of the given size worked band by band. Inside a LongJob, when the plane
// holds more than one band, the strip is prepared under the job's caption (0 to rows) and follows
// each band; otherwise all rows are one band and nothing is shown.
class RowBands {
public:
  RowBands(int rows, int width);
  int rows_per_band() const { return m_band; }
  void done(int rows_done) const;   // after a band: the rows done so far

private:
  int m_band;
  bool m_shown;
};

// work(first, end) for the rows [first, end) of such a plane, band after band.
void in_bands(int rows, int width, const std::function<void(int first, int end)>& work);
// to->Assign(from), band after band.
void assign_in_bands(TBitmap* to, const TBitmap* from);
// The picture on the system clipboard (Clipboard()->Assign), converted band after band.
void put_on_clipboard_in_bands(const TBitmap* b);
}  // namespace canvas
