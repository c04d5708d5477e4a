// Pictures of the windows of the editor, its shared dialogs, the palette and effect windows and
// the file, frame, tile, multibuffer and camera windows, in both languages, for looking at: run
// by hand with MORLINTA_SHOTS=<folder> and --gtest_also_run_disabled_tests.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/form19.h"
#include "canvas/cursor/form24.h"
#include "canvas/display/form10.h"
#include "canvas/form1.h"
#include "canvas/picture/form2.h"
#include "canvas/unit1_globals.h"
#include "formats/form17.h"
#include "formats/form21.h"
#include "formats/form22.h"
#include "formats/form32.h"
#include "formats/form42.h"
#include "imaging/form27.h"
#include "imaging/form3.h"
#include "support/shots.h"
#include "tools/form37.h"
#include "platform/forms.h"
#include "platform/menus.h"
#include "support/all_windows.h"
#include "support/caption_fit.h"
#include "support/program_folder_guard.h"
#include "ui/form12.h"
#include "ui/form13.h"
#include "ui/form14.h"
#include "ui/form15.h"
#include "ui/form16.h"
#include "ui/form18.h"
#include "ui/form20.h"
#include "ui/form29.h"
#include "ui/form33.h"
#include "ui/lg.h"

namespace {
TEST(WindowShots, DISABLED_EditorFilesAndSharedDialogsInBothLanguages) {
  ASSERT_NE(std::getenv("MORLINTA_SHOTS"), nullptr);
  support::TempProgramFolder folder;
  support::all_windows_in_russian();
  TForm* const windows[] = {Form2,  Form3,  Form10, Form12, Form13, Form14, Form15, Form16, Form17,
                            Form18, Form19, Form20, Form21, Form22, Form24, Form27, Form29, Form32, Form33,
                            Form42, Form37};   // the scripted painting window: its key captions beside icons
  for (const char* suffix : {"_ru", "_en"}) {
    if (std::string(suffix) == "_en") Form1->N10Click(Form1->N10);
    support::save_shot(Form1, std::string("TForm1") + suffix);
    for (TForm* f : windows) support::while_shown(f, [f, suffix] { support::save_shot(f, support::form_class(f) + suffix); });
  }
  Form1->English1Click(Form1->English1);
}
}  // namespace
