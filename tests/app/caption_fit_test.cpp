// Every caption of every window fits its control, page tabs too, in Russian, in English and in
// Russian again, none (texts set at run time too) left in the other language, no caption runs
// under an icon, and the captioned buttons of a row share one font size, none
// under 8 points.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "app/form4.h"
#include "music/form23.h"
#include "canvas/form1.h"
#include "canvas/unit1_globals.h"
#include "platform/devices/power_supply.h"
#include "platform/forms.h"
#include "platform/menus.h"
#include "platform/modal_script.h"
#include "support/caption_fit.h"
#include "support/all_windows.h"
#include "support/own_process.h"
#include "support/program_folder_guard.h"
#include "ui/form13.h"
#include "ui/form7.h"
#include "ui/lg.h"

namespace {
constexpr int kLeastButtonPoints = 8;

// The English texts of both tables that are not also Russian ones, trimmed.
std::set<std::string> english_only_texts() {
  std::set<std::string> ru, en;
  const auto read = [&](void (*get)(std::int32_t, AnsiString&), int last) {
    for (int id = 0; id <= last; ++id) {
      AnsiString r, e;
      Lg::CurLang = Lg2::CurLang = 0;
      get(id, r);
      Lg::CurLang = Lg2::CurLang = 1;
      get(id, e);
      ru.insert(r.Trim().ToUtf8());
      if (r != e) en.insert(e.Trim().ToUtf8());
    }
  };
  const int lang = Lg::CurLang;
  read(Lg::GR, 1102);
  read(Lg2::GR, 105);
  Lg::CurLang = Lg2::CurLang = lang;
  // Words only: a mark such as "." tells no language.
  const auto has_letter = [](const std::string& t) {
    return std::any_of(t.begin(), t.end(), [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); });
  };
  std::set<std::string> only;
  for (const std::string& t : en)
    if (has_letter(t) && !ru.count(t)) only.insert(t);
  return only;
}

// Each window is checked while it shows, as its show handler lays it out; as they stand, the main
// window, the start-up window (which runs the start-up sequence when shown) and the music
// generator window (whose closing ends the program).
std::vector<support::CaptionFault> faults_of_every_window() {
  static const std::set<std::string> english_texts = english_only_texts();
  std::vector<support::CaptionFault> out;
  const bool english = Lg::CurLang == 1;
  for (TForm* f : Application->forms()) {
    const auto check = [&] {
      for (auto& fault : support::caption_faults(f, english, &english_texts)) out.push_back(fault);
      for (auto& fault : support::button_size_faults(f, kLeastButtonPoints)) out.push_back(fault);
    };
    if (f == Form1 || f == Form4 || f == Form23) {
      check();
      continue;
    }
    support::while_shown(f, check);
    EXPECT_FALSE(Application->Terminated()) << support::form_class(f);
  }
  return out;
}

class CaptionFit : public testing::Test {
protected:
  void SetUp() override {
    support::all_windows_in_russian();
  }
  void TearDown() override { Lg::CurLang = Lg2::CurLang = 0; }
  support::TempProgramFolder folder;
};

// Captions that stay as they are, by window, caption as shown (nullptr: any) and fault (nullptr:
// any), with the reason.
struct Known {
  const char* form;
  const char* caption;
  const char* what;
  const char* reason;
};

// Captions that break a rule on purpose: fixed texts, or a layout the offscreen window cannot
// have. The test names the entries no fault needs any more.
const Known kKnown[] = {
    {"TForm23", nullptr, "Russian in English", "the music generator window's own captions are fixed"},
    {"TForm18", nullptr, "runs into another caption", "outlined titles: copies of each a pixel apart"},
    {"TForm10", nullptr, "runs into another caption",
     "the preview lays its pads out when made full screen, which the offscreen window is not"},
    {"TForm25", "ABCАБВ123", "Russian in English", "the font creator's sample shows both alphabets"},
    {"TForm41", nullptr, "Russian in English", "the 3D editor's panel captions are fixed Russian"},
    {"TForm3", nullptr, "sizes differ in a row",
     "the palette window's letter keys (G, C, I, E, Ctrl+C, Ctrl+V) are key tiles beside the text button"},
};

bool matches(const Known& k, const support::CaptionFault& f) {
  return f.form == k.form && (!k.caption || f.caption == k.caption) && (!k.what || f.what == k.what);
}

TEST_F(CaptionFit, EveryWindowInBothLanguages) {
  // In a process of its own, with the windows as made: the windows that their callers fill
  // (the crash window, message boxes, questions) keep the language of the last test that
  // showed them, which no language switch need change.
  support::in_own_process([] {
    std::set<const Known*> used;
    const auto report = [&](const char* language) {
      for (const auto& f : faults_of_every_window()) {
        bool known = false;
        for (const Known& k : kKnown)
          if (matches(k, f)) {
            known = true;
            used.insert(&k);
          }
        if (!known)
          ADD_FAILURE() << language << ": " << f.form << " \"" << f.caption << "\" " << f.what << " (" << f.where << ")";
      }
    };
    // A text set at run time, before the switches: the battery line.
    Form1->show_battery_status(platform::PowerStatus{});
    report("Russian");
    Form1->N10Click(Form1->N10);
    report("English");
    Form1->English1Click(Form1->English1);
    report("Russian again");
    for (const Known& k : kKnown)
      if (!used.count(&k)) std::cout << "no longer needed: " << k.form << " \"" << (k.caption ? k.caption : "*") << "\"\n";
  });
}

