// The composer: a random song planned in sections from the user settings, or one of the five
// fixed themes, written as a source script (and a few window settings).
#include <algorithm>
#include <cmath>

#include "core/pascal.h"
#include "music/engine.h"
#include "music/tables.h"
#include "platform/base/cp1251.h"

namespace music {
namespace {

// Fills c.source with the script of a new song. Compose first requests a stop, then draws
// transpose, genre and tone, and hands over to the random song or to a fixed theme. The random
// song draws its section plans up front and then writes bars through Planner, which counts them so
// that later "L<n>" lines can repeat bar n. Section changes travel as colon commands attached to a
// section's first chord, in the codes MakeCommand reads. The draws come from one Rng, so the order
// of the calls decides the song.
struct ChordSet {
  std::vector<std::string> chords;
  // Each count is the length of a prefix of chords, so the order of the list matters. In the first
  // set main = 10 leaves out E6 and Dm6, and final = 3 allows Am, E and Dm.
  int all, main, final;
  std::vector<std::pair<std::string, std::string>> links;   // chord -> the chord that may follow
};

const ChordSet& chord_set(int tone) {
  static const ChordSet sets[3] = {
      {{"Am", "E", "Dm", "E7", "F", "G", "C", "A7", "A#7", "B7", "E6", "Dm6"},
       12, 10, 3,
       {{"A7", "Dm"}, {"A#7", "E"}, {"B7", "E"}, {"E6", "E"}, {"Dm6", "E"}}},
      {{"Am", "E", "G", "C", "Dm", "F", "A7", "D7", "E7", "C7", "G7", "F7", "A#7", "B7"},
       14, 6, 6,
       {{"A7", "Dm"}, {"D7", "E"}, {"E7", "Am"}, {"A#7", "E"}, {"B7", "E"}}},
      {{"C", "G", "F", "G7", "C7", "F7"}, 6, 5, 3, {}},
  };
  return sets[std::clamp(tone, 0, 2)];
}

std::string ru(const char* utf8) { return cp1251::from_utf8(utf8); }

// Three values of a song choice: intro, couplet, refrain.
struct Three {
  int intro = 0, couplet = 0, refrain = 0;
};

class Planner {
public:
  Planner(Engine& e, const ChordSet& set) : m_e(e), m_set(set) {}

  int random(int n) { return m_e.random(n); }

  // The variation rule: `draw` makes a new value; the intro value is drawn first.
  template <class Draw>
  Three vary(Draw draw) {
    Three t;
    t.intro = draw();
    // Case 0 uses one value throughout, case 1 gives the refrain its own, case 2 draws couplet and
    // refrain anew. A new draw may still repeat the old value.
    apply_case(t, random(3), draw);
    return t;
  }
  template <class Draw>
  void apply_case(Three& t, int which, Draw draw) {
    if (which == 0) {
      t.couplet = t.refrain = t.intro;
    } else if (which == 1) {
      t.couplet = t.intro;
      t.refrain = draw();
    } else {
      t.couplet = draw();
      t.refrain = draw();
    }
  }

  // A chord drawn, then perhaps replaced by the link of the chord before.
  std::string link(const std::string& drawn) {
    // A coin is tossed when the chord before has a link: after A7, Dm replaces the drawn chord
    // half the time. At the start of the song there is no chord before and the drawn chord stands.
    if (!m_previous.empty()) {
      for (const auto& [from, to] : m_set.links)
        if (from == m_previous && random(2) == 0) return to;
    }
    return drawn;
  }
  const std::string& pick(int count) { return m_set.chords[std::size_t(random(count))]; }

