// New pictures: every sending control's variant, the dialog's answers, refused sizes, and the
// new-picture dialog's own keys, proportions and palette preview.
#include <gtest/gtest.h>

#include <string_view>
#include <utility>

#include "canvas/form1.h"
#include "canvas/picture/form2.h"
#include "canvas/unit1_globals.h"
#include "canvas/picture/unit2_globals.h"
#include "core/builtin_palettes.h"
#include "canvas/palette/unit3_globals.h"
#include "platform/bitmap.h"
#include "platform/edits.h"
#include "platform/image.h"
#include "platform/keyboard.h"
#include "platform/menus.h"
#include "platform/modal_script.h"
#include "platform/std_controls.h"
#include "support/main_form.h"
#include "support/program_folder_guard.h"
#include "ui/dialog_driving.h"
#include "ui/form12.h"
#include "ui/lg_helpers.h"

namespace {

core::Palette768 marked_palette() {
  core::Palette768 p{};
  for (int i = 0; i < 768; ++i) p[i] = (i * 5 + 3) & 255;
  return p;
}

// An 8-bit picture of 10 x 6 with colours 5 and 9, a marked palette, a small selection and an
// undo point of that picture.
TForm1* known_state() {
  TForm1* f = Unit1::Form1;
  Lg::fo(Unit1::cbm);
  Lg::fo(Unit1::cbm256);
  Unit1::wascb = false;
  Unit1::OldMode = true;
  f->N2Click(f->Image5);
  Unit1::nfwi = 10, Unit1::nfhi = 6;
  Unit1::unipalcc = 0;
  f->N2Click(f->Image9);
  Unit1::Palette = marked_palette();
  Unit1::FC = 5, Unit1::BC = 9;
  f->InitUndo(10, 6);
  f->WriteUndo();
  Unit1::SelX = 1, Unit1::SelY = 1, Unit1::SelW = 2, Unit1::SelH = 2;
  return f;
}

int width() { return Unit1::bm->Width; }

TObject* image_named(TForm1* f, std::string_view name) {
  const std::pair<std::string_view, TObject*> images[] = {
      {"Image4", f->Image4}, {"Image5", f->Image5}, {"Image6", f->Image6}, {"Image7", f->Image7},
      {"Image8", f->Image8}, {"Image9", f->Image9}, {"Image10", f->Image10}, {"Image11", f->Image11}};
  for (const auto& [n, o] : images)
    if (n == name) return o;
  return nullptr;
}
int height() { return Unit1::bm->Height; }

// Answers the next dialog: sets the fields and choices, then confirms.
void answer_dialog(int w, int h, TRadioButton* mode, TRadioButton* palette) {
  platform::queue_modal_answer({mrOk, [=] {
                                  Form2->SpinEdit1->Value = w;
                                  Form2->SpinEdit2->Value = h;
                                  if (mode) mode->Checked = true;
                                  if (palette) palette->Checked = true;
                                },
                                {}, 0});
}

}  // namespace

class NewPicture : public support::MainWindowFixture {};
using NewPictureDialog = NewPicture;

