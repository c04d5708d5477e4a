// src/canvas/palette/palette_model.cpp: the two picture modes and their switch, re-rendering from
// the index planes, the colour cells and the menu items that follow the mode and the UNI palette.
#include <algorithm>

#include "canvas/form1.h"
#include "canvas/controls/long_job.h"
#include "canvas/picture/form2.h"
#include "canvas/picture/index_planes.h"
#include "canvas/unit1_globals.h"
#include "canvas/palette/unit3_globals.h"
#include "canvas/window_hooks.h"
#include "platform/bitmap.h"
#include "platform/com_controls.h"
#include "platform/image.h"
#include "platform/image_list.h"
#include "platform/keyboard.h"
#include "platform/menus.h"
#include "platform/scrolling.h"
#include "platform/std_controls.h"
#include "ui/form12.h"
#include "ui/lg.h"
#include "ui/lg_helpers.h"

namespace {

// Checks one item of a radio group and clears the others, without their OnClick.
void check_only(TMenuItem* chosen, std::initializer_list<TMenuItem*> group) {
  for (TMenuItem* m : group) m->Checked = m == chosen;
}

// A 32 by 32 icon on a transparent ground: the adaptation (flat steps or scattered dots) and
// the mode (a grid of palette cells or a smooth ramp).
TBitmap* icon(int kind) {
  constexpr TColor ground = 0x00FF00FF;
  TBitmap* b = Lg::TBC();
  b->SetSize(32, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      TColor c = ground;
      if (y >= 4 && y < 28 && x >= 2 && x < 30) {
        // x runs from 2 to 29 here, so level covers 0 to 255 exactly: 27 * 255 / 27 = 255 in the
        // last column.
        const int level = (x - 2) * 255 / 27;
        switch (kind) {
          // level / 64 is 0 to 3, which makes four flat steps of 0, 85, 170 and 255.
          case 0: c = RGB(level / 64 * 85, level / 64 * 85, 160); break;               // Simple
          // Along a row the remainder takes all five values in turn, so two pixels of every five
          // are dark, and the y term shifts the pattern from row to row.
          case 1: c = ((x * 7 + y * 13) % 5 < 2) ? RGB(40, 40, 160) : RGB(220, 220, 250); break;   // Super
          // The 28 by 24 area splits into four columns of 7 pixels and four rows of 6, each cell
          // with its own red and green.
          case 2: c = RGB((x - 2) / 7 * 85, (y - 4) / 6 * 85, 128); break;              // 8 bit
          default: c = RGB(level, 255 - level, (y - 4) * 10); break;                    // 24 bit
        }
      }
      b->row32(y)[x] = platform::pixel_of(c);
    }
  return b;
}

void add_icon(TImageList* list, int kind) {
  TBitmap* b = icon(kind);
  // The mask colour has to equal the ground in icon(), or the border around the drawing would show
  // as solid colour.
  list->AddMasked(b, 0x00FF00FF);
  Lg::fo(b);
}

}  // namespace

void TForm1::create_palette_model_controls() {
  PanColExchange = new TPanel(this);
  PanColExchange->Hint = "Ctrl+Left";
  PanColExchange->OnClick = platform::method(this, &TForm1::PanColExchangeClick);
  Image25 = new TImage(this);
  Image25->SetBounds(0, 0, 32, 32);
  Image25->Hint = "Ctrl+U";
  Image25->OnClick = platform::method(this, &TForm1::Image25Click);
  Label59 = new TLabel(this);

  ImageList1 = new TImageList(this);
  ImageList1->Width = 32;
  ImageList1->Height = 32;
  TBitmap* blank = Lg::TBC();
  blank->SetSize(32, 32);
  // The blanks take indexes 0 to 10, so the two icons added next land on 11 and 12, the numbers
  // ChangeUNIIcon draws by. Adding or removing a blank shifts both.
  for (int i = 0; i < 11; ++i) ImageList1->AddMasked(blank, clBlack);   // the other tools' icons
  Lg::fo(blank);
  add_icon(ImageList1, 0);
  add_icon(ImageList1, 1);
  ImageList2 = new TImageList(this);
  ImageList2->Width = 32;
  ImageList2->Height = 32;
  // show_mode relies on this order: index 0 is the 8-bit icon, index 1 the 24-bit one.
  add_icon(ImageList2, 2);
  add_icon(ImageList2, 3);

  for (TMenuItem* m : method_items()) {
    m->RadioItem = true;
    m->GroupIndex = 2;
  }
  UNI1->Checked = true;
  Image6->OnClick = platform::method(this, &TForm1::Image6Click);
  Image6->OnMouseUp = platform::method(this, &TForm1::Image6MouseUp);
  Label60->OnClick = platform::method(this, &TForm1::Label60Click);
  Label60->OnMouseUp = platform::method(this, &TForm1::Label60MouseUp);
  // These calls come last because ChangeUNIIcon draws from ImageList1 into Image25 and Label59,
  // and show_mode takes its bitmap from ImageList2, all created above.
  CheckMenuItemsForMode();
  ChangeUNIIcon();
  show_mode();
}

