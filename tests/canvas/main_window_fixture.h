// A fresh main window with a white picture for the display and drawing-tool tests.
#pragma once
#include <gtest/gtest.h>

#include "canvas/form1.h"
#include "canvas/unit1_globals.h"
#include "platform/bitmap.h"
#include "platform/keyboard.h"
#include "platform/std_controls.h"
#include "support/main_form.h"
#include "ui/lg_helpers.h"

class MainWindowTest : public support::MainWindowFixture {
protected:
  static TForm1* form() { return Unit1::Form1; }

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

  // The switches off as the start-up shows them, black on white, a white 640 x 480 picture.
  void SetUp() override {
    support::MainWindowFixture::SetUp();
    TForm1* f = form();
    for (TPanel* p : {f->Panel5, f->Panel7, f->Panel10, f->Panel11, f->Panel14, f->Panel37}) p->Color = Lg::flagoff;
    f->Panel3->Color = Lg::flagon;
    f->Shape2->Brush->Color = clBlack;
    f->Shape3->Brush->Color = clWhite;
    platform::clear_held_keys();
    make_picture(640, 480);
  }

  void TearDown() override {
    free_all();
    platform::clear_held_keys();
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
