// src/sound/wbr/render.h: placing instrument notes into the run's sound (P, PL, PR): start,
// pitch, level and ear placement from the arguments, the globals and the slot, then every echo
// pass resampled and mixed frame by frame with clipping.
#pragma once
#include <cstdint>
#include <string>

#include "sound/wbr/interpreter.h"

namespace wbr {

enum class Placement { P, PL, PR };

struct PlacementError {
  Reason reason;
};

// Delay (frames) and gain at one ear of an instrument placed at x, y millimetres; the left ear
// sits at (-90, 0), the right one at (+90, 0).
struct Ear {
  std::int64_t shift = 0;
  double amp = 1;
};
Ear ear(bool left, std::int32_t x, std::int32_t y, int rate);

// Renders one note; args is the text after the command word, upper-cased and trimmed. Throws
// PlacementError before anything is written when a field or the slot cannot be used.
void place(Placement kind, const std::string& args, RunState& state, SoundTarget& sound, Host& host);

}  // namespace wbr
