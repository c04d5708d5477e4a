// TForm1: random drawing: the settings loop (list menu 82) with its .rng files, the run that
// drives the drawing tools through the keypad's action key, and the random colour, cursor,
// selection and shape commands of the RNG menu.
#include "imaging/rng_globals.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "canvas/controls/write_failure.h"
#include "canvas/form1.h"
#include "canvas/controls/long_job.h"
#include "canvas/controls/list_choice.h"
#include "canvas/unit1_globals.h"
#include "formats/codecs/image.h"
#include "imaging/random_drawing_kernel.h"
#include "canvas/palette/unit3_globals.h"
#include "platform/bitmap.h"
#include "platform/dialogs.h"
#include "platform/edits.h"
#include "platform/forms.h"
#include "platform/graphics.h"
#include "platform/image.h"
#include "platform/menus.h"
#include "platform/std_controls.h"
#include "platform/sysutils.h"
#include "platform/timer.h"
#include "ui/form12.h"
#include "ui/form13.h"
#include "ui/form5.h"
#include "ui/unit9.h"
#include "ui/lg.h"
#include "ui/lg_menu.h"

namespace Unit1 {
// Runs random drawing by playing the user's part: an action number becomes a random cursor, a tool
// choice and simulated presses of the keypad panel. The settings live in the Unit1 globals and are
// copied into an RngSettings whenever the kernel has to read, write or evaluate them. N154Click
// edits them in a menu loop and then passes randomly picked enabled actions to DoRNG. Undo is
// written once before blockundo goes up, and the flag must come down again on every way out.
std::array<std::uint8_t, 15> rngflags{};
int rngwmin = 1, rngwmax = 10;
int rngpmin = 2, rngpmax = 5;
int rngiter = 10;
bool rngrund = false;
int lastrngseti = 0, lastrngsetp = 0;
}  // namespace Unit1

namespace {

AnsiString text2(int id) { return ui::gr2_text(id); }
void pump() { Application->ProcessMessages(); }
int program_random(int n) { return Random(n); }

imaging::RngSettings current_settings() {
  imaging::RngSettings s;
  s.flags = Unit1::rngflags;
  s.wmin = Unit1::rngwmin, s.wmax = Unit1::rngwmax;
  s.pmin = Unit1::rngpmin, s.pmax = Unit1::rngpmax;
  s.iter = Unit1::rngiter;
  return s;
}

void take_settings(const imaging::RngSettings& s) {
  Unit1::rngflags = s.flags;
  Unit1::rngwmin = s.wmin, Unit1::rngwmax = s.wmax;
  Unit1::rngpmin = s.pmin, Unit1::rngpmax = s.pmax;
  Unit1::rngiter = s.iter;
}

// Item 0: a .rng file read over the settings; a file that cannot be read changes nothing.
void load_settings(TForm1& f) {
  f.OpenDialog1->Filter = "RNG|*.rng";
  f.OpenDialog1->Title = "<= RNG";
  Unit1::ld = true;
  if (!f.OpenDialog1->Execute()) return;
  const AnsiString name = f.OpenDialog1->FileName;
  std::vector<std::uint8_t> bytes;
  if (!formats::read_file(name.ToUtf8(), bytes)) {
    canvas::report_read_failure(name, {});
    return;
  }
  // Starting from the current settings lets a short file change only what it holds: one with 15
  // valid lines replaces the flags and leaves the weights as they were.
  imaging::RngSettings s = current_settings();
  imaging::read_rng_file(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), s);
  take_settings(s);
}

// Item 1: the settings written as a .rng file.
void save_settings(TForm1& f) {
  TSaveDialog* d = f.save_dialog("RNG|*.rng", "RNG =>");
  Unit1::ld = true;
  if (!d->Execute()) return;
  AnsiString name = d->FileName;
  // Any other extension is kept and added to, so a.txt is saved as a.txt.rng.
  if (ExtractFileExt(name).UpperCase() != ".RNG") name = name + ".rng";
  const std::string body = imaging::rng_file_text(current_settings());
  std::string why;
  if (!formats::write_file(name.ToUtf8(), std::span(reinterpret_cast<const std::uint8_t*>(body.data()), body.size()), &why))
    canvas::report_write_failure(name, why);
}

// Items 20 and 21: a range through the two-number dialog, clamped to 1..max.
void ask_range(TForm1& f, int first_text, int max, int& lo, int& hi) {
  // Five consecutive texts belong to each dialog: 0 to 4 for the line weight, 5 to 9 for the
  // polyline segments.
  Unit1::ld = true;
  if (!f.InputNumbers(lo, hi, text2(first_text), text2(first_text + 1), text2(first_text + 2), text2(first_text + 3),
                      text2(first_text + 4)))
    return;
  lo = std::clamp(int(Form13->SpinEdit1->Value), 1, max);
  hi = std::clamp(int(Form13->SpinEdit2->Value), 1, max);
  // A reversed entry collapses to its first number: 8 and 3 become 8-8.
  if (hi < lo) hi = lo;
}

}  // namespace

