// TForm1: the Extender, effect 10 of the effects dispatcher: the list of enlargers, their Type
// and background questions, the repeat count, the combined items and the replay of the last
// confirmed configuration for the frame batches; and the kernel call that replaces the picture.
#include <algorithm>

#include "canvas/form1.h"
#include "canvas/picture/picture_limits.h"
#include "canvas/controls/list_choice.h"
#include "canvas/unit1_globals.h"
#include "imaging/effect_access.h"
#include "imaging/extender_kernel.h"
#include "platform/bitmap.h"
#include "platform/image.h"
#include "ui/form12.h"
#include "ui/lg.h"
#include "ui/lg_menu.h"

namespace {

AnsiString text(int id) { return ui::gr_text(id); }

using Lock = imaging::PictureLock;

// Title of an item's dialogs: "Scanline" for item 0, otherwise the item's caption.
AnsiString item_title(int item) { return item == 0 ? text(133) : Lg::Menu(0, item, 5); }

bool asks_type(int item) { return item == 0 || (item >= 19 && item <= 21); }
bool asks_background(int item) {
  return (item >= 0 && item <= 3) || (item >= 5 && item <= 10) || item == 14 || item == 15 || (item >= 19 && item <= 21);
}
bool runs_once(int item) { return item == 5 || (item >= 11 && item <= 13) || (item >= 16 && item <= 18); }

// The samples beside an item's Type and background questions; 0 where it has none.
int type_sample(int item) {
  switch (item) {
    case 0: return 14;
    case 19: return 61;
    case 20: return 59;
    case 21: return 63;
    default: return 0;
  }
}
int background_sample(int item) {
  switch (item) {
    case 0: return 14;   // paired with 16
    case 1: return 33;
    case 2: return 35;
    case 3: return 37;
    case 5: return 39;
    case 6: return 41;
    case 14: return 53;
    case 15: return 55;
    default: return 0;
  }
}

// The configuration of one run, asked or replayed.
struct Config {
  int item = 0;
  int type = 0;
  bool background = false;
  int bg = 0;
  int repeats = 1;
};

// The questions of steps 3 to 8; false when the run stops before the undo point.
bool ask(TForm1& f, Config& c) {
  if (Unit1::press) {
    c.item = Unit1::lastextsi + Unit1::lastextsp;
  } else {
    Unit1::ld = true;
    c.item = canvas::choose_from_list(5, Unit1::lastextsi, Unit1::lastextsp);
    if (c.item < 0) return false;
  }
  if (c.item == 16 && !Unit1::wascb) {
    Unit1::ld = true;
    Unit1::MsgBoxStop(text(678), text(677));
    return false;
  }
  const int item = c.item;
  const bool first = item == 0;   // item 0 keeps its answers one place further on
  if (asks_type(item)) {
    int& stored = first ? Unit1::ras2 : Unit1::ras6;
    if (!Unit1::press) {
      if (const int s = type_sample(item)) f.AttachSamplesShowBvl(s, s + 1);
      const AnsiString title = first ? text(133) : ui::gr2_text(item == 19 ? 37 : item == 20 ? 36 : 38);
      Unit1::ld = true;
      const int answer = f.ShowBvl(title, text(134), text(135), text(136));
      if (answer < 0) return false;
      stored = answer;
    }
    c.type = stored;
  }
  Unit1::istc = false;
  Unit1::TCV = 0;
  if (asks_background(item)) {
    int& choice = first ? Unit1::ras3 : Unit1::ras2;
    int& picked = first ? Unit1::ras4 : Unit1::ras3;
    int& value = first ? Unit1::ras5 : Unit1::ras4;
    if (!Unit1::press) {
      if (const int s = background_sample(item)) f.AttachSamplesShowBvl(s, first ? 16 : s + 1);
      Unit1::ld = true;
      choice = f.ShowBvl(item_title(item), text(137), text(138), ui::fns_text(9));
      if (choice < 0) return false;
      picked = 0;
      if (choice == 1) {
        picked = f.GetColorFromPicXY(0, 0, 1);
        if (picked < 0) return false;
      }
      value = picked == 1 ? Unit1::TCV : 0;
    }
    c.background = choice == 1 && picked == 1;
    c.bg = value;
  }
  c.repeats = 1;
  if (!runs_once(item)) {
    int& stored = first ? Unit1::ras6 : Unit1::ras5;
    if (!Unit1::press) {
      f.PrepareForceEff(item_title(item), text(204), text(205), 1, 10, 1, false);
      Unit1::ld = true;
      stored = std::max(f.GetForceEff(), 0);   // a cancel runs no step
    }
    c.repeats = stored;
  }
  Unit1::istc = c.background;
  Unit1::TCV = c.bg;
  return true;
}

void whole_selection(TForm1& f) { f.ResetSelBorders(); }

// Items 11 to 13: posterise, shrink by div with the Simple method, enlarge again. False when the
// tones question was cancelled or a size was refused.
bool manual_drawing(TForm1& f, int div, int item) {
  Unit1::resmet = 0;
  if (!Unit1::press) {
    f.PrepareForceEff(text(73), text(468), text(469), 2, 255, 128, false);
    Unit1::ld = true;
    const int n = f.GetForceEff();
    Unit1::ras6 = n >= 2 ? 1 : 0;
    if (n >= 2) Unit1::ras7 = n;
  }
  if (Unit1::ras6 != 1) return false;
  whole_selection(f);
  f.CutTones(Unit1::ras7);
  Unit1::nfwi = std::max(1, int(Unit1::bm->Width) / div);
  Unit1::nfhi = std::max(1, int(Unit1::bm->Height) / div);
  f.CreateResizeRasterInt();
  if (item == 12) return f.Scanline(0, false, 0, 8);
  if (!f.Scanline(0, false, 0, 7)) return false;
  return item == 11 || f.Scanline(0, false, 0, 7);
}

// Items 17 and 18: enlarge, then shrink back with the Universal method.
bool pixel_blur(TForm1& f, int item) {
  whole_selection(f);
  if (!f.Scanline(0, false, 0, item == 17 ? 7 : 8)) return false;
  Unit1::resmet = 2;
  const int div = item == 17 ? 2 : 3;
  Unit1::nfwi = std::max(1, int(Unit1::bm->Width) / div);
  Unit1::nfhi = std::max(1, int(Unit1::bm->Height) / div);
  f.CreateResizeRasterInt();
  return true;
}

// Growth of each side by the items that chain two enlargements.
int chained_growth(int item) { return item == 5 || item == 9 ? 4 : item == 10 ? 9 : 1; }

// One repetition of an item; false when it stopped (a refused size ends the run).
bool step(TForm1& f, const Config& c) {
  // A chained item is refused before its first half runs, so a refusal leaves the picture as it was.
  if (const int g = chained_growth(c.item); g > 1) {
    const long long nw = 1LL * g * Unit1::bm->Width, nh = 1LL * g * Unit1::bm->Height;
    if (!canvas::picture_size_fits(nw, nh)) {
      canvas::refuse_picture_size(nw, nh);
      return false;
    }
  }
  switch (c.item) {
    case 5: return f.Scanline(0, c.background, c.bg, 4) && f.Scanline(0, c.background, c.bg, 3);
    case 9: return f.Scanline(0, c.background, c.bg, 7) && f.Scanline(0, c.background, c.bg, 7);
    case 10: return f.Scanline(0, c.background, c.bg, 8) && f.Scanline(0, c.background, c.bg, 8);
    case 11: return manual_drawing(f, 2, 11);
    case 12: return manual_drawing(f, 3, 12);
    case 13: return manual_drawing(f, 4, 13);
    case 17:
    case 18: return pixel_blur(f, c.item);
    default: return f.Scanline(asks_type(c.item) ? c.type : 0, c.background, c.bg, c.item);
  }
}

// The clipboard's mode values for the pixel buffer.
core::Image32 clipboard_values(TForm1& f) {
  const int w = Unit1::cbm->Width, h = Unit1::cbm->Height;
  core::Image32 cb{w, h, std::vector<std::uint32_t>(std::size_t(w) * std::size_t(h)), {}};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) cb.at(x, y) = std::uint32_t(f.GetCB(x, y));
  return cb;
}

}  // namespace