std::array<TMenuItem*, 10> TForm1::method_items() {
  return {UNI1, Hyper1, N170, N171, N210, N211, N310, N311, N411, N412};
}

// FC and BC hold palette indexes in 8-bit mode and colours in 24-bit mode; GetPalCol turns either
// into a colour for the brush.
void TForm1::repaint_colour_cells() {
  Shape2->Brush->Color = GetPalCol(Unit1::FC);
  Shape3->Brush->Color = GetPalCol(Unit1::BC);
}

void TForm1::refresh_colour_views() {
  repaint_colour_cells();
  // An open minipalette is prepared again for the cell that PrepareMP last recorded in lastshape.
  if (Panel49->Visible) PrepareMP(Unit1::lastshape);
}

void TForm1::show_mode() {
  Label18->Caption = ui::gr_text(Unit1::OldMode ? 42 : 43);
  TBitmap* b = Lg::TBC();
  ImageList2->GetBitmap(Unit1::OldMode ? 0 : 1, b);
  Image6->Picture->Bitmap->Assign(b);
  Lg::fo(b);
  CheckMenuItemsForMode();
}

// Only the colours change: the indexes in bm256 stay and are drawn into bm through the current
// palette. bm256 is dereferenced without a test, so in 8-bit mode the plane must exist before the
// call.
void TForm1::RecreateWithNewPal() {
  if (!Unit1::OldMode) return;
  ZeroBMpointers();
  PrepareProgressBar(ui::gr_text(93), 0, Unit1::bm->Width - 1, 0);
  canvas::render_by_columns(Unit1::Palette, *Unit1::bm256, *Unit1::bm, [this](int x, int) { SetProgressBar(x); });
}

void TForm1::RecreateCBWithNewPal() {
  // cbm256 may be null even in 8-bit mode, so it is tested before it is dereferenced below.
  if (!Unit1::OldMode || !Unit1::wascb || !Unit1::cbm256) return;
  ZeroBMpointers();
  PrepareProgressBar(ui::gr_text(93), 0, Unit1::cbm->Width - 1, 0);
  canvas::render_by_columns(Unit1::Palette, *Unit1::cbm256, *Unit1::cbm, [this](int x, int) { SetProgressBar(x); });
}

// picture is a reference to the caller's pointer because the bitmap is replaced, not redrawn:
// afterwards Unit1::bm or Unit1::cbm points to a new one of the plane's size. Pointers to the old
// bitmap kept elsewhere no longer match.
void TForm1::render_plane_by_rows(TBitmap*& picture, TBitmap* plane) {
  ZeroBMpointers();
  TBitmap* fresh = Lg::TBC();
  fresh->SetSize(plane->Width, plane->Height);
  Lg::fo(picture);
  picture = fresh;
  pb->Min = 0;
  // For a plane of height 0 the limit stays at 0 instead of becoming -1.
  pb->Max = std::max(0, plane->Height - 1);
  Label23->Caption = ui::gr_text(92);
  canvas::render_by_rows(Unit1::Palette, *plane, *picture, [this](int y, int) {
    pb->Position = y;
    show_strip_move(canvas::strip_move_shows(y == 0));   // by time, as the strip's own moves
  });
  ZeroBMpointers();
}

