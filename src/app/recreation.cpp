// Unit1::Recreation: the texts of the current language into the captions of every window that
// keeps them between showings, the conditional captions and the redraws that follow.
#include "app/late_windows.h"
#include "canvas/form1.h"
#include "canvas/display/form10.h"
#include "canvas/picture/form2.h"
#include "canvas/cursor/form24.h"
#include "canvas/unit1_globals.h"
#include "formats/form17.h"
#include "formats/form21.h"
#include "formats/form42.h"
#include "imaging/form3.h"
#include "imaging/form8.h"
#include "canvas/palette/unit3_globals.h"
#include "net/form30.h"
#include "net/form34.h"
#include "platform/com_controls.h"
#include "platform/base/cp1251.h"
#include "platform/dialogs.h"
#include "platform/sysutils.h"
#include "platform/menus.h"
#include "platform/base/program_folder.h"
#include "platform/std_controls.h"
#include "sound/form31.h"
#include "sound/form38.h"
#include "soundsrc/form39.h"
#include "soundsrc/form40.h"
#include "soundsrc/form43.h"
#include "text/form26.h"
#include "text/unit11.h"
#include "tools/form37.h"
#include "tools/form41.h"
#include "ui/dialog_look.h"
#include "ui/form13.h"
#include "ui/form14.h"
#include "ui/form15.h"
#include "ui/form16.h"
#include "ui/form20.h"
#include "ui/form29.h"
#include "ui/form33.h"
#include "ui/form5.h"
#include "ui/form6.h"
#include "ui/form7.h"
#include "ui/form9.h"
#include "ui/lg.h"

