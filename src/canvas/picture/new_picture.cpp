// src/canvas/picture/new_picture.cpp: TForm1::N2Click, the new picture in all its variants.
#include <algorithm>
#include <new>

#include "canvas/form1.h"
#include "canvas/controls/long_job.h"
#include "canvas/picture/due_undo.h"
#include "canvas/picture/form2.h"
#include "canvas/picture/picture_limits.h"
#include "canvas/unit1_globals.h"
#include "canvas/picture/unit2_globals.h"
#include "core/builtin_palettes.h"
#include "canvas/window_hooks.h"
#include "platform/bitmap.h"
#include "platform/com_controls.h"
#include "platform/edits.h"
#include "platform/image.h"
#include "platform/menus.h"
#include "platform/std_controls.h"
#include "ui/form12.h"
#include "ui/lg.h"
#include "ui/lg_helpers.h"

namespace {

// What the sending control asks of a new picture.
enum class Variant { First, ModeSwitch, Convert, Double, Triple, Preset, CanvasDialog, RasterDialog, CreateFile };

bool resets_colours(Variant v) {
  return v != Variant::Preset && v != Variant::CanvasDialog && v != Variant::RasterDialog;
}
bool takes_undo(Variant v) {
  return v == Variant::First || v == Variant::ModeSwitch || v == Variant::Convert || v == Variant::CreateFile;
}
bool has_dialog(Variant v) {
  return v == Variant::CanvasDialog || v == Variant::RasterDialog || v == Variant::CreateFile;
}

AnsiString text(int id) {
  AnsiString s;
  Lg::GR(id, s);
  return s;
}

// In a long job (a new picture is one of its own), with its progress.
void fill(TBitmap* b, int colour) {
  const std::uint32_t p = platform::pixel_of(colour);
  const int w = b->Width;
  canvas::in_bands(b->Height, w, [b, w, p](int first, int end) {
    for (int y = first; y < end; ++y) std::fill_n(b->row32(y), w, p);
  });
}

// Planes of the new picture, made before anything changes so that a size that cannot be
// allocated leaves the picture as it was.
struct NewPlanes {
  TBitmap* bm = nullptr;
  TBitmap* imbm = nullptr;
  TBitmap* bm256 = nullptr;
  TBitmap* spare = nullptr;   // room for the undo copies, given back just before they are made
  TBitmap* spare256 = nullptr;
  ~NewPlanes() {
    Lg::fo(bm), Lg::fo(imbm), Lg::fo(bm256), Lg::fo(spare), Lg::fo(spare256);
  }
  bool make(int w, int h, bool index_plane, bool undo) {
    try {
      auto plane = [w, h](TBitmap*& b) {
        b = Lg::TBC();
        b->SetSize(w, h);
      };
      plane(bm);
      plane(imbm);
      if (index_plane) plane(bm256);
      if (undo) {
        plane(spare);
        if (index_plane) plane(spare256);
      }
      return true;
    } catch (const EOutOfMemory&) {
    } catch (const std::bad_alloc&) {
    }
    return false;
  }
};


}  // namespace

namespace canvas {
// A size is refused with a message in the program's message box, the picture staying as it was.
void refuse_picture_size(long long w, long long h) {
  const AnsiString size = AnsiString(w) + " x " + AnsiString(h);
  const AnsiString message = Lg::CurLang == 0
      ? "Невозможно создать рисунок размером "_a + size + ": ширина и высота должны быть не меньше 1, а рисунок должен помещаться в памяти."_a
      : "Cannot create a picture of " + size + ": width and height must be at least 1 and the picture must fit in memory.";
  Unit1::MsgBoxStop(message, text(9));
}
}  // namespace canvas

