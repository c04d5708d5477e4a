// The drum stage of a step: the kit, the bar-start silencing, the ending figure and the rhythm.
#include <cmath>

#include "core/pascal.h"
#include "music/engine.h"
#include "music/tables.h"

namespace music {
namespace {
// Plays the drums of one sequencer step. DrumStage reduces the step counter to a place in the bar
// and in the half bar, sets the kit, silences the channel at a bar start, then strikes the ending
// figure, if chosen, and the ticked rhythm on top of it. holds decides for each rule whether its
// notes sound at that place.
bool holds(const DrumRule& r, int p, int h, int S) {
  switch (r.when) {
    case When::HMod: return h % r.mod == r.value;
    case When::PMod: return p % r.mod == r.value;
    case When::PIs: return p == r.value;
    case When::Every: return true;
    case When::FromEnd: return p == S - r.value;
    case When::FromEndOn: return p >= S - r.value;
    case When::AfterEnd: return p > S - r.value;
    case When::PAbove: return p > r.value;
  }
  return false;
}
}  // namespace

void Engine::DrumStage() {
  if (!c.drums_on) return;
  // Needs songsize >= 2, or S / 2 is 0 and the modulo fails. With S = 16 and i = 27, p is 11 and h
  // is 3.
  const int S = songsize, p = i % S, h = i % (S / 2);
  int kit = 0;
  if (parse_int(c.kit, kit)) ChangeBank(kit);   // a kit text that is no number keeps the kit
  if (p == 0) {
    if (saving == 0) {
      ShortMessage(0x7BB9);
    } else if (saving == 1) {
      SaveCurTime(9);
      for (std::uint8_t b : {0xB9, 0x7B, 0x00}) m_sinks->track(9, b);
    }
  }
  const int velocity = int(core::Floor(c.sdv * vol9int[std::size_t(p)]));
  auto strike = [&](const Rhythm& r) {
    for (int k = 0; k < r.count; ++k) {
      const DrumRule& rule = r.rules[std::size_t(k)];
      if (!holds(rule, p, h, S)) continue;
      for (std::int8_t note : rule.notes)
        if (note != 0) PlayNote(9, note, velocity);
    }
  };
  const int page = c.drum_page >= 0 && c.drum_page <= 3 ? c.drum_page : 0;
  if (c.ending && (c.variant == "0" || c.variant == "1" || c.variant == "2"))
    strike(kEndingFigures[std::size_t(page)][std::size_t(c.variant[0] - '0')]);
  if (const Rhythm* r = rhythm_of(page, c.rhythm[std::size_t(page)])) strike(*r);
}

}  // namespace music
