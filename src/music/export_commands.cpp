// The window's export buttons: the target is chosen (or preset by the front end), the song
// stops, and the engine replays it into a MIDI file or a WBR program.
#include <stdexcept>

#include "music/engine.h"
#include "music/form23.h"
#include "music/window_hooks.h"
#include "platform/dialogs.h"
#include "platform/image.h"
#include "platform/rich_edit.h"
#include "platform/std_controls.h"
#include "platform/strings.h"
#include "platform/sysutils.h"
#include "ui/form12.h"
#include "ui/lg.h"

bool TForm23::export_target(const char* filter, const char* title, const char* extension, AnsiString& target) {
  if (Unit23::premidsave) {
    target = Unit23::premidfilename;
  } else {
    SaveDialog1->Filter = filter;
    SaveDialog1->Title = title;
    if (!SaveDialog1->Execute()) return false;
    target = SaveDialog1->FileName;
  }
  if (UpperCase(ExtractFileExt(target)) != UpperCase(AnsiString(extension))) target = target + extension;
  return true;
}

void TForm23::Button5Click(TObject*) {
  pull();
  Unit23::engine().PrepareExport();
  push();
  m_export_failed = false;
  AnsiString target;
  if (!export_target("MID|*.mid", "MID =>", ".mid", target)) return;
  Button5->Enabled = false;
  pull();
  try {
    music::write_midi_file(Unit23::engine(), target.ToUtf8());
  } catch (const std::runtime_error&) {
    push();
    Button5->Enabled = true;
    Unit1::MsgBoxStop(ui::gr_text(374) + " " + target, "MID");
    m_export_failed = true;   // ends a batch export; the files written before it stay
    return;
  }
  push();
  Button5->Enabled = true;
}

void TForm23::Button6Click(TObject* Sender) {
  pull();
  Unit23::engine().PrepareExport();
  push();
  m_export_failed = false;
  // From the generator's picture the program goes into the sound editor's visible pane.
  const bool to_pane = Sender == static_cast<TObject*>(Image1);
  AnsiString target;
  if (!to_pane && !export_target("WBR|*.wbr", "WBR =>", ".wbr", target)) return;
  Button6->Enabled = false;
  pull();
  music::WbrTexts texts;
  texts.melody = ui::gr_text(1045).str();
  texts.bass = ui::gr_text(1048).str();
  texts.drums = ui::gr_text(1049).str();
  texts.start = ui::gr_text(1050).str();
  texts.structure = ui::gr_text(1062).str();
  texts.size = ui::gr_text(1063).str();
  const std::vector<std::string> lines = music::wbr_program(Unit23::engine(), texts);
  push();
  Button6->Enabled = true;
  std::string text;
  for (std::size_t k = 0; k < lines.size(); ++k) text += (k ? "\r\n" : "") + lines[k];
  // The sound editor's hidden pane keeps the last export; to_pane shows it in the program pane.
  if (music::hooks::wbr_exported) music::hooks::wbr_exported(AnsiString(text), to_pane);
  if (to_pane) return;
  TStringList program;
  for (const std::string& l : lines) program.Add(AnsiString(l));
  try {
    program.SaveToFile(target);
  } catch (const Exception&) {
    // A program that cannot be written is reported, not swallowed.
    Unit1::MsgBoxStop(ui::gr_text(834) + "\r\n" + target, ui::gr_text(374));
    m_export_failed = true;
  }
}
