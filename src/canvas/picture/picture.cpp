// src/canvas/picture/picture.cpp: TForm1's picture model: pixel access with its caches, the internal
// clipboard planes and the one-level undo.
#include "canvas/form1.h"
#include "canvas/controls/long_job.h"
#include "canvas/picture/due_undo.h"
#include "canvas/unit1_globals.h"
#include "platform/bitmap.h"
#include "platform/image.h"
#include "platform/std_controls.h"
#include "platform/sysutils.h"
#include "ui/lg.h"
#include "ui/lg_helpers.h"

namespace {

// Undo planes live in hidden image controls; this is their bitmap.
TBitmap* plane_of(TImage* img) { return img->Picture->Bitmap; }

std::uint8_t* row_address(TBitmap* b, int y) { return static_cast<std::uint8_t*>(b->ScanLine[y]); }

// Row-0 address and stride of a plane; a one-row plane steps by -4 x width.
void fill_plane_cache(TBitmap* b, std::intptr_t& first, std::intptr_t& delta) {
  first = reinterpret_cast<std::intptr_t>(row_address(b, 0));
  delta = b->Height >= 2 ? reinterpret_cast<std::intptr_t>(row_address(b, 1)) - first
                         : -4 * std::intptr_t(b->Width);
}

std::uint8_t* picture_pixel(int x, int y) {
  if (Unit1::firstbm == -1) fill_plane_cache(Unit1::bm, Unit1::firstbm, Unit1::deltbm);
  return reinterpret_cast<std::uint8_t*>(Unit1::firstbm + y * Unit1::deltbm + 4 * std::intptr_t(x));
}

std::uint8_t* index_pixel(int x, int y) {
  if (Unit1::firstbm256 == -1) fill_plane_cache(Unit1::bm256, Unit1::firstbm256, Unit1::deltbm256);
  return reinterpret_cast<std::uint8_t*>(Unit1::firstbm256 + y * Unit1::deltbm256 + 4 * std::intptr_t(x));
}

void put_colour(std::uint8_t* p, int c) {
  p[0] = std::uint8_t(c >> 16);
  p[1] = std::uint8_t(c >> 8);
  p[2] = std::uint8_t(c);
  p[3] = 0;
}

int colour_at(const std::uint8_t* p) { return p[2] | (p[1] << 8) | (p[0] << 16); }

// Exchanges the pixels and sizes of two planes without copying them.
void swap_planes(TBitmap* current, TBitmap* copy) {
  TForm1::ZeroBMpointers();
  TBitmap tmp;
  tmp.adopt_pixels(*current);
  current->adopt_pixels(*copy);
  copy->adopt_pixels(tmp);
}

// A blank plane of the given size in an undo image: a new bitmap's settings, then new pixels,
// which start black without being written (a copy of blank pixels would touch every page).
void blank_plane(TImage* img, int wi, int hi) {
  TBitmap* empty = Lg::TBC();
  TBitmap* plane = plane_of(img);
  plane->Assign(empty);
  plane->SetSize(wi, hi);
  Lg::fo(empty);
}

}  // namespace

std::uint8_t* TForm1::PixelRow(TBitmap* b, int y) {
  if (b != Unit1::oldtbi || y != Unit1::oldyc) {
    Unit1::oldpba = row_address(b, y);
    Unit1::oldtbi = b;
    Unit1::oldyc = y;
  }
  return Unit1::oldpba;
}

int TForm1::GetPixelz(TBitmap* b, int x, int y) { return colour_at(PixelRow(b, y) + 4 * x); }

void TForm1::SetPixelz(TBitmap* b, int x, int y, int c) { put_colour(PixelRow(b, y) + 4 * x, c); }

int TForm1::GetPica(int x, int y) {
  if (Unit1::OldMode) return index_pixel(x, y)[2];
  return colour_at(picture_pixel(x, y));
}

void TForm1::SetPica(int x, int y, int c) {
  std::uint8_t* p = picture_pixel(x, y);
  if (Unit1::OldMode) put_colour(index_pixel(x, y), c & 255);
  put_colour(p, GetPalCol(c));
}

int TForm1::GetCB(int x, int y) { return GetPixelz(Unit1::OldMode ? Unit1::cbm256 : Unit1::cbm, x, y); }

void TForm1::SetCB(int x, int y, int c) {
  if (Unit1::OldMode) SetPixelz(Unit1::cbm256, x, y, c & 255);
  SetPixelz(Unit1::cbm, x, y, GetPalCol(c));
}

