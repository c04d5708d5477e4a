// src/sound/store/texts.cpp: time and position texts.
#include "sound/store/texts.h"

namespace sound {

// Builds the time and position texts from plain values, with samples fetched through a callback.
// mks_time peels units off a microsecond count and pads them with add_zero; position_text formats
// a cursor or a selection and, when info is on, appends level and slope figures for each chosen
// channel.
std::string add_zero(std::string s, int neednum) {
  if (int(s.size()) < neednum) s.insert(0, std::size_t(neednum - int(s.size())), '0');
  return s;
}

std::string mks_time(std::int64_t curp, std::int32_t rate) {
  // Multiplying before dividing keeps the fraction: frame 66151 at 44100 gives 1500022
  // microseconds, shown as 0:00:01:500:022.
  std::int64_t t = rate >= 1 ? curp * 1000000 / rate : 0;
  const std::int64_t u = t % 1000;
  t /= 1000;
  const std::int64_t ms = t % 1000;
  t /= 1000;
  const std::int64_t s = t % 60;
  t /= 60;
  const std::int64_t m = t % 60;
  const std::int64_t h = t / 60;
  return std::to_string(h) + ":" + add_zero(std::to_string(m), 2) + ":" + add_zero(std::to_string(s), 2) + ":" +
         add_zero(std::to_string(ms), 3) + ":" + add_zero(std::to_string(u), 3);
}

namespace {
std::string P(std::int64_t x) { return std::to_string(x); }
}  // namespace

std::string position_text(std::int64_t poss1, std::int64_t poss2, int smode, const PositionTextInput& in,
                          const SampleAt& sample) {
  const bool stereo = in.numchan == 2;
  // Mono ignores the channel choice; in stereo, choice 1 makes both first and second true.
  const bool first = !stereo || in.chan_choice != 2;
  const bool second = stereo && in.chan_choice != 0;
  if (smode == 1) {
    const std::int64_t x = poss1;
    std::string t = P(x) + in.smp;
    if (!in.info) return t;
    auto part = [&](int ch, const char* suffix) {
      const int u = sample(ch, x);
      // K is the step to the next frame: samples 10 then 14 give U=10 and K=4. On the last frame
      // the reader returns 0 for the next one, so K is -U.
      const int k = sample(ch, x + 1) - u;
      t += std::string("; U") + suffix + "=" + P(u) + "; K" + suffix + "=" + P(k);
    };
    if (!stereo) {
      part(1, "");
    } else {
      if (first) part(1, "1");
      if (second) part(2, "2");
    }
    return t;
  }
  if (smode == 2) {
    const std::int64_t a = poss1, b = poss2;
    if (a == b) return P(a) + " (1" + in.smp + ")";
    // Both ends are included, hence the + 1: frames 10 to 19 count as 10. The bracket stays open
    // for the info parts.
    std::string t = P(a) + " - " + P(b) + " (" + P(b - a + 1) + in.smp;
    if (in.info) {
      auto part = [&](int ch, const char* suffix) {
        const int au1 = sample(ch, a), ak = sample(ch, a + 1) - au1;
        // dU runs to the frame after b. With 10, 12 at a and 20, 25 at b, dU is 15 and dK is 5 - 2
        // = 3.
        const int bu1 = sample(ch, b), bu2 = sample(ch, b + 1), bk = bu2 - bu1;
        t += std::string("; dU") + suffix + "=" + P(bu2 - au1) + "; dK" + suffix + "=" + P(bk - ak);
      };
      if (!stereo) {
        part(1, "");
      } else {
        if (first) part(1, "1");
        if (second) part(2, "2");
      }
    }
    return t + ")";
  }
  return "";
}
}  // namespace sound
