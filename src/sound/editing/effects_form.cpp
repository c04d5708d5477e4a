// src/sound/editing/effects_form.cpp: TForm31's Effects menu: the questions of each effect, its
// undo point and the run of its kernel on the working stream; random and echo paste.
#include <algorithm>
#include <cmath>
#include <functional>

#include "canvas/form1.h"
#include "platform/edits.h"
#include "platform/sysutils.h"
#include "sound/ask.h"
#include "sound/editing/effects.h"
#include "sound/editing/movement.h"
#include "sound/editing/working_stream.h"
#include "sound/form31.h"
#include "sound/store/work_files.h"
#include "sound/window_hooks.h"
#include "ui/form12.h"
#include "ui/form13.h"
#include "ui/lg.h"
#include "ui/lg_menu.h"

namespace {
// Runs the sound effects on the selected frames: a menu choice leads to its questions, and the
// answers go to a kernel that works on the sound inside one run_edit call. Answers are kept in
// Unit31 as the next defaults, and cancelling a question returns before any edit starts. Most
// effects go through run_effect, which shows the result afterwards. The repeated pastes instead
// drive pastesnd1Click in a loop, steering it through Unit31 globals that are put back at the end.
AnsiString G(int id) { return ui::gr_text(id); }

// The force dialog: the value, or below min on cancel.
int ask_force(const AnsiString& title, const AnsiString& s1, const AnsiString& s2, int min, int max, int cur, bool perc) {
  Unit1::Form1->PrepareForceEff(title, s1, s2, min, max, cur, perc);
  return Unit1::Form1->GetForceEff();
}

void pass_caption(int k, int n) { Form31->Caption = G(473) + " (" + IntToStr(k) + "/" + IntToStr(n) + ")"; }

// blocks(progress): the effect as a block edit of frames up to last, or an empty one.
using MakeBlocks = std::function<sound::BlockEdit(const sound::EditProgress&)>;

// Kernel is called with the store that on_working_blocks picks, so it must be generic over the
// store type. Without blocks an empty BlockEdit is passed, and last stays -1.
template <class Kernel>
void run_effect(TForm31* f, Kernel kernel, std::int64_t last = -1, const MakeBlocks& blocks = {}) {
  f->run_edit([&] {
    sound::ProgressStrip strip;
    // Made inside the edit and outside the block edit, because amplify_blocks and reverse_blocks
    // need progress to outlive them.
    const sound::EditProgress progress = sound::strip_progress(strip);
    sound::on_working_blocks(f, last, blocks ? blocks(progress) : sound::BlockEdit(), [&](auto& s) { kernel(s, progress); });
  });
  f->Caption = G(473);
  f->LoadAndShowTempWAV();
}
}  // namespace