TEST_F(NewPicture, VariantsWithoutDialog) {
  struct Row {
    const char* sender;
    bool eight_bit_before;   // OldMode as the caller leaves it
    int w, h;
    bool eight_bit;
    int fc, bc;
    bool undo_point;         // undo gives back the new picture rather than the 10 x 6 one
  };
  const Row rows[] = {
      {"Image4", true, 640, 480, false, 0, 0xFFFFFF, true},
      {"Image5", true, 640, 480, true, 0, 255, true},
      {"Image5", false, 640, 480, false, 0, 0xFFFFFF, true},
      {"Image6", true, 10, 6, true, 0, 255, true},
      {"Image7", true, 20, 12, true, 0, 255, false},
      {"Image8", true, 30, 18, true, 0, 255, false},
      {"Image9", true, 4, 3, true, 5, 9, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.sender);
    TForm1* f = known_state();
    Unit1::OldMode = r.eight_bit_before;
    Unit1::nfwi = 4, Unit1::nfhi = 3;
    TObject* sender = image_named(f, r.sender);
    ASSERT_NE(sender, nullptr);
    f->N2Click(sender);
    EXPECT_EQ(Unit1::OldMode, r.eight_bit);
    EXPECT_EQ(width(), r.w);
    EXPECT_EQ(height(), r.h);
    EXPECT_EQ(Unit1::FC, r.fc);
    EXPECT_EQ(Unit1::BC, r.bc);
    EXPECT_EQ(Unit1::Palette, marked_palette());   // no variant without the dialog loads one
    EXPECT_EQ(Unit1::SelX, 0);
    EXPECT_EQ(Unit1::SelY, 0);
    EXPECT_EQ(Unit1::SelW, r.w);
    EXPECT_EQ(Unit1::SelH, r.h);
    EXPECT_EQ(Unit1::cx, 0.5L);
    EXPECT_EQ(Unit1::ocy, 0.5L);
    // The planes are filled with the background: white, or its index and palette colour.
    EXPECT_EQ(f->GetPixelz(Unit1::bm, r.w - 1, r.h - 1), f->GetPalCol(Unit1::BC));
    if (r.eight_bit) {
      EXPECT_EQ(f->GetPica(0, 0), Unit1::BC);
      EXPECT_EQ(Unit1::bm256->Width, r.w);
    }
    EXPECT_EQ(Unit1::imbm->Width, r.w);
    f->DoUndo();
    EXPECT_EQ(width(), r.undo_point ? r.w : 10);
  }
}

TEST_F(NewPicture, CreateFileInEightBitModeWithCga4) {
  support::ModalAnswersGuard answers;
  TForm1* f = known_state();
  Unit1::curopndfile = "old.bmp";
  f->ShowTitla();
  answer_dialog(33, 22, Form2->RadioButton2, Form2->RadioButton9);
  f->N2Click(f->N2);
  EXPECT_EQ(answers.remaining(), 0);
  EXPECT_FALSE(Unit1::wasn2canc);
  EXPECT_TRUE(Unit1::OldMode);
  EXPECT_EQ(width(), 33);
  EXPECT_EQ(height(), 22);
  EXPECT_EQ(Unit1::unipalcc, 5);
  EXPECT_TRUE(f->N811->Checked);
  EXPECT_FALSE(f->N2562->Checked);
  const core::Rgb768& cga = *core::find_builtin_palette("palcga4")->data;
  for (int i = 0; i < 768; ++i) ASSERT_EQ(Unit1::Palette[i], cga[i]) << i;
  EXPECT_EQ(Unit3::Palette, cga);
  EXPECT_EQ(Unit1::FC, 0);
  EXPECT_EQ(Unit1::BC, 7);
  EXPECT_EQ(f->GetPica(32, 21), 7);
  EXPECT_EQ(f->GetPixelz(Unit1::bm, 32, 21), 0);   // entry 7 of CGA 4 is black
  EXPECT_EQ(Unit1::curopndfile, "");
  EXPECT_EQ(AnsiString(f->Caption).Pos("old.bmp"), 0);   // the title names no file
  EXPECT_EQ(Unit1::curgifdelay, 0);
  EXPECT_EQ(Unit1::curgifclr, 2);
  EXPECT_EQ(f->Label60->Caption.get(), "8");
  // The undo point holds the finished new picture.
  f->SetPica(0, 0, 1);
  f->DoUndo();
  EXPECT_EQ(f->GetPica(0, 0), 7);
  EXPECT_EQ(Unit1::Palette[3 * 1 + 1], 0xFF);
}

