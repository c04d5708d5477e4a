// The music generator's items of the main menu: play or stop, the settings list, the batch
// export of new songs, and saving (or handing to the sound editor) the song that plays. The
// generator window stays hidden; these drive its controls as its own buttons would.
#include "shell/front_end.h"

#include <algorithm>
#include <array>
#include <exception>

#include "canvas/form1.h"
#include "canvas/controls/list_choice.h"
#include "canvas/unit1_globals.h"
#include "music/engine.h"
#include "music/form23.h"
#include "platform/com_controls.h"
#include "platform/dialogs.h"
#include "platform/edits.h"
#include "platform/image.h"
#include "platform/rich_edit.h"
#include "platform/std_controls.h"
#include "platform/sysutils.h"
#include "platform/timer.h"
#include "sound/form31.h"
#include "sound/store/unit31.h"
#include "ui/form12.h"
#include "ui/form13.h"
#include "ui/lg.h"
#include "ui/lg_menu.h"
#include "ui/unit9.h"

namespace Unit1 {
int lastvribset = 0;
int altpsi = 0, altpsp = 0;
}  // namespace Unit1

namespace {
using ui::gr_text;

// The value menu of each settings row: a menu of the first table, or minus the number of one of
// the second. The couplet row has none: it asks two numbers.
struct SettingRow {
  int menu;
  int* value;
};
constexpr std::size_t kCoupletRow = 6, kDeviceRow = 11;

std::array<SettingRow, 12> setting_rows() {
  return {{{-15, &Unit23::Agenre},
           {28, &Unit23::Astyle},
           {33, &Unit23::Asize},
           {32, &Unit23::Atools},
           {34, &Unit23::Adrums},
           {29, &Unit23::Avstup},
           {0, &Unit23::Akuplet},
           {30, &Unit23::Apripev},
           {31, &Unit23::Azakl},
           {-18, &Unit23::randacc},
           {-17, &Unit23::varvol},
           {-16, &Unit23::midiout}}};
}

AnsiString menu_text(int menu, int num) { return menu >= 0 ? Lg::Menu(0, num, menu) : Lg2::Menu(0, num, -menu); }

// Auto-repeat, auto-generation and random theme: while they are off, a replay of the song by an
// export never starts a new one.
void set_song_switches(bool on) {
  Form23->CheckBox1->Checked = on;
  Form23->CheckBox2->Checked = on;
  Form23->CheckBox11->Checked = on;
}

void ask_couplets(TForm1* f) {
  if (!f->InputNumbers(Unit23::Akuplet, Unit23::Bkuplet, gr_text(688), gr_text(689), gr_text(690), gr_text(691),
                       gr_text(692)))
    return;
  Unit23::Akuplet = std::clamp(int(Form13->SpinEdit1->Value), 0, 20);
  Unit23::Bkuplet = std::max(std::clamp(int(Form13->SpinEdit2->Value), 0, 20), Unit23::Akuplet);
}

TSaveDialog* main_save_dialog(TForm1* f, const char* filter, const char* title) {
  Unit1::ld = true;
  return f->save_dialog(filter, title);
}

// Playing goes on from `step`, with no tone left sounding.
void resume_playing(int step) {
  Unit23::i = step;
  Unit23::last0 = Unit23::last1 = Unit23::last9 = Unit23::lastbank = -1;
  Unit23::stop = false;
  for (std::size_t k = 0; k < 4; ++k) Unit23::engine().nacc[k] = -1;
  Unit23::n1mel = -1;
  set_song_switches(true);
  Form23->MIDIshutup();
  Form23->Button3->Enabled = true;
  Form23->Button2->Enabled = false;
  Form23->Timer1->Enabled = true;
}
}  // namespace

void TForm1::N142Click(TObject*) {
  if (Form23->Button2->Enabled) {
    Form23->Button2Click(Form23->Button2);
    return;
  }
  Form23->Button3Click(Form23->Button3);
  const AnsiString stopped = gr_text(687);
  StatusBar1->Panels->Items[5]->Text = stopped;
  StatusBar1->panels_changed();
  Application->Title = stopped;
}

void TForm1::PrepareVribSett() {
  const auto rows = setting_rows();
  for (std::size_t row = 0; row < rows.size(); ++row) {
    if (row == kCoupletRow) {
      Lg::vribmenu[row] = gr_text(688) + ": " + IntToStr(Unit23::Akuplet) + "-" + IntToStr(Unit23::Bkuplet);
    } else {
      Lg::vribmenu[row] = menu_text(rows[row].menu, -2) + ": " + menu_text(rows[row].menu, *rows[row].value);
    }
  }
}

