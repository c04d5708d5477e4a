// Pictures of the effect windows for looking at: run by hand with MORLINTA_SHOTS=<folder> and
// --gtest_also_run_disabled_tests under Xvfb (QT_QPA_PLATFORM=xcb), once with MORLINTA_SHOTS_LANG=en
// and once with ru: the windows take their captions when they are made.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "canvas/form1.h"
#include "canvas/unit1_globals.h"
#include "imaging/effect_samples.h"
#include "imaging/form8.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/edits.h"
#include "platform/image_list.h"
#include "platform/image.h"
#include "platform/modal_script.h"
#include "support/main_form.h"
#include "support/program_folder_guard.h"
#include "support/shots.h"
#include "ui/form5.h"
#include "ui/form6.h"
#include "ui/form7.h"
#include "ui/form9.h"
#include "ui/lg.h"
#include "ui/unit9.h"

namespace {

// The next modal window is photographed, then steps run and it ends with result.
void shoot_next(TForm* f, const std::string& name, int result = mrCancel, std::function<void()> steps = {}) {
  platform::queue_modal_answer({result, [f, name, steps, result] {
                                  if (steps) steps();
                                  support::save_shot(f, name);
                                  f->ModalResult = result;
                                },
                                "", 0});
}

void answer(int result, std::function<void()> steps) { platform::queue_modal_answer({result, steps, "", 0}); }

TEST(EffectWindowShots, DISABLED_PickerChoicesAndListsInBothLanguages) {
  ASSERT_NE(std::getenv("MORLINTA_SHOTS"), nullptr);
  support::ModalAnswersGuard answers;
  const char* wanted = std::getenv("MORLINTA_SHOTS_LANG");
  const int lang = wanted && std::string(wanted) == "ru" ? 0 : 1;
  Lg::CurLang = Lg2::CurLang = lang;
  TForm1* f = support::fresh_main_form();
  if (!Unit5::Form5) Application->CreateForm(Unit5::Form5);
  if (!Unit6::Form6) Application->CreateForm(Unit6::Form6);
  if (!Unit7::Form7) Application->CreateForm(Unit7::Form7);
  if (!Unit8::Form8) Application->CreateForm(Unit8::Form8);
  if (!Unit9::Form9) Application->CreateForm(Unit9::Form9);
  Unit1::nfwi = 160, Unit1::nfhi = 120;
  f->N2Click(f->Image9);
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 160; ++x) f->SetPica(x, y, RGB(x * 255 / 159, y * 2, x < 40 && y < 30 ? 200 : 60));
  f->ResetSelBorders();
  {
    const std::string suffix = lang == 0 ? "_ru" : "_en";
    // The effect picker, then a choice with its samples (gradient type).
    shoot_next(Form5, "effect_picker" + suffix, mrOk, [] { Form5->SpinEdit1->Value = 3; });
    shoot_next(Form6, "choice_gradient" + suffix);
    f->Image4Click(nullptr);
    // The additional effects and the colour switch's choice.
    answer(mrOk, [] { Form5->SpinEdit1->Value = 9; });
    shoot_next(Form9, "additional_effects" + suffix, mrOk, [] { Unit9::L.si = 0, Unit9::L.sp = 13; });
    shoot_next(Form6, "choice_colourswitch" + suffix);
    f->Image4Click(nullptr);
    // A slider (stroke weight).
    answer(mrOk, [] { Form5->SpinEdit1->Value = 12; });
    shoot_next(Form7, "slider_stroke" + suffix);
    f->Image4Click(nullptr);
    // The colour picker after a pick, and at the corner.
    shoot_next(Form8, "colour_picker" + suffix, mrCancel, [] { Form8->Panel3Click(nullptr); });
    f->GetColorFromPicXY(30, 20, 0);
    shoot_next(Form8, "colour_picker_corner" + suffix);
    f->GetColorFromPicXY(0, 0, 1);
  }
  EXPECT_EQ(answers.remaining(), 0);

  // Every sample picture on one sheet, 13 to a row.
  TBitmap sheet;
  sheet.SetSize(13 * 52, 5 * 52);
  sheet.Canvas->Brush->Color = clBlack;
  sheet.Canvas->FillRect(TRect(0, 0, sheet.Width, sheet.Height));
  if (f->effimg->Count == 0) imaging::draw_effect_samples(f->effimg);   // drawn when first shown
  for (int n = 0; n < f->effimg->Count; ++n) f->effimg->Draw(sheet.Canvas, (n % 13) * 52, (n / 13) * 52, n);
  sheet.SaveToFile(AnsiString((std::string(std::getenv("MORLINTA_SHOTS")) + "/samples.bmp").c_str()));
}

}  // namespace