void TForm1::N2Click(TObject* Sender) {
  Variant v = Variant::CreateFile;
  if (Sender == Image4) v = Variant::First;
  else if (Sender == Image5) v = Variant::ModeSwitch;
  else if (Sender == Image6) v = Variant::Convert;
  else if (Sender == Image7) v = Variant::Double;
  else if (Sender == Image8) v = Variant::Triple;
  else if (Sender == Image9) v = Variant::Preset;
  else if (Sender == Image10) v = Variant::CanvasDialog;
  else if (Sender == Image11) v = Variant::RasterDialog;

  // 1. A new picture always starts with 3D drawing off.
  if (N74->Checked) N74Click(this);

  // 2. Mode and size.
  bool newmode = Unit1::OldMode;
  const int curw = Unit1::bm ? int(Unit1::bm->Width) : 0, curh = Unit1::bm ? int(Unit1::bm->Height) : 0;
  long long w = 640, h = 480;
  switch (v) {
    case Variant::First: newmode = false; break;
    case Variant::ModeSwitch: break;
    case Variant::Convert: w = curw, h = curh; break;
    case Variant::Double: w = 2LL * curw, h = 2LL * curh; break;
    case Variant::Triple: w = 3LL * curw, h = 3LL * curh; break;
    case Variant::Preset: w = Unit1::nfwi, h = Unit1::nfhi; break;
    default: break;
  }

  // 3. The dialog.
  if (has_dialog(v)) {
    Unit1::curgifdelay = 0;
    Unit1::curgifclr = 2;
    Form2->Panel15->Visible = true;
    Unit2::saveprop = false;
    Form2->Panel15->Color = Lg::flagoff;
    if (v == Variant::CreateFile) {
      Form2->Caption = text(9);
      Form2->GroupBox1->Visible = true;
      Form2->GroupBox2->Visible = true;
      Form2->Panel2->Caption = text(17);
      Form2->Height = 501;
    } else {
      Form2->Caption = text(v == Variant::CanvasDialog ? 254 : 255);
      Form2->GroupBox1->Visible = false;
      Form2->GroupBox2->Visible = false;
      Form2->Panel2->Caption = text(85);
      Form2->SpinEdit1->Value = curw;
      Form2->SpinEdit2->Value = curh;
      Form2->Height = 501 - Form2->GroupBox1->Height - Form2->GroupBox2->Height - 8;
    }
    Unit1::wasn2canc = false;
    if (Form2->ShowModal() != mrOk) {
      Unit1::wasn2canc = true;
      ZeroBMpointers();
      CheckMenuItemsForMode();
      return;
    }
    Unit2::saveprop = false;
    w = Form2->SpinEdit1->Value;
    h = Form2->SpinEdit2->Value;
  }

  // A size below one pixel, or one whose planes cannot be allocated, is refused before
  // anything changes (the dialog's fields have no limits).
  const bool to_8bit = v == Variant::CreateFile ? bool(Form2->RadioButton2->Checked) : newmode;
  NewPlanes planes;
  if (w < 1 || h < 1 || w > 2147483647LL || h > 2147483647LL ||
      !planes.make(int(w), int(h), to_8bit, takes_undo(v))) {
    canvas::refuse_picture_size(w, h);
    Unit1::wasn2canc = true;
    ZeroBMpointers();
    return;
  }
  const int nw = int(w), nh = int(h);
  const canvas::LongJob job(text(9));   // unless it is part of another job
  // Filled before anything changes: the window shows the old picture whole while the fill
  // shows its progress.
  fill(planes.bm, 0xFFFFFF);
  canvas::change_begins();

  if (v == Variant::CreateFile) {
    Unit1::curopndfile = AnsiString();
    ShowTitla();
    newmode = to_8bit;
    if (canvas::hooks::palette_mode_changed) canvas::hooks::palette_mode_changed(newmode);
    if (newmode && !Unit1::OldMode && Unit1::wascb) {
      Unit1::wascb = false;
      Lg::fo(Unit1::cbm);
    }
  }

  // 4. Selection, tool state, cursor.
  Unit1::SelX = 0, Unit1::SelY = 0, Unit1::SelW = nw, Unit1::SelH = nh;
  Unit1::step = 0;
  Unit1::kist = false, Unit1::kist2 = false;
  DrawIconTextToTool();
  DrawBrushCross();
  Unit1::cx = 0, Unit1::cy = 0;

  // 5. The picture (filled white above) and the display planes.
  Lg::fo(Unit1::bm);
  Unit1::bm = planes.bm, planes.bm = nullptr;
  Unit1::firstbm = -1;
  const int zoom = StrToIntDef(Label19->Caption, 1);
  Image1->Width = nw * zoom;
  Image1->Height = nh * zoom;
  Lg::fo(Unit1::imbm);
  Unit1::imbm = planes.imbm, planes.imbm = nullptr;

  // 6.-7. The mode and its display.
  if (v != Variant::ModeSwitch && v != Variant::Convert) Unit1::OldMode = newmode;
  ShowUniCC();
  show_mode();   // mode text, the mode icon of Image6 and the File menu items of the mode

  // 8. The palette.
  if (resets_colours(v)) {
    if (v == Variant::CreateFile) {
      if (const core::BuiltinPalette* p = core::find_builtin_palette(Unit2::palres.c_str())) {
        for (int i = 0; i < 768; ++i) Unit1::Palette[i] = (*p->data)[i];
        Unit1::unipalcc = p->uni_size_code;
        TMenuItem* const size_items[6] = {N2562, N1282, N642, N322, N169, N811};
        size_items[Unit1::unipalcc]->Checked = true;
        for (TMenuItem* m : size_items)
          if (m != size_items[Unit1::unipalcc]) m->Checked = false;
      }
    }
    ShowUniCC();
    if (canvas::hooks::palette_replaced) canvas::hooks::palette_replaced();
  }

  // 9. Colours and the index plane.
  if (Unit1::OldMode) {
    if (resets_colours(v)) {
      Unit1::FC = 0;
      Unit1::BC = LastUNIcol();
    }
    Lg::fo(Unit1::bm256);
    Unit1::bm256 = planes.bm256 ? planes.bm256 : Lg::TBC();
    planes.bm256 = nullptr;
    Unit1::bm256->SetSize(nw, nh);
    Unit1::firstbm256 = -1;
    fill(Unit1::bm256, Unit1::BC);
    fill(Unit1::bm, GetPalCol(Unit1::BC));
  } else if (resets_colours(v)) {
    Unit1::FC = 0;
    Unit1::BC = 0xFFFFFF;
  }

  // 10. The undo point holds the finished new picture.
  if (takes_undo(v)) {
    Lg::fo(planes.spare);
    Lg::fo(planes.spare256);
    InitUndo(nw, nh);
    WriteUndo();
  }

  // 11.-13. Colour cells, cursor, display, caches.
  Shape2->Brush->Color = GetPalCol(Unit1::FC);
  Shape3->Brush->Color = GetPalCol(Unit1::BC);
  RecreateCBWithNewPal();
  if (Panel49->Visible) PrepareMP(Unit1::lastshape);
  Unit1::cx = Unit1::cy = Unit1::ocx = Unit1::ocy = 0.5L;
  Unit1::oldtbi = nullptr;
  Unit1::firstbm = -1;
  Unit1::firstbm256 = -1;
  RepaintImgZoom();
}
