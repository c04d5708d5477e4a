// Script expansion: the source script becomes prepared chord lines (one per bar) and melody
// steps (one per sixteenth), with a fresh random melody over every chord line.
#include "core/pascal.h"
#include "music/engine.h"

namespace music {
namespace {

const char* const kNoteNames[12] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};

char upper(char ch) { return ch >= 'a' && ch <= 'z' ? char(ch - 'a' + 'A') : ch; }

// A decimal count after the first character of a head; false when it is not one.
bool count_after(const std::string& head, int& n) {
  // Ten digits or more are refused, so n cannot overflow an int. After a bad character n keeps the
  // digits read before it, so callers must not use it when the result is false.
  const std::string s = head.substr(1);
  if (s.empty() || s.size() > 9) return false;
  n = 0;
  for (char ch : s) {
    if (ch < '0' || ch > '9') return false;
    n = n * 10 + (ch - '0');
  }
  return true;
}

}  // namespace

int letter_value(char ch) {
  switch (upper(ch)) {
    case 'C': return 60;
    case 'D': return 62;
    case 'E': return 64;
    case 'F': return 65;
    case 'G': return 67;
    case 'A': return 69;
    case 'B': return 71;
    default: return 0;
  }
}

// The last match wins, so the longer names stand last: "Am7" matches "m", "7" and "m7" and ends as
// "m7". Without a match the type is empty, and scale_of() falls through to kMagorGamma.
std::string chord_type(const std::string& head) {
  std::string type;
  for (const char* t : {"m", "7", "m7", "6", "m6"})
    if (head.find(t) != std::string::npos) type = t;
  return type;
}

const Scale& scale_of(const std::string& type) {
  if (type == "m") return kMinorGamma;
  if (type == "7") return kSeptGamma;
  if (type == "m7") return kSeptMinorGamma;
  if (type == "6") return kSixGamma;
  if (type == "m6") return kSixMinorGamma;
  return kMagorGamma;
}

// Appends exactly songsize steps, rests and held notes included. The R and L lines in Expand()
// count on this when they find a bar by multiplying.
void Engine::melody_of_bar(int root, const int* scale, bool first_line, std::string& previous, int first_root,
                           char first_letter, const int* first_scale) {
  const int arc = c.arc, sfc = c.sfc;
  for (int j = 1; j <= songsize; ++j) {
    // Draws 0 to 100, and the step sounds when cho is below sfc: with sfc 70, 70 of the 101 values
    // sound. A '1' or '0' in the pattern replaces the draw; other characters and steps past the
    // pattern's end keep it.
    int cho = random(101);
    if (c.pattern_on && j <= int(c.pattern.size())) {
      if (c.pattern[std::size_t(j - 1)] == '1') cho = 0;
      if (c.pattern[std::size_t(j - 1)] == '0') cho = 100;
    }
    const bool root_step = c.ana && j == 1;
    std::string name, octave;
    for (int tries = 1;; ++tries) {
      int degree = random(7);
      if (root_step) degree = 0;
      if (c.gfn && degree != 0 && degree != 2 && degree != 4 && degree != 6) continue;
      name = kNoteNames[(root + scale[degree]) % 12];
      // Octave 5 is the top, and arc widens the range downwards: arc 1 gives 5 + 0 - 0 = 5, arc 3
      // gives 5 + (0 to 2) - 2, which is 3 to 5.
      octave = std::to_string(5 + (random(12 * arc) - arc / 6) / 12 - (2 * arc - 1) / 2);
      // The limit on tries ends the loop where there is no other note: a root step with arc 1 can
      // draw just one name and octave.
      if (c.drn && name + octave == previous && tries < 50) continue;
      if (!c.sfa) break;
      const int pitch = (letter_value(name[0]) + (name.size() > 1 && name[1] == '#' ? 1 : 0)) % 12;
      bool in_first = false;
      for (int d = 0; d < 7; ++d) in_first = in_first || core::floored_mod(first_root + first_scale[d], 12) == pitch;
      if (in_first) break;
      // A root step has its degree fixed at 0, so drawing again cannot help; the first chord's
      // letter takes its place.
      if (root_step) {
        name = std::string(1, first_letter);
        break;
      }
      if (tries > 49) break;
    }
    // A value equal to sfc makes a rest, whatever the pattern says, but a root step still sounds.
    if (c.ifa && first_line) cho = sfc;
    if (cho >= sfc && !root_step) {
      c.melody.push_back("-");
      continue;
    }
    const std::string note = name + octave;
    c.melody.push_back(note);
    previous = note;
    if (c.sln && !c.pattern_on) {
      while (j < songsize && random(2) == 0) {
        c.melody.push_back(note);
        ++j;
      }
    }
  }
}

