// The generator's command language: colon-separated codes that set the window's controls.
#include <algorithm>
#include <cctype>

#include "music/engine.h"

namespace music {

// Turns a colon-separated command text into control values. MakeCommand cuts the text into
// elements and tries each one against the codes in turn; an element that matches none changes
// nothing. Numbers go through parse_int, which leaves its output untouched when it fails, so a bad
// number keeps the old setting. Curve codes are decoded by set_volume_curve into sixteen factors,
// and instrument codes store the program before InstrumentChange is called.
bool parse_int(const std::string& s, int& out) {
  std::size_t k = 0;
  bool negative = false;
  if (k < s.size() && (s[k] == '+' || s[k] == '-')) negative = s[k++] == '-';
  if (k == s.size()) return false;
  long long v = 0;
  for (; k < s.size(); ++k) {
    if (!std::isdigit(static_cast<unsigned char>(s[k]))) return false;
    v = v * 10 + (s[k] - '0');
    // Stops while v still fits easily in 64 bits, however long the text. 2147483648 itself passes
    // here because -2147483648 is a valid int; the check after the sign is applied rejects the
    // positive one.
    if (v > 2147483648LL) return false;
  }
  v = negative ? -v : v;
  if (v > 2147483647LL) return false;
  out = int(v);
  return true;
}

namespace {

int hex_value(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  return -1;
}

int held(int v, int lo, int hi) { return std::clamp(v, lo, hi); }

}  // namespace

// Two hex digits make one step's factor: "80FF" gives 128/255 (about 0.50), then 1.0, and the
// fourteen steps without digits get 1.0. A lone last digit counts as the low half, so "F" gives
// 15/255. An empty text flattens the curve and switches it off but keeps the stored text.
void Engine::set_volume_curve(const std::string& digits, std::array<double, 16>& curve, std::string& text, bool& on) {
  if (digits.empty()) {
    curve.fill(1.0);
    on = false;
    return;
  }
  // A hand-typed curve with a character that is no hex digit is skipped as a whole.
  if (!std::all_of(digits.begin(), digits.end(), [](char ch) { return hex_value(ch) >= 0; })) return;
  text = digits;
  for (std::size_t k = 0; k < 16; ++k) {
    const std::size_t at = 2 * k;
    if (at >= digits.size()) {
      curve[k] = 1.0;
    } else if (at + 1 >= digits.size()) {
      curve[k] = hex_value(digits[at]) / 255.0;
    } else {
      curve[k] = (hex_value(digits[at]) * 16 + hex_value(digits[at + 1])) / 255.0;
    }
  }
  on = true;
}

void Engine::MakeCommand(const std::string& addp) {
  std::string rest = addp + ":";
  // CheckBox8, 9 and 10 fire their shared click handler when code changes them.
  auto checkbox8_click = [this] {
    m_sinks->pump();
    c.sln_enabled = !c.pattern_on;
  };
  // The flag is written before the handler runs, because the handler derives sln_enabled from
  // pattern_on. Setting a flag to the value it already has runs no handler.
  auto set_flag = [&](bool& flag, bool value, bool fires) {
    const bool changed = flag != value;
    flag = value;
    if (fires && changed) checkbox8_click();
  };
  for (std::size_t colon; (colon = rest.find(':')) != std::string::npos;) {
    const std::string e = rest.substr(0, colon);
    rest.erase(0, colon + 1);
    if (e.empty()) continue;
    const std::string head3 = e.substr(0, 3), tail3 = e.size() > 3 ? e.substr(3) : std::string();
    int v = 0;

    if (e[0] == 'P') {
      if (e.size() == 1) {
        set_flag(c.pattern_on, false, true);
      } else {
        // Stored before the flag, so the new pattern is in place when the handler pumps messages.
        c.pattern = e.substr(1);
        set_flag(c.pattern_on, true, true);
      }
    }
    if (head3 == "VVM") set_volume_curve(tail3, vol0int, c.vvm, c.vvm_on);
    if (head3 == "VVA") set_volume_curve(tail3, vol1int, c.vva, c.vva_on);
    if (head3 == "VVD") set_volume_curve(tail3, vol9int, c.vvd, c.vvd_on);

    // Hundreds are the page, the rest the rhythm: 203 ticks rhythm 3 on page 2. Rhythm 5 is the
    // ending, so 105 selects page 1 and leaves its ticked rhythm alone. The comparison with
    // to_string refuses spellings such as "+3" or "03".
    if (head3 == "SDS" && parse_int(tail3, v) && tail3 == std::to_string(v)) {
      const int page = v / 100, rhythm = v % 100;
      if (page >= 0 && page <= 3 && rhythm >= 1 && rhythm <= 11) {
        c.drum_page = page;
        m_sinks->pump();
        if (rhythm == 5) {
          c.ending = true;
        } else {
          c.rhythm[std::size_t(page)] = rhythm;
          c.ending = false;
        }
      }
    }
    struct Flag {
      const char* code;
      bool* flag;
      bool fires;
    };
    const Flag flags[] = {{"SLN", &c.sln, false}, {"SFA", &c.sfa, false}, {"IFA", &c.ifa, false},
                          {"GFN", &c.gfn, false}, {"ANA", &c.ana, false}, {"DAU", &c.dau, false},
                          {"BEN", &c.ben, true},  {"DRN", &c.drn, true}};
    for (const Flag& f : flags) {
      if (e == std::string(f.code) + "1") set_flag(*f.flag, true, f.fires);
      if (e == std::string(f.code) + "0") set_flag(*f.flag, false, f.fires);
    }
    if (head3 == "SAS" && parse_int(tail3, v) && tail3 == std::to_string(v) && v >= 1 && v <= 30) c.sas = v;

    // Prefix codes: a number that does not parse skips the element.
    if (head3 == "ARC" && parse_int(tail3, v)) c.arc = held(v, 1, 5);
    if (head3 == "AOC" && parse_int(tail3, v)) c.aoc = held(v, -5, 5);
    if (head3 == "SFC" && parse_int(tail3, v)) c.sfc = held(v, 1, 100);
    if (head3 == "SPN") c.kit = tail3;
    if (head3 == "SDV" && parse_int(tail3, v)) c.sdv = held(v, 0, 127);
    if (head3 == "SAV" && parse_int(tail3, v)) c.sav = held(v, 0, 127);
    if (head3 == "SMV" && parse_int(tail3, v)) c.smv = held(v, 0, 127);
    if (e.compare(0, 2, "ST") == 0 && parse_int(e.substr(2), v)) {
      c.st = v;
      c.timer1_interval = v;
    }
    if (head3 == "SAN" && parse_int(tail3, v)) {
      c.san = v >= 0 && v <= 127 ? v : -1;
      InstrumentChange(1);
    }
    if (head3 == "SMN" && parse_int(tail3, v)) {
      c.smn = v >= 0 && v <= 127 ? v : -1;
      InstrumentChange(0);
    }
  }
}

}  // namespace music