void TForm1::RecreateandPaintBM() {
  if (!Unit1::OldMode) return;
  // SkipRecreate works once: a value of 1 makes this call return without rendering and is reset,
  // so the next call renders again.
  if (Unit1::SkipRecreate == 1) {
    Unit1::SkipRecreate = 0;
    return;
  }
  render_plane_by_rows(Unit1::bm, Unit1::bm256);
  // A caption that is not a number counts as zoom 1. With "3", a picture 200 pixels wide gives an
  // Image1 of 600.
  const int zoom = StrToIntDef(Label19->Caption, 1);
  Image1->Width = Unit1::bm->Width * zoom;
  Image1->Height = Unit1::bm->Height * zoom;
}

void TForm1::RecreateandPaintCB() {
  if (!Unit1::OldMode || !Unit1::wascb || !Unit1::cbm256) return;
  render_plane_by_rows(Unit1::cbm, Unit1::cbm256);
}

void TForm1::CheckMenuItemsForMode() {
  for (TMenuItem* m : {BMP1, GIF1, BMP2, GIF2}) m->Enabled = Unit1::OldMode;
}

void TForm1::ChangeUNIIcon() {
  TBitmap* b = Lg::TBC();
  b->SetSize(32, 32);
  b->Canvas->Brush->Color = Lg::formback;
  b->Canvas->FillRect(Rect(0, 0, 32, 32));
  // While the list draws, its background is the form colour, so the masked ground blends with the
  // fill above; clNone afterwards makes the list transparent again.
  ImageList1->BkColor = Lg::formback;
  ImageList1->Draw(b->Canvas, 0, 0, UNI11->Checked ? 11 : 12);
  ImageList1->BkColor = clNone;
  Label59->Caption = ui::gr_text(UNI11->Checked ? 354 : 355);
  Image25->Picture->Bitmap->Assign(b);
  Lg::fo(b);
}

void TForm1::PanColExchangeClick(TObject*) {
  std::swap(Unit1::FC, Unit1::BC);
  std::swap(Unit3::FC, Unit3::BC);
  // The window's copies are swapped along with the main colours. In 24-bit mode PreparePalette
  // compares RFC and RBC with Unit1::FC and Unit1::BC, and a mismatch would make it leave the grid
  // page and drop its picks.
  std::swap(Unit3::RFC, Unit3::RBC);
  refresh_colour_views();
  RepaintImg();
}

// UNI21 is set to the opposite of UNI11, so one of the two is checked after each click. GetUniCol
// reads UNI11 directly, so the new method applies from its next call.
void TForm1::Image25Click(TObject*) {
  const bool simple = !UNI11->Checked;
  UNI11->Checked = simple;
  UNI21->Checked = !simple;
  ChangeUNIIcon();
}

void TForm1::N68Click(TObject* Sender) { Image25Click(Sender); }

void TForm1::UNI11Click(TObject*) {
  check_only(UNI11, {UNI11, UNI21});
  ChangeUNIIcon();
}

void TForm1::UNI21Click(TObject*) {
  check_only(UNI21, {UNI11, UNI21});
  ChangeUNIIcon();
}

void TForm1::check_method(TMenuItem* item) {
  const std::array<TMenuItem*, 10> all = method_items();
  for (TMenuItem* m : all) m->Checked = m == item;
}

void TForm1::UNI1Click(TObject*) { check_method(UNI1); }
void TForm1::Hyper1Click(TObject*) { check_method(Hyper1); }
void TForm1::N170Click(TObject*) { check_method(N170); }
void TForm1::N171Click(TObject*) { check_method(N171); }
void TForm1::N210Click(TObject*) { check_method(N210); }
void TForm1::N211Click(TObject*) { check_method(N211); }
void TForm1::N310Click(TObject*) { check_method(N310); }
void TForm1::N311Click(TObject*) { check_method(N311); }
void TForm1::N411Click(TObject*) { check_method(N411); }
void TForm1::N412Click(TObject*) { check_method(N412); }

