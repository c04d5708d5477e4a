// TForm1: the effects run on the selection, as the dispatcher calls them. Each reads the selection once, runs
// its pure kernel (src/imaging/effects) with the progress strip, and writes the selection back.
#include <utility>

#include "canvas/form1.h"
#include "canvas/unit1_globals.h"
#include "imaging/effect_access.h"
#include "imaging/effects/filters.h"
#include "imaging/effects/generative.h"
#include "imaging/effects/outline.h"
#include "imaging/effects/tone.h"
#include "platform/bitmap.h"
#include "platform/std_controls.h"
#include "ui/form15.h"
#include "ui/form16.h"
#include "ui/lg.h"

namespace fx = imaging::effects;

namespace {

AnsiString text(int id) { return ui::gr_text(id); }
AnsiString text2(int id) { return ui::gr2_text(id); }
AnsiString effect_name(int id) { return ui::ef_text(id); }

// Runs kernel(plane, mode) on the selection: read once, write back once.
template <class Kernel>
void on_selection(Kernel&& kernel) {
  // One rectangle serves both the read and the write, so the result lands on the pixels it was
  // computed from.
  const imaging::SelRect r = imaging::current_selection();
  // With an empty selection the kernel never runs, and a progress strip built inside the kernel
  // lambda is never started either.
  if (r.empty()) return;
  core::Image32 plane = imaging::read_selection(r);
  const fx::Mode mode = imaging::current_mode();
  // The kernel edits the plane in place. The picture is untouched until it returns, so an
  // exception thrown here skips the write-back and leaves the selection as it was.
  kernel(plane, mode);
  imaging::write_selection(r, plane);
}

// Progress per column of the selection.
core::ProgressFn columns(const AnsiString& caption) {
  // The maximum is the index of the last column: a selection 200 columns wide gives 199.
  return imaging::progress_strip(caption, imaging::current_selection().w - 1);
}

}  // namespace

// ---- shared routines

int TForm1::Inten(int valu) { return fx::inten(valu); }
int TForm1::Roten(int valu) { return fx::roten(valu); }
// With ninvmark set this returns a unchanged, and with it clear it returns the opposite of a, so
// one comparison covers both the normal and the inverted mask.
bool TForm1::nma(bool a) { return a == Unit1::ninvmark; }

// The mode is looked up again on each call, and the colour passes through an unsigned cast on the
// way in and an int cast on the way out.
int TForm1::GetColorSumm(int r1, int g1, int b1, int cl) {
  return int(fx::colour_summ(imaging::current_mode(), {r1, g1, b1}, std::uint32_t(cl)));
}
int TForm1::GetColorSumm05(int r1, int g1, int b1, int cl) {
  return int(fx::colour_summ05(imaging::current_mode(), {r1, g1, b1}, std::uint32_t(cl)));
}
int TForm1::GetColorSumm2(int r1, int g1, int b1, int cl) {
  return int(fx::colour_summ2(imaging::current_mode(), {r1, g1, b1}, std::uint32_t(cl)));
}
int TForm1::GetColorSummProp(int r1, int g1, int b1, int c1, int cur, int max) {
  return int(fx::colour_summ_prop(imaging::current_mode(), {r1, g1, b1}, std::uint32_t(c1), cur, max));
}

// ---- tone and filter kernels

void TForm1::Gradient() {
  const int rows = imaging::current_selection().h - 1;
  // The colours and both switches are copied before the selection is read, so the kernel works
  // from one fixed set. The switches count as on only when the globals equal exactly 1.
  const fx::GradientSpec spec{std::uint32_t(Unit1::FC), std::uint32_t(Unit1::BC), Unit1::Aint1 == 1, Unit1::Aint2 == 1};
  const fx::Mask mask = imaging::current_mask();
  on_selection([&](core::Image32& p, const fx::Mode& m) {
    fx::gradient(p, m, spec, mask, imaging::program_random(), imaging::progress_strip(effect_name(3), rows, true));
  });
}

void TForm1::BlurM(int blurpok, int plots, int shif, int blt) {
  on_selection([&](core::Image32& p, const fx::Mode& m) { fx::blur(p, m, blurpok, plots, shif, blt, columns(text(96))); });
}

void TForm1::Rezkost(int blurpok, int plot, bool) {
  // The result is always clamped: the flag only ever arrives set.
  on_selection([&](core::Image32& p, const fx::Mode& m) { fx::sharpen(p, m, blurpok, plot, columns(text(96))); });
}

void TForm1::Bevel(int typ, int rad) {
  const imaging::SelRect r = imaging::current_selection();
  on_selection([&](core::Image32& p, const fx::Mode& m) {
    // The maximum is the last column index plus the last row index: a 100 by 50 selection gives 99
    // + 49 = 148.
    fx::bevel(p, m, typ, rad, imaging::progress_strip(text(101), r.w + r.h - 2));
  });
}

