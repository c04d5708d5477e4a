// TForm39's play styles and test play: the play-style menu (manual edit, the WPS, WGS and WDS
// files, the presets), the test play through the sound editor's hidden program, and the play
// command with its poll.
#include <string>
#include <string_view>
#include <vector>

#include "canvas/form1.h"
#include "platform/dialogs.h"
#include "platform/com_controls.h"
#include "platform/forms.h"
#include "platform/rich_edit.h"
#include "platform/std_controls.h"
#include "platform/streams.h"
#include "platform/strings.h"
#include "platform/sysutils.h"
#include "platform/timer.h"
#include "sound/ask.h"
#include "sound/form31.h"
#include "soundsrc/form39.h"
#include "soundsrc/play_style_kernel.h"
#include "ui/form12.h"
#include "ui/form33.h"
#include "ui/lg.h"
#include "ui/lg_helpers.h"

namespace {
AnsiString G(int id) { return ui::gr_text(id); }

// The file type of an instrument: its name and the list menu it belongs to.
struct StyleKind {
  int menu;
  const char* ext;     // ".wps"
  const char* upper;   // ".WPS"
  const char* name;    // "WPS"
  int header;          // text of the manual edit's header line
};
// Every type other than guitar and drums is given the piano's values.
StyleKind kind_of(int instype) {
  switch (instype) {
    case noteinput::kGuitar: return {62, ".wgs", ".WGS", "WGS", 979};
    case noteinput::kDrums: return {64, ".wds", ".WDS", "WDS", 984};
    default: return {63, ".wps", ".WPS", "WPS", 983};
  }
}

AnsiString style_failed_text(bool saving) {
  if (saving)
    return Lg::CurLang == 0 ? "Не удается сохранить файл стиля."_a : AnsiString("I can't save this play-style file.");
  return Lg::CurLang == 0 ? "Не удается прочитать файл стиля."_a : AnsiString("I can't read this play-style file.");
}

AnsiString style_bad_line_text(int line) {
  const AnsiString n = IntToStr(line);
  return Lg::CurLang == 0 ? "В строке "_a + n + " файла стиля нет числа. Прочитанное до нее оставлено."_a
                          : AnsiString("Line ") + n + " of the play-style file is not a number. What came before it is kept.";
}

// Copies the editor's lines out, so the kernel can work on plain strings without the control.
std::vector<std::string> lines_of(TRichEdit* edit) {
  std::vector<std::string> lines;
  for (int i = 0; i < edit->Lines->Count; ++i) lines.push_back(edit->Lines->Get(i).str());
  return lines;
}
}  // namespace

// Items 0 to 2 are commands and return from the switch. Any other item is looked up as a preset,
// and one without an entry changes nothing.
void TForm39::boy1Click(TObject*) {
  const StyleKind k = kind_of(Unit39::instype);
  // The piano hands ask_menu its own pair of variables, while guitar and drums share the other
  // pair.
  const bool piano = Unit39::instype == noteinput::kPiano;
  const int item = piano ? sound::ask_menu(k.menu, Unit39::lastbeati2, Unit39::lastbeatp2)
                         : sound::ask_menu(k.menu, Unit39::lastbeati, Unit39::lastbeatp);
  switch (item) {
    case -1: return;
    case 0:
      // The label changes only when InputText returns true, and the new text is then taken from
      // Form33's editor.
      if (Form1->InputText(G(978), G(k.header), AnsiString(Label9->Caption), true))
        Label9->Caption = AnsiString(Form33->RichEdit1->Text);
      return;
    case 1: load_style_file(); return;
    case 2: save_style_file(); return;
    default: break;
  }
  if (Unit39::instype == noteinput::kDrums) {
    if (const auto p = noteinput::drum_preset(item)) apply_drum_preset(p->size1, p->size2, p->rows);
    return;
  }
  const auto style = piano ? noteinput::piano_preset(item) : noteinput::guitar_preset(item);
  if (style) Label9->Caption = AnsiString(*style);
}

void TForm39::Panel29Click(TObject* Sender) { boy1Click(Sender); }

// The sizes are set before the repaints. The hits are stored after ResetK, so nothing it does can
// undo them, and the keyboard is repainted last to show the final grid.
void TForm39::apply_drum_preset(int size1, int size2, const std::array<noteinput::uint256, 9>& rows) {
  Unit39::size1M = size1;
  Unit39::size2M = size2;
  RepaintInst2();
  RepaintInfo();
  ResetK();
  Unit39::drumpushed = rows;
  RepaintKeyboard();
}