// Each caption is fetched through Lg::Menu, given its mark or current value, and stored in
// rngmenu. N154Click calls this on every turn of its loop, so a changed setting shows when the
// list opens again.
void TForm1::PrepareRNGSett() {
  for (int i = 0; i < int(Lg::rngmenu.size()); ++i) {
    AnsiString s = Lg::Menu(0, i, 81);
    if (i >= imaging::kRngFirstAction && i <= imaging::kRngLastAction) {
      if (Unit1::rngflags[std::size_t(i - imaging::kRngFirstAction)] != 0) s = "X " + s;
    } else if (i == 20) {
      s = s + ": " + IntToStr(Unit1::rngwmin) + "-" + IntToStr(Unit1::rngwmax);
    } else if (i == 21) {
      s = s + ": " + IntToStr(Unit1::rngpmin) + "-" + IntToStr(Unit1::rngpmax);
    } else if (i == 23) {
      s = s + ": " + IntToStr(Unit1::rngiter);
    }
    Lg::rngmenu[std::size_t(i)] = s;
  }
}

// The sender selects the mode. Image1 runs rngiter actions without the menu and returns silently
// if none is enabled; Image2 runs a single action and reports an empty list. For other senders the
// menu returns after each setting until item 24 starts a run or the user cancels.
void TForm1::N154Click(TObject* Sender) {
  // The actions pump messages while they run, so this command can arrive again in the middle of a
  // run; the flag turns that call away.
  if (Unit1::rngrund) return;
  Unit1::rngrund = true;
  // The destructor clears both flags on each return and also when an exception leaves the method,
  // so a failed run cannot lock the command.
  struct Done {
    ~Done() {
      Unit1::blockundo = false;
      Unit1::rngrund = false;
    }
  } done;
  const bool batch = Sender == Image1, single = Sender == Image2;
  for (;;) {
    PrepareRNGSett();
    int item = -1;
    if (!batch && !single) {
      int si = Unit1::lastrngseti, sp = Unit1::lastrngsetp;
      Unit1::ld = true;
      item = canvas::choose_from_list(82, si, sp);
      if (item < 0) {
        // A cancel keeps the row it left too.
        Unit1::lastrngseti = Unit9::L.si, Unit1::lastrngsetp = Unit9::L.sp;
        return;
      }
      Unit1::lastrngseti = si, Unit1::lastrngsetp = sp;
    }
    if (item == 0) load_settings(*this);
    else if (item == 1) save_settings(*this);
    else if (item == 2 || item == 3) Unit1::rngflags.fill(item == 2 ? 1 : 0);
    else if (item >= imaging::kRngFirstAction && item <= imaging::kRngLastAction) {
      std::uint8_t& flag = Unit1::rngflags[std::size_t(item - imaging::kRngFirstAction)];
      flag = std::uint8_t(std::abs(flag - 1));   // a file's 2 turns to 1, its 0 and 1 swap
    } else if (item == 20) {
      ask_range(*this, 0, 1000, Unit1::rngwmin, Unit1::rngwmax);
    } else if (item == 21) {
      ask_range(*this, 5, 100, Unit1::rngpmin, Unit1::rngpmax);
    } else if (item == 23) {
      Unit1::ld = true;
      if (InputNumber(Unit1::rngiter, text2(10), text2(11), text2(12), text2(13)))
        Unit1::rngiter = std::clamp(int(Form13->SpinEdit1->Value), 1, 1000);
    }
    // Settings items go back to the list; only item 24 or the two menu-less modes reach the run
    // below.
    if (item != 24 && !batch && !single) continue;

    const std::vector<int> actions = imaging::rng_actions(current_settings());
    if (actions.empty()) {
      if (!batch) {
        Unit1::ld = true;
        Unit1::MsgBoxStop(text2(14), ui::ert_text(3));
      }
      if (batch || single) return;
      continue;
    }
    const canvas::LongJob job(text2(15));
    // This must precede blockundo, which is raised for the actions that follow.
    WriteUndo();
    Unit1::blockundo = true;
    const int n = single ? 1 : Unit1::rngiter;
    PrepareProgressBar(text2(15), 0, n, 0);
    for (int i = 1; i <= n; ++i) {
      try {
        // Picks are independent, so an action may repeat or not occur at all. With three enabled
        // actions the index is 0, 1 or 2.
        DoRNG(actions[std::size_t(Random(int(actions.size())))]);
      } catch (...) {
        // One action that fails leaves the others to run.
      }
      SetProgressBar(i);
    }
    Unit1::blockundo = false;
    RepaintImg();
    return;
  }
}

void TForm1::N159Click(TObject*) { N154Click(Image2); }

// The half puts the cursor at a pixel's centre: a width of 100 gives 0.5 to 99.5.
void TForm1::RandCursor() {
  Unit1::cx = Random(Unit1::bm->Width) + 0.5L;
  Unit1::cy = Random(Unit1::bm->Height) + 0.5L;
}

