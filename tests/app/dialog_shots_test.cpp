// Pictures of the number dialog, the IRC settings window and the music generator window for
// looking at: run by hand with MORLINTA_SHOTS=<folder> and --gtest_also_run_disabled_tests under
// Xvfb (QT_QPA_PLATFORM=xcb).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "canvas/form1.h"
#include "music/form23.h"
#include "net/form30.h"
#include "platform/edits.h"
#include "platform/modal_script.h"
#include "support/main_form.h"
#include "support/shots.h"
#include "ui/form13.h"
#include "ui/lg.h"

namespace {
// Puts the number dialog through a two-value and a one-value question and the IRC settings window
// through one modal run, once per language, saving each picture from inside the modal answer
// queued just before the call that opens the window. The music generator window is shown without a
// modal run and pictured once, after the loop, so with language 1 still set. No picture is
// compared; the one assertion stops the run when MORLINTA_SHOTS is not set.
TEST(DialogShots, DISABLED_NumberIrcAndMusicWindowsInBothLanguages) {
  ASSERT_NE(std::getenv("MORLINTA_SHOTS"), nullptr);
  support::fresh_main_form();
  if (!Unit13::Form13) Application->CreateForm(Unit13::Form13);
  if (!Unit30::Form30) Application->CreateForm(Unit30::Form30);
  if (!Unit23::Form23) Application->CreateForm(Unit23::Form23);
  for (int lang : {0, 1}) {
    Lg::CurLang = Lg2::CurLang = lang;
    const std::string suffix = lang == 0 ? "_ru" : "_en";
    const auto text = [](int id) {
      AnsiString s;
      Lg::GR(id, s);
      return s;
    };
    platform::ModalAnswer a;
    a.result = mrCancel;
    a.action = [&] { support::save_shot(Unit13::Form13, "number_two" + suffix); };
    platform::queue_modal_answer(a);
    Unit1::Form1->InputNumbers(1, 2, text(878), text(879), text(880), text(889), text(882));
    // Only the action is replaced; the mrCancel set above serves all three answers.
    a.action = [&] { support::save_shot(Unit13::Form13, "number_one" + suffix); };
    platform::queue_modal_answer(a);
    Unit1::Form1->InputNumber(1, text(25), text(1073), text(1074), text(889));
    Unit30::Form30->Recaption();
    a.action = [&] { support::save_shot(Unit30::Form30, "irc_settings" + suffix); };
    platform::queue_modal_answer(a);
    Unit30::Form30->ShowModal();
  }
  Unit23::Form23->Show();
  support::save_shot(Unit23::Form23, "music_generator");
  Unit23::Form23->Hide();
}
}  // namespace