// code must be 0 to 5, its place in sizes; another value would leave no item checked. unipalcc is
// stored first because ShowUniCC reads it for the label.
void TForm1::set_uni_size(int code) {
  Unit1::unipalcc = code;
  TMenuItem* const sizes[6] = {N2562, N1282, N642, N322, N169, N811};
  for (int i = 0; i < 6; ++i) sizes[i]->Checked = i == code;
  ShowUniCC();
  canvas::hooks::call(canvas::hooks::palette_replaced, "palette_replaced");
}

void TForm1::N2562Click(TObject*) { set_uni_size(0); }
void TForm1::N1282Click(TObject*) { set_uni_size(1); }
void TForm1::N642Click(TObject*) { set_uni_size(2); }
void TForm1::N322Click(TObject*) { set_uni_size(3); }
void TForm1::N169Click(TObject*) { set_uni_size(4); }
void TForm1::N811Click(TObject*) { set_uni_size(5); }
// Steps down one code and wraps, so 3 goes to 2 and 0 goes to 5.
void TForm1::N172Click(TObject*) { set_uni_size(Unit1::unipalcc == 0 ? 5 : Unit1::unipalcc - 1); }

void TForm1::step_uni_size() {
  const int code = Unit1::unipalcc;
  // With Ctrl held the code goes up and 5 wraps to 0; otherwise it goes down and 0 wraps to 5.
  set_uni_size(Lg::IsPushed(VK_CONTROL) ? (code == 5 ? 0 : code + 1) : (code == 0 ? 5 : code - 1));
}

void TForm1::set_new_picture_mode_buttons() {
  if (Unit1::OldMode)
    Form2->RadioButton2->Checked = true;
  else
    Form2->RadioButton1->Checked = true;
}

void TForm1::change_mode_clearing() {
  // The mode and Form2's buttons change before N2Click, so that the new-picture step already finds
  // the new mode.
  Unit1::OldMode = !Unit1::OldMode;
  set_new_picture_mode_buttons();
  CheckMenuItemsForMode();
  // With wascb false, RecreateCBWithNewPal and RecreateandPaintCB return at their first test, so
  // neither touches cbm or cbm256 once they are given up.
  Unit1::wascb = false;
  Lg::fo(Unit1::cbm);
  Lg::fo(Unit1::cbm256);
  ZeroBMpointers();
  N2Click(Image5);
  show_mode();
  show_palette_page_of_mode();
}

void TForm1::show_palette_page_of_mode() {
  canvas::hooks::call(canvas::hooks::palette_mode_changed, "palette_mode_changed", Unit1::OldMode);
}

// Saves the picture, palette and colours, makes a new picture in the other mode and copies the
// saved pixels into it. Going to 8-bit, GetPalPicFrom24 then works out the index plane; going to
// 24-bit, the rendered pixels are already the result. The saved state ends up as the undo point.
void TForm1::convert_picture_mode() {
  // A key typed during the conversion (a save, say) would otherwise run on the half-made planes.
  const TApplication::InputHold hold;
  // What the undo point gives back afterwards: the picture as it was, in its own mode.
  const bool mode_before = Unit1::OldMode;
  // Every copy of the conversion moves the strip, from the first on.
  const canvas::LongJob job(ui::gr_text(mode_before ? 96 : 87));
  const int fc_before = Unit1::FC, bc_before = Unit1::BC;
  const core::Palette768 palette_before = Unit1::Palette;
  // Real copies are needed, not pointers, because the new-picture step below replaces the contents
  // of bm and bm256.
  TBitmap* picture_before = Lg::TBC();
  canvas::assign_in_bands(picture_before, Unit1::bm);
  TBitmap* plane_before = nullptr;
  if (mode_before && Unit1::bm256) {
    plane_before = Lg::TBC();
    canvas::assign_in_bands(plane_before, Unit1::bm256);
  }

  // Read while the old mode is still set. Only a conversion to 8-bit with a match code from
  // kCurrentExact up keeps the present palette.
  const bool keep_palette = !mode_before && checked_match_code() >= canvas::kCurrentExact;
  Unit1::OldMode = !mode_before;
  Unit1::wascb = false;
  set_new_picture_mode_buttons();
  CheckMenuItemsForMode();
  N2Click(Image6);
  ZeroBMpointers();
  canvas::assign_in_bands(Unit1::bm, picture_before);
  if (Unit1::OldMode) {
    if (keep_palette) {
      // Has to come before GetPalPicFrom24, so that the pixels are matched against the kept
      // palette and not one left by the new-picture step.
      Unit1::Palette = palette_before;
      for (int i = 0; i < 768; ++i) Unit3::Palette[i] = std::uint8_t(Unit1::Palette[i]);
    }
    GetPalPicFrom24(Unit1::bm, Unit1::bm256);
    refresh_colour_views();
  } else {
    Unit1::curopndfile = AnsiString();
    ShowTitla();
  }
  Lg::fo(Unit1::cbm);
  Lg::fo(Unit1::cbm256);
  ZeroBMpointers();
  show_mode();
  RepaintImg();
  show_palette_page_of_mode();

  // A conversion used to leave the blank picture of its new-picture step as the undo point.
  write_undo_point_of(picture_before, plane_before, palette_before, mode_before, fc_before, bc_before);
  // Both copies must last until the undo point has been written from them. plane_before is still
  // null here when the picture came from 24-bit mode.
  Lg::fo(picture_before);
  Lg::fo(plane_before);
}

