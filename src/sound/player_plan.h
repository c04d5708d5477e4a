// src/sound/player_plan.h: what a playback hands to the wave output for each player mode, and
// where the cursor stands after a given time (pure).
#pragma once
#include <cstdint>
#include <vector>

#include "platform/devices/wave_out.h"

namespace sound {

// The selection bounds ordered and kept within the sound: loop frames [ss, ss + len), which
// may be empty; frames before ss are the head, frames after the loop the tail.
struct PlayPlan {
  int mode = 0;
  std::int64_t frames = 0;   // length of the sound
  std::int64_t ss = 0, len = 0;
  int repeats = 1;           // 5 or 100 in the loop modes
  std::int64_t start = 0;    // cursor at the start of the output
};

// mode 0 plays from cursor; modes 1 and 3 the selection x5 / x100; modes 2 and 4 the head,
// the selection x5 / x100 and the tail.
PlayPlan plan_playback(int mode, std::int64_t frames, std::int64_t cursor, std::int64_t selstart,
                       std::int64_t selfinish);

// The spans over the raw frames `data` (frames x frame_bytes) that the plan plays.
std::vector<platform::WaveSpan> play_spans(const PlayPlan& p, const std::uint8_t* data, int frame_bytes);

// Frames in the whole output of the loop modes (head, repeats, tail) or from the start on.
std::int64_t planned_frames(const PlayPlan& p);

// The cursor after `elapsed` frames of output.
std::int64_t cursor_at(const PlayPlan& p, std::int64_t elapsed);

}  // namespace sound
