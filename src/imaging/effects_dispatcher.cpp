// TForm1: the effects dispatcher: the effect picker, each effect's questions, the 8-bit rule, one
// undo point, the lock around the kernels and the repaint; the replay of effects 4 to 8 for the
// frame batches; the conversion of an 8-bit picture to the UNI palette.
#include <algorithm>
#include <cmath>

#include "canvas/form1.h"
#include "canvas/controls/list_choice.h"
#include "canvas/controls/long_job.h"
#include "canvas/unit1_globals.h"
#include "imaging/effect_access.h"
#include "imaging/effects/tone.h"
#include "platform/bitmap.h"
#include "platform/edits.h"
#include "platform/forms.h"
#include "platform/graphics.h"
#include "platform/menus.h"
#include "platform/std_controls.h"
#include "platform/sysutils.h"
#include "ui/form12.h"
#include "ui/form14.h"
#include "ui/form15.h"
#include "ui/form5.h"
#include "ui/form9.h"
#include "ui/lg.h"

namespace {

namespace fx = imaging::effects;

AnsiString text(int id) { return ui::gr_text(id); }
AnsiString text2(int id) { return ui::gr2_text(id); }
AnsiString name(int id) { return ui::fns_text(id); }

using Lock = imaging::PictureLock;

// Unit1::addst for the life of a run of passes, emptied on every way out.
class PassCaption {
public:
  PassCaption() = default;
  PassCaption(const PassCaption&) = delete;
  PassCaption& operator=(const PassCaption&) = delete;
  ~PassCaption() { Unit1::addst = ""; }
  void set(int k, int n) { Unit1::addst = " " + IntToStr(k) + "/" + IntToStr(n); }
};

// The questions an effect asks; each returns false when the user cancelled.
class Questions {
public:
  explicit Questions(TForm1& f) : m_f(f) {}

  // The 8-bit rule: an effect that computes colours needs a UNI palette in 8-bit mode.
  bool uni() {
    if (!Unit1::OldMode || m_f.IsUniPal()) return true;
    Unit1::ld = true;
    Unit1::MsgBoxStop(ui::ert_text(0), ui::ert_text(3));
    return false;
  }

  // The one-slider dialog titled "Tuning"; a cancel (min - 1) comes back in value as well.
  bool slider(int heading, const AnsiString& label, int min, int max, int start, bool perc, int& value) {
    m_f.PrepareForceEff(text(73), text(heading), label, min, max, start, perc);
    Unit1::ld = true;
    value = m_f.GetForceEff();
    return value >= min;
  }
  bool slider(int heading, int label, int min, int max, int start, bool perc, int& value) {
    return slider(heading, text(label), min, max, start, perc, value);
  }

  // A two-way choice with its samples: 0 or 1.
  bool choice(int i1, int i2, const AnsiString& title, const AnsiString& q, const AnsiString& o0,
              const AnsiString& o1, int& answer, bool top_right = false) {
    m_f.AttachSamplesShowBvl(i1, i2);
    Unit1::ld = true;
    answer = top_right ? m_f.ShowBvlBR(title, q, o0, o1) : m_f.ShowBvl(title, q, o0, o1);
    return answer >= 0;
  }

  // A colour question: option 1 picks the mask colour, at the cursor or from the top-left
  // corner; the mask is on exactly when a colour was picked.
  bool colour(int i1, int i2, const AnsiString& title, const AnsiString& q, const AnsiString& o0, bool top_left) {
    Unit1::istc = false;
    Unit1::TCV = 0;
    int answer = 0;
    if (!choice(i1, i2, title, q, o0, name(9), answer)) return false;
    if (answer == 0) return true;
    const int picked = top_left ? m_f.GetColorFromPicXY(0, 0, 1) : m_f.GetColorFromPic();
    if (picked < 0) return false;
    Unit1::istc = picked == 1;
    return true;
  }

