// TForm11: the text tool menu: new texts, charmaps, the ASCII-art templates, the DOS import,
// RTF load and save, the ASCII-art generator and the rendering to the system clipboard.
#include <sstream>

#include "canvas/form1.h"
#include "canvas/unit1_globals.h"
#include "platform/bitmap.h"
#include "platform/dialogs.h"
#include "platform/base/file_replace.h"
#include "platform/image.h"
#include "platform/menus.h"
#include "platform/rich_edit.h"
#include "platform/sysutils.h"
#include "text/fast_sr.h"
#include "text/form11.h"
#include "canvas/controls/list_choice.h"
#include "text/rtf_text.h"
#include "text/unit11.h"
#include "ui/form12.h"
#include "ui/lg.h"

namespace {
AnsiString lg2(int id) {
  AnsiString s;
  Lg2::GR(id, s);
  return s;
}

// Unicode is the fallback: a missing main form or menu item counts as unchecked.
text::Dialect dialect() {
  return Form1 && Form1->ASCIIWin9x1 && Form1->ASCIIWin9x1->Checked ? text::Dialect::oem : text::Dialect::unicode;
}

bool read_bytes(const AnsiString& name, std::string& out) { return platform::read_whole_file(name.ToUtf8(), out); }

// The dialog belongs to Form1 and is shared, so the filter and title are set anew on every call.
TOpenDialog* open_dialog(const AnsiString& filter, const AnsiString& title) {
  TOpenDialog* d = Form1->OpenDialog1;
  d->Filter = filter;
  d->Title = title;
  Unit1::ld = true;
  return d;
}
}  // namespace


AnsiString TForm11::ByteToOldRTF(unsigned char a) { return AnsiString(text::byte_to_old_rtf(a)); }
AnsiString TForm11::ByteToNewRTF(unsigned char a) { return AnsiString(text::byte_to_new_rtf(a)); }

// PlainText goes off before the load, as in load_text_file. The result of LoadRichText is not
// looked at here, since callers pass RTF they have just generated; load_text_file checks it for
// the bytes of a chosen file.
void TForm11::load_generated(const std::string& rtf) {
  RichEdit1->PlainText = false;
  RichEdit1->LoadRichText(rtf);
}

// The list returns the chosen row, and mensi and mensp hold its scroll and cursor place. A value
// outside 0..8, such as the negative one of a cancelled list, changes nothing and skips
// RefreshButtons.
void TForm11::menu1Click(TObject*) {
  const int chosen = canvas::choose_from_list(-13, Unit11::mensi, Unit11::mensp);
  switch (chosen) {
    case 0:
      RichEdit1->Clear();
      // With the text empty, the selection's attributes become the format of what is typed next.
      RichEdit1->SelectAll();
      RichEdit1->SelAttributes->Name = "Tahoma";
      RichEdit1->SelAttributes->Size = 8;
      RichEdit1->SelAttributes->Style = TFontStyles();
      RichEdit1->SelAttributes->Charset = DEFAULT_CHARSET;
      break;
    case 1: load_generated(text::unicode_table_rtf()); break;
    case 2:
      RichEdit1->Clear();
      load_generated(text::template_rtf(dialect()));
      break;
    case 3: insert_windows_table(); break;
    case 4: import_dos_text(); break;
    case 5: load_text_file(); break;
    case 6: save_text_file(); break;
    case 7: generate_ascii_art(); break;
    // Image1 as the sender is what steers Panel2Click into its clipboard branch. That branch ends
    // the window through ModalResult, so the buttons are not refreshed below.
    case 8: Panel2Click(Image1); break;
    default: return;
  }
  if (chosen != 8) RefreshButtons();
}

void TForm11::insert_windows_table() {
  // Before the line that holds the caret: its start counts one position per line break.
  const AnsiString all = RichEdit1->Text;
  const int caret = RichEdit1->SelStart;
  int pos = 0, line_start = 0;
  // Example: in "ab CR LF cd" with the caret at 4, a and b count 1 and 2, CR is skipped, LF counts
  // 3 and sets line_start to 3, and c counts 4 and ends the loop.
  for (int i = 1; i <= all.Length() && pos < caret; ++i) {
    if (all[i] == '\r') continue;
    ++pos;
    if (all[i] == '\n') line_start = pos;
  }
  RichEdit1->SelStart = line_start;
  // With no selection left, setting SelText inserts the table instead of replacing text.
  RichEdit1->SelLength = 0;
  RichEdit1->SelText = AnsiString(text::windows_table());
}

void TForm11::import_dos_text() {
  TOpenDialog* d = open_dialog("TXT, DOC, NFO|*.txt;*.doc;*.nfo", "<= DOS TXT (CP866)");
  if (!d->Execute()) return;
  std::string bytes;
  if (!read_bytes(d->FileName, bytes)) {   // an unreadable file is a load error, not a crash
    Unit1::MsgBoxStop(lg2(90), lg2(91));
    return;
  }
  load_generated(text::dos_text_rtf(bytes, dialect()));
}

void TForm11::load_text_file() {
  TOpenDialog* d = open_dialog("RTF,TXT|*.rtf;*.txt", "<= RTF");
  if (!d->Execute()) return;
  std::string bytes;
  RichEdit1->PlainText = false;
  // Parsing is skipped when reading failed, and both failures end in the same message.
  if (!read_bytes(d->FileName, bytes) || !RichEdit1->LoadRichText(bytes)) Unit1::MsgBoxStop(lg2(90), lg2(91));
}

void TForm11::save_text_file() {
  // Made on the first save and owned by Form1; later saves reuse it, so the settings below are
  // written each time.
  if (!Form1->SaveDialog1) Form1->SaveDialog1 = new TSaveDialog(Form1);
  TSaveDialog* d = Form1->SaveDialog1;
  d->Filter = "RTF|*.rtf";
  d->Title = "RTF =>";
  d->Options = TOpenOptions() << ofOverwritePrompt << ofHideReadOnly;
  Unit1::ld = true;
  if (!d->Execute()) return;
  AnsiString name = d->FileName;
  // The test ignores case: a.RTF keeps its name, a.txt becomes a.txt.rtf.
  if (ExtractFileExt(name).UpperCase() != ".RTF") name += ".rtf";
  std::string rtf = RichEdit1->RichText();
  if (dialect() == text::Dialect::oem) rtf = text::oem_save_replacements(rtf);
  if (!platform::replace_file(name.ToUtf8(), rtf)) Unit1::MsgBoxStop(lg2(92), lg2(93));
}

void TForm11::generate_ascii_art() {
  const int method = canvas::choose_from_list(-14, Unit11::ascsi, Unit11::ascsp);
  if (method < 0) return;
  TBitmap* picture = Unit1::bm;
  if (!picture) return;
  AnsiString t515;
  Lg::GR(515, t515);
  Form1->PrepareForceEff(lg2(95), lg2(96), t515, 1, std::max(1, int(picture->Width)), Unit11::elsiz, false);
  // Negative answers fold to 0, and 0 stops here, before brightness_grid would get a zero element
  // size.
  Unit11::elsiz = std::max(0, Form1->GetForceEff());
  if (Unit11::elsiz == 0) return;
  Unit1::oldtbi = nullptr;
  const text::Grid g = text::brightness_grid(picture->Width, picture->Height, Unit11::elsiz,
                                             [picture](int y) { return const_cast<const TBitmap*>(picture)->row32(y); });
  const auto rows = text::ascii_art_rows(g, method, [](int n) { return Random(n); });
  load_generated(text::rows_rtf(rows, dialect()));
}