void TForm31::effects1Click(TObject*) {
  const sound::OperationGuard guard;
  if (!guard.active()) return;
  sound::EffectRange r;
  // The selection ends can be in either order, while the kernels need ss <= sf.
  r.ss = std::min(Unit31::selstart, Unit31::selfinish);
  r.sf = std::max(Unit31::selstart, Unit31::selfinish);
  r.selchan = Unit31::selchan;
  r.bits = Unit31::bitspersample;
  const int item = sound::ask_menu(53, Unit31::lasteffi, Unit31::lasteffp);
  switch (item) {
    case 0: {   // Amplify/Fade
      Unit13::volmode = true;
      const bool ok = Unit1::Form1->InputNumbers(Unit31::oldvola2, Unit31::oldvola3, G(883), G(876), G(877), G(881), G(882));
      // Cleared before the cancel check, so that a cancelled dialog doesn't leave the mode on.
      Unit13::volmode = false;
      if (!ok) return;
      Unit31::vola2 = Unit31::oldvola2 = Form13->SpinEdit1->Value;
      Unit31::vola3 = Unit31::oldvola3 = Form13->SpinEdit2->Value;
      const int a = Unit31::vola2, b = Unit31::vola3;
      // The block edit must give the same bytes as the kernel, since either may do the work. At 16
      // bits, bits / 8 passes 2 bytes per sample.
      run_effect(this, [&](auto& s, const sound::EditProgress& p) { sound::amplify(s, r, a, b, p); }, r.sf,
                 [&](const sound::EditProgress& p) { return sound::amplify_blocks(r, a, b, r.bits / 8, p); });
      return;
    }
    case 1: {   // Filter
      const int kind = sound::ask_menu(57, Unit31::blrtypei, Unit31::blrtypep);
      if (kind < 0) return;
      if (kind == 2) {
        run_effect(this, [&](auto& s, const sound::EditProgress& p) { sound::cut_dc(s, r, p); });
        return;
      }
      const AnsiString name = Lg::Menu(0, kind, 57);
      // Cancel comes back as a value below the minimum, so each check compares with the minimum
      // passed here: 2 for the window, 0 for the force, 1 for the passes.
      const int n = ask_force(G(73), name, G(884), 2, 10000, Unit31::blrcore, false);
      if (n < 2) return;
      Unit31::blrcore = n;
      const int force = ask_force(G(73), name, G(75), 0, 100, Unit31::blrforce, true);
      if (force < 0) return;
      Unit31::blrforce = force;
      const int passes = ask_force(G(895), G(204), G(205), 1, 100, Unit31::blrrpt, false);
      if (passes < 1) return;
      Unit31::blrrpt = passes;
      run_effect(this, [&](auto& s, const sound::EditProgress& p) {
        // Each pass filters the output of the one before, all within one edit. With n = 5 the
        // window is i - 2 to i + 2; for a sample of 100, a window mean of 60 and force 50, low
        // gives 80 and high gives 120.
        for (int k = 1; k <= passes; ++k) {
          pass_caption(k, passes);
          sound::emphasis(s, r, n, force, kind == 0, p);
        }
      });
      return;
    }
    case 2: {   // Noise cut
      int level = 0;
      if (!sound::ask_number(Unit31::oldnoiselvl, 885, 886, 887, G(888), level)) return;
      Unit31::oldnoiselvl = level;
      const int passes = ask_force(G(900), G(204), G(205), 1, 100, Unit31::noiserpt, false);
      if (passes < 1) return;
      Unit31::noiserpt = passes;
      run_effect(this, [&](auto& s, const sound::EditProgress& p) {
        // Later passes see samples already softened. At level 10, a sample of 4 between 0 and 2
        // has mean 2 and weight 60, so it becomes 2; a sample of 10 has weight 0 and stays.
        for (int k = 1; k <= passes; ++k) {
          pass_caption(k, passes);
          sound::noise_cut(s, r, level, p);
        }
      });
      return;
    }
    case 3: repeat_paste(false); return;
    case 4: repeat_paste(true); return;
    case 5: {   // Math
      const int m = sound::ask_menu(66, Unit31::lastmati, Unit31::lastmatp);
      if (m < 0) return;
      // The menu index is the item math_value switches on, and anything above 2 negates. Negating
      // -128 gives 128, which the clamp brings back to 127.
      run_effect(this, [&](auto& s, const sound::EditProgress& p) { sound::math_map(s, r, m, p); });
      return;
    }
    case 6:
      run_effect(this, [&](auto& s, const sound::EditProgress& p) { sound::reverse(s, r, p); }, r.sf,
                 [&](const sound::EditProgress& p) { return sound::reverse_blocks(r, p); });
      return;
    case 7: source_movement(r); return;
    default: return;
  }
}

void TForm31::source_movement(const sound::EffectRange& r) {
  // Needs more than one frame, two channels and selchan 1; anything else gets a message and no
  // edit.
  if (r.sf == r.ss || Unit31::numchan != 2 || r.selchan != 1) {
    Unit1::MsgBoxStop(G(1001), G(1000));
    return;
  }
  if (!sound::hooks::choose_source_path || !sound::hooks::source_path_point) return;
  // The path is settled before the edit starts; the kernel then gets its points through pos.
  if (!sound::hooks::choose_source_path(int(r.sf - r.ss + 1), Unit31::discrfreq)) return;
  sound::MovementRange m;
  m.ss = r.ss;
  m.sf = r.sf;
  m.rate = Unit31::discrfreq;
  m.bits = r.bits;
  auto pos = [](std::int64_t k, double& x, double& y) { sound::hooks::source_path_point(k, x, y); };
  run_effect(this, [&](auto& s, const sound::EditProgress& p) { sound::move_source(s, m, pos, p); });
}