void TForm1::Colorizer(int vr, int vg, int vb) {
  on_selection([&](core::Image32& p, const fx::Mode& m) { fx::colorizer(p, m, vr, vg, vb, columns(text(103))); });
}

void TForm1::Contrast(int valu) {
  on_selection([&](core::Image32& p, const fx::Mode& m) {
    // The means must be taken before fx::contrast runs, because that call rewrites the same plane.
    // Each of the two passes gets its own strip and caption.
    const fx::Rgb mean = fx::channel_means(p, m, columns(text(96)));
    fx::contrast(p, m, valu, mean, columns(text(104)));
  });
}

void TForm1::Yarkost(int valu) {
  on_selection([&](core::Image32& p, const fx::Mode& m) { fx::brightness(p, m, valu, columns(text(105))); });
}

void TForm1::Cvet(int vr, int vg, int vb) {
  on_selection([&](core::Image32& p, const fx::Mode& m) { fx::colour(p, m, vr, vg, vb, columns(text(106))); });
}

void TForm1::Gamma(int valu) {
  on_selection([&](core::Image32& p, const fx::Mode& m) { fx::gamma(p, m, valu, columns(text(107))); });
}

void TForm1::Gluki(int valu) {
  on_selection([&](core::Image32& p, const fx::Mode& m) { fx::visions(p, m, valu, columns(text(123))); });
}

void TForm1::Spray(int valu) {
  // The mode parameter is unnamed because this kernel works without it; on_selection still passes
  // one to each kernel.
  on_selection([&](core::Image32& p, const fx::Mode&) {
    fx::spray(p, std::uint32_t(Unit1::FC), valu, imaging::program_random(), columns(text(124)));
  });
}

void TForm1::Thermo() {
  on_selection([&](core::Image32& p, const fx::Mode& m) {
    // The grey span is measured on the unmodified plane first, since fx::thermo then overwrites
    // the values it was measured from. Both passes share one caption.
    const fx::GreySpan span = fx::grey_span(p, m, columns(text(125)));
    fx::thermo(p, m, span, columns(text(125)));
  });
}

void TForm1::Colorchange(int typ) {
  on_selection([&](core::Image32& p, const fx::Mode&) {
    fx::colour_switch(p, std::uint32_t(Unit1::FC), std::uint32_t(Unit1::BC), typ == 1, columns(text(108)));
  });
}

void TForm1::Exchange() {
  // The three channel choices are copied from Unit16 before the run, so the kernel sees one
  // consistent set.
  const std::array<int, 3> sources{Unit16::cur1, Unit16::cur2, Unit16::cur3};
  on_selection([&](core::Image32& p, const fx::Mode& m) { fx::exchange(p, m, sources, columns(text(126))); });
}

void TForm1::Blackwhite() {
  // The question comes before the selection is read, with the last confirmed answer handed in. A
  // negative answer leaves lastbw as it was, so a cancel does not lose the earlier choice.
  const int tones = imaging::choose_from_second_list(1, Unit1::lastbw);
  if (tones < 0) return;   // cancelled: the picture stays
  Unit1::lastbw = tones;
  on_selection([&](core::Image32& p, const fx::Mode& m) { fx::blackwhite(p, m, tones, columns(text2(20))); });
}

void TForm1::Stone(int ofx, int ofy) {
  const int rows = imaging::current_selection().h - 1;
  on_selection([&](core::Image32& p, const fx::Mode& m) {
    fx::stone(p, m, ofx, ofy, imaging::progress_strip(text(120), rows));
  });
}

// ---- generative kernels

void TForm1::Stars(int force, bool istc, int tc) {
  const int max = imaging::current_selection().h - 3;
  // The mask is built from the arguments here, while Gradient takes current_mask(); only the
  // inversion flag comes from the globals.
  const fx::Mask mask{istc, std::uint32_t(tc), Unit1::ninvmark};
  on_selection([&](core::Image32& p, const fx::Mode& m) {
    fx::stars(p, m, std::uint32_t(Unit1::FC), force, mask, imaging::program_random(),
              imaging::progress_strip(text(77), max, true));
  });
}

void TForm1::Snow(int force, bool istc, int tc) {
  const int max = imaging::current_selection().h - 3;
  const fx::Mask mask{istc, std::uint32_t(tc), Unit1::ninvmark};
  on_selection([&](core::Image32& p, const fx::Mode& m) {
    fx::snow(p, m, std::uint32_t(Unit1::FC), force, mask, imaging::program_random(),
             imaging::progress_strip(text(111), max));
  });
}

void TForm1::Colorwool(int prir) {
  const int rows = imaging::current_selection().h - 1;
  on_selection([&](core::Image32& p, const fx::Mode& m) {
    fx::colour_wool(p, m, prir, imaging::program_random(), imaging::progress_strip(text(256), rows));
  });
}