// A cancelled dialog or a failed read returns before the style, the sizes or the keys are touched.
// After that, whatever was read takes effect even when a bad line cut the reading short.
void TForm39::load_style_file() {
  const StyleKind k = kind_of(Unit39::instype);
  OpenDialog1->Filter = AnsiString(k.name) + "|*" + k.ext;
  OpenDialog1->Title = AnsiString("<= ") + k.name;
  if (!OpenDialog1->Execute()) return;
  TMemoryStream m;
  try {
    m.LoadFromFile(OpenDialog1->FileName);
  } catch (const Exception&) {
    Unit1::MsgBoxStop(style_failed_text(false), G(392));
    return;
  }
  // A view into m's buffer with an explicit length, so no terminating zero is needed. It is valid
  // only while m lives and is not reloaded; the read results hold copies of their own.
  const std::string_view text(reinterpret_cast<const char*>(m.Memory()), std::size_t(m.GetSize()));
  // Mended: a line that is no number stops the reading with a message of its own; what came
  // before it stays in effect, as the reading order sets it.
  int bad_line = 0;
  if (Unit39::instype == noteinput::kPiano) {
    const noteinput::WpsRead r = noteinput::read_wps(text);
    Label9->Caption = AnsiString(r.style);
    // Has to come before the notes are latched, as afterwards it could undo them.
    ResetK();
    for (int n : r.notes) Unit39::pushed.pressed[std::size_t(n)] = true;
    bad_line = r.bad_line;
  } else if (Unit39::instype == noteinput::kGuitar) {
    const noteinput::WgsRead r = noteinput::read_wgs(text);
    Label9->Caption = AnsiString(r.style);
    // Only the strings that were read are overwritten. If the reading stopped after three frets,
    // the other strings keep the frets they had.
    for (std::size_t i = 0; i < r.frets.size(); ++i) Unit39::guitpushed[i] = r.frets[i];
    bad_line = r.bad_line;
  } else {
    const noteinput::WdsRead r = noteinput::read_wds(text);
    Label9->Caption = AnsiString(r.style);
    // The parts are applied one by one: a file whose second size is bad still changes the grid
    // length, but leaves size2M and the hits alone.
    if (r.size1) {
      Unit39::size1M = *r.size1;
      noteinput::set_drum_length(Unit39::inst, Unit39::size1M);
    }
    if (r.size2) {
      Unit39::size2M = *r.size2;
      RepaintInfo();
    }
    if (r.rows_read) {
      ResetK();
      Unit39::drumpushed = r.rows;
    }
    bad_line = r.bad_line;
  }
  RepaintKeyboard();
  // Shown after the repaint, so the window behind the message already displays what was kept.
  if (bad_line != 0) Unit1::MsgBoxStop(style_bad_line_text(bad_line), G(392));
}

void TForm39::save_style_file() {
  const StyleKind k = kind_of(Unit39::instype);
  SaveDialog1->Filter = AnsiString(k.name) + "|*" + k.ext;
  SaveDialog1->Title = AnsiString(k.name) + " =>";
  if (!SaveDialog1->Execute()) return;
  AnsiString name = SaveDialog1->FileName;
  // Compared in upper case, so "a.WGS" keeps its name. Another extension is not replaced but
  // extended: "a.txt" becomes "a.txt.wgs".
  if (UpperCase(ExtractFileExt(name)) != k.upper) name = name + k.ext;
  const std::string style = AnsiString(Label9->Caption).str();
  std::string text;
  if (Unit39::instype == noteinput::kPiano) text = noteinput::wps_text(style, Unit39::inst);
  else if (Unit39::instype == noteinput::kGuitar) text = noteinput::wgs_text(style, Unit39::inst);
  else text = noteinput::wds_text(style, Unit39::inst, Unit39::size1M, Unit39::size2M);
  TMemoryStream m;
  m.WriteBuffer(text.data(), int(text.size()));
  try {
    m.SaveToFile(name);
  } catch (const Exception&) {
    Unit1::MsgBoxStop(style_failed_text(true), G(392));
  }
}

// The colour of Panel30 doubles as the running flag. It is set before the first ProcessMessages,
// because that call can deliver another click, which then returns at the top.
void TForm39::testplay1Click(TObject*) {
  if (Panel30->Color == Lg::flagoff) return;   // a test play is running
  Panel30->Color = Lg::flagoff;
  Application->ProcessMessages();
  // Mended: the hidden-run flag and the bar are given back whatever fails, so a later run of
  // the sound editor's own program never runs the hidden pane.
  struct Restore {
    TForm39* f;
    ~Restore() {
      Unit31::runother = false;
      f->ProgressBar1->Visible = false;
    }
  };
  try {
    const std::vector<std::string> program = noteinput::test_play_program(
        Unit39::instype, Unit39::curinst, GetProgramTimeLen(), lines_of(RichEdit1));
    std::string text;
    // CR LF goes between the lines only, with none after the last.
    for (std::size_t k = 0; k < program.size(); ++k) text += (k ? "\r\n" : "") + program[k];
    Form31->RichEdit2->Clear();
    Form31->RichEdit2->Text = AnsiString(text);
    {
      // The inner block sets how long the hidden run lasts: runother stays true through
      // LoadAndShowTempWAV and is false again before playwubra1Click starts the playback.
      Restore restore{this};
      Unit31::runother = true;
      ProgressBar1->Visible = true;
      Application->ProcessMessages();
      try {
        Form31->Panel16Click(this);
      } catch (...) {
      }
      ProgressBar1->Visible = false;
      Application->ProcessMessages();
      Form31->LoadAndShowTempWAV();
    }
    playwubra1Click(this);
  } catch (...) {
  }
  // The outer catch swallows every exception, so this line is reached after a failure too.
  // Otherwise the panel would keep the running colour and later clicks would be ignored.
  Panel30->Color = clWhite;
  Application->ProcessMessages();
}

// The timer is switched on before the early return, so Panel19 follows a playback that is already
// under way. A new one starts with position and loop count at zero.
void TForm39::playwubra1Click(TObject*) {
  Timer3->Enabled = true;
  if (Unit31::playstatus) return;
  Unit31::playstatus = true;
  Unit31::curpos = 0;
  Unit31::playloop = 0;
  Form31->StartPlaying();
}

// Polls playstatus and shows it as Panel19's colour. Once playing has ended it resets the colour
// and switches itself off, so each play command has to enable it again.
void TForm39::Timer3Timer(TObject*) {
  if (Unit31::playstatus) {
    Panel19->Color = Lg::flagoff;
  } else {
    Timer3->Enabled = false;
    Panel19->Color = clWhite;
  }
  Application->ProcessMessages();
}