namespace {
// A text reference: the table (G Lg::GR, 2 Lg2::GR, K Lg::KKO) and the id in it.
struct Text {
  char table;
  int id;
};
constexpr Text G(int id) { return {'G', id}; }
constexpr Text L2(int id) { return {'2', id}; }
constexpr Text K(int id) { return {'K', id}; }

AnsiString text_of(Text t) {
  AnsiString s;
  switch (t.table) {
    case 'G': Lg::GR(t.id, s); break;
    case '2': Lg2::GR(t.id, s); break;
    case 'K': Lg::KKO(t.id, s); break;
    default: break;
  }
  return s;
}

// A window not made yet (it is captioned when it is made) or a control its window does not have
// yet is passed over.
template <class C>
void put(C* control, Text t) {
  if (control) control->Caption = text_of(t);
}

void recaption_main_window() {
  TForm1* f = Form1;
  f->RecaptionMainMenu();
  const struct {
    TLabel* label;
    int id;
  } labels[] = {{f->Label24, 132}, {f->Label20, 44}, {f->Label37, 236}, {f->Label6, 215}, {f->Label13, 34},
                {f->Label15, 35},  {f->Label1, 25},  {f->Label3, 20},   {f->Label4, 21},  {f->Label9, 30},
                {f->Label10, 31},  {f->Label16, 36}, {f->Label21, 45}};
  for (const auto& l : labels) put(l.label, G(l.id));
  // The cursor block's switches carry their names on themselves.
  const struct {
    TPanel* panel;
    int id;
  } switches[] = {{f->Panel3, 27},   {f->Panel10, 211}, {f->Panel11, 212}, {f->Panel7, 187}, {f->Panel5, 33},
                  {f->Panel14, 225}, {f->Panel37, 239}, {f->Panel4, 29},   {f->Panel2, 65},  {f->Panel8, 202},
                  {f->Panel36, 236}, {f->Panel13, 217}, {f->Panel12, 216}};
  for (const auto& s : switches) put(s.panel, G(s.id));
  put(f->Label59, G(f->UNI11->Checked ? 354 : 355));
  put(f->Label18, G(Unit1::OldMode ? 42 : 43));
  // The hover line shows a text of the language it was written in until the pointer moves again.
  if (f->Label22) f->Label22->Caption = AnsiString();
  f->recaption_battery_status();
}

void recaption_new_picture_dialog() {
  TForm2* f = Form2.made();
  if (!f) return;
  put(f, G(9));
  put(f->Panel13, G(237));
  put(f->Panel14, G(238));
  put(f->Panel15, G(426));
  put(f->Label1, G(10));
  put(f->Label2, G(11));
  put(f->Label3, G(12));
  put(f->Label4, G(86));
  put(f->GroupBox1, G(13));
  put(f->RadioButton1, G(14));
  put(f->RadioButton2, G(15));
  put(f->GroupBox2, L2(56));
  put(f->RadioButton16, L2(83));
  put(f->BitBtn2, G(16));
  put(f->BitBtn1, G(17));
  put(f->Panel1, G(16));
  put(f->Panel2, G(17));
}

// Dialogs whose Panel1 is Cancel and Panel2 the confirm button.
template <class F>
void recaption_pair(F* f, int confirm) {
  if (!f) return;
  put(f->Panel1, G(16));
  put(f->Panel2, G(confirm));
}

void recaption_dialogs() {
  recaption_pair(Form5.made(), 32);
  recaption_pair(Form6.made(), 18);
  recaption_pair(Form7.made(), 18);
  recaption_pair(Form14.made(), 18);
  recaption_pair(Form15.made(), 18);
  recaption_pair(Form16.made(), 18);
  recaption_pair(Form33.made(), 18);
  recaption_pair(Form34.made(), 18);
  recaption_pair(Form9.made(), 18);
  recaption_pair(Form20.made(), 18);
  if (TForm9* f = Form9.made()) {
    put(f->Panel3, G(326));
    put(f->Panel4, G(327));
    put(f->Panel5, G(332));
    put(f->Panel6, G(345));
  }
  if (TForm13* f = Form13.made()) {
    put(f->Panel13, G(237));
    put(f->Panel14, G(238));
  }
  put(Form20.made(), G(220));
}

void recaption_preview_window() {
  TForm10* f = Form10.made();
  if (!f) return;
  put(f->Panel6, G(194));
  put(f->Panel3, G(390));
  put(f->Panel5, G(393));
  put(f->Panel4, G(394));
  put(f->Panel7, G(395));
  f->caption_pads();   // the view switches, the clipboard and fit pads as well
}

void recaption_colour_picker() {
  TForm8* f = Form8.made();
  if (!f) return;
  put(f->Label20, G(44));
  put(f->Label1, G(52));
  if (AnsiString(f->Label2->Caption).Pos(":") == 0) put(f->Label2, G(53));   // no colour pointed at yet
  put(f->Panel3, G(51));
  put(f->Panel1, G(16));
  put(f->Panel2, G(18));
}

void recaption_cursor_panel() {
  TForm24* f = Form24.made();
  if (!f) return;
  put(f->Label34, G(216));
  put(f->Label35, G(217));
  put(f->Panel36, G(236));
  // The Q-mode caption is one word, wider in Russian than the square button at the usual size.
  f->Panel36->Font->Height = ui::fitting_font_height(f->Panel36->Font, f->Panel36->Caption, f->Panel36->Width - 4, -11, -8);
  put(f->Label30, G(211));
  put(f->Label31, G(212));
  put(f->Label28, G(187));
  put(f->Label29, G(202));
  put(f->Label7, G(27));
  put(f->Label6, G(215));
  put(f->Label8, G(29));
  put(f->Label11, G(33));
  put(f->Label25, G(65));
  put(f->Label13, G(34));
  put(f->Label15, G(35));
  // The switches' names stand 56 pixels apart: a longer one is drawn smaller.
  for (TLabel* l : {f->Label7, f->Label8, f->Label11, f->Label25, f->Label28, f->Label29, f->Label30, f->Label31,
                    f->Label35, f->Label34})
    l->Font->Height = ui::fitting_font_height(l->Font, l->Caption, 54, -11, -8);
}

void recaption_quick_course() {
  TForm29* f = Form29.made();
  if (!f) return;
  put(f, K(15));
  const struct {
    TLabel* label;
    int id;
  } rows[] = {{f->Label28, 0},  {f->Label26, 1},  {f->Label25, 2},  {f->Label42, 3},  {f->Label47, 4},
              {f->Label46, 5},  {f->Label6, 6},   {f->Label18, 7},  {f->Label12, 8},  {f->Label24, 9},
              {f->Label37, 10}, {f->Label38, 11}, {f->Label39, 12}, {f->Label40, 13}, {f->Label51, 16},
              {f->Label52, 17}, {f->Label53, 18}};
  for (const auto& r : rows) put(r.label, K(r.id));
  put(f->Panel2, K(14));
  // The Cyrillic letters of the "<," and ">." keys mean nothing to an English reader.
  for (TLabel* l : {f->Label4, f->Label10, f->Label16, f->Label22}) l->Visible = Lg::CurLang == 0;
}

void recaption_palette_window() {
  TForm3* f = Form3.made();
  if (!f) return;
  put(f, G(8));
  put(f->TabSheet1, G(22));
  put(f->TabSheet2, G(23));
  const struct {
    TPanel* panel;
    int id;
  } buttons[] = {{f->Panel23, 763}, {f->Panel24, 764}, {f->Panel25, 765}, {f->Panel26, 766}, {f->Panel27, 767},
                 {f->Panel30, 768}, {f->Panel28, 769}, {f->Panel29, 770}, {f->Panel17, 362}, {f->Panel1, 16},
                 {f->Panel2, 18},   {f->Panel6, 174}};
  for (const auto& b : buttons) put(b.panel, G(b.id));
  put(f->Label2, G(19));
  put(f->Label1, G(Unit3::FCsel ? 20 : 21));
}

// Windows of the tools: their own captions (their controls arrive with the tools). Each alone, as
// a window made later is captioned alone.
void recaption_tool_window(TForm* w) {
  if (!w) return;
  if (w == Form17.made()) put(Form17.made(), G(131));
  if (TForm21* f = Form21.made(); w == f) {
    put(f, G(243));
    TPanel* const panels[] = {f->Panel3, f->Panel4, f->Panel5, f->Panel6, f->Panel7, f->Panel8, f->Panel9};
    for (int i = 0; i < 7; ++i) put(panels[i], G(244 + i));
  }
  if (w == Form26.made()) put(Form26.made(), G(288));
  if (w == Form31.made()) Form31.made()->Recaption();
  if (w == Form38.made()) Form38.made()->Recaption();
  if (w == Form30.made()) Form30.made()->Recaption();
  if (w == Form34.made()) put(Form34.made(), G(730));
  if (w == Form37.made()) put(Form37.made(), G(786));
  if (w == Form39.made()) Form39.made()->Recaption();
  if (w == Form40.made()) Form40.made()->Recaption();
  if (w == Form41.made()) Form41.made()->Recaption();
  if (w == Form42.made()) put(Form42.made(), G(1066));
  if (w == Form43.made()) Form43.made()->Recaption();
}

void recaption_tool_windows() {
  TForm* const windows[] = {Form17.made(), Form21.made(), Form26.made(), Form31.made(), Form38.made(), Form30.made(),
                            Form34.made(), Form37.made(), Form39.made(), Form40.made(), Form41.made(), Form42.made(),
                            Form43.made()};
  for (TForm* w : windows)
    recaption_tool_window(w);
}

bool captioned_once = false;
}  // namespace

