// Pictures of the text tool's windows for looking at: run by hand with
// MORLINTA_SHOTS=<folder> and --gtest_also_run_disabled_tests under Xvfb (QT_QPA_PLATFORM=xcb).
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/bitmap.h"
#include "platform/image.h"
#include "platform/rich_edit.h"
#include "support/main_form.h"
#include "support/shots.h"
#include "text/font_commands.h"
#include "text/form11.h"
#include "text/form25.h"
#include "text/form26.h"
#include "text/mlf_test_font.h"
#include "text/mlfont.h"
#include "text/unit11.h"
#include "ui/lg.h"
#include "ui/lg_helpers.h"

namespace {
// Shows one window, saves its picture under the given name and hides it again. The test below does
// this for both languages, and for the text tool without and with a font file, in text entry and
// in positioning. Nothing in the pictures is checked; they are for the eye. The language and font
// are set before each form is built, and the font of the last pass stays loaded for the font view.
void shot(TForm* f, const std::string& name) {
  f->Show();
  support::save_shot(f, name);
  f->Hide();
}

TEST(TextWindowShots, DISABLED_AllWindowsInBothLanguages) {
  ASSERT_NE(std::getenv("MORLINTA_SHOTS"), nullptr);
  support::fresh_main_form();
  QTemporaryDir dir;
  const std::string font = dir.filePath("a.mlf").toStdString();
  std::ofstream(font, std::ios::binary).write(reinterpret_cast<const char*>(mlf_test::kFont.data()),
                                              std::streamsize(mlf_test::kFont.size()));
  TBitmap picture;
  picture.SetSize(300, 200);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 300; ++x) picture.row32(y)[x] = std::uint32_t((x & 255) << 16 | (y & 255) << 8 | 128);
  // These two forms are global and are created once, unlike TForm11, which is built anew for each
  // pass.
  if (!Unit25::Form25) Application->CreateForm(Unit25::Form25);
  if (!Unit26::Form26) Application->CreateForm(Unit26::Form26);
  for (int lang : {0, 1}) {
    Lg::CurLang = Lg2::CurLang = lang;
    const std::string suffix = lang == 0 ? "_ru" : "_en";
    for (bool mlf : {false, true}) {
      if (mlf) {
        mlfont::LoadMLF(AnsiString(font));
        Unit1::mlfloaded = AnsiString(font);
      } else {
        mlfont::UnloadMLF();
      }
      TForm11 form(nullptr);
      Unit11::firshow = true;
      Unit11::EditMode = true;
      Unit11::pastemode = 0;
      Unit11::RFC = clBlack;
      form.prepare_positioning(&picture, 150, 100);
      // With a font the edit is 282 pixels narrower, and Image22 then moves to stay 9 pixels to
      // its right.
      form.RichEdit1->Width = form.Width - (mlf ? 314 : 32);
      form.Image22->Left = form.RichEdit1->Left + form.RichEdit1->Width + 9;
      form.RichEdit1->Text = mlf ? "AAA\r\nA" : AnsiString::FromUtf8("Привет, Text\r\nвторая строка");
      form.RichEdit1->SelectAll();
      form.RichEdit1->SelAttributes->Size = 18;
      form.FormShow(&form);
      shot(&form, std::string("text_entry") + (mlf ? "_mlf" : "") + suffix);
      // The first confirm switches the window to positioning, which the next picture shows.
      form.Panel2Click(&form);
      shot(&form, std::string("positioning") + (mlf ? "_mlf" : "") + suffix);
      Lg::fo(Unit11::r);
      Lg::fo(Unit11::abmp);
    }
    // The inner loop ends with the font loaded, and the font view is taken before it is unloaded.
    Unit26::cursym = 256;
    Unit26::RFC = clBlack;
    Unit26::RBC = clWhite;
    Unit26::curzoom = 8;
    shot(Unit26::Form26, "font_view" + suffix);
    mlfont::UnloadMLF();
    shot(Unit25::Form25, "font_creator" + suffix);
  }
  Lg::CurLang = Lg2::CurLang = 1;
}
}  // namespace