TEST_F(NewPicture, CreateFileInTwentyFourBitModeStillTakesThePalette) {
  support::ModalAnswersGuard answers;
  TForm1* f = known_state();
  f->CreateCB(2, 2);
  answer_dialog(8, 5, Form2->RadioButton1, Form2->RadioButton13);
  f->N2Click(f->N2);
  EXPECT_FALSE(Unit1::OldMode);
  EXPECT_EQ(Unit1::unipalcc, 0);
  EXPECT_EQ(Unit1::Palette[3 * 32 + 2], 0xFF);   // VGA entry 32 is 00 00 FF
  EXPECT_EQ(Unit1::BC, 0xFFFFFF);
  EXPECT_EQ(f->GetPica(7, 4), 0xFFFFFF);
  EXPECT_TRUE(Unit1::wascb);   // only a change to 8 bits drops the clipboard
}

TEST_F(NewPicture, CreateFileFromTwentyFourToEightBitsDropsTheClipboard) {
  support::ModalAnswersGuard answers;
  TForm1* f = known_state();
  Unit1::OldMode = false;
  f->N2Click(f->Image5);
  f->CreateCB(2, 2);
  answer_dialog(8, 5, Form2->RadioButton2, Form2->RadioButton15);
  f->N2Click(f->N2);
  EXPECT_TRUE(Unit1::OldMode);
  EXPECT_FALSE(Unit1::wascb);
  EXPECT_EQ(Unit1::cbm, nullptr);
  EXPECT_EQ(Unit1::unipalcc, 4);
  EXPECT_EQ(Unit1::BC, 15);
}

TEST_F(NewPicture, CancelChangesNothingButTheFlag) {
  support::ModalAnswersGuard answers;
  TForm1* f = known_state();
  platform::queue_modal_result(mrCancel);
  f->N2Click(f->N2);
  EXPECT_TRUE(Unit1::wasn2canc);
  EXPECT_TRUE(Unit1::OldMode);
  EXPECT_EQ(width(), 10);
  EXPECT_EQ(Unit1::FC, 5);
  EXPECT_EQ(Unit1::Palette, marked_palette());
  EXPECT_EQ(Unit1::SelW, 2);
}

TEST_F(NewPicture, CanvasAndRasterDialogsKeepModeColoursAndPalette) {
  support::ModalAnswersGuard answers;
  for (const char* sender : {"Image10", "Image11"}) {
    SCOPED_TRACE(sender);
    TForm1* f = known_state();
    int proposed_w = 0, proposed_h = 0;
    platform::queue_modal_answer({mrOk, [&] {
                                    proposed_w = Form2->SpinEdit1->Value;
                                    proposed_h = Form2->SpinEdit2->Value;
                                    Form2->SpinEdit1->Value = 12;
                                    Form2->SpinEdit2->Value = 7;
                                  },
                                  {}, 0});
    f->N2Click(image_named(f, sender));
    EXPECT_EQ(proposed_w, 10);
    EXPECT_EQ(proposed_h, 6);
    EXPECT_FALSE(Form2->GroupBox1->Visible);
    EXPECT_FALSE(Form2->GroupBox2->Visible);
    EXPECT_EQ(width(), 12);
    EXPECT_EQ(height(), 7);
    EXPECT_TRUE(Unit1::OldMode);
    EXPECT_EQ(Unit1::FC, 5);
    EXPECT_EQ(Unit1::BC, 9);
    EXPECT_EQ(f->GetPica(11, 6), 9);
    EXPECT_EQ(Unit1::Palette, marked_palette());
    EXPECT_EQ(Unit1::SelW, 12);
  }
}

