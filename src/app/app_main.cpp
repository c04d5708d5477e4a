// Program entry: the application titled "Morlinta Vestrel", all windows, the message loop.
#include "app/app_main.h"

#include <cstdlib>
#include <ctime>

#include "app/create_forms.h"
#include "app/form4.h"
#include "app/wiring.h"
#include "canvas/form1.h"
#include "canvas/unit1_globals.h"
#include "music/form23.h"
#include "platform/base/cp1251.h"
#include "platform/forms.h"
#include "platform/image.h"
#include "platform/modal_script.h"
#include "platform/base/plane_memory.h"
#include "platform/base/program_folder.h"
#include "platform/sysutils.h"
#include "platform/timer.h"
#include "sound/store/work_files.h"
#include "ui/program_state.h"

namespace app {
namespace {
// What earlier versions kept beside the executable, taken over by the first start of this one:
// the settings files, the session files and the painting tool's unnamed script.
constexpr const char* kUserFiles[] = {"mln.ini", "vrib.ini", "chat.ini", "oxa.ini", "bm.bmp", "bm256.bmp",
                                      "cbm.bmp", "cbm256.bmp", "pal256.bmp", "tempscr.htm"};
}  // namespace

int run(int argc, char** argv) {
  platform::prepare_heap_for_start();
  platform::start_application(argc, argv);
  install_hooks();
  Application->Title = "Morlinta Vestrel";
  platform::queue_modal_results_from_environment();
  program_args.clear();
  // Linux gives UTF-8 (or any bytes); the program counts in code page 1251 and keeps names whole.
  for (int i = 1; i < argc; ++i) program_args.push_back(AnsiString(cp1251::name_from_utf8(argv[i])));
  if (!program_args.empty() && program_args[0] == "-vrib") {
    create_forms();
    // The music generator alone: no start-up sequence, no exit question, and no settings,
    // session or work file read or written.
    wasm = true;
    std::srand(unsigned(std::time(nullptr)));
    Randomize();
    Form4->Timer1->Enabled = false;
    Form23->ShowModal();
    return 0;
  }
  platform::prepare_program_folder(kUserFiles);
  // Mended: the work files of a killed run stayed until the sound editor was first shown.
  sound::remove_dead_work_files();
  // Ended from outside (a desktop logging out): save the session and the settings as the exit
  // routine does, without its question, which nobody is there to answer.
  Application->OnEndSignal = [] {
    create_other_forms();
    Form1->N5Click(Form1->Image1);
  };
  // The start-up window first, which the main window's first show would show: its timer runs
  // while the main window and the others are made (see create_forms.h). The main window shows
  // once the start-up sequence has run.
  start_window();
  Unit1::firstrun = false;
  Form4->ShowModal();
  Application->Run();
  return 0;
}
}  // namespace app