namespace Unit1 {
void Recreation() {
  captioned_once = true;
  helppath = AnsiString(cp1251::name_from_utf8(platform::shipped_folder()));
  platform::set_qt_language(Lg::CurLang);   // the file dialogs speak the interface's language
  platform::set_system_texts_language(Lg::CurLang);   // and so do the reasons messages quote
  recaption_main_window();
  recaption_new_picture_dialog();
  recaption_dialogs();
  recaption_preview_window();
  recaption_colour_picker();
  recaption_cursor_panel();
  recaption_quick_course();
  recaption_palette_window();
  recaption_tool_windows();
  Unit11::horisanchor = 2;   // the pasted block's top-left corner at the paste position
  Unit11::vertanchor = 2;
  Form1->ShowTitla();
  Form1->DrawIconTextToTool();
  Form1->DrawBrushCross();
}
}  // namespace Unit1

namespace app {
void recaption_window(TForm* f) {
  if (!captioned_once || !f) return;
  if (f == Form2.made()) recaption_new_picture_dialog();
  TForm* const dialogs[] = {Form5.made(),  Form6.made(),  Form7.made(),  Form9.made(),  Form13.made(), Form14.made(),
                            Form15.made(), Form16.made(), Form20.made(), Form33.made(), Form34.made()};
  for (TForm* d : dialogs)
    if (f == d) recaption_dialogs();   // the dialogs' buttons alone: giving the others theirs again changes nothing
  if (f == Form10.made()) recaption_preview_window();
  if (f == Form8.made()) recaption_colour_picker();
  if (f == Form24.made()) recaption_cursor_panel();
  if (f == Form29.made()) recaption_quick_course();
  if (f == Form3.made()) recaption_palette_window();
  recaption_tool_window(f);
}
}  // namespace app