TEST_F(NewPicture, SizesBelowOneOrTooLargeAreRefused) {
  support::ModalAnswersGuard answers;
  const int sizes[][2] = {{0, 5}, {5, -1}, {200000, 200000}};
  for (const auto& s : sizes) {
    SCOPED_TRACE(s[0]);
    TForm1* f = known_state();
    answer_dialog(s[0], s[1], Form2->RadioButton1, nullptr);
    platform::queue_modal_result(mrOk);   // the message box
    f->N2Click(f->N2);
    EXPECT_EQ(answers.remaining(), 0);
    EXPECT_TRUE(Unit1::wasn2canc);
    EXPECT_TRUE(Unit1::OldMode);
    EXPECT_EQ(width(), 10);
    EXPECT_EQ(Unit1::bm256->Width, 10);
    EXPECT_EQ(Unit1::FC, 5);
    EXPECT_EQ(Unit1::Palette, marked_palette());
    EXPECT_NE(Form12->Label1->Caption.get().Pos(AnsiString(s[0]) + " x " + AnsiString(s[1])), 0);
  }
  TForm1* f = known_state();
  Unit1::nfwi = 0, Unit1::nfhi = 4;   // a preset size is checked as well
  platform::queue_modal_result(mrOk);
  f->N2Click(f->Image9);
  EXPECT_EQ(answers.remaining(), 0);
  EXPECT_EQ(width(), 10);
}

TEST_F(NewPictureDialog, KeepProportions) {
  Form2->Show();
  Unit2::saveprop = false;
  Form2->SpinEdit1->Value = 400;
  Form2->SpinEdit2->Value = 300;
  Form2->Panel15Click(Form2->Panel15);
  EXPECT_EQ(Form2->Panel15->Color, Lg::flagon);
  EXPECT_DOUBLE_EQ(Unit2::propk, 0.75);
  Form2->SpinEdit1->Value = 100;
  EXPECT_EQ(Form2->SpinEdit2->Value, 75);
  Form2->SpinEdit1->Value = 1;
  EXPECT_EQ(Form2->SpinEdit2->Value, 1);
  Form2->SpinEdit2->Value = 30;
  EXPECT_EQ(Form2->SpinEdit1->Value, 40);
  WORD q = 'Q';
  Form2->FormKeyUp(Form2, q, TShiftState());
  EXPECT_FALSE(Unit2::saveprop);
  EXPECT_EQ(Form2->Panel15->Color, Lg::flagoff);
  Form2->SpinEdit1->Value = 500;
  EXPECT_EQ(Form2->SpinEdit2->Value, 30);
  Form2->Hide();
}

// Switching proportions on takes height / width; an empty field counts 1, and a width of 0 (or
// letters, which read 0) is an error that leaves the switch off.
TEST_F(NewPictureDialog, KeepProportionsTakesTheRatioOrStaysOff) {
  struct Row { const char* w; const char* h; bool on; double propk; };
  const Row rows[] = {{"400", "300", true, 0.75}, {"", "300", true, 300}, {"400", "", true, 0.0025},
                      {"0", "300", false, 0}, {"q", "300", false, 0}};
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << '"' << r.w << "\" x \"" << r.h << '"');
    Unit2::saveprop = false;
    Unit2::propk = 0;
    Form2->Panel15->Color = Lg::flagoff;
    Form2->SpinEdit1->Text = r.w;
    Form2->SpinEdit2->Text = r.h;
    Form2->Panel15Click(Form2->Panel15);
    EXPECT_EQ(Unit2::saveprop, r.on);
    EXPECT_EQ(Form2->Panel15->Color, r.on ? Lg::flagon : Lg::flagoff);
    if (r.on) { EXPECT_DOUBLE_EQ(Unit2::propk, r.propk); }
  }
  Unit2::saveprop = false;
}

