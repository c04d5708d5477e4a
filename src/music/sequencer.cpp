// The sequencer step: bar commands, drums, accompaniment and melody of one sixteenth, the
// status text and what comes next (the next step, a pause before a repeat, or the end).
#include <algorithm>
#include <cmath>

#include "core/pascal.h"
#include "music/engine.h"

namespace music {
namespace {

constexpr int kRest = -2;

// Note number of a melody step; a rest for "-" and for anything that is no note with an octave.
int decode_melody(const std::string& t) {
  if (t.empty() || t == "-") return kRest;
  const int letter = letter_value(t[0]);
  const char digit = t.size() == 3 ? t[2] : t.size() > 1 ? t[1] : '\0';
  if (letter == 0 || digit < '0' || digit > '9') return kRest;   // hand-typed text: a rest
  int value = letter + (digit - '5') * 12;
  if (t.size() == 3 && t[1] == '#') value += 1;
  if (t.size() == 3 && t[1] == 'b') value -= 1;
  return value;
}

}  // namespace

void Engine::Silence() {
  if (saving == 0) {
    for (std::uint32_t m : {0x7BB9u, 0x7BB1u, 0x7BB0u}) ShortMessage(m);
  } else if (saving == 1) {
    for (int ch : {9, 1, 0}) {
      SaveCurTime(ch);
      for (int b : {0xB0 + ch, 0x7B, 0x00}) m_sinks->track(ch, std::uint8_t(b));
    }
  }
}

void Engine::RequestStop() {
  c.stop_enabled = false;
  c.play_enabled = true;
  stop = true;
}

void Engine::Play() {
  saving = 0;
  last0 = last1 = last9 = lastbank = -1;
  stop = false;
  startacc = c.ifa ? songsize : 0;
  nacc.fill(-1);
  n1mel = -1;
  i = startacc;
  if (c.random_theme) {
    c.theme = 5;
    Compose(5);
    m_sinks->pump();
    stop = false;
  }
  c.stop_enabled = true;
  c.play_enabled = false;
  c.timer1_interval = std::max(1, c.st);
  c.timer1_enabled = true;
}

void Engine::PauseOver() {
  c.timer2_enabled = false;
  c.timer1_enabled = true;
}

void Engine::Step() {
  songsize = std::clamp(c.bar, kSongSizeMin, kSongSizeMax);
  const int S = songsize;
  if (saving == 0) c.timer1_enabled = false;
  if (i == startacc && c.auto_generate && !stop) {
    Expand();
    m_sinks->pump();
  }
  if (c.chords.empty()) stop = true;
  for (int k = 0; k < drumscount; ++k) StopNote(9, drumsplayed[std::size_t(k)]);
  drumscount = 0;
  m_sinks->pump();
  // A step outside the song (a one-bar song that skips its first bar, panes typed short by
  // hand) ends it cleanly instead of reading past the panes.
  if (i < 0 || std::size_t(i) >= c.melody.size() || std::size_t(i / S) >= c.chords.size()) stop = true;
  if (stop) {
    Silence();
    stop = false;
    c.play_enabled = true;
    c.stop_enabled = false;
    return;
  }
  const int p = i % S;
  if (p == 0) {
    const std::string& line = c.chords[std::size_t(i / S)];
    const std::size_t colon = line.find(':');
    if (colon != std::string::npos) {
      sacc = line.substr(0, colon);
      MakeCommand(line.substr(colon + 1));
      m_sinks->pump();
    } else {
      sacc = line;
    }
  }
  DrumStage();
  AccompanimentStage();

  const int value = decode_melody(c.melody[std::size_t(i)]);
  if (!(c.ben && value == n1mel)) {
    if (n1mel > 0) StopNote(0, n1mel + c.transpose);
    n1mel = value;
    if (value > 0) PlayNote(0, value + c.transpose, int(core::Floor(c.smv * vol0int[std::size_t(p)])));
  }
  ++i;

  const int lines = int(c.melody.size());
  const std::string genre_text = texts.genres[std::size_t(std::clamp(genre, 0, 3))];
  const std::string tone_text = texts.tones[std::size_t(std::clamp(funny, 0, 2))];
  m_sinks->status(genre_text + " " + tone_text + " " + std::to_string(i / S + 1) + "/" + std::to_string(lines / S));

  if (saving == 0 && c.auto_repeat && !stop && i >= lines) {
    if (c.random_theme) {
      c.theme = 5;
      Compose(5);
      m_sinks->pump();
      stop = false;
    }
    i = startacc;
    Silence();
    c.timer1_interval = std::max(1, c.st);
    c.play_enabled = false;
    c.stop_enabled = true;
    c.timer2_enabled = true;
  } else if (stop) {
    Silence();
    stop = false;
    c.play_enabled = true;
    c.stop_enabled = false;
  } else if (i < lines) {
    c.timer1_interval = std::max(1, c.st);   // a step below 1 ms plays with 1 ms instead of stalling
    if (saving == 0) c.timer1_enabled = true;
  } else {
    Silence();
    stop = false;
    c.play_enabled = true;
    c.stop_enabled = false;
  }
}

}  // namespace music
