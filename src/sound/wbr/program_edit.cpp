// src/sound/wbr/program_edit.cpp: the program pane's command templates (menu 43) and Open and
// Save of .wbr program files (code page 1251, CR LF lines).
#include <string>
#include <vector>

#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/rich_edit.h"
#include "platform/std_controls.h"
#include "platform/strings.h"
#include "platform/sysutils.h"
#include "sound/ask.h"
#include "sound/form31.h"
#include "sound/wbr/program_templates.h"
#include "ui/form12.h"
#include "ui/lg.h"

namespace {

AnsiString read_failed_text() {
  return Lg::CurLang == 0 ? "Не удается прочитать WBR-программу. Текст программы не изменен."_a
                          : AnsiString("I can't read this WBR-program. The program text is unchanged.");
}

int line_start(TRichEdit* pane, int line) {
  int pos = 0;
  for (int k = 0; k < line && k < pane->Lines->Count; ++k) pos += pane->Lines->Get(k).Length() + 1;
  return pos;
}

// The lines of template item, asking the questions some of them need; empty on cancel.
std::vector<AnsiString> template_lines(int item) {
  if (item == 0) {
    // These two start at zero for each question, while Panel18Click passes Unit31 variables that
    // outlast the click.
    std::int32_t si = 0, sp = 0;
    const int kind = sound::ask_menu(41, si, sp);
    return kind < 0 ? std::vector<AnsiString>{} : sound::new_sound_template(kind);
  }
  if (item == 25) {
    std::int32_t si = 0, sp = 0;
    const int format = sound::ask_menu(70, si, sp);
    if (format < 0) return {};
    int first = 1;
    if (!sound::ask_number(1, 1026, 1027, 1028, "N:", first)) return {};
    // Menu entry 0 means 8 bits and every other one 16. Cancelling either question has already
    // returned an empty list.
    return sound::drumset_template(first, format == 0 ? 8 : 16, ui::gr_text(1029), ui::gr_text(1030));
  }
  // Fetched for every remaining item, though command_template puts it only into the procedure
  // block, item 23.
  AnsiString comment;
  Lg2::GR(23, comment);
  return sound::command_template(item, comment);
}

}  // namespace

void TForm31::insert_program_lines(const std::vector<AnsiString>& lines) {
  // An empty list means a cancelled question or an unknown item, so text and caret stay as they
  // are.
  if (lines.empty()) return;
  // The row is read once, before the inserts, so the block keeps its order: from row 4, three
  // lines go in at 4, 5 and 6, and the caret ends at the start of row 7.
  const int row = RichEdit1->CaretPos().y;
  for (std::size_t k = 0; k < lines.size(); ++k) RichEdit1->Lines->Insert(row + int(k), lines[k]);
  RichEdit1->SelStart = line_start(RichEdit1, row + int(lines.size()));
  Podsvet();
  RichEdit1SelectionChange(this);
}

void TForm31::Panel18Click(TObject*) {
  if (!Panel18->Visible) return;
  const int item = sound::ask_menu(43, Unit31::lastini, Unit31::lastinp);
  if (item < 0) return;
  insert_program_lines(template_lines(item));
}

void TForm31::Panel19Click(TObject*) {
  if (!Panel19->Visible) return;
  TOpenDialog dialog(nullptr);
  dialog.Filter = "WBR|*.wbr";
  dialog.Title = "<= WBR";
  dialog.Options = TOpenOptions() << ofHideReadOnly << ofPathMustExist << ofFileMustExist;
  if (!dialog.Execute()) return;
  const AnsiString name = dialog.FileName;
  TStringList lines;
  try {
    lines.LoadFromFile(name);
  } catch (const Exception&) {
    // Mended: a file that cannot be read leaves the pane as it was, with a message.
    Unit1::MsgBoxStop(read_failed_text(), ui::gr_text(374));
    return;
  }
  // Set only after the load succeeded, so a failed read keeps the earlier name as well as the
  // text.
  Unit31::wbrscript = name;
  RichEdit1->PlainText = true;
  RichEdit1->Lines->Assign(&lines);
  Podsvet();
  RichEdit1->SelStart = 0;
  RichEdit1SelectionChange(this);
  if (RichEdit1->Visible && Visible) {
    // SetFocus can throw when the window cannot take the focus. The program is already loaded by
    // then, so the exception is dropped.
    try {
      RichEdit1->SetFocus();
    } catch (...) {
    }
  }
}

void TForm31::Panel20Click(TObject*) {
  if (!Panel20->Visible) return;
  TSaveDialog dialog(nullptr);
  dialog.Filter = "WBR|*.wbr";
  dialog.Title = "WBR =>";
  dialog.Options = TOpenOptions() << ofOverwritePrompt << ofHideReadOnly << ofPathMustExist;
  if (!dialog.Execute()) return;
  AnsiString name = AnsiString(sound::wbr_file_name(AnsiString(dialog.FileName).str()));
  Unit31::wbrscript = name;
  // With PlainText off, a rich edit saves RTF, and the colouring codes would end up in the program
  // file.
  RichEdit1->PlainText = true;
  try {
    RichEdit1->Lines->SaveToFile(name);
  } catch (const Exception&) {
    Unit1::MsgBoxStop(ui::gr_text(834), ui::gr_text(374));
  }
}
