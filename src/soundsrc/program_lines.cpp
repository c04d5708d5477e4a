// TForm39's program lines: the add command over the play style, recording with the quantiser,
// the timing settings and the program field commands.
#include <string>
#include <vector>

#include "canvas/form1.h"
#include "platform/edits.h"
#include "platform/keyboard.h"
#include "platform/menus.h"
#include "platform/rich_edit.h"
#include "platform/std_controls.h"
#include "platform/strings.h"
#include "platform/sysutils.h"
#include "soundsrc/form39.h"
#include "ui/form12.h"
#include "ui/form13.h"
#include "ui/lg.h"
#include "ui/lg_helpers.h"
#include "ui/rich_lines.h"

namespace {
// Turns the settings in Unit39 and recorded key presses into text lines of RichEdit1, which is
// where the program itself lives. The add command and the recorder both pass their figures to
// noteinput, get finished lines back and put them in the field with append_line; the program's
// length is worked out from those same lines. Two panel colours are the state of two switches:
// Panel18 for recording, Panel27 for automatic advance. Handlers that change a figure store it in
// Unit39 before calling RefreshOffs, which copies from there to the labels.
AnsiString G(int id) { return ui::gr_text(id); }
}  // namespace

AnsiString TForm39::MsToS(int ms) { return AnsiString(noteinput::ms_to_s(ms)); }
AnsiString TForm39::Up3Ms(const AnsiString& s) { return AnsiString(noteinput::up3ms(s.c_str())); }
AnsiString TForm39::CutZeros(const AnsiString& s) { return AnsiString(noteinput::cut_zeros(s.c_str())); }

void TForm39::append_line(const std::string& line) { RichEdit1->Lines->Add(AnsiString(line)); }

void TForm39::addCtrlEnter1Click(TObject*) {
  noteinput::AddSettings set;
  set.curinst = Unit39::curinst;
  set.curoff = Unit39::curoff;
  set.curstep = Unit39::curstep;
  set.curlong = Unit39::curlong;
  set.curshift = Unit39::curshift;
  set.size2M = Unit39::size2M;
  set.shift = Lg::IsPushed(VK_SHIFT);
  set.comments = Form1->WubraComments1->Checked;
  set.autoadvance = Panel27->Color == Lg::flagon;
  const noteinput::AddResult r = noteinput::add_notes(AnsiString(Label9->Caption).c_str(), Unit39::inst, set);
  for (const std::string& line : r.lines) append_line(line);
  // Lines and offset are taken over before the error test, so what add_notes returned beside an
  // error stays; nothing is rolled back.
  Unit39::curoff = r.curoff;
  if (r.error) {
    Unit1::MsgBoxStop(G(981) + "\"" + AnsiString(r.bad_part) + "\"", G(831));
    return;
  }
  RefreshOffs();
}

void TForm39::record_note(int note) {
  if (Panel18->Color != Lg::flagon) return;
  const noteinput::pushkey& p = Unit39::pushed;
  const auto plstart = std::uint32_t(p.plstart[std::size_t(note)]);
  // record1Click leaves 0 here, so the first recorded note's own press tick becomes the origin
  // handed to recorded_times.
  if (Unit39::recstart == 0) Unit39::recstart = int(plstart);   // pressed before recording began
  const noteinput::RecTimes raw = noteinput::recorded_times(plstart, std::uint32_t(Unit39::recstart), GetTickCount());
  const noteinput::RecTimes t = noteinput::quantise(raw.start, raw.len, Unit39::quant1M, Unit39::tempoM);
  if (Unit39::instype == noteinput::kDrums) {
    // A note missing from the table keeps row 0 and goes to curinst itself; if rows share a note,
    // the last one wins. With curinst 5 and row 3 the line is made for 8.
    int row = 0;
    for (int j = 0; j < noteinput::kDrumRows; ++j)
      if (noteinput::kDrumTable[std::size_t(j)].note == note) row = j;
    append_line(noteinput::p_line(Unit39::curinst + row, t.start));
  } else {
    // Pitch is passed relative to note 60: 64 becomes 4, 57 becomes -3.
    append_line(noteinput::pl_line(Unit39::curinst, t.start, noteinput::ms_to_s(t.len), note - 60));
  }
  ui::SetLine(RichEdit1, RichEdit1->Lines->Count + 1, 0);
}