void Engine::Expand() {
  songsize = c.bar;
  c.chords.clear();
  c.melody.clear();
  std::string previous;
  const bool holding = c.sln;
  coms.clear();
  comi.clear();
  int root = 0;
  const int* scale = kMagorGamma.data();
  bool have_first = false;
  int first_root = 0;
  char first_letter = 'C';
  const int* first_scale = kMagorGamma.data();

  for (std::size_t k = 0; k < c.source.size(); ++k) {
    const std::string& line = c.source[k];
    const std::size_t colon = line.find(':');
    // Both parts are copies, because pump() can make the form's pull() assign c.source anew, after
    // which line must not be used.
    const std::string head = line.substr(0, colon);
    const std::string commands = colon == std::string::npos ? std::string() : line.substr(colon + 1);
    if (head.empty()) continue;   // nothing to play: never an empty chord or melody line
    const std::size_t S = std::size_t(songsize);
    switch (upper(head[0])) {
      case 'R': {
        int n = 1;
        if (head.size() > 1 && !count_after(head, n)) break;
        // Only bars that exist are repeated.
        const std::size_t bars = std::min(std::size_t(n), c.chords.size());
        // Melody and chords grow together, S steps to a bar. With 4 bars of 8 steps, "R2" starts
        // at step 32 - 16 = 16 and at chord 2.
        const std::size_t m0 = c.melody.size() - bars * S, c0 = c.chords.size() - bars;
        for (std::size_t m = m0, end = c.melody.size(); m < end; ++m) c.melody.push_back(c.melody[m]);
        for (std::size_t b = c0, end = c.chords.size(); b < end; ++b) c.chords.push_back(c.chords[b]);
        break;
      }
      case 'L': {
        // Bars count from 1 but k from 0, so a bare "L" on the fourth source line (k = 3) copies
        // bar 2.
        int n = int(k) - 1;
        if (head.size() > 1 && !count_after(head, n)) break;
        if (n < 1 || std::size_t(n) > c.chords.size()) break;   // no such bar yet: nothing is copied
        const std::size_t from = std::size_t(n - 1) * S;
        for (std::size_t m = from; m < from + S; ++m) c.melody.push_back(c.melody[m]);
        std::string chord = c.chords[std::size_t(n - 1)];
        if (!commands.empty()) chord += ":" + commands;
        c.chords.push_back(chord);
        break;
      }
      case 'P': {
        const bool was = c.pattern_on;
        if (head.size() > 1) {
          c.sln = false;
          c.pattern = head.substr(1);
          c.pattern_on = true;
        } else {
          c.sln = holding;
          c.pattern_on = false;
        }
        if (was != c.pattern_on) {
          m_sinks->pump();
          c.sln_enabled = !c.pattern_on;
        }
        m_sinks->pump();
        break;
      }
      case 'M':
        if (!commands.empty()) MakeCommand(commands);
        m_sinks->pump();
        break;
      case '/':
        coms.push_back("/" + head);
        // The count of bars so far is the position of the comment: the WBR export multiplies it by
        // the bar size to find the step it stands before.
        comi.push_back(int(c.chords.size()));
        break;
      default: {
        c.chords.push_back(commands.empty() ? head : head + ":" + commands);
        bool first_line = false;
        // A head without a note letter ("X7") keeps the root before it but has its own scale.
        scale = scale_of(chord_type(head)).data();
        if (letter_value(head[0]) != 0) {
          root = letter_value(head[0]);
          if (head.size() > 1 && head[1] == '#') ++root;
          if (head.size() > 1 && head[1] == 'b') --root;
          if (!have_first) {
            have_first = first_line = true;
            first_root = root - 60;
            first_letter = head[0];
            first_scale = scale;
          }
        }
        if (head[0] == '-') {
          c.melody.insert(c.melody.end(), S, "-");
          break;
        }
        melody_of_bar(root, scale, first_line, previous, first_root, first_letter, first_scale);
        break;
      }
    }
  }
}

}  // namespace music
