// The keyboard cursor's arithmetic and the keypad's geometry.
#include "canvas/cursor/cursor_step_kernel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace canvas {

namespace {
// The first tick of a press and every tick from the tenth on act; the ticks between pause.
bool acting_tick(int pushwait) { return pushwait == 1 || pushwait >= 10; }

// Finds the nearest listed heading strictly beyond h and goes round at the ends: Left from 9000
// gives 2657, and Left again gives 33343. Both loops rely on the table being ascending.
int iso_turn(int h, int dir) {
  if (dir < 0) {
    if (h <= kIsoHeadings[0]) return kIsoHeadings[5];
    int best = kIsoHeadings[0];
    for (int v : kIsoHeadings)
      if (v < h) best = v;
    return best;
  }
  if (h >= kIsoHeadings[5]) return kIsoHeadings[0];
  for (int v : kIsoHeadings)
    if (v > h) return v;
  return kIsoHeadings[0];
}

int q_turn(int h, int dir) {
  if (dir < 0) {
    // Left from 3200 is first raised to 4500 and then lowered to 3000; from exactly 3000 it goes
    // to 1500. Left from 0 gives -1500, which wrap_turn brings back into range.
    if (h % kQTurn != 0) h = h - h % kQTurn + kQTurn;
    h -= kQTurn;
  } else {
    h = h - h % kQTurn + kQTurn;
  }
  return h / 100 * 100;
}
}  // namespace

int cursor_step(int pushwait, int speed, bool speed_up, bool q_snap, int q_step) {
  const int cap = speed_up ? 100 : speed;
  // With speed 20 and speed-up this is 20 on tick 10, 21 on tick 11 and 100 from tick 90 on. A
  // speed above 100 is held to 100.
  int d = speed_up ? std::min(speed + pushwait - 10, cap) : cap;
  if (pushwait < 10) d = 0;
  // Has to precede the first-tick rule below, which would otherwise cut q_step to at most 10.
  if (q_snap && acting_tick(pushwait)) return q_step;
  if (pushwait == 1) d = std::min(speed, 10);
  return d;
}

Turn turn_heading(int heading, int dir, int pushwait, int rotation, bool iso, bool q_snap) {
  // E wins over Q-mode when both apply, but in the pause ticks Q-mode alone still holds the
  // heading.
  if (acting_tick(pushwait)) {
    if (iso) return {iso_turn(heading, dir), false};
    if (q_snap) return {q_turn(heading, dir), true};
  } else if (q_snap) {
    return {heading, false};
  }
  int t = 0;
  // Rotation is in tenths of a degree and headings in hundredths, hence the factor 10. Rotation 50
  // turns by 100 on the first tick and by 500 from the tenth.
  if (pushwait == 1) t = rotation >= 10 ? 100 : 10 * rotation;
  else if (pushwait >= 10) t = 10 * rotation;
  return {heading + dir * t, false};
}

int wrap_turn(int heading, int dir) {
  if (dir < 0 && heading < 0) return heading + kFullTurn;
  if (dir > 0 && heading >= kFullTurn) return heading - kFullTurn;
  return heading;
}

int spiral_speed(int speed, int spiral, int h0, int h) {
  if (h / kSpiralArc != h0 / kSpiralArc) speed += spiral;
  return std::max(speed, 1);
}

int step_down(int v, bool fine) { return v - (v <= 10 || fine ? 1 : 10); }
int step_up(int v, bool fine) { return v + (v < 10 || fine ? 1 : 10); }
int spiral_step(bool fine) { return fine ? 1 : 10; }

AnsiString tenths_text(int v) {
  const int a = std::abs(v);
  return (v < 0 ? AnsiString("-") : AnsiString()) + IntToStr(a / 10) + "." + IntToStr(a % 10);
}

KeypadFit fit_keypad(int w, int h, int scroll_left, const Box& design_frame, double kforce, KeypadAnchor anchor) {
  KeypadFit fit;
  // A window narrower or lower than the strips around the keypad leaves it no room, never less.
  const int half = std::max(0, (w - scroll_left - 15) / 2);
  const int avail = std::max(0, h - 240);
  const int vw = std::max(design_frame.width, 1), vh = std::max(design_frame.height, 1);
  fit.k = double(avail) / vh;
  int height = avail;
  // A fixed scale that is not finite, not positive or too tall is ignored, and the automatic one
  // stays.
  if (kforce > 0 && std::isfinite(kforce) && std::floor(vh * kforce) <= avail) {
    fit.k = kforce;
    height = int(std::floor(vh * fit.k));
  }
  int width = int(std::floor(vw * fit.k));
  // Width wins over height: a 200 by 300 design with avail 600 gets k = 2 and width 400, but if
  // half is 350, k drops to 1.75 and the height to 525.
  if (width > half) {
    width = half;
    fit.k = double(half) / vw;
    height = int(std::floor(vh * fit.k));
  }
  if (anchor == KeypadAnchor::Centre) fit.offset = (avail - height) / 2;
  else if (anchor == KeypadAnchor::Bottom) fit.offset = avail - height;
  fit.frame = {w - 22 - width, design_frame.top + fit.offset, width, height};
  return fit;
}

Box place_pad(const KeypadFit& fit, const Box& f, const Box& p) {
  const double k = fit.k;
  const int right = int(std::floor(fit.frame.left + fit.frame.width - (f.left + f.width - p.left - p.width) * k));
  const int top = int(std::floor(f.top - (f.top - p.top) * k)) + fit.offset;
  const int width = int(std::floor(p.width * k));
  const int height = int(std::floor(p.height * k));
  return {right - width, top, width, height};
}

int pad_font_size(double k) { return std::max(5, int(std::floor(10 * k))); }

}  // namespace canvas