void TForm39::record1Click(TObject*) {
  if (Panel18->Color == clWhite) {
    Panel18->Color = Lg::flagon;
    RichEdit1->Clear();
  } else {
    Panel18->Color = clWhite;
  }
  // Cleared on starting and on stopping, so a later recording does not count from an old origin.
  Unit39::recstart = 0;
}

// Leaves value untouched when InputNumber returns false, which is why callers may pass the Unit39
// field itself as the target.
bool TForm39::ask_number(int current, int title, int line1, int line2, const char* prompt, int& value) {
  if (!Form1->InputNumber(current, G(title), G(line1), G(line2), prompt)) return false;
  value = int(Form13->SpinEdit1->Value);
  return true;
}

void TForm39::setnum1Click(TObject*) {
  int v = 0;
  if (!ask_number(Unit39::curinst, 936, 937, 938, "#:", v)) return;
  // The answer goes through a local first because 0 and negative numbers must become 1 before they
  // are stored.
  Unit39::curinst = v <= 0 ? 1 : v;
  RepaintKeyboard();
  RefreshOffs();
}

void TForm39::setoffs1Click(TObject*) {
  if (ask_number(Unit39::curoff, 939, 940, 941, "MS:", Unit39::curoff)) RefreshOffs();
}

void TForm39::setstep1Click(TObject*) {
  if (ask_number(Unit39::curstep, 942, 943, 941, "MS:", Unit39::curstep)) RefreshOffs();
}

void TForm39::setleng1Click(TObject*) {
  int v = 0;
  if (!ask_number(Unit39::curlong, 944, 945, 941, "MS:", v)) return;
  Unit39::curlong = v <= 0 ? 1 : v;
  RefreshOffs();
}

void TForm39::setshift1Click(TObject*) {
  if (ask_number(Unit39::curshift, 970, 971, 972, "MS:", Unit39::curshift)) RefreshOffs();
}

void TForm39::autoplus1Click(TObject*) { Panel27->Color = Panel27->Color == clWhite ? Lg::flagon : clWhite; }

void TForm39::OffsetPlusMouseDown(TObject*) {
  Unit39::curoff += Unit39::curstep;
  RefreshOffs();
}

void TForm39::OffsetMinusMouseDown(TObject*) {
  Unit39::curoff -= Unit39::curstep;
  RefreshOffs();
}

void TForm39::RefreshOffs() {
  const AnsiString ms = G(328);
  Label1->Caption = IntToStr(Unit39::curoff) + ms;
  Label2->Caption = IntToStr(Unit39::curstep) + ms;
  Label3->Caption = IntToStr(Unit39::curlong) + ms;
  Label8->Caption = IntToStr(Unit39::curshift) + ms;
  Label4->Caption = IntToStr(Unit39::curinst);
}

void TForm39::clear1Click(TObject*) {
  if (Unit1::MsgBoxYesNo(G(935), G(932)) == 6) RichEdit1->Clear();
}

void TForm39::copy1Click(TObject*) {
  RichEdit1->SelectAll();
  RichEdit1->CopyToClipboard();
  // The copy needs the whole text selected; dropping the selection afterwards keeps the next
  // keystroke from replacing it all.
  RichEdit1->SelLength = 0;
}

void TForm39::RichEdit1Change(TObject*) {
  RefreshLineCount();
  RichEdit1->SelStart = RichEdit1->GetTextLen();
}

int TForm39::GetProgramTimeLen() const {
  std::vector<std::string> lines;
  for (int i = 0; i < RichEdit1->Lines->Count; ++i) lines.emplace_back(AnsiString(RichEdit1->Lines->Strings[i]).c_str());
  return noteinput::program_time_len(lines);
}