void TForm1::N143Click(TObject*) {
  const auto rows = setting_rows();
  for (;;) {
    PrepareVribSett();
    TForm23::PrepareMidiOuts();
    int si = 0, sp = Unit1::lastvribset;
    const int chosen = canvas::choose_from_list(35, si, sp);
    if (chosen < 0 || chosen >= int(rows.size())) {
      const int under = Unit9::GetIndex();
      if (under >= 0 && under < int(rows.size())) Unit1::lastvribset = under;
      return;
    }
    Unit1::lastvribset = chosen;
    const std::size_t row = std::size_t(chosen);
    if (row == kCoupletRow) {
      ask_couplets(this);
      continue;
    }
    int vsi = 0, vsp = *rows[row].value;
    const int value = canvas::choose_from_list(rows[row].menu, vsi, vsp);
    if (value < 0) continue;
    const int before = *rows[row].value;
    *rows[row].value = value;
    if (row == kDeviceRow && value != before) TForm23::ReconnectMIDI();
  }
}

void TForm1::MIDI1Click(TObject*) {
  int si = 0, sp = 0;
  const int choice = canvas::choose_from_list(72, si, sp);
  if (choice < 0 || choice > 2) return;
  static const char* const kFilters[3] = {"MID|*.mid", "WBR|*.wbr", "MID,WBR|*.mid;*.wbr"};
  static const char* const kTitles[3] = {"MIDs >>>", "WBRs >>>", "MIDs/WBRs >>>"};
  TSaveDialog* d = main_save_dialog(this, kFilters[choice], kTitles[choice]);
  if (!d->Execute()) return;
  const AnsiString folder = ExtractFilePath(d->FileName);
  PrepareForceEff(gr_text(684), gr_text(685), gr_text(686), 1, 100, 1, false);
  const int count = GetForceEff();
  if (count < 1) return;
  PrepareProgressBar(gr_text(684), 0, count, 0);
  Unit23::premidsave = true;
  // Replaces n.mid and n.wbr without a question; a file that cannot be written ends the run
  // with the program's message, and the files before it stay.
  const auto write = [&](int n, bool wbr) {
    Unit23::premidfilename = folder + IntToStr(n) + (wbr ? ".wbr" : ".mid");
    SetProgressBar(n);
    if (wbr)
      Form23->Button6Click(Form23->Button6);
    else
      Form23->Button5Click(Form23->Button5);
    return !Form23->export_failed();
  };
  try {
    Form23->ComboBox3->ItemIndex = 5;
    Form23->ComboBox3Change(Form23->ComboBox3);
    set_song_switches(false);
    for (int n = 1; n <= count; ++n) {
      Form23->ComboBox3Change(Form23->ComboBox3);
      Application->ProcessMessages();
      Form23->Button1Click(Form23->Button1);
      Application->ProcessMessages();
      if (choice != 1 && !write(n, false)) break;
      if (choice != 0 && !write(n, true)) break;
    }
  } catch (const Exception&) {
    Unit1::MsgBoxStop(gr_text(374) + "\r\n" + Unit23::premidfilename, gr_text(684));
  } catch (const std::exception&) {
    Unit1::MsgBoxStop(gr_text(374) + "\r\n" + Unit23::premidfilename, gr_text(684));
  }
  Unit23::premidsave = false;
  set_song_switches(true);
}

void TForm1::N144Click(TObject* Sender) {
  const int step = Unit23::i;
  Form23->Timer1->Enabled = false;
  Form23->MIDIshutup();
  Unit23::premidsave = false;
  set_song_switches(false);
  const int choice = canvas::choose_from_list(71, Unit1::altpsi, Unit1::altpsp);
  switch (choice) {
    case 0:
      Form23->Button5Click(Form23->Button5);
      break;
    case 1:
      Form23->Button6Click(Form23->Button6);
      break;
    case 2: {
      TSaveDialog* d = main_save_dialog(this, "MID,WBR|*.mid;*.wbr", "MIDs/WBRs >>>");
      if (d->Execute()) {
        Unit23::premidfilename = d->FileName;
        Unit23::premidsave = true;
        Form23->Button5Click(Form23->Button5);
        Form23->Button6Click(Form23->Button6);
        // Left set, the window's own Save buttons would later overwrite these files unasked.
        Unit23::premidsave = false;
        Unit23::premidfilename = AnsiString();
      }
      break;
    }
    case 3:
      Form23->Button6Click(Form23->Image1);
      if (!Form31->RichEdit1->Visible) Form31->program1Click(Form31);
      Unit31::posfirst = true;
      Wubra1Click(this);
      Application->ProcessMessages();
      break;
    default:
      break;
  }
  resume_playing(step);
  // Playing has just resumed: this stops it, so the generator is silent after the editor.
  if (choice == 3) N142Click(Sender);
}
