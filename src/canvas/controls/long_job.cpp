// src/canvas/controls/long_job.cpp: the progress of a long job's opening copies and fills.
#include "canvas/controls/long_job.h"

#include <algorithm>
#include <optional>

#include "canvas/controls/progress_strip_kernel.h"
#include "canvas/form1.h"
#include "platform/bitmap.h"
#include "platform/sysutils.h"

namespace {
// Works the rows of a picture in bands and moves the progress strip after each band. The outermost
// LongJob holds the caption in g_caption and restarts the pace; a RowBands built meanwhile
// prepares the strip, and its done() then moves it. Without a caption the same loops run in one
// silent band.
std::optional<AnsiString> g_caption;   // the running job's, while one runs
int g_band_pixels = canvas::kBandPixels;
canvas::StripPace g_pace;
bool g_strip_off = false;
bool g_every_move = false;
}  // namespace

canvas::LongJob::LongJob(const AnsiString& caption) : m_outer(!g_caption) {
  if (!m_outer) return;
  g_caption = caption;
  g_pace.restart();
}

canvas::LongJob::~LongJob() {
  // An inner job must leave the caption alone: clearing it would silence the bands the outer job
  // still has to run.
  if (m_outer) g_caption.reset();
}

void canvas::set_band_pixels_for_test(int pixels) { g_band_pixels = pixels > 0 ? pixels : kBandPixels; }

void canvas::set_strip_every_move_for_test(bool every) { g_every_move = every; }

bool canvas::strip_move_shows(bool new_range) {
  if (g_every_move) return true;
  // Inside a job the constructor has already restarted the pace, so later ranges there wait their
  // turn.
  if (new_range && !g_caption) g_pace.restart();
  return g_pace.due(GetTickCount());
}

void canvas::set_strip_off_for_bench(bool off) { g_strip_off = off; }
bool canvas::strip_off() { return g_strip_off; }

canvas::RowBands::RowBands(int rows, int width) : m_band(std::max(rows, 1)), m_shown(false) {
  if (!g_caption || rows <= 0 || width <= 0) return;
  // At least one row however wide the plane: 1048576 pixels over a width of 4000 give bands of 262
  // rows.
  const int band = std::max(1, g_band_pixels / width);
  if (band >= rows) return;
  m_band = band;
  m_shown = true;
  Form1->PrepareProgressBar(*g_caption, 0, rows, 0);
}

void canvas::RowBands::done(int rows_done) const {
  if (m_shown) Form1->SetProgressBar(rows_done);
}

void canvas::in_bands(int rows, int width, const std::function<void(int first, int end)>& work) {
  const RowBands bands(rows, width);
  for (int first = 0; first < rows;) {
    const int end = std::min(rows, first + bands.rows_per_band());
    work(first, end);
    bands.done(end);
    first = end;
  }
}

void canvas::assign_in_bands(TBitmap* to, const TBitmap* from) {
  const RowBands bands(from ? int(from->Height) : 0, from ? int(from->Width) : 0);
  to->Assign(from, bands.rows_per_band(), [&bands](int done) { bands.done(done); });
}

void canvas::put_on_clipboard_in_bands(const TBitmap* b) {
  if (!b) return;
  const RowBands bands(b->Height, b->Width);
  platform::put_clipboard_bitmap(*b, bands.rows_per_band(), [&bands](int done) { bands.done(done); });
}