int TForm1::R(int col) { return Unit1::OldMode ? Unit1::Palette[3 * (col & 255)] : col & 255; }
int TForm1::G(int col) { return Unit1::OldMode ? Unit1::Palette[3 * (col & 255) + 1] : (col >> 8) & 255; }
int TForm1::B(int col) { return Unit1::OldMode ? Unit1::Palette[3 * (col & 255) + 2] : (col >> 16) & 255; }
int TForm1::R24(int col) { return col & 255; }
int TForm1::G24(int col) { return (col >> 8) & 255; }
int TForm1::B24(int col) { return (col >> 16) & 255; }

bool TForm1::IsInBitmap(TBitmap* checkbm, int x, int y) {
  return x >= 0 && y >= 0 && x < checkbm->Width && y < checkbm->Height;
}

int TForm1::NextInt() { return Random(2147483647); }   // the program's one generator

void TForm1::ZeroBMpointers() {
  Unit1::firstbm = -1;
  Unit1::firstbm256 = -1;
  Unit1::oldyc = -1;
}

void TForm1::CreateCB(int wi, int hi) {
  ZeroBMpointers();
  Lg::fo(Unit1::cbm);
  Unit1::cbm = Lg::TBC();
  Unit1::cbm->SetSize(wi, hi);
  if (Unit1::OldMode) {
    Lg::fo(Unit1::cbm256);
    Unit1::cbm256 = Lg::TBC();
    Unit1::cbm256->SetSize(wi, hi);
  }
  Unit1::wascb = true;
}

void TForm1::InitUndo(int wi, int hi) {
  blank_plane(Uimg, wi, hi);
  if (Unit1::wascb) blank_plane(UCimg, Unit1::cbm->Width, Unit1::cbm->Height);
  if (Unit1::OldMode) {
    blank_plane(U256, wi, hi);
    if (Unit1::wascb && Unit1::cbm256) blank_plane(UC256, Unit1::cbm256->Width, Unit1::cbm256->Height);
  }
  Unit1::undo_has_cb = false;   // blank copies hold no clipboard to give back
  Unit1::undo_mode = Unit1::OldMode;
}

void TForm1::WriteUndo() {
  if (Unit1::blockundo) return;
  ZeroBMpointers();
  Unit1::oldtbi = nullptr;
  // In a long job the copies show its progress.
  canvas::assign_in_bands(plane_of(Uimg), Unit1::bm);
  if (Unit1::wascb) canvas::assign_in_bands(plane_of(UCimg), Unit1::cbm);
  if (Unit1::OldMode) {
    Unit1::uPalette = Unit1::Palette;
    canvas::assign_in_bands(plane_of(U256), Unit1::bm256);
    if (Unit1::wascb && Unit1::cbm256) canvas::assign_in_bands(plane_of(UC256), Unit1::cbm256);
  }
  // Whether the point holds a clipboard, so that an undo never swaps in a stale or blank one.
  Unit1::undo_has_cb = Unit1::wascb;
  Unit1::undo_mode = Unit1::OldMode;
}

namespace {
bool g_undo_due = false;
}  // namespace

canvas::DueUndo::DueUndo() { g_undo_due = true; }
canvas::DueUndo::~DueUndo() { g_undo_due = false; }

void canvas::change_begins() {
  if (!g_undo_due) return;
  g_undo_due = false;
  Form1->WriteUndo();
}

void TForm1::DoUndo() {
  swap_planes(Unit1::bm, plane_of(Uimg));
  // The clipboard planes are exchanged only when both sides hold a clipboard: the one in use is
  // never replaced by an undo copy that was not taken from a clipboard.
  const bool swap_cb = Unit1::wascb && Unit1::undo_has_cb;
  if (swap_cb) swap_planes(Unit1::cbm, plane_of(UCimg));
  // A conversion's undo point holds the picture in its other mode: the index plane, palette,
  // mode and colours come back with it, so the picture before the conversion returns whole.
  const bool other_mode = Unit1::undo_mode != Unit1::OldMode;
  if (Unit1::OldMode || other_mode) {
    if (!Unit1::bm256) Unit1::bm256 = Lg::TBC();
    swap_planes(Unit1::bm256, plane_of(U256));
    if (swap_cb && Unit1::cbm256) swap_planes(Unit1::cbm256, plane_of(UC256));
    std::swap(Unit1::Palette, Unit1::uPalette);
  }
  if (other_mode) {
    std::swap(Unit1::OldMode, Unit1::undo_mode);
    std::swap(Unit1::FC, Unit1::undo_fc);
    std::swap(Unit1::BC, Unit1::undo_bc);
    show_mode();
  }
  refresh_colour_views();
  CheckSelBorders();
  AnsiString done;
  Lg::GR(109, done);
  Label23->Caption = done;
  Unit1::firstbm = -1;
  Unit1::firstbm256 = -1;
  Unit1::oldtbi = nullptr;
  RepaintImgZoom();
}