void TForm1::Hotair(int wavlaw, int wavfill, int valu, int stepa, int faza, int dire) {
  const imaging::SelRect r = imaging::current_selection();
  // The clamp keeps the cast to WaveLaw within 0 to 3: a wavlaw of 7 becomes 3 and -2 becomes 0.
  // Any dire other than 1 gives false.
  const fx::HotAirSpec spec{fx::WaveLaw(std::clamp(wavlaw, 0, 3)), wavfill, valu, stepa, faza, dire == 1};
  on_selection([&](core::Image32& p, const fx::Mode&) {
    // The bar counts columns when dire is 1 and rows otherwise, so a 300 by 200 selection gives
    // 299 or 199.
    fx::hot_air(p, spec, imaging::program_random(), imaging::progress_strip(text(110), (dire == 1 ? r.w : r.h) - 1));
  });
}

void TForm1::Flame(int oslab, const AnsiString& s) {
  const int rows = imaging::current_selection().h - 1;
  on_selection([&](core::Image32& p, const fx::Mode& m) {
    // Heat rows, then colour rows, under the one caption.
    core::ProgressFn strip = imaging::progress_strip(s, rows);
    fx::flame(p, m, std::uint32_t(Unit1::FC), std::uint32_t(Unit1::BC), oslab, imaging::program_random(), strip);
  });
}

void TForm1::Combust(int forc, int nero, int colr, bool wher) {
  // The steps of on_selection are spelled out here so that separate captions can be shown before
  // the read and before the write-back.
  const imaging::SelRect r = imaging::current_selection();
  if (r.empty()) return;
  // The returned progress function is dropped: the call matters only for what it does at once. The
  // same holds for the strip before the write.
  imaging::progress_strip(text(96), 0);
  core::Image32 plane = imaging::read_selection(r);
  const fx::CombustSpec spec{forc, nero, std::uint32_t(colr), wher, Unit1::ninvmark};
  fx::combust(plane, imaging::current_mode(), std::uint32_t(Unit1::FC), std::uint32_t(Unit1::BC), spec,
              imaging::program_random(), imaging::progress_strip(text(114), r.h - 1));
  imaging::progress_strip(text(92), 0);
  imaging::write_selection(r, plane);
}

void TForm1::Bevel3d(int typ, int cur, int max) {
  const int w = imaging::current_selection().w;
  // cur and max count from zero while the caption counts from one: cur 0 with max 4 ends in "1/5".
  const AnsiString caption = text(139) + " " + IntToStr(cur + 1) + "/" + IntToStr(max + 1);
  on_selection([&](core::Image32& p, const fx::Mode& m) {
    fx::bevel3d_step(p, m, std::uint32_t(Unit1::FC), typ, cur, max, imaging::progress_strip(caption, w));
  });
}

void TForm1::Stroke(int wei) {
  const int width = Unit1::bm->Width;
  on_selection([&](core::Image32& p, const fx::Mode&) {
    fx::stroke(p, std::uint32_t(Unit1::FC), std::uint32_t(Unit1::BC), wei, imaging::progress_strip(text(144), width));
  });
}

void TForm1::Glow(int wei, bool shad) {
  fx::GlowSpec spec;
  spec.weight = wei;
  spec.shadow = shad;
  // A shadow is drawn with colour value 0, a glow with the background colour. Only the shadow
  // takes an offset; a glow keeps the defaults of GlowSpec.
  spec.colour = shad ? 0u : std::uint32_t(Unit1::BC);
  if (shad) {
    // The offsets are read from the label captions of Form15, and text that is not a number counts
    // as 0.
    spec.dx = StrToIntDef(Form15->Label14->Caption, 0);
    spec.dy = StrToIntDef(Form15->Label2->Caption, 0);
  }
  spec.only_tc = Unit1::istc;
  spec.tc = std::uint32_t(Unit1::TCV);
  const int width = Unit1::bm->Width;
  const AnsiString caption = text(shad ? 147 : 146);
  struct PassCounter {
    // The destructor clears the pass number on each way out, an exception included. As counter is
    // declared before on_selection is called, this happens after the write-back.
    ~PassCounter() { Unit1::addst = ""; }
  } counter;
  on_selection([&](core::Image32& p, const fx::Mode& m) {
    // Each pass shows its number behind the caption, the bar running over the columns again.
    const fx::PassFn pass = [&](int k, int n) {
      // The suffix has to be set before the strip is restarted on the next line, so that the new
      // strip can show it. Pass 2 of 5 gives " 2/5".
      Unit1::addst = " " + IntToStr(k) + "/" + IntToStr(n);
      imaging::progress_strip(caption, width);
    };
    fx::glow(p, m, std::uint32_t(Unit1::FC), spec, imaging::progress_strip(caption, width), pass);
  });
}
