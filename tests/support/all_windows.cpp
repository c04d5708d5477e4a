/*
 * Puts the program's windows into Russian for suites that inspect them, and drives a single
 * window's modal showing through queued answers.
 */
#include "support/all_windows.h"

#include "app/create_forms.h"
#include "canvas/form1.h"
#include "canvas/unit1_globals.h"
#include "platform/menus.h"
#include "platform/modal_script.h"
#include "ui/lg.h"

namespace support {
void all_windows_in_russian() {
  if (!Form1) app::create_forms();
  Lg::CurLang = Lg2::CurLang = 0;
  Form1->N10->Checked = true;
  Form1->English1->Checked = false;
  Unit1::Recreation();
}

void while_shown(TForm* form, const std::function<void()>& act) {
  platform::clear_modal_answers();
  platform::queue_modal_answer({mrCancel, act, "", 0});
  for (int i = 0; i < 8; ++i) platform::queue_modal_result(mrCancel);
  form->ShowModal();
  // Drops unused spare answers, which would otherwise reply to dialogs of a later test.
  platform::clear_modal_answers();
}
}  // namespace support
