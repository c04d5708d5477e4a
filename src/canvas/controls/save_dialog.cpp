// TForm1: the main save dialog, which every file command of the main window shares, and the
// program's message for a file that could not be written.
#include "canvas/form1.h"

#include "platform/dialogs.h"
#include "ui/form12.h"
#include "ui/lg.h"

void TForm1::report_write_failure(const AnsiString& name) {
  const AnsiString text = Lg::CurLang == 0 ? "Не удалось записать файл "_a : "Cannot write the file "_a;
  Unit1::MsgBoxStop(text + name, ui::ert_text(5));
}

TSaveDialog* TForm1::save_dialog(const AnsiString& filter, const AnsiString& title) {
  if (!SaveDialog1) SaveDialog1 = new TSaveDialog(this);
  SaveDialog1->Filter = filter;
  SaveDialog1->Title = title;
  return SaveDialog1;
}
