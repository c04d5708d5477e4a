// A main window with a white picture for the display and drawing-tool tests; every Unit1
// global these tests touch is put back afterwards.
#pragma once
#include <gtest/gtest.h>

#include "canvas/form1.h"
#include "canvas/unit1_globals.h"
#include "platform/bitmap.h"
#include "platform/keyboard.h"
#include "platform/std_controls.h"
#include "ui/lg_helpers.h"

class MainWindowTest : public testing::Test {
protected:
  static TForm1* form() {
    static TForm1* f = [] {
      auto* made = new TForm1(nullptr);
      Unit1::Form1 = made;
      return made;
    }();
    return f;
  }

  // A w by h picture of colour (24-bit mode), the selection the whole picture, cursor at 0.5.
  void make_picture(int w, int h, TColor colour = clWhite) {
    free_all();
    Unit1::bm = Lg::TBC();
    Unit1::bm->SetSize(w, h);
    fill(Unit1::bm, colour);
    Unit1::SelX = 0;
    Unit1::SelY = 0;
    Unit1::SelW = w;
    Unit1::SelH = h;
  }

  static void fill(TBitmap* b, TColor c) {
    for (int y = 0; y < b->Height; ++y)
      for (int x = 0; x < b->Width; ++x) b->row32(y)[x] = platform::pixel_of(c);
  }

  void SetUp() override {
    TForm1* f = form();
    f->Label19->Caption = "1";
    f->Label5->Caption = "1";
    for (TPanel* p : {f->Panel5, f->Panel7, f->Panel10, f->Panel11, f->Panel14, f->Panel37}) p->Color = Lg::flagoff;
    f->Panel3->Color = Lg::flagon;
    f->Shape2->Brush->Color = clBlack;
    f->Shape3->Brush->Color = clWhite;
    platform::clear_held_keys();
    Unit1::cx = Unit1::cy = 0.5L;
    Unit1::ocx = Unit1::ocy = -1;
    Unit1::lkcx = Unit1::lkcy = -1;
    Unit1::lmx = Unit1::lmy = -10000;
    Unit1::Instr = 0;
    Unit1::step = 0;
    Unit1::OldMode = false;
    Unit1::FC = 0;
    Unit1::BC = 0xFFFFFF;
    Unit1::layoutnum = 0;
    Unit1::metkacount = 0;
    Unit1::pka = 100000;
    Unit1::transopt = 0;
    Unit1::pstyl = 0;
    Unit1::roundval = 0;
    Unit1::beamlen = 0;
    Unit1::bugangle = 0;
    Unit1::z3d = 0;
    Unit1::ld = Unit1::lockd = Unit1::repfull = Unit1::beamcur = false;
    if (!Unit1::zoompic) {   // made by the window's creation at start-up
      Unit1::zoompic = Lg::TBC();
      Unit1::zoompic->SetSize(111, 111);
    }
    make_picture(640, 480);
  }

  void TearDown() override {
    free_all();
    platform::clear_held_keys();
    Unit1::OldMode = false;
  }

  static void free_all() {
    for (TBitmap** b : {&Unit1::bm, &Unit1::bm256, &Unit1::imbm, &Unit1::compbm, &Unit1::cbm, &Unit1::cbm256})
      Lg::fo(*b);
    Unit1::wascb = false;
    Unit1::oldtbi = nullptr;
    Unit1::firstbm = Unit1::firstbm256 = -1;
  }

  static TColor px(const TBitmap* b, int x, int y) { return b->pixel_color(x, y); }
};