  // The offset dialog titled "Offset", starting at (2, 2).
  bool offset(int& x, int& y) {
    Unit1::ld = true;
    if (m_f.GetShadow(text(119), 2, 2) != 0) return false;
    x = StrToIntDef(Form15->Label14->Caption, 0);
    y = StrToIntDef(Form15->Label2->Caption, 0);
    return true;
  }

private:
  TForm1& m_f;
};

// The shadow's start weight from its offset: floor(2 sqrt(max(X, Y) div 2)), at least 1.
int shadow_start_weight(int x, int y) {
  const int m = std::max(x, y) / 2;
  if (m <= 0) return 1;
  const int d = int(std::floor(2 * std::sqrt(double(m))));
  return d < 1 ? 1 : d;
}

// One undo point, the kernel under the lock, the repaint.
template <class Kernel>
void apply(TForm1& f, Kernel&& kernel) {
  f.WriteUndo();
  {
    Lock lock;
    kernel();
  }
  f.RepaintImg();
}

void additional_effect(TForm1& f);
void colour_wool_loop(TForm1& f);
void to_uni_palette(TForm1& f);

// Effects 4 and 7: three sliders, or the stored values in a replay.
void three_sliders(TForm1& f, int n) {
  if (Unit1::press) {
    Unit14::cur1 = Unit1::oldcur1;
    Unit14::cur2 = Unit1::oldcur2;
    Unit14::cur3 = Unit1::oldcur3;
  } else {
    if (n == 4) f.PrepareRGBforce(text(103), -50, 300, 0, false, -50, 300, 0, false, -50, 300, 0, false);
    else f.PrepareRGBforce(text(106), 0, 500, 100, false, 0, 500, 100, false, 0, 500, 100, false);
    Unit1::ld = true;
    Unit1::oldval1 = f.GetRGBForce();
    if (Unit1::oldval1 < 0) return;
  }
  const int c1 = Unit14::cur1, c2 = Unit14::cur2, c3 = Unit14::cur3;
  apply(f, [&] {
    if (n == 4) f.Colorizer(c1, c2, c3);
    else f.Cvet(c1, c2, c3);
  });
  Unit1::oldcur1 = c1;
  Unit1::oldcur2 = c2;
  Unit1::oldcur3 = c3;
}

// Effects 5, 6 and 8: one slider, or the stored value in a replay.
void one_slider(TForm1& f, int n) {
  struct Slider {
    int heading, min, max, start;
  };
  const Slider s = n == 5 ? Slider{104, -50, 300, 0} : n == 6 ? Slider{105, -255, 255, 0} : Slider{107, 0, 500, 100};
  int v = Unit1::oldval1;
  if (!Unit1::press) {
    Questions(f).slider(s.heading, 75, s.min, s.max, s.start, false, v);
    Unit1::oldval1 = v;   // the batches read a cancel from here
    if (v < s.min) return;
  }
  apply(f, [&] {
    if (n == 5) f.Contrast(v);
    else if (n == 6) f.Yarkost(v);
    else f.Gamma(v);
  });
}

void run_effect(TForm1& f, int n) {
  Questions q(f);
  int v = 0, w = 0, x = 0, y = 0, a = 0;
  switch (n) {
    case 0: to_uni_palette(f); return;
    case 1: {
      if (!q.uni()) return;
      int si = 0, sp = 0;   // the direction list opens on its first row every time
      Unit1::ld = true;
      const int direction = canvas::choose_from_list(15, si, sp);
      if (direction < 0) return;
      int diameter = 0, force = 0, times = 0;
      if (!q.slider(100, 265, 2, 50, 2, false, diameter)) return;
      if (!q.slider(100, 75, 0, 100, 100, true, force)) return;
      if (!q.slider(204, 205, 1, 100, 1, false, times)) return;
      f.WriteUndo();
      for (int p = 0; p < times; ++p) {
        Lock lock;
        f.BlurM(diameter, force, diameter % 2 == 0 && p % 2 == 0 ? -1 : 0, direction);
      }
      f.RepaintImg();
      return;
    }
    case 2: {
      if (!q.uni()) return;
      if (!q.choice(17, 18, text(73), text(140), text(141), text(142), a)) return;
      const int m = std::min(Unit1::SelW / 2, Unit1::SelH / 2);
      // An empty range (a side below 4 pixels) gives 0 either way, which applies nothing.
      if (!q.slider(101, 102, 1, m - 1, 1, false, v) || v < 1) return;
      apply(f, [&] { f.Bevel(a, v); });
      return;
    }
    case 3: {
      if (!q.choice(2, 3, name(0), name(1), name(2), name(3), a)) return;
      Unit1::Aint1 = a;
      if (a == 0 && !q.uni()) return;   // the flat type only uses FC and BC
      if (!q.choice(4, 5, name(0), name(4), name(5), name(6), a)) return;
      Unit1::Aint2 = a;
      if (!q.colour(6, 7, name(0), name(7), name(8), false)) return;
      apply(f, [&] { f.Gradient(); });
      return;
    }
    case 4:
    case 7:
      if (q.uni()) three_sliders(f, n);
      return;
    case 5:
    case 6:
    case 8:
      if (q.uni()) one_slider(f, n);
      return;
    case 9: additional_effect(f); return;
    case 10: f.extender_command(); return;
    case 11: {
      if (!q.uni()) return;
      if (!q.choice(17, 18, text(139), text(140), text(141), text(142), a)) return;
      if (!q.slider(139, 143, 1, 1000, 1, false, w)) return;
      f.WriteUndo();
      for (int s = 0; s < w; ++s) {
        Lock lock;
        f.Bevel3d(a, s, w - 1);
      }
      f.RepaintImg();
      return;
    }
    case 12:
      if (!q.slider(144, 145, 1, 1000, 1, false, w)) return;
      apply(f, [&] { f.Stroke(w); });
      return;
    case 13:
      if (!q.uni()) return;
      if (!q.offset(x, y)) return;
      if (!q.slider(147, 145, 0, 1000, shadow_start_weight(x, y), false, w)) return;
      if (!q.colour(19, 20, text(147), text(137), text(138), true)) return;
      apply(f, [&] { f.Glow(w, true); });
      return;
    case 14:
      if (!q.uni()) return;
      if (!q.slider(146, 145, 1, 1000, 1, false, w)) return;
      if (!q.colour(21, 22, text(146), text(137), text(138), true)) return;
      apply(f, [&] { f.Glow(w, false); });
      return;
    default: return;
  }
}

// Sharpness in passes of 100 under one undo point and one lock, the pass shown after the caption.
void sharpness(TForm1& f, int v) {
  const int n = v / 100 + (v % 100 != 0 ? 1 : 0);
  f.WriteUndo();
  {
    Lock lock;
    PassCaption caption;
    int k = 1;
    for (; v > 100; v -= 100, ++k) {
      caption.set(k, n);
      f.Rezkost(1, 100, true);
    }
    caption.set(k, n);
    if (v > 0) f.Rezkost(1, v, true);
  }
  f.RepaintImg();
}

void hot_air(TForm1& f) {
  Questions q(f);
  Unit1::ld = true;
  const int law = imaging::choose_from_second_list(3, 0);
  if (law < 0) return;
  int dire = 0, duty = 0, amplitude = 0, wavelength = 0, phase = 0;
  if (!q.choice(51, 52, text(110), text(488), text(502), text(503), dire)) return;
  if ((law == 1 || law == 2) && !q.slider(110, text2(24), 0, 100, 50, true, duty)) return;
  if (!q.slider(110, 266, 1, Unit1::bm->Width, 1, false, amplitude)) return;
  if (law != 3) {   // random noise has neither wavelength nor phase
    if (!q.slider(110, 267, 0, 10000, std::min(8 * amplitude, 10000), false, wavelength)) return;
    if (!q.slider(110, 501, 0, 359, 0, false, phase)) return;
  }
  apply(f, [&] { f.Hotair(law, duty, amplitude, wavelength, phase, dire); });
}

void additional_effect(TForm1& f) {
  Unit1::ld = true;
  const int item = canvas::choose_from_list(1, Unit1::aesi, Unit1::aesp);
  if (item < 0) return;
  Questions q(f);
  int v = 0, a = 0, x = 0, y = 0;
  switch (item) {
    case 0:
    case 2: {
      if (!q.uni()) return;
      const bool stars = item == 0;
      const int heading = stars ? 77 : 111;
      if (!q.slider(heading, 75, 0, 100, 98, true, v)) return;
      if (!q.colour(stars ? 8 : 10, stars ? 9 : 11, text(heading), name(7), name(8), false)) return;
      apply(f, [&] {
        if (stars) f.Stars(v, Unit1::istc, Unit1::TCV);
        else f.Snow(v, Unit1::istc, Unit1::TCV);
      });
      return;
    }
    case 1: hot_air(f); return;
    case 3:
      if (!q.uni() || !q.slider(112, 75, 0, 1000, 995, false, v)) return;
      apply(f, [&] { f.Flame(v, text(112)); });
      return;
    case 4:
      if (!q.uni() || !q.slider(113, 75, 0, 1000, 10, false, v)) return;
      apply(f, [&] { f.Flame(v + 1001, text(113)); });
      return;
    case 5: {
      if (!q.uni()) return;
      Unit1::ld = true;
      if (f.GetColorFromPic() < 0) return;   // no colour marked: the last one stays
      int noise = 0, force = 0;
      if (!q.slider(114, 115, 0, 100, 30, true, noise)) return;
      if (!q.choice(12, 13, text(114), text(116), text(117), text(118), a)) return;
      if (!q.slider(114, 75, 0, 1000, 5, false, force)) return;
      apply(f, [&] { f.Combust(force, noise, Unit1::TCV, a == 0); });
      return;
    }
    case 6:
      if (!q.uni()) return;
      apply(f, [&] {
        f.Colorizer(-50, -50, -50);
        f.Cvet(125, 100, 75);
      });
      return;
    case 7:
      if (!q.uni()) return;
      apply(f, [&] { f.Colorizer(-50, -50, -50); });
      return;
    case 8:
      if (!q.uni() || !q.offset(x, y)) return;
      apply(f, [&] { f.Stone(-x, -y); });
      return;
    case 9:
      if (!q.uni() || !q.slider(122, 75, 0, 1000, 100, false, v)) return;
      sharpness(f, v);
      return;
    case 10:
      if (!q.uni() || !q.slider(123, 75, 0, 2000, 100, false, v)) return;
      apply(f, [&] { f.Gluki(v); });
      return;
    case 11:
      if (!q.slider(124, 75, 0, 100, 30, false, v)) return;
      apply(f, [&] { f.Spray(v); });
      return;
    case 12:
      if (!q.uni()) return;
      apply(f, [&] { f.Thermo(); });
      return;
    case 13:
      if (!q.choice(57, 58, text(108), text(759), text(760), text(761), a)) return;
      apply(f, [&] { f.Colorchange(a); });
      return;
    case 14:
      if (!q.uni()) return;
      f.PrepareRGBexchan(text(126));
      Unit1::ld = true;
      if (f.GetRGBexchan() != 0) return;
      apply(f, [&] { f.Exchange(); });
      return;
    case 15:
      // The kernel asks its tone count after the undo point: a cancel leaves the copy equal.
      if (!q.uni()) return;
      apply(f, [&] { f.Blackwhite(); });
      return;
    case 16: colour_wool_loop(f); return;
    default: return;
  }
}

void colour_wool_loop(TForm1& f) {
  Questions q(f);
  if (!q.uni()) return;
  int amount = 10;
  for (;;) {
    if (!q.slider(256, 75, 0, 255, amount, false, amount)) return;
    apply(f, [&] { f.Colorwool(amount); });
    int answer = 0;
    const bool answered = q.choice(25, 26, text(256), text(161), text(162), text(163), answer, true);
    if (answered && answer == 0) return;
    // Rejected or cancelled: the trial goes, and the undo copy keeps it.
    f.DoUndo();
    Application->ProcessMessages();
    if (!answered) return;
  }
}

// Each index of the internal clipboard's plane through the same mapping as the picture's, so
// that both keep their look under the new palette.
void remap_clipboard_to_uni(const fx::Mode& old) {
  TBitmap* plane = Unit1::cbm256;
  core::Image32 values{plane->Width, plane->Height,
                       std::vector<std::uint32_t>(std::size_t(plane->Width) * std::size_t(plane->Height)), {}};
  for (int y = 0; y < plane->Height; ++y) {
    const std::uint32_t* row = plane->row32(y);
    for (int x = 0; x < plane->Width; ++x) values.at(x, y) = (row[x] >> 16) & 255;
  }
  fx::remap_to_uni(values, old, {});
  for (int y = 0; y < plane->Height; ++y) {
    std::uint32_t* row = plane->row32(y);
    for (int x = 0; x < plane->Width; ++x) row[x] = (values.at(x, y) & 255) << 16;
  }
  plane->changed();
}

void to_uni_palette(TForm1& f) {
  if (!Unit1::OldMode) {
    Unit1::ld = true;
    Unit1::MsgBoxExcl(text2(75), text(66));
    return;
  }
  if (f.IsUniPal()) {
    Unit1::ld = true;
    Unit1::MsgBoxExcl(text(67), text(66));
    return;
  }
  Unit1::ld = true;
  if (!f.CallAdaptInterp2()) return;
  f.WriteUndo();
  {
    const imaging::SelRect whole{0, 0, Unit1::bm->Width, Unit1::bm->Height};
    core::ProgressFn progress = imaging::progress_strip(text(96), whole.h - 1);
    Lock lock;
    core::Image32 plane = imaging::read_selection(whole);
    const fx::Mode old = imaging::current_mode();   // reads the old palette until FillPal256
    fx::remap_to_uni(plane, old, progress);
    // Mended: the clipboard's indexes, kept as they were, pointed at other colours of the new
    // palette and its picture changed colours; they are mapped as the picture's are.
    if (Unit1::wascb && Unit1::cbm256) remap_clipboard_to_uni(old);
    imaging::write_selection(whole, plane);
    f.FillPal256();
    f.RecreateWithNewPal();
    if (Unit1::wascb) f.RecreateCBWithNewPal();
  }
  f.refresh_colour_views();
  f.RepaintImg();
}

}  // namespace

void TForm1::N16Click(TObject* Sender) { Image4Click(Sender); }

void TForm1::Image4Click(TObject*) {
  Unit5::curmod = 1;
  Form5->SpinEdit1->Value = Unit1::lasteff;
  Unit1::ld = true;
  const int result = Form5->ShowModal();
  Unit1::lasteff = Form5->SpinEdit1->Value;
  if (result != mrOk) return;
  if (Unit1::step != 0) {
    Unit1::step = 0;
    RepaintImg();
  }
  const canvas::LongJob job(text(96));
  run_effect(*this, Unit1::lasteff);
}
