// TForm1: the main save dialog, which every file command of the main window shares, and the
// program's messages for a file that could not be written or read.
#include "canvas/form1.h"
#include "canvas/controls/write_failure.h"

#include "platform/dialogs.h"
#include "ui/form12.h"
#include "ui/lg.h"
#include "ui/own_texts.h"

void canvas::report_write_failure(const AnsiString& name, const std::string& why) {
  const AnsiString text = Lg::CurLang == 0 ? "Не удалось записать файл "_a : "Cannot write the file "_a;
  const AnsiString cause = why.empty() ? AnsiString() : ": " + AnsiString::FromUtf8(why);
  Unit1::MsgBoxStop(text + name + cause, ui::ert_text(5));
}

void canvas::report_read_failure(const AnsiString& name, const std::string& why) {
  const AnsiString cause = why.empty() ? AnsiString() : ": " + AnsiString::FromUtf8(why);
  Unit1::MsgBoxStop(ui::own_text(ui::OwnText::ReadFailed, name) + cause, ui::ert_text(5));
}

void TForm1::report_write_failure(const AnsiString& name) { canvas::report_write_failure(name, {}); }

TSaveDialog* TForm1::save_dialog(const AnsiString& filter, const AnsiString& title) {
  if (!SaveDialog1) SaveDialog1 = new TSaveDialog(this);
  SaveDialog1->Filter = filter;
  SaveDialog1->Title = title;
  return SaveDialog1;
}