void TForm1::write_undo_point_of(const TBitmap* picture, const TBitmap* plane, const core::Palette768& pal,
                                 bool mode, int fc, int bc) {
  // While undo is blocked, the earlier undo point stays whole; nothing of it is changed.
  if (Unit1::blockundo) return;
  ZeroBMpointers();
  Unit1::oldtbi = nullptr;
  canvas::assign_in_bands(Uimg->Picture->Bitmap, picture);
  TBitmap* u256 = U256->Picture->Bitmap;
  if (plane) {
    canvas::assign_in_bands(u256, plane);
  } else {
    // A 24-bit picture has no index plane, so U256 only gets the matching size and its pixels are
    // not filled from anything here.
    u256->SetSize(picture->Width, picture->Height);
  }
  Unit1::uPalette = pal;
  Unit1::undo_has_cb = false;
  Unit1::undo_mode = mode;
  Unit1::undo_fc = fc;
  Unit1::undo_bc = bc;
}

// A left click changes the mode and starts a new picture, while a right click, handled in
// Image6MouseUp, converts the present one. Any answer but 6 leaves everything as it was.
void TForm1::Image6Click(TObject*) {
  if (Unit1::MsgBoxYesNo(ui::gr_text(88) + " " + ui::gr_text(91), ui::gr_text(89)) != 6) return;
  change_mode_clearing();
}

void TForm1::N24bpp8bpp1Click(TObject* Sender) { Image6Click(Sender); }
void TForm1::Label60Click(TObject* Sender) { Image6Click(Sender); }

void TForm1::Image6MouseUp(TObject*, TMouseButton Button, TShiftState, int, int) {
  if (Button == mbMiddle) {
    step_uni_size();
    return;
  }
  // The left button stops here because Image6Click already handles it through OnClick.
  if (Button != mbRight) return;
  // The question names the mode to go to, so texts 42 and 43 are chosen the other way round from
  // show_mode.
  const AnsiString q = ui::gr_text(90) + " " + ui::gr_text(Unit1::OldMode ? 43 : 42) + " ? " + ui::gr_text(91);
  if (Unit1::MsgBoxYesNo(q, ui::gr_text(89)) != 6) return;
  // Only the way to 8-bit needs an adaptation choice. When CallAdaptInterp returns false, the
  // conversion ends before any state has changed.
  if (!Unit1::OldMode && !CallAdaptInterp()) return;
  convert_picture_mode();
}

// The menu item passes the right button, so it takes the same path of question and conversion as a
// right click on the icon.
void TForm1::N24bpp8bpp2Click(TObject* Sender) { Image6MouseUp(Sender, mbRight, TShiftState(), 0, 0); }

void TForm1::Label60MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
  Image6MouseUp(Sender, Button, Shift, X, Y);
}
