// The composition of the program: each lower folder's hook answered by the window above it.
#include "app/wiring.h"

#include <utility>

#include "app/form4.h"
#include "app/late_windows.h"
#include "canvas/form1.h"
#include "canvas/tool_hooks.h"
#include "canvas/unit1_globals.h"
#include "canvas/window_hooks.h"
#include "formats/form22.h"
#include "formats/tool_hooks.h"
#include "imaging/effect_samples.h"
#include "imaging/form3.h"
#include "imaging/form8.h"
#include "imaging/rainbow_tables.h"
#include "music/window_hooks.h"
#include "net/window_hooks.h"
#include "platform/com_controls.h"
#include "platform/image.h"
#include "platform/menus.h"
#include "platform/rich_edit.h"
#include "platform/scrolling.h"
#include "platform/std_controls.h"
#include "shell/main_menu.h"
#include "shell/window_hooks.h"
#include "sound/form31.h"
#include "sound/window_hooks.h"
#include "soundsrc/editor_requests.h"
#include "ui/form12.h"
#include "ui/lg.h"
#include "ui/main_window_hooks.h"
#include "ui/own_texts.h"

namespace app {

void install_hooks() {
  // Most windows are made on their first use; each comes up as the start-up left the others.
  platform::set_made_on_first_use(window_made_late);
  // A window that never came on the screen has ended its run unanswered: the user learns why.
  platform::set_window_not_shown_handler([](TForm* form) {
    Unit1::MsgBoxStop(ui::own_text(ui::OwnText::WindowNotShown, form->Caption), ui::ert_text(5));
  });
  // The shared dialogs ask the main window; the answers hold for whichever one is current.
  ui::main_window::fast_repaint = [] {
    return Unit1::Form1 && Unit1::Form1->N160 && Unit1::Form1->N160->Checked;
  };
  ui::main_window::uni_size_code = [] { return Unit1::unipalcc; };
  ui::main_window::download_address = [] { Unit1::Form1->N148Click(Unit1::Form1->Image1); };

  canvas::hooks::beta = [] { return Form4 ? Form4->GetBeta() : AnsiString(); };
  canvas::hooks::retouch_windows = [] {
    if (!Form4) return;
    Form4->MassUTOU();
    Form4->MassTOU();
    Form4->MassDPH();
  };
  canvas::hooks::progress_moved = [](const AnsiString& text, int max, int position) {
    if (!Form22.made() || !Form22->Visible) return;   // a window not made yet is not showing
    Unit22::spb = true;
    Unit22::spbtext = text;
    Unit22::spbmax = max;
    Unit22::spbcur = position;
    Form22->RepaintFrameinfo();
  };
  canvas::hooks::palette_mode_changed = [](bool eight_bit) {
    if (!Form3.made()) return;   // made later, it takes the page of the mode then
    Form3->PageControl1->ActivePageIndex = eight_bit ? 0 : 2;   // the palette window's page of the mode
    Form3->PageControl1Change(Form3->PageControl1);
  };
  canvas::hooks::palette_replaced = [] { Unit1::Recre2(); };
  canvas::hooks::palette_page = [] { return int(Form3->PageControl1->ActivePageIndex); };
  canvas::hooks::turn_palette_page = [](int page) { Form3->PageControl1->ActivePageIndex = page; };
  canvas::hooks::repaint_palette = [] {
    if (Form3.made()) Form3->RepaintPalette();   // a window not made yet paints when it is
  };
  canvas::hooks::palette_change_fc = Unit3::ChangeFC;
  canvas::hooks::show_palette_window = [] { return Form3->ShowModal() == mrOk; };
  canvas::hooks::mirror_palette_grid = [](TPicture* picture) {
    Form3->PageControl1->ActivePageIndex = 0;
    Form3->PageControl1Change(Form3->PageControl1);
    picture->Assign(Form3->Image1->Picture);
    return AnsiString(Form3->Label9->Caption);
  };
  canvas::hooks::press_palette_grid = [](TMouseButton button, TShiftState shift, int x, int y) {
    Form3->Image1MouseDown(Form3->Image1, button, shift, x, y);
    return AnsiString(Form3->Label9->Caption);
  };
  canvas::hooks::pick_colour = imaging::pick_colour;
  canvas::hooks::picked_point = [](int& x, int& y) {
    x = Unit8::Form8->ScrollBarH->Position;
    y = Unit8::Form8->ScrollBarV->Position;
  };
  music::hooks::wbr_exported = [](const AnsiString& program, bool to_pane) {
    Form31->RichEdit2->Text = program;
    if (to_pane) Form31->RichEdit1->Text = program;
  };
  canvas::hooks::draw_effect_samples = imaging::draw_effect_samples;
  net::hooks::exit_program = [] { Unit1::Form1->N5Click(Unit1::Form1->Image1); };
  canvas::tool_hooks::paste_from_cb = [](TForm1& f, int x, int y) { f.PasteFromCB(x, y); };
  canvas::tool_hooks::super_paste_from_cb = [](TForm1& f, int x, int y) { f.SuperPasteFromCB(x, y); };
  canvas::tool_hooks::use_text_tool = [](TForm1& f) { f.use_text_tool(); };
  canvas::tool_hooks::stereo_image = [](TForm1& f, TBitmap* tbm, TBitmap* tbm256, int typ, bool for256) {
    f.Get3DImage(tbm, tbm256, typ, for256);
  };
  canvas::tool_hooks::load_comparator = [](TForm1& f, TObject* sender) { f.Comparator1Click(sender); };
  formats::tool_hooks::pick_effect = [](TForm1& f, TObject* sender) { f.Image4Click(sender); };
  formats::tool_hooks::random_drawing = [](TForm1& f, TObject* sender) { f.N154Click(sender); };
  formats::tool_hooks::open_palette = [](TForm1& f, TObject* sender) { f.PAL1Click(sender); };
  formats::tool_hooks::save_palette = [](TForm1& f, TObject* sender) { f.PAL2Click(sender); };

  // The main window's first show and closing are the program's start-up and exit.
  shell::hooks::bind_program_events.run = [](TForm1* f) {
    f->OnShow = platform::method(f, &TForm1::FormShow);
    f->OnCloseQuery = platform::method(f, &TForm1::FormCloseQuery);
  };
  shell::hooks::create_crash_controls.run = [](TForm1* f) { f->create_crash_controls(); };
  // The main menu's items whose commands are the program's own.
  for (const auto& [name, handler] : {std::pair{"N5Click", &TForm1::N5Click}, {"N10Click", &TForm1::N10Click},
                                      {"English1Click", &TForm1::English1Click}, {"N53Click", &TForm1::N53Click},
                                      {"N114Click", &TForm1::N114Click}, {"Morlinta1Click", &TForm1::Morlinta1Click},
                                      {"N39Click", &TForm1::N39Click}})
    shell::main_menu::add_handler(name, handler);

  sound::hooks::show_note_input = soundsrc::show_note_input;
  sound::hooks::note_input_progress = soundsrc::note_input_progress;
  sound::hooks::choose_source_path = soundsrc::choose_source_path;
  sound::hooks::source_path_point = soundsrc::source_path_point;
  sound::hooks::speak_to_work_file = soundsrc::speak_to_work_file;
}

}  // namespace app
