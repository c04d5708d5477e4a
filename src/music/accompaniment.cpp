// The accompaniment stage of a step: release of the previous tones, the chord voiced as tones
// 1, 3, 5 and 12, the style's tones of this position and their octave copies.
#include <cmath>

#include "core/pascal.h"
#include "music/engine.h"
#include "music/tables.h"

namespace music {
namespace {

// Tones (0..3 for 1, 3, 5, 12) of slot `index` of a style pattern, in the order named.
int slot_tones(const char* pattern, int index, int out[4]) {
  int slot = 0, n = 0;
  for (const char* s = pattern; *s;) {
    int number = 0;
    while (*s >= '0' && *s <= '9') number = number * 10 + (*s++ - '0');
    if (slot == index) {
      const int tone = number == 1 ? 0 : number == 3 ? 1 : number == 5 ? 2 : number == 12 ? 3 : -1;
      if (tone >= 0 && n < 4) out[n++] = tone;
    }
    if (*s == '-') ++slot;
    if (*s) ++s;
    if (slot > index) break;
  }
  return n;
}

}  // namespace

void Engine::AccompanimentStage() {
  for (int tone : nacc)
    if (tone >= 0) StopNote(1, tone + c.transpose);
  nacc.fill(-1);
  // A silent bar, an empty chord text or one that starts with no note letter sounds nothing.
  if (sacc.empty() || sacc[0] == '-' || letter_value(sacc[0]) == 0) return;
  nota = letter_value(sacc[0]);
  if (sacc.size() >= 2 && sacc[1] == '#') nota += 1;
  if (sacc.size() >= 2 && sacc[1] == 'b') nota -= 1;
  gam = chord_type(sacc);
  nota += (3 - 5) * 12;
  const Scale& G = scale_of(gam);
  const int octave = c.aoc * 12;
  const int tones[4] = {nota + G[0] + octave, nota + G[2] + octave, nota + G[4] + octave,
                        (gam.empty() || gam == "m" ? nota + G[0] + 12 : nota + G[6]) + octave};

  const int S = songsize, p = i % S, h = i % (S / 2);
  const Style& style = kStyles[std::size_t(c.sas >= 1 && c.sas <= 30 ? c.sas - 1 : 0)];
  int slot = -1;
  switch (style.kind) {
    case StyleKind::HZero: slot = h == 0 ? 0 : -1; break;
    case StyleKind::HMod4: slot = h % 4; break;
    case StyleKind::HMod2: slot = h % 2; break;
    case StyleKind::PMod8: slot = p % 8; break;
    case StyleKind::PMod4: slot = p % 4; break;
    case StyleKind::Bar16: slot = p; break;
    case StyleKind::Every: slot = 0; break;
    case StyleKind::Silent: slot = -1; break;
  }
  int named[4];
  const int count = slot >= 0 ? slot_tones(style.pattern, slot, named) : 0;
  const int velocity = int(core::Floor(c.sav * vol1int[std::size_t(p)]));
  bool struck[4] = {false, false, false, false};
  for (int k = 0; k < count; ++k) {
    PlayNote(1, tones[named[k]] + c.transpose, velocity);
    struck[named[k]] = true;
  }
  for (int k = 0; k < 4; ++k) nacc[std::size_t(k)] = struck[k] ? tones[k] : -1;
  if (c.dau) {
    for (int k = 0; k < 4; ++k) {
      if (!struck[k]) continue;
      PlayNote(1, tones[k] + 12 + c.transpose, velocity);
      nacc[std::size_t(4 + k)] = tones[k] + 12;
    }
  }
}

}  // namespace music
