// The fixture of the selection suites: a fresh main window, a small picture in either mode, each pixel its own
// value, and the scripted answers of the windows the selection commands show.
#pragma once
#include <gtest/gtest.h>

#include "canvas/form1.h"
#include "canvas/unit1_globals.h"
#include "platform/bitmap.h"
#include "platform/forms.h"
#include "platform/menus.h"
#include "platform/modal_script.h"
#include "platform/std_controls.h"
#include "support/main_form.h"
#include "support/program_folder_guard.h"
#include "text/form11.h"
#include "text/unit11.h"
#include "ui/form12.h"
#include "platform/edits.h"
#include "ui/form5.h"
#include "ui/form6.h"
#include "ui/lg_helpers.h"

class SelectionFixture : public support::FreshMainWindow<testing::TestWithParam<bool>> {
protected:
  TForm1* f = nullptr;
  support::ModalAnswersGuard answers;

  void SetUp() override { start(16, 8); }

  // A fresh main window with the picture of make_picture: the SetUp of every suite built on this.
  void start(int w, int h, bool uni = false) {
    support::FreshMainWindow<testing::TestWithParam<bool>>::SetUp();
    make_picture(w, h, uni);
  }

  // A w by h picture in the mode asked, each pixel its own value, background 0, foreground 1;
  // no clipboard picture, 3D drawing off, the selection the whole picture. With uni the 8-bit
  // palette is the UNI palette of 256 colours.
  void make_picture(int w, int h, bool uni = false) {
    f = Unit1::Form1;
    if (!Form11) Unit11::Form11 = new TForm11(nullptr);
    if (!Unit6::Form6) Application->CreateForm(Unit6::Form6);
    if (!Unit5::Form5) Application->CreateForm(Unit5::Form5);
    Lg::fo(Unit1::cbm);
    Lg::fo(Unit1::cbm256);
    Unit1::wascb = false;
    f->N74->Checked = false;
    f->N2Click(f->Image4);
    Unit1::OldMode = GetParam();
    f->N2Click(f->Image5);
    Unit1::nfwi = w, Unit1::nfhi = h;
    f->N2Click(f->Image9);
    f->InitUndo(w, h);
    Unit1::BC = 0;
    Unit1::FC = 1;
    if (uni && GetParam()) {
      Unit1::unipalcc = 0;
      f->FillPal256();
    }
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) f->SetPica(x, y, value(x, y));
    f->ResetSelBorders();
  }

  // Index (x + 8 y) mod 200 + 2 in 8-bit mode, a colour of its own in 24-bit mode.
  int value(int x, int y) const { return GetParam() ? (x + 8 * y) % 200 + 2 : 0x010203 * (x + 1) + 0x100 * y; }

  void select(int x, int y, int w, int h) { Unit1::SelX = x, Unit1::SelY = y, Unit1::SelW = w, Unit1::SelH = h; }

  // The paste window answers OK with the block's top-left at (x, y), or cancels.
  static void answer_paste(int x, int y, int result = mrOk) {
    platform::queue_modal_answer({result, [x, y] { Unit11::picx = x, Unit11::picy = y; }, "", 0});
  }

  // The two-way choice dialog answers option 0 or 1, or is cancelled (-1).
  static void choose(int option) {
    platform::queue_modal_answer({option < 0 ? mrCancel : mrOk, [option] {
                                    if (option >= 0) Unit6::sela = option;
                                  },
                                  "", 0});
  }

  // The picker of selection commands answers with command n.
  static void pick_command(int n) {
    platform::queue_modal_answer({1, [n] { Form5->SpinEdit1->Value = n; }, "", 0});
  }

  // The text of the next message box; it answers OK.
  static void capture_message(AnsiString& text) {
    platform::queue_modal_answer({1, [&text] { text = Unit12::Form12->Label1->Caption; }, "", 0});
  }

  // Both planes at (x, y) as the mode reads them, and the colour of the picture.
  void expect_pixel(int x, int y, int v) {
    SCOPED_TRACE(testing::Message() << "at " << x << "," << y);
    EXPECT_EQ(f->GetPica(x, y), v);
    EXPECT_EQ(f->GetPixelz(Unit1::bm, x, y), f->GetPalCol(v));
  }
};