bool TForm1::Scanline(int typ, bool istrans, int tcc, int effn) {
  const int w = Unit1::bm->Width, h = Unit1::bm->Height;
  const bool tiles = effn == 16 && Unit1::wascb && Unit1::cbm;
  if (effn == 16 && !tiles) return false;   // the command has refused an empty clipboard already
  long long nw = 2LL * w, nh = 2LL * h;
  if (effn == 6 || effn == 8 || effn == 20) nw = 3LL * w, nh = 3LL * h;
  if (tiles) nw = 1LL * w * Unit1::cbm->Width, nh = 1LL * h * Unit1::cbm->Height;
  // The enlargement grows fast (the pixel buffer multiplies two sizes): refuse before allocating.
  if (!canvas::picture_size_fits(nw, nh)) {
    canvas::refuse_picture_size(nw, nh);
    return false;
  }
  ZeroBMpointers();
  imaging::ExtenderSpec spec;
  spec.item = effn;
  spec.type = typ;
  spec.background = istrans;
  spec.bg = std::uint32_t(tcc);
  core::Image32 cb;
  if (tiles) {
    cb = clipboard_values(*this);
    spec.clipboard = &cb;
    spec.wfc = std::uint32_t(Unit1::wfc);
    spec.wbc = std::uint32_t(Unit1::wbc);
  }
  const imaging::SelRect whole{0, 0, w, h};
  core::Image32 result = imaging::extend(imaging::read_selection(whole), imaging::current_mode(), spec,
                                         imaging::program_random(), imaging::progress_strip(text(1068), w - 1));
  Unit1::wasn2canc = false;
  if (effn == 6 || effn == 8) {
    N2Click(Image8);
  } else if (effn == 16 || effn == 19 || effn == 20) {
    Unit1::nfwi = result.width;
    Unit1::nfhi = result.height;
    N2Click(Image9);
  } else {
    N2Click(Image7);
  }
  CheckSelBorders();
  ZeroBMpointers();
  const bool made = !Unit1::wasn2canc && Unit1::bm->Width == result.width && Unit1::bm->Height == result.height;
  if (made) imaging::write_selection({0, 0, result.width, result.height}, result);
  ZeroBMpointers();
  ResetSelBorders();
  return made;
}

void TForm1::extender_command() {
  Unit1::extran = false;
  Unit1::wfc = Unit1::FC;
  Unit1::wbc = Unit1::BC;
  if (Unit1::OldMode && !IsUniPal()) {
    Unit1::ld = true;
    Unit1::MsgBoxStop(ui::ert_text(0), ui::ert_text(3));
    return;
  }
  Config c;
  if (!ask(*this, c)) return;
  WriteUndo();
  for (int k = 0; k < c.repeats; ++k) {
    bool going = false;
    {
      Lock lock;
      going = step(*this, c);
    }
    RepaintImg();
    if (!going) break;
    Unit1::extran = true;
  }
}