void TForm31::repeat_paste(bool echo) {
  if (!Unit31::wasclip || !sound::work_exists("waveclip.tmp")) {
    Unit1::MsgBoxStop(G(310), G(311));
    return;
  }
  const int count = echo ? ask_force(G(897), G(204), G(205), 1, 10000, Unit31::gridrpt, false)
                         : ask_force(G(896), G(204), G(205), 1, 10000, Unit31::randrpt, false);
  if (count < 1) return;
  (echo ? Unit31::gridrpt : Unit31::randrpt) = count;
  const musins& c = Unit31::waveclip;
  sound::PasteParams span;
  span.clip_frames = c.mlength;
  span.clip_rate = c.discrfreq;
  span.sound_rate = Unit31::discrfreq;
  const std::int64_t d = sound::paste_span(span);
  const std::int64_t ss = std::min(Unit31::selstart, Unit31::selfinish);
  const std::int64_t sf = std::max(Unit31::selstart, Unit31::selfinish);
  std::int64_t gap = 0;
  int fading = 0;
  if (echo) {
    const int how = sound::ask_menu(58, Unit31::gridstepofi, Unit31::gridstepofp);
    if (how < 0) return;
    int v = 0;
    if (how < 2) {
      if (!sound::ask_number(Unit31::gridstep, 891, 892, how == 0 ? 1036 : 893, G(889), v)) return;
      Unit31::gridstep = v;
    } else {
      // The step is stored in frames, but these choices ask for milliseconds. Both conversions
      // round down: at 44100 Hz, 100 frames are offered as 2 ms, and accepting that stores 88.
      const int start = int(std::floor((long double)Unit31::gridstep / std::max(1, Unit31::discrfreq) * 1000));
      if (!sound::ask_number(start, 891, 892, how == 2 ? 1037 : 894, G(890), v)) return;
      Unit31::gridstep = int(std::floor((long double)v / 1000 * Unit31::discrfreq));
    }
    gap = Unit31::gridstep;
    // For these choices the step runs from start to start, so the span is taken off; otherwise it
    // is already the gap. With a span and clip length of 1000, a step of 1500 starts pastes 1500
    // frames apart here and 2500 apart otherwise. A step shorter than the span makes the gap
    // negative, so pastes overlap.
    if (how == 0 || how == 2) gap -= d;
    fading = ask_force(G(897), G(898), G(899), 0, 100, Unit31::gridperc, true);
    if (fading < 0) return;
    Unit31::gridperc = fading;
  }
  const std::int64_t c0 = Unit31::curpos;
  // Kept fractional, so that rounding doesn't add up over many pastes.
  const long double clip_len = (long double)c.mlength / std::max(1, c.discrfreq) * Unit31::discrfreq;
  Unit31::masspaste = true;
  Unit31::gridfade = 100;
  // All the pastes are one edit: one undo point, and a paste that fails puts back the sound from
  // before the first.
  run_edit([&] {
    for (int k = 1; k <= count; ++k) {
      pass_caption(k, count);
      Unit31::randpast = k > 1;
      if (echo) {
        // Measured from c0 each time, not from the last paste; the small addend keeps a product
        // just under a whole frame from losing one.
        Unit31::curpos = c0 + std::int64_t(std::floor((clip_len + gap) * (k - 1) + 0.00001L));
      } else {
        // Mended: a clipboard longer than the selection pastes at the selection start.
        const std::int64_t room = sf - ss + 1 - d;
        // A selection of 5000 frames and a span of 1000 give a room of 4000.
        Unit31::curpos = ss + (room > 0 ? Random(int(room)) : 0);
      }
      pastesnd1Click(this);
      // Mended: cancelling the first paste's questions ends the effect with nothing changed and
      // no undo point made.
      if (!m_pasted) {
        // A stop at a later paste keeps the ones already made.
        if (k == 1) restore_before_edit();
        break;
      }
      // A fading of 30 gives 100, 70, 40, 10, then 0.
      if (echo) Unit31::gridfade = std::max(0, Unit31::gridfade - fading);
    }
  });
  Unit31::gridfade = 100;
  Unit31::randpast = false;
  Unit31::masspaste = false;
  // The pastes moved the cursor, so it goes back to where it was.
  Unit31::curpos = c0;
  Caption = G(473);
  LoadAndShowTempWAV();
}
