// src/sound/metronome_row.h: the drawn metronome shared by the note input window and the
// recording window: a row of A circles that fills up beat by beat.
#pragma once

class TImage;

namespace noteinput {
// Draws the row for beat counter `step` (circles 1..step; none when step <= 0) into `image`,
// on the window background; only the background while `on` is false. The cycle's last beat and
// every B-th are drawn larger. Pending messages run afterwards.
void show_metro_row(TImage* image, int size_a, int size_b, int step, bool on);
}  // namespace noteinput