// A retyped side gives the other back with proportions kept (KeepProportions above has the exact
// ratios). The width follows the height by division: 199 / 1.99 is 100 where 199 x (1 / 1.99)
// falls just short of it. The height follows the width by the ratio, exactly when the product is
// a whole number: 199 x (480 / 199) is a hair under 480 in binary.
TEST_F(NewPictureDialog, RetypedSideKeepsTheOther) {
  struct Row { int w, h; bool height_typed; int typed, other; };
  const Row rows[] = {{100, 199, true, 199, 100}, {100, 199, true, 1, 1},  {199, 480, false, 199, 480},
                      {100, 199, false, 101, 200}, {3, 10, false, 1, 3}};
  Form2->Show();
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.w << " x " << r.h << (r.height_typed ? ", height " : ", width ")
                                    << r.typed);
    Unit2::saveprop = false;
    Form2->SpinEdit1->Value = r.w;
    Form2->SpinEdit2->Value = r.h;
    Form2->Panel15Click(Form2->Panel15);
    auto* typed = r.height_typed ? Form2->SpinEdit2 : Form2->SpinEdit1;
    auto* other = r.height_typed ? Form2->SpinEdit1 : Form2->SpinEdit2;
    typed->Text = "";   // emptied first, so that retyping the same number is a change
    typed->Value = r.typed;
    EXPECT_EQ(int(other->Value), r.other);
  }
  Unit2::saveprop = false;
  Form2->Hide();
}

// Q, W and E belong to the dialog: typed with the caret in a size field they act and type nothing.
TEST_F(NewPictureDialog, DialogKeysAreNotTypedIntoTheSizeFields) {
  support::ModalAnswersGuard answers;
  Unit2::saveprop = false;
  Form2->Panel15->Color = Lg::flagoff;
  Form2->SpinEdit1->Value = 400;
  Form2->SpinEdit2->Value = 300;
  dialogs_test::answer(mrAbort, [] {
    ASSERT_TRUE(dialogs_test::active(Form2));
    Form2->SpinEdit1->SetFocus();   // the caret in the width field
    dialogs_test::tap('Q');
    EXPECT_EQ(std::string(Form2->SpinEdit1->Text.get().c_str()), "400");
    EXPECT_TRUE(Unit2::saveprop);
    EXPECT_DOUBLE_EQ(Unit2::propk, 0.75);
    Form2->SpinEdit1->Text = "";
    for (WORD key : {WORD('A'), WORD('8'), WORD('Z'), WORD('0')}) dialogs_test::tap(key);
    EXPECT_EQ(std::string(Form2->SpinEdit1->Text.get().c_str()), "80");   // digits still go in
    EXPECT_EQ(int(Form2->SpinEdit2->Value), 60);
    dialogs_test::tap(VK_ESCAPE);
  });
  EXPECT_EQ(Form2->ShowModal(), mrCancel);
  Unit2::saveprop = false;
}

TEST_F(NewPictureDialog, EnterConfirmsAndEscapeCancels) {
  support::ModalAnswersGuard answers;
  for (const auto& [key, result] : {std::pair{char(13), int(mrOk)}, std::pair{char(27), int(mrCancel)}}) {
    platform::queue_modal_answer({0, [k = key] {
                                    char c = k;
                                    Form2->FormKeyPress(Form2, c);
                                  },
                                  {}, 0});
    EXPECT_EQ(Form2->ShowModal(), result);
  }
}

TEST_F(NewPictureDialog, PreviewShowsTheChosenPaletteInEqualColumns) {
  Form2->RadioButton9->Checked = true;   // CGA 4: four columns of 128
  EXPECT_EQ(Unit2::palres, "palcga4");
  TBitmap* strip = Form2->Image3->Picture->Bitmap;
  ASSERT_EQ(strip->Width, 512);
  ASSERT_EQ(strip->Height, 16);
  EXPECT_EQ(strip->pixel_color(0, 0), 0);
  EXPECT_EQ(strip->pixel_color(127, 15), 0);
  EXPECT_EQ(strip->pixel_color(128, 0), RGB(0, 255, 255));
  EXPECT_EQ(strip->pixel_color(511, 0), RGB(255, 255, 255));
  Form2->RadioButton15->Checked = true;  // ZX Spectrum: 16 columns of 32
  EXPECT_EQ(strip->pixel_color(32, 0), RGB(0, 0, 0xE0));
  Form2->RadioButton3->Checked = true;
  EXPECT_EQ(Unit2::palres, "paluni256");
}
