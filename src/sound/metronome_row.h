// src/sound/metronome_row.h: the drawn metronome shared by the note input window and the
// recording window: a row of A circles that fills up beat by beat.
#pragma once
#include <cstdint>
#include <functional>

class TImage;
class TPanel;

namespace noteinput {
// Draws the row for beat counter `step` (circles 1..step; none when step <= 0) into `image`,
// on the window background; only the background while `on` is false. The cycle's last beat and
// every B-th are drawn larger. Pending messages run afterwards.
void show_metro_row(TImage* image, int size_a, int size_b, int step, bool on);

// One window's metronome: its clock and rhythm, its drawn row and its two switches (lit with
// Lg::flagon, white when off), and where its MIDI messages go.
struct Metronome {
  int& otimer;   // tick of the last beat; 0 not started
  int& tempo;
  int& step;
  int& size_a;
  int& size_b;
  TImage* row;
  TPanel* midi_switch;
  TPanel* video_switch;
  std::function<void(std::uint32_t)> send;
};
// The clock's timer tick: on a beat the row is redrawn and, with the MIDI switch on, the beat's
// drum messages are sent (pending messages run after them); then the step moves on.
void metro_timer_tick(const Metronome& m);
// Draws the row for the current step, shown while the video switch is on.
void metro_redraw(const Metronome& m);
// The MIDI switch flips; the row starts again from the first beat. Turning it off silences the
// drum channel.
void metro_flip_midi(const Metronome& m);
}  // namespace noteinput