// A text of the main table by id, of the second table by -id, or a fixed one.
struct Text {
  int id = 0;
  const char* fixed = nullptr;
  AnsiString get() const {
    if (fixed) return AnsiString(fixed);
    AnsiString s;
    if (id >= 0) Lg::GR(id, s);
    else Lg2::GR(-id, s);
    return s;
  }
};
Text t(int id) { return Text{id, nullptr}; }
Text fixed(const char* s) { return Text{0, s}; }

// The questions the number and force dialogs are asked with: title, two lines and the value
// labels (the force dialog has none; the one-number dialog one).
struct Question {
  const char* asker;
  enum { one, two, force } kind;
  Text title, line1, line2, label1 = fixed(""), label2 = fixed("");
  bool volume = false;
};

const Question kQuestions[] = {
    {"sound amplify/fade", Question::two, t(883), t(876), t(877), t(881), t(882), true},
    {"sound range", Question::two, t(878), t(879), t(880), t(881), t(882)},
    {"sound path point", Question::two, t(994), t(995), t(996), t(997), t(998)},
    {"sound path centre", Question::two, t(1018), t(995), t(996), t(997), t(998)},
    {"sound path shift", Question::two, t(1018), t(1019), t(996), t(997), t(998)},
    {"metronome size", Question::two, t(902), t(903), t(904), fixed("A:"), fixed("B:")},
    {"text position", Question::two, t(82), t(83), t(84), fixed("X ="), fixed("Y =")},
    {"song couplets", Question::two, t(688), t(689), t(690), t(691), t(692)},
    {"tile matrix size", Question::two, t(648), t(649), t(650), t(651), t(652)},
    {"sound path time", Question::one, t(1016), t(860), t(861), t(889)},
    {"sound path start", Question::one, t(1016), t(860), t(862), t(890)},
    {"metronome tempo", Question::one, t(905), t(906), t(907), fixed("T:")},
    {"metronome quantum", Question::one, t(946), t(947), t(948), fixed("A:")},
    {"pen size", Question::one, t(25), t(1073), t(1074), t(1075)},
    {"frame go to", Question::one, t(618), t(619), t(620), t(621)},
    {"raw offset", Question::one, t(1095), t(1096), t(1097), fixed("#:")},
    {"tile file number", Question::one, t(574), t(575), t(576), t(577)},
    {"random drawing passes", Question::one, t(-10), t(-11), t(-12), t(-13)},
    {"sound video fps", Question::force, t(73), t(1066), t(156)},
    {"sound blur passes", Question::force, t(895), t(204), t(205)},
    {"sound noise passes", Question::force, t(900), t(204), t(205)},
    {"sound echo count", Question::force, t(897), t(204), t(205)},
    {"sound random count", Question::force, t(896), t(204), t(205)},
    {"sound echo fading", Question::force, t(897), t(898), t(899)},
    {"alpha paste", Question::force, t(73), t(74), t(75)},
    {"font letter", Question::force, t(73), t(297), t(315)},
    {"song speed", Question::force, t(684), t(685), t(686)},
    {"palette reduction", Question::force, t(356), t(357), t(358)},
    {"enlarger threshold", Question::force, t(73), t(468), t(469)},
    {"webcam interval", Question::force, t(73), t(149), t(150)},
    {"video fps", Question::force, t(73), t(149), t(156)},
    {"tile width", Question::force, t(637), t(638), t(639)},
    {"tile height", Question::force, t(637), t(640), t(639)},
    {"frame fps", Question::force, t(73), t(544), t(156)},
    {"jpeg quality", Question::force, t(73), t(94), t(95)},
    {"html cell width", Question::force, t(1093), t(638), t(639)},
    {"beam length", Question::force, t(514), t(515), t(516)},
    {"transparency", Question::force, t(363), t(364), fixed("")},
    {"rounding", Question::force, t(252), t(253), fixed("")},
    {"palette rotation", Question::force, t(-84), t(-85), fixed("")},
};

TEST_F(CaptionFit, NumberAndForceDialogsForEveryQuestion) {
  support::ModalAnswersGuard answers;
  for (int lang : {0, 1}) {
    if (lang == 1) Form1->N10Click(Form1->N10);   // the switch the user makes
    for (const Question& q : kQuestions) {
      SCOPED_TRACE(std::string(q.asker) + (lang == 0 ? " (Russian)" : " (English)"));
      TForm* dialog = q.kind == Question::force ? static_cast<TForm*>(Form7) : Form13;
      bool asked = false;
      platform::ModalAnswer a;
      a.result = mrCancel;
      a.action = [&] {
        asked = true;
        for (const auto& f : support::caption_faults(dialog, lang == 1))
          ADD_FAILURE() << "\"" << f.caption << "\" " << f.what << " (" << f.where << ")";
      };
      platform::queue_modal_answer(a);
      Unit13::volmode = q.volume;
      if (q.kind == Question::two) {
        Form1->InputNumbers(1, 2, q.title.get(), q.line1.get(), q.line2.get(), q.label1.get(), q.label2.get());
      } else if (q.kind == Question::one) {
        Form1->InputNumber(1, q.title.get(), q.line1.get(), q.line2.get(), q.label1.get());
      } else {
        Form1->PrepareForceEff(q.title.get(), q.line1.get(), q.line2.get(), 0, 100, 50, false);
        Form1->GetForceEff();
      }
      Unit13::volmode = false;
      EXPECT_TRUE(asked);
    }
  }
  Form1->English1Click(Form1->English1);
}
}  // namespace
