// src/sound/player_plan.cpp: the play buffers of the player modes and the cursor they move.
#include "sound/player_plan.h"

#include <algorithm>

namespace sound {

// Turns a player mode, cursor and selection into a plan, then derives from that plan both the
// spans to output and the cursor for a given elapsed time. The two must follow the same layout of
// head, repeated loop and tail, or the cursor drifts from the sound. Positions are counted in
// frames and become bytes only when spans are built.
PlayPlan plan_playback(int mode, std::int64_t frames, std::int64_t cursor, std::int64_t selstart,
                       std::int64_t selfinish) {
  PlayPlan p;
  p.mode = mode;
  p.frames = std::max<std::int64_t>(0, frames);
  if (mode == 0) {
    // A cursor on the last frame restarts from the beginning: with 1000 frames, 999 becomes 0.
    p.start = cursor == p.frames - 1 ? 0 : cursor;
    return p;
  }
  std::int64_t a = std::min(selstart, selfinish), b = std::max(selstart, selfinish);
  // Bounds partly outside the sound: only the frames that exist are played.
  a = std::clamp<std::int64_t>(a, 0, p.frames);
  // The bound is inclusive, so -1 lets an empty sound give length 0; a selection of 10 to 19 gives
  // 10.
  b = std::clamp<std::int64_t>(b, -1, p.frames - 1);
  p.ss = a;
  p.len = std::max<std::int64_t>(0, b - a + 1);
  p.repeats = mode >= 3 ? 100 : 5;
  p.start = mode == 1 || mode == 3 ? a : 0;
  return p;
}

std::vector<platform::WaveSpan> play_spans(const PlayPlan& p, const std::uint8_t* data, int frame_bytes) {
  std::vector<platform::WaveSpan> out;
  const auto fb = std::size_t(frame_bytes);
  auto add = [&](std::int64_t from, std::int64_t count, int repeats) {
    if (count > 0 && repeats > 0) out.push_back({data + std::size_t(from) * fb, std::size_t(count) * fb, repeats});
  };
  switch (p.mode) {
    case 0:
      if (p.start >= 0 && p.start < p.frames) add(p.start, p.frames - p.start, 1);
      break;
    case 1: case 3:
      add(p.ss, p.len, p.repeats);
      break;
    default:
      add(0, p.ss, 1);
      add(p.ss, p.len, p.repeats);
      add(p.ss + p.len, p.frames - p.ss - p.len, 1);
      break;
  }
  return out;
}

std::int64_t planned_frames(const PlayPlan& p) {
  switch (p.mode) {
    case 0: return std::max<std::int64_t>(0, p.frames - p.start);
    case 1: case 3: return p.len * p.repeats;
    // The sound already holds the loop once: 100 frames with a loop of 10 played 5 times give 140.
    default: return p.frames + p.len * (p.repeats - 1);
  }
}

std::int64_t cursor_at(const PlayPlan& p, std::int64_t e) {
  switch (p.mode) {
    case 0: return p.start + e;
    case 1: case 3: return p.len > 0 ? p.ss + e % p.len : p.ss;
    default:
      if (e < p.ss) return e;
      if (e <= p.ss + p.len * p.repeats) return p.len > 0 ? p.ss + (e - p.ss) % p.len : p.ss;
      // Takes off the extra repeats: with ss 20, len 10 and 5 repeats, elapsed 75 is frame 35.
      return e - (p.repeats - 1) * p.len;
  }
}

}  // namespace sound
