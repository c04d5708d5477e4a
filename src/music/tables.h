// src/music/tables.h: the generator's fixed tables: drum rhythms and ending figures, the
// accompaniment styles and the instrument classes.
#pragma once
#include <array>
#include <cstdint>

namespace music {

// When a drum rule holds, at position p of the bar, half-bar phase h and bar size S.
enum class When : std::uint8_t {
  HMod,        // h mod m = v
  PMod,        // p mod m = v
  PIs,         // p = v
  Every,       // every step
  FromEnd,     // p = S - v
  FromEndOn,   // p >= S - v
  AfterEnd,    // p > S - v
  PAbove,      // p > v
};

struct DrumRule {
  When when;
  std::int8_t mod, value;
  std::array<std::int8_t, 4> notes;   // struck in this order; 0 ends the list
};

struct Rhythm {
  int sds;               // the command number that selects it
  const char* caption;   // the radio button's caption, UTF-8
  int count;
  std::array<DrumRule, 11> rules;
};

extern const std::array<Rhythm, 40> kRhythms;                   // page by page, in SDS order
extern const std::array<std::array<Rhythm, 3>, 4> kEndingFigures;   // page, variant "0".."2"
const Rhythm* rhythm_of(int page, int number);                   // number 1..11 without 5

// Accompaniment styles: which of the tones 1, 3, 5, 12 sound at a step.
enum class StyleKind : std::uint8_t { HZero, HMod4, HMod2, PMod8, PMod4, Bar16, Every, Silent };
struct Style {
  const char* caption;   // UTF-8
  StyleKind kind;
  const char* pattern;   // slots joined by "-", tones of a slot by "+", 0 for none
};
extern const std::array<Style, 30> kStyles;

// Instrument class of each General MIDI program: 0, 1 or 2.
extern const std::array<std::uint8_t, 128> kInstvol;

}  // namespace music