  // One bar: a chord line (which becomes the chord before) or a copy of bar n.
  void chord_bar(const std::string& chord, const std::string& commands = "") {
    m_previous = chord;
    m_e.c.source.push_back(commands.empty() ? chord : chord + commands);
    ++m_bars;
  }
  // Leaves m_previous alone, so a link after a copied bar still follows the last written chord.
  // Bars are numbered from 1, and text added by line() is not counted.
  void copy_bar(int n, const std::string& commands = "") {
    m_e.c.source.push_back("L" + std::to_string(n) + commands);
    ++m_bars;
  }
  void line(const std::string& text) { m_e.c.source.push_back(text); }
  int bars() const { return m_bars; }
  const std::string& previous() const { return m_previous; }

private:
  Engine& m_e;
  const ChordSet& m_set;
  std::string m_previous;
  int m_bars = 0;
};

}  // namespace

void Engine::Compose(int item) {
  // The stop is requested before the source is rewritten. An item outside 0..5 still gets new
  // transpose, genre and tone values and a status text, but the source stays as it was.
  RequestStop();
  c.transpose = random(12);
  genre = settings.Agenre == 4 ? random(4) : std::clamp(settings.Agenre, 0, 3);
  funny = settings.Astyle == 3 ? random(3) : std::clamp(settings.Astyle, 0, 2);
  m_sinks->status(texts.genres[std::size_t(genre)] + " " + texts.tones[std::size_t(funny)]);
  if (item == 5) {
    composer_random_song();
  } else if (item >= 0 && item <= 4) {
    composer_theme(item);
  }
}

void Engine::composer_random_song() {
  const ChordSet& set = chord_set(funny);
  Planner plan(*this, set);
  auto R = [this](int n) { return random(n); };
  c.source.clear();
  c.variant = std::to_string(R(3));
  c.drums_on = settings.Adrums == 1 || (settings.Adrums == 2 && R(5) != 0);
  // Sizes 0..14 stand for 2..16 steps per bar and 15 draws one of them. songsize follows at once
  // because the patterns and curve periods below are drawn from S.
  c.bar = settings.Asize == 15 ? R(15) + 2 : std::clamp(settings.Asize, 0, 14) + 2;
  songsize = c.bar;
  const int S = songsize;

  // Accompaniment style.
  auto new_style = [&] { return R(30) + 1; };
  Three sas;
  sas.intro = new_style();
  if (settings.randacc == 0) {
    sas.couplet = sas.refrain = sas.intro;
  } else {
    // randacc 1 picks case 1 or 2, so the refrain gets its own draw; other nonzero values also
    // allow case 0, where the three sections share one style.
    plan.apply_case(sas, settings.randacc == 1 ? R(2) + 1 : R(3), new_style);
  }
  const Three dau = plan.vary([&] { return R(2); });

  // Drum rhythm.
  const int base = genre * 100;
  Three sds;
  sds.couplet = base + 1 + R(11);
  sds.refrain = R(2) == 1 ? base + 1 + R(11) : sds.couplet;
  sds.intro = R(2) == 1 ? base + 1 + R(11) : sds.couplet;
  if (R(5) == 0) {
    static const int rock[] = {3, 6, 8}, pop[] = {101, 102, 103, 107, 108, 109}, hiphop[] = {201, 202, 203},
                     reggae[] = {301, 302, 303};
    switch (genre) {
      case 0: sds.intro = rock[R(3)]; break;
      case 1: sds.intro = pop[R(6)]; break;
      case 2: sds.intro = hiphop[R(3)]; break;
      default: sds.intro = reggae[R(3)]; break;
    }
  }
  plan.line("M:SDS" + std::to_string(sds.intro));

  // Instruments: families, then programs that prefer class 0 (intro, couplet) or 1 (refrain).
  auto family = [&] { return settings.Atools == 14 ? R(14) : std::clamp(settings.Atools, 0, 13); };
  auto program = [&](int f, int wanted) {
    // Family f covers programs 8f to 8f + 7; with Atools 14 the draw also reaches the families
    // below, so f = 3 gives 0..31 instead of 24..31. The wanted class is a preference: a first
    // draw of another class is replaced once, and the second is kept whatever its class.
    auto draw = [&] { return settings.Atools == 14 ? R(8 * f + 8) : 8 * f + R(8); };
    const int first = draw();
    return kInstvol[std::size_t(first)] == wanted ? first : draw();
  };
  auto programs = [&](int intro_family) {
    Three t;
    t.intro = program(intro_family, 0);
    const int which = R(6);
    if (which <= 3) {
      t.couplet = t.refrain = t.intro;
    } else if (which == 4) {
      t.couplet = t.intro;
      t.refrain = program(family(), 1);
    } else {
      t.refrain = program(family(), 1);
      t.couplet = program(family(), 0);
    }
    return t;
  };
  const int acc_family = family();
  const Three san = programs(acc_family);
  const Three smn = programs(R(2) == 1 ? family() : acc_family);

  // Melody rhythm pattern.
  auto pattern = [&] {
    // A bare "P" switches the pattern off in MakeCommand; one time in five, S digits follow it and
    // switch it on.
    if (R(5) != 0) return std::string("P");
    std::string p = "P";
    for (int k = 0; k < S; ++k) p += R(2) == 0 ? '0' : '1';
    return p;
  };
  struct ThreeText {
    std::string intro, couplet, refrain;
  } pat;
  {
    pat.intro = pattern();
    const int which = R(3);
    pat.couplet = which == 2 ? pattern() : pat.intro;
    pat.refrain = which == 0 ? pat.intro : pattern();
  }

  // Volume curve parameters.
  const int peak = R(127);
  const Three level = plan.vary([&] { return R(peak); });
  Three period[3], direction[3];
  for (int ch = 0; ch < 3; ++ch) {
    // Values below S - 1 make a regular ripple in make_curve and the rest random levels, an even
    // split: with S = 8 the draw is 0..13, and 0..6 ripple.
    period[ch] = plan.vary([&] { return R(2 * S - 2); });
    direction[ch] = plan.vary([&] { return R(2) == 1 ? 1 : -1; });
  }
  bool gaps = R(2) == 0;
  const Three gap = plan.vary([&] { return R(S - 1) + 2; });
  vv = settings.varvol == 1 ? 1 : settings.varvol == 0 ? 0 : (R(4) == 0 ? 0 : 1);

  // Curves, each "VVM"/"VVA"/"VVD" alone (flat) or with 32 hex digits.
  static const char* const codes[3] = {"VVM", "VVA", "VVD"};
  std::array<std::array<std::string, 3>, 3> curve;   // [channel][section]
  auto make_curve = [&](int ch, int section) {
    const int L = section == 0 ? level.intro : section == 1 ? level.couplet : level.refrain;
    const Three& pt = period[ch];
    const Three& dt = direction[ch];
    const int p = section == 0 ? pt.intro : section == 1 ? pt.couplet : pt.refrain;
    const int d = section == 0 ? dt.intro : section == 1 ? dt.couplet : dt.refrain;
    const int g = section == 0 ? gap.intro : section == 1 ? gap.couplet : gap.refrain;
    std::string text = codes[ch];
    static const char hex[] = "0123456789ABCDEF";
    for (int k = 0; k < 16; ++k) {
      double f;
      if (p < S - 1) {
        // With L = 100 and d = 1, ordinary steps get 0.7 + 50/255, written as E4, and steps
        // divisible by p + 2 get 0.7 - 50/255, written as 80. d = -1 swaps the two. L / 2 is an
        // integer division.
        f = k % (p + 2) != 0 ? 0.7 + (L / 2) * d / 255.0 : 0.7 - (L / 2) * d / 255.0;
      } else {
        f = 1 - R(L) / 255.0;
      }
      if (gaps && R(g) == 0) f = 0;
      const int v = std::clamp(int(core::Floor(f * 255)), 0, 255);
      text += hex[v >> 4];
      text += hex[v & 15];
    }
    return text;
  };
  if (vv != 1) gaps = false;
  for (int ch = 0; ch < 3; ++ch) {
    auto section_curve = [&](int section) {
      if (vv != 1) return std::string(codes[ch]);
      // A code without digits makes MakeCommand flatten the channel's curve; with vv at 1 that
      // happens half the time.
      return R(2) == 1 ? make_curve(ch, section) : std::string(codes[ch]);
    };
    curve[std::size_t(ch)][0] = section_curve(0);
    const int which = vv == 1 ? R(3) : 0;
    if (which == 0) {
      curve[std::size_t(ch)][1] = curve[std::size_t(ch)][2] = curve[std::size_t(ch)][0];
    } else if (which == 1) {
      curve[std::size_t(ch)][1] = curve[std::size_t(ch)][0];
      curve[std::size_t(ch)][2] = section_curve(2);
    } else {
      curve[std::size_t(ch)][1] = section_curve(1);
      curve[std::size_t(ch)][2] = section_curve(2);
    }
  }

  const Three drn = plan.vary([&] { return R(2); });
  const Three ben = plan.vary([&] { return R(2); });
  const Three gfn = plan.vary([&] { return R(5) == 0 ? 0 : 1; });

  plan.line(kInstvol[std::size_t(san.intro)] == 1 && kInstvol[std::size_t(san.couplet)] == 1 &&
                    kInstvol[std::size_t(san.refrain)] == 1
                ? "M:SPN16"
                : "M:SPN0");
  const int st = genre <= 1 ? 120 + R(140) : genre == 2 ? 120 + R(70) : 180 + R(60);
  plan.line("M:ST" + std::to_string(st));

  auto commands = [&](int s) {
    auto pick3 = [s](const Three& t) { return s == 0 ? t.intro : s == 1 ? t.couplet : t.refrain; };
    const std::string& p = s == 0 ? pat.intro : s == 1 ? pat.couplet : pat.refrain;
    // Starts with a colon so that it can be appended to a chord, as in "Am:DAU1:SAS4"; the pattern
    // and curve texts already carry their codes.
    return ":DAU" + std::to_string(pick3(dau)) + ":SAS" + std::to_string(pick3(sas)) + ":SDS" +
           std::to_string(pick3(sds)) + ":SAN" + std::to_string(pick3(san)) + ":SMN" + std::to_string(pick3(smn)) +
           ":DRN" + std::to_string(pick3(drn)) + ":BEN" + std::to_string(pick3(ben)) + ":GFN" +
           std::to_string(pick3(gfn)) + ":" + p + ":" + curve[0][std::size_t(s)] + ":" + curve[1][std::size_t(s)] +
           ":" + curve[2][std::size_t(s)];
  };
  // Rhythm 5 of the genre's page, which MakeCommand turns into the ending flag: 105 for genre 1.
  const std::string ending_figure = ":SDS" + std::to_string(base + 5);

  // Intro.
  std::vector<int> intro_bars, couplet_bars, refrain_bars;
  plan.line(texts.sections[0]);
  if (settings.Avstup == 1 || (settings.Avstup == 2 && R(2) == 0)) {
    const int form = R(3);
    if (form != 0) {
      // One chord is carried through four bars. link may exchange it on the way, at most once,
      // since no link leads to a chord that has a link of its own: A7, Dm, Dm, Dm.
      plan.chord_bar(plan.link(plan.pick(form == 1 ? set.final : set.all)), commands(0));
      plan.chord_bar(plan.link(plan.previous()));
      plan.chord_bar(plan.link(plan.previous()));
      const std::string fourth = plan.link(plan.previous());
      plan.chord_bar(fourth, R(5) == 0 ? ending_figure : "");
    } else {
      for (int k = 0; k < 3; ++k) {
        const std::string drawn = R(2) == 1 ? plan.pick(set.main) : plan.pick(set.all);
        plan.chord_bar(plan.link(drawn), k == 0 ? commands(0) : "");
      }
      const std::string fourth = plan.link(plan.pick(set.final));
      plan.chord_bar(fourth, R(5) == 0 ? ending_figure : "");
    }
    for (int b = 1; b <= 4; ++b) intro_bars.push_back(b);
    if (R(2) == 0) {
      plan.copy_bar(1, R(2) == 0 ? ":SDS" + std::to_string(sds.couplet) : "");
      plan.copy_bar(2);
      plan.copy_bar(3);
      plan.copy_bar(4, ending_figure);
      for (int b = 5; b <= 8; ++b) intro_bars.push_back(b);
    }
  }

  // Couplet, refrain and their repeats: bars of 4 or 8 chords with random copies.
  auto section_bars = [&](int commands_of, std::vector<int>& bars) {
    const int first = plan.bars() + 1;
    const int m = R(2) == 1 ? 8 : 4;
    for (int k = 0; k < m; ++k) {
      // The first bar must be a chord: R(k) then has earlier bars of this section to choose from,
      // and the section's commands have a line to sit on. With first = 5 and k = 3 a copy takes
      // bar 5, 6 or 7.
      if (k == 0 || R(3) != 0) {
        std::string chord = plan.link(plan.pick(set.all));
        // A draw from main or final replaces the linked chord, so the link counts just where
        // neither applies.
        if (k == 0 || R(2) == 1) chord = plan.pick(set.main);
        if (k == m - 1 && R(2) == 1) chord = plan.pick(set.final);
        plan.chord_bar(chord, k == 0 ? commands(commands_of) : "");
      } else {
        plan.copy_bar(first + R(k));
      }
      bars.push_back(first + k);
    }
  };
  plan.line(texts.sections[1]);
  // 1 and 3 give one to three couplets. A Bkuplet below Akuplet gives Akuplet, because random
  // returns 0 for n <= 0.
  const int couplets = settings.Akuplet + R(settings.Bkuplet - settings.Akuplet + 1);
  bool refrain = false;
  if (couplets > 0) {
    section_bars(1, couplet_bars);
    // m and first are taken before copies are appended, since couplet_bars grows below.
    // section_bars added at least four bars, so front() is valid.
    const int m = int(couplet_bars.size()), first = couplet_bars.front();
    const int half = m / 2, three = m / 4 * 3;
    auto copy_run = [&](int from, int count) {
      for (int k = 0; k < count; ++k) {
        couplet_bars.push_back(plan.bars() + 1);
        plan.copy_bar(first + from + k);
      }
    };
    auto copy_random = [&](int from, int span, int count) {
      for (int k = 0; k < count; ++k) {
        couplet_bars.push_back(plan.bars() + 1);
        plan.copy_bar(first + from + R(span));
      }
    };
    // Five cases in seven append a second pass of m bars, in order or partly drawn at random; the
    // others leave the couplet single. Case 1 with m = 8 and first = 5 writes L5 to L8, then four
    // draws from L9 to L12.
    switch (R(7)) {
      case 0: copy_run(0, m); break;
      case 1: copy_run(0, half); copy_random(half, m - half, m - half); break;
      case 2: copy_run(0, three); copy_random(three, m - three, m - three); break;
      case 3: copy_random(0, half, half); copy_run(half, m - half); break;
      case 4: copy_random(0, three, three); copy_run(three, m - three); break;
      default: break;
    }
    if (settings.Apripev == 1 || (settings.Apripev == 2 && R(2) == 0)) {
      refrain = true;
      plan.line(texts.sections[2]);
      section_bars(2, refrain_bars);
      if (R(5) != 0) {
        // Iterates over a copy because push_back on refrain_bars could invalidate the loop's
        // iterators.
        const std::vector<int> once = refrain_bars;
        for (int b : once) {
          refrain_bars.push_back(plan.bars() + 1);
          plan.copy_bar(b);
        }
      }
    }
  }
  auto copies = [&](const std::vector<int>& bars) {
    // The lists may name bars that are themselves L lines, so a copy can point to a copy, though
    // the target is an earlier bar each time.
    for (int b : bars) plan.copy_bar(b);
  };
  for (int k = 1; k < couplets; ++k) {
    plan.line(texts.sections[3]);
    copies(intro_bars);
    plan.line(texts.sections[4]);
    copies(couplet_bars);
    if (refrain) {
      plan.line(texts.sections[5]);
      copies(refrain_bars);
    }
  }
  if (settings.Azakl == 1 || (settings.Azakl == 2 && R(2) == 0)) {
    if (R(2) == 1) {
      if (!refrain) {
        plan.line(texts.sections[6]);
        copies(intro_bars);
        copies(intro_bars);
      } else {
        plan.line(texts.sections[7]);
        copies(refrain_bars);
        plan.line(texts.sections[6]);
        copies(intro_bars);
      }
    } else {
      plan.line(texts.sections[6]);
      copies(intro_bars);
    }
  }

  // Window settings that the script does not carry.
  c.sln = R(2) == 0;
  c.rhythm[0] = 4;
  c.sfa = false;
  c.ifa = false;
  c.gfn = true;
  c.ana = R(4) != 0;
  c.sfc = 20 + R(20);
  // The levels never fall along the chain: the first is 100..110, the accompaniment reaches at
  // most 110 and the last at most 127. A coin decides whether melody or drums start it.
  if (R(2) == 1) {
    c.smv = 100 + R(11);
    c.sav = c.smv + R(111 - c.smv);
    c.sdv = c.sav + R(128 - c.sav);
  } else {
    c.sdv = 100 + R(11);
    c.sav = c.sdv + R(111 - c.sdv);
    c.smv = c.sav + R(128 - c.sav);
  }
  c.sdv = std::min(c.sdv, 127);
  c.smv = std::min(c.smv, 127);
  c.aoc = 0;
  c.arc = 1;
  c.st = 140;
  c.ben = false;
  c.drn = true;
  // These fields are set without MakeCommand, so no click handler runs and the enabled state is
  // derived by hand.
  c.sln_enabled = !c.pattern_on;
}

void Engine::composer_theme(int item) {
  auto R = [this](int n) { return random(n); };
  std::vector<std::string>& s = c.source;
  s.clear();
  auto add = [&](std::initializer_list<const char*> lines) {
    for (const char* l : lines) s.push_back(ru(l));
  };
  auto copies = [&](int from, int to) {
    for (int n = from; n <= to; ++n) s.push_back("L" + std::to_string(n));
  };
  auto instruments = [&](int melody, int accompaniment) {
    c.smn = melody;
    InstrumentChange(0);
    c.san = accompaniment;
    InstrumentChange(1);
  };
  // Filled by position in the settle calls below, so the field order must match them: the first
  // call gives style 4, rhythm 2, fill 80 and step length 300.
  struct After {
    bool sln;
    int style, rhythm;
    bool sfa, gfn, ana;
    int fill, sdv, sav, smv, arc, st;
    bool ben, drn, pattern_on;
    const char* pattern;
  };
  auto settle = [&](const After& a) {
    c.sln = a.sln;
    c.sas = a.style;
    c.rhythm[0] = a.rhythm;
    c.sfa = a.sfa;
    c.ifa = false;
    c.gfn = a.gfn;
    c.ana = a.ana;
    c.sfc = a.fill;
    c.sdv = a.sdv;
    c.sav = a.sav;
    c.smv = a.smv;
    c.aoc = 0;
    c.arc = a.arc;
    c.st = a.st;
    c.ben = a.ben;
    c.drn = a.drn;
    c.pattern_on = a.pattern_on;
    c.pattern = a.pattern;
    c.sln_enabled = !c.pattern_on;
  };
  switch (item) {
    case 0: {
      add({"/настройки"});
      s.push_back("M:SPN" + std::to_string(16 * R(2)));
      s.push_back("M:ST" + std::to_string(160 + R(60)));
      add({"M:SDV100", "M:SAV110", "M:SMV127", "M:SAN38", "M:SMN80", "M:SAS4", "M:SLN1", "M:SFA0", "M:IFA0",
           "M:GFN1", "M:ANA1", "M:SFC50", "M:AOC0", "M:ARC1", "M:BEN1", "M:DRN0"});
      add({"/интро", "P10001000", "Am:SDS3", "R", "F", "E:SDS5"});
      add({"/куплет", "P", "Am:SDS1", "Am", "E7", "E7", "Dm", "R", "Am", "Am"});
      add({"/припев", "F7:SDS1", "F7", "Am", "R", "L13", "L14", "E7", "E7:SDS5"});
      add({"/проигрыш", "P10001000", "Am:SDS3", "R", "F", "E:SDS5"});
      add({"/куплет", "P", "Am:SDS1", "Am", "E7", "E7", "Dm", "R", "Am", "Am"});
      add({"/припев"});
      // Chord, R and L lines each count as a bar: the intro is 1..4 and the couplet 5..12, so the
      // refrain is 13..20. Adding a bar before it shifts these numbers.
      copies(13, 20);
      add({"/проигрыш", "P10001000"});
      copies(21, 24);
      add({"/припев", "P"});
      copies(13, 16);
      copies(13, 16);
      copies(13, 20);
      // Fades by commands: the drum level drops to 0, then melody and accompaniment step down
      // through 90, 70, 50, 30 and 0.
      add({"/концовка", "P10000000", "Am:SDS3", "Am", "Am", "Am:SDS5", "Am:SDV0:SMV90:SAV90", "Am:SMV70:SAV70",
           "Am:SMV50:SAV50", "Am:SMV30:SAV30", "Am:SMV0:SAV0"});
      break;
    }
    case 1:
      instruments(0, 0);
      add({"/интро", "P10001010", "M:SDS2", "M:SPN0"});
      s.push_back("M:ST" + std::to_string(160 + R(60)));
      add({"C:SDV0", "R", "R", "R", "/поехали", "P10010010", "C:SDV100", "C", "P10110110", "Am", "Am", "P10010010",
           "F", "F", "P10110110", "G", "G", "/повтор"});
      settle({true, 4, 2, true, false, true, 80, 100, 110, 127, 1, 300, true, false, false, ""});
      break;
    case 2:
      instruments(25, 25);
      add({"M:SDS3", "M:SPN0"});
      s.push_back("M:ST" + std::to_string(250 + R(100)));
      add({"Am", "Am", "A7", "A7", "Dm", "Dm", "Dm6", "E7", "Am", "Dm", "G", "C", "F", "Dm", "E7", "E7"});
      settle({true, 6, 3, false, true, false, 50, 0, 110, 127, 2, 350, true, false, false, ""});
      break;
    case 3:
      instruments(29, 30);
      add({"M:SDS4", "M:SPN0"});
      s.push_back("M:ST" + std::to_string(100 + R(30)));
      add({"Dm", "Dm", "E7", "E7", "Am", "Am", "F", "F", "Dm6", "Dm6", "E7", "E7", "Am", "Am", "G#m", "Gm"});
      settle({true, 5, 4, false, true, true, 35, 100, 110, 127, 1, 140, false, true, true, "1011011010110110"});
      break;
    case 4:
      instruments(29, 30);
      add({"M:SDS2", "M:SPN0"});
      s.push_back("M:ST" + std::to_string(120 + R(30)));
      add({"C", "C", "C", "C", "Am", "Am", "Am", "Am", "F", "F", "F", "F", "G", "G", "G", "G"});
      settle({true, 5, 2, false, true, true, 25, 100, 110, 127, 1, 130, false, false, true, "1011101010111010"});
      break;
    default: break;
  }
}

}  // namespace music