// One complete key press: the panel goes down, the timer handler is called directly instead of
// waiting for a tick, messages are pumped, and the same follows for the release. m_rng_keys is
// true throughout, and Release clears it even if a handler throws.
void TForm1::rng_click() {
  m_rng_keys = true;
  struct Release {
    bool& keys;
    ~Release() { keys = false; }
  } release{m_rng_keys};
  Panel27MouseDown(Panel27, mbLeft, TShiftState(), 0, 0);
  Timer1Timer(Timer1);
  pump();
  Panel27MouseUp(Panel27, mbLeft, TShiftState(), 0, 0);
  Timer1Timer(Timer1);
  pump();
}

// The cursor is placed before the tool is chosen, so the first rng_click afterwards acts at the
// new random point.
void TForm1::rng_select_tool(int tool) {
  RandCursor();
  Form5->SpinEdit1->Value = tool;
  Unit1::lasttool = tool;
  Image2Click(N154);
}

// Shapes differ in how many points they click. Actions 6 and 7 use tools 3 and 4 with one click, 9
// to 15 use tools 5 to 11 with two, and 17 uses tool 13 with three. An action outside 4 to 18 does
// nothing.
void TForm1::DoRNG(int num) {
  if (num == 4) return N152Click(N152);
  if (num == 5) return N153Click(N153);
  if (num == 6 || num == 7) {
    rng_select_tool(num - 3);
    rng_click();
  } else if (num == 8) {
    Label5->Caption = IntToStr(imaging::random_in_range(Unit1::rngwmin, Unit1::rngwmax, program_random));
    pump();
  } else if (num >= 9 && num <= 15) {
    rng_select_tool(num - 4);
    rng_click();
    RandCursor();
    rng_click();
  } else if (num == 16) {
    rng_select_tool(12);
    rng_click();
    // The starting point is already clicked, so k segments take k + 1 clicks: 5 segments need 6.
    const int k = imaging::random_in_range(Unit1::rngpmin, Unit1::rngpmax, program_random);
    for (int i = 0; i < k; ++i) {
      RandCursor();
      rng_click();
    }
    // The number of points varies here, so step is set back to 0 explicitly after the last one.
    Unit1::step = 0;
  } else if (num == 17) {
    rng_select_tool(13);
    rng_click();
    for (int i = 0; i < 2; ++i) {
      RandCursor();
      rng_click();
    }
  } else if (num == 18) {
    N156Click(N156);
  }
}

namespace {
// Random FC or BC by the mode and the minipalette; the cells and the minipalette follow.
void random_colour(TForm1& f, bool foreground) {
  static const int kUniSizes[6] = {256, 128, 64, 32, 16, 8};
  // The clamp keeps the table index valid; a unipalcc of 2 gives 64 colours.
  const int m = kUniSizes[std::clamp(Unit1::unipalcc, 0, 5)];
  int colour = 0;
  if (Unit1::OldMode) {
    // In this mode the colour is the palette index itself, not an RGB value.
    colour = Random(m);
  } else if (f.Panel49->Visible) {
    // With the minipalette showing, Unit3 receives both the index and its colour, while Unit1 gets
    // the colour alone.
    const int i = Random(m);
    colour = f.GetUniPalCol(i);
    (foreground ? Unit3::FC : Unit3::BC) = i;
    (foreground ? Unit3::RFC : Unit3::RBC) = colour;
  } else {
    const int b = Random(256), g = Random(256), r = Random(256);
    colour = int(RGB(r, g, b));
  }
  (foreground ? Unit1::FC : Unit1::BC) = colour;
  f.refresh_colour_views();
  f.RepaintImg();
}
}  // namespace

void TForm1::N152Click(TObject*) { random_colour(*this, true); }
void TForm1::N153Click(TObject*) { random_colour(*this, false); }

void TForm1::N155Click(TObject*) {
  CheckSelBorders();
  const long double ex = Unit1::SelX + Unit1::SelW, ey = Unit1::SelY + Unit1::SelH;
  // A selection 4 wide starting at 10 gives 10.5 to 13.5.
  Unit1::cx = Random(Unit1::SelW) + Unit1::SelX + 0.5L;
  Unit1::cy = Random(Unit1::SelH) + Unit1::SelY + 0.5L;
  if (Unit1::cx >= ex) Unit1::cx = ex - 0.5L;
  if (Unit1::cy >= ey) Unit1::cy = ey - 0.5L;
  RepaintImg();
}

void TForm1::N156Click(TObject*) {
  const int w = Unit1::bm->Width, h = Unit1::bm->Height;
  Unit1::SelX = Random(w);
  Unit1::SelY = Random(h);
  // The size is drawn from what remains beyond the corner, so the selection stays inside the
  // picture: with a width of 100 and SelX 30, SelW is 0 to 69. A zero size is possible.
  Unit1::SelW = Random(w - Unit1::SelX);
  Unit1::SelH = Random(h - Unit1::SelY);
  RepaintImg();
  pump();
}

void TForm1::N157Click(TObject*) {
  WriteUndo();
  Unit1::blockundo = true;
  try {
    // Draws one of the shape actions 9 to 17, whatever the flags say.
    DoRNG(9 + Random(9));
  } catch (...) {
    // A shape that fails draws nothing more.
  }
  Unit1::blockundo = false;
  RepaintImg();
}
