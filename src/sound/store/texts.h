// src/sound/store/texts.h: the time and position texts of the sound editor's view. No window,
// no globals: the caller hands in the format, the toggles and a sample reader.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace sound {

// s with "0" put in front until it has at least neednum characters.
std::string add_zero(std::string s, int neednum);

// "h:mm:ss:mmm:uuu" of frame curp at rate frames per second, truncating 64-bit arithmetic.
// A rate below 1 counts as time 0 (the store never holds one; the view must not divide by it).
std::string mks_time(std::int64_t curp, std::int32_t rate);

// Signed sample of channel (1 or 2) at a frame of the current sound; 0 past the ends.
using SampleAt = std::function<int(int channel, std::int64_t frame)>;

struct PositionTextInput {
  bool info = false;          // the Ctrl+I toggle is on
  int numchan = 1;
  int chan_choice = 0;        // curchan (cursor) or selchan (selection): 0 first, 1 both, 2 second
  std::string smp;            // text 873 " smp"
};

// Cursor text (smode 1, frame poss1) or selection text (smode 2, frames poss1..poss2
// inclusive); any other smode gives "".
std::string position_text(std::int64_t poss1, std::int64_t poss2, int smode, const PositionTextInput& in,
                          const SampleAt& sample);

}  // namespace sound
