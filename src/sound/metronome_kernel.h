// src/sound/metronome_kernel.h: the metronome of the recording and note input windows as plain
// data (tempo, rhythm sizes, quantiser, the beat schedule and its MIDI messages), and the MIDI
// short messages both windows send. No window, no globals.
#pragma once
#include <array>
#include <cstdint>

namespace noteinput {

// MIDI short messages: status | data1 << 8 | data2 << 16.
constexpr std::uint32_t note_on(int chan, int note, int vel) {
  return std::uint32_t(0x90 | chan) | std::uint32_t(note & 0x7F) << 8 | std::uint32_t(vel & 0x7F) << 16;
}
constexpr std::uint32_t note_off(int chan, int note, int vel) {
  return std::uint32_t(0x80 | chan) | std::uint32_t(note & 0x7F) << 8 | std::uint32_t(vel & 0x7F) << 16;
}
constexpr std::uint32_t all_notes_off(int chan) { return std::uint32_t(0xB0 | chan) | 123u << 8; }
constexpr std::uint32_t program_change(int chan, int prog) { return std::uint32_t(0xC0 | chan) | std::uint32_t(prog) << 8; }
static_assert(note_on(0, 60, 127) == 0x7F3C90u && all_notes_off(9) == 0x7BB9u);

// ---- the metronome: tempo, rhythm size A/B, quantiser and the beat schedule
inline constexpr int kTempoMin = 10, kTempoMax = 1200;
inline constexpr int kSizeAMax = 256, kSizeBMax = 64, kQuantMax = 64;
int clamp_tempo(int v);
int clamp_size_a(int v);
int clamp_size_b(int v);
int clamp_quant(int v);
// Milliseconds between beats: Floor(60000 / tempo).
int metro_period(int tempo);
// One 10 ms tick at time t (ms, wrapping). otimer is when the last beat was due, 0 before the
// first tick (which only sets it). True when a beat is due; then otimer advances by one whole
// period, so a late tick delays that beat without shifting the grid.
bool metro_tick(std::uint32_t& otimer, std::uint32_t t, int tempo);
// The drum of beat `step` (1..A): 38 on the last beat, 36 every B beats, else 42.
int metro_drum(int step, int size_a, int size_b);
// The beat after `step`: back to 1 after A.
int metro_next_step(int step, int size_a);
// The two messages of beat `step` on the drum channel (9): its drum's note-off, then its
// note-on at velocity 127, so a drum still sounding is cut before it sounds again.
inline constexpr int kMetroChannel = 9;
std::array<std::uint32_t, 2> metro_beat_messages(int step, int size_a, int size_b);
// The strip's circles: pitch s, first centre x1 (each next 2 s further), radius r.
struct MetroCircles {
  int s = 0, x1 = 0, y = 0, r = 0;
};
MetroCircles metro_circles(int width, int height, int size_a);

}  // namespace noteinput
