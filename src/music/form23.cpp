// TForm23: the music generator window, its controls, and the mirror between the controls and
// the engine that every routine of the generator runs on.
#include "music/form23.h"

#include "canvas/form1.h"
#include "music/engine.h"
#include "music/tables.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/com_controls.h"
#include "platform/dialogs.h"
#include "platform/edits.h"
#include "platform/image.h"
#include "platform/image_list.h"
#include "platform/devices/midi_out.h"
#include "platform/rich_edit.h"
#include "platform/std_controls.h"
#include "platform/sysutils.h"
#include "platform/timer.h"
#include "ui/dialog_look.h"
#include "ui/lg.h"

namespace {

// The process-wide random generator.
class ProcessRng : public music::Rng {
public:
  int random(int n) override { return Random(n); }
};

// Connects the engine's output to the window: live messages go to the open MIDI device, status
// text to the main form and the application title, and pump() lets the user act while an engine
// routine is still running.
class FormSinks : public music::Sinks {
public:
  void live(std::uint32_t m) override { Unit23::midiOutShortMsg(Unit23::hmidi, m); }
  void track(int, std::uint8_t) override {}   // only the MIDI file writer has tracks
  void wbr(const std::string&) override {}    // only the WBR export collects lines
  void status(const std::string& text) override {
    if (Form1 && Form1->StatusBar1 && Form1->StatusBar1->Panels->Count() > 5) {
      Form1->StatusBar1->Panels->Items[5]->Text = AnsiString(text);
    }
    if (Application) Application->Title = AnsiString(text);
  }
  // The order matters. The engine may have changed its state since the last exchange, so push()
  // shows that first; then the messages run, and pull() brings back what the user changed
  // meanwhile. A pull() without the push() would overwrite the engine's work with old control
  // values.
  void pump() override {
    TForm23* f = Unit23::Form23.made();
    // While an export replays the song, the controls stay as they are: only the messages run.
    if (f && Unit23::engine().saving == 0) {
      f->push();
      Application->ProcessMessages();
      f->pull();
    } else if (Application) {
      Application->ProcessMessages();
    }
  }
};

// The order of definition is the order of construction within this file: the sinks and the random
// generator must come before the engine that is given them.
ProcessRng g_rng;
FormSinks g_sinks;
music::Engine g_engine(g_sinks, g_rng);

AnsiString ru(const char* utf8) { return AnsiString::FromUtf8(utf8); }

// Splits at each line feed and drops one carriage return before it. Empty lines in the middle
// stay, but a break at the very end adds none: "a\r\n\r\nb\r\n" gives "a", "" and "b".
std::vector<std::string> lines_of(const TRichEdit* r) {
  std::vector<std::string> out;
  const std::string text = AnsiString(r->Text).str();
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t nl = text.find('\n', start);
    if (nl == std::string::npos) nl = text.size();
    std::size_t end = nl;
    if (end > start && text[end - 1] == '\r') --end;
    out.push_back(text.substr(start, end - start));
    start = nl + 1;
  }
  return out;
}

// Puts breaks between the lines and none after the last, so lines_of() reads back the same list as
// long as its last line is not empty.
std::string joined(const std::vector<std::string>& lines) {
  std::string s;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    if (k) s += "\r\n";
    s += lines[k];
  }
  return s;
}

// Writes a property only when its value differs, so a push() that changes nothing does not run the
// setter, with its redrawing and events.
template <class F, class V>
void set_if(F& field, const V& value) {
  if (!(field.get() == value)) field = value;
}

// This and the helpers below pass the form as owner, which frees the control with itself; Parent
// decides where the control is shown.
TLabel* label(TForm23* f, TWinControl* parent, int x, int y, const char* utf8) {
  auto* l = new TLabel(f);
  l->Parent = parent;
  l->SetBounds(x, y, 10, 16);
  l->Caption = ru(utf8);
  return l;
}

TCheckBox* check(TForm23* f, TWinControl* parent, int x, int y, int w, const char* utf8, bool on) {
  auto* c = new TCheckBox(f);
  c->Parent = parent;
  c->SetBounds(x, y, w, 18);
  c->Caption = ru(utf8);
  c->Checked = on;
  return c;
}

TSpinEdit* spin(TForm23* f, int x, int y, int lo, int hi, int value) {
  auto* s = new TSpinEdit(f);
  s->Parent = f;
  s->SetBounds(x, y, 64, 22);
  s->MinValue = lo;
  s->MaxValue = hi;
  s->Value = value;
  return s;
}

TTrackBar* track(TForm23* f, int x, int y, int lo, int hi, int value) {
  auto* t = new TTrackBar(f);
  t->Parent = f;
  t->SetBounds(x, y, 230, 24);
  t->Min = lo;
  t->Max = hi;
  t->Position = value;
  return t;
}

TEdit* edit(TForm23* f, TWinControl* parent, int x, int y, int w, const char* text) {
  auto* e = new TEdit(f);
  e->Parent = parent;
  e->SetBounds(x, y, w, 22);
  e->Text = AnsiString(text);
  return e;
}

TButton* button(TForm23* f, int x, int y, int w, const char* utf8) {
  auto* b = new TButton(f);
  b->Parent = f;
  b->SetBounds(x, y, w, 25);
  b->Caption = ru(utf8);
  return b;
}

// The two 32 by 32 icons: a square when stopped (0), a triangle when playing (1).
void draw_icons(TImageList* list) {
  for (int k = 0; k < 2; ++k) {
    TBitmap b;
    b.SetSize(32, 32);
    TCanvas* cv = b.Canvas;
    cv->Brush->Color = clWhite;
    cv->FillRect(TRect(0, 0, 32, 32));
    cv->Brush->Color = k == 0 ? TColor(clMaroon) : TColor(clGreen);
    cv->Pen->Color = clBlack;
    if (k == 0) {
      cv->Rectangle(8, 8, 24, 24);
    } else {
      const TPoint tri[3] = {TPoint(9, 6), TPoint(26, 16), TPoint(9, 26)};
      // The second argument is the index of the last point, not the number of points: three points
      // give 2.
      cv->Polygon(tri, 2);
    }
    list->Add(&b, nullptr);
  }
}

}  // namespace

namespace Unit23 {
platform::LateForm<TForm23> Form23;
// The settings live here, outside the engine. Each pull() that is not held back copies them into
// g_engine.settings, and push() does not write them back, so a change must be made to these
// variables.
int Astyle = 3, Asize = 14, Atools = 14, Adrums = 2, Avstup = 2, Akuplet = 1, Bkuplet = 3, Apripev = 2, Azakl = 2,
    Agenre = 4;
int midiout = 0;
int varvol = 2, randacc = 0;
// A negative value means that no device is open: FormCreate() connects on it, and FormClose() puts
// it back after closing the device.
int hmidi = -1;
// While this is set, an export takes premidfilename as its target instead of showing the save
// dialog.
bool premidsave = false;
AnsiString premidfilename;
music::Engine& engine() { return g_engine; }
// These are references, not copies: other units read and write the engine's own fields through
// them. g_engine must therefore be defined above.
int &saving = g_engine.saving, &i = g_engine.i, &last0 = g_engine.last0, &last1 = g_engine.last1,
    &last9 = g_engine.last9, &lastbank = g_engine.lastbank, &songsize = g_engine.songsize,
    &startacc = g_engine.startacc, &genre = g_engine.genre, &funny = g_engine.funny, &vv = g_engine.vv,
    &deltamul = g_engine.deltamul, &lasti0 = g_engine.lasti0, &lasti1 = g_engine.lasti1, &lasti9 = g_engine.lasti9,
    &n1mel = g_engine.n1mel, &drumscount = g_engine.drumscount;
bool& stop = g_engine.stop;
}  // namespace Unit23

// Builds the whole window in code: first the controls column by column with their starting values,
// then the event handlers, and last FormCreate(), which fills the instrument lists and makes the
// first pull().
TForm23::TForm23(TComponent* AOwner) : TForm(AOwner) {
  Caption = "Druvelmont's Vrib";
  SetBounds(40, 20, 1010, 720);
  ClientWidth = 1006;   // the right column ends at 998: the same margin as on the left

  // Left column: instruments, numbers, levels and the melody switches.
  label(this, this, 8, 6, "Инструмент мелодии (SMN)");
  ComboBox1 = new TComboBox(this);
  ComboBox1->Parent = this;
  ComboBox1->SetBounds(8, 24, 230, 22);
  ComboBox1->Style = csDropDownList;
  label(this, this, 8, 50, "Инструмент аккордов (SAN)");
  ComboBox2 = new TComboBox(this);
  ComboBox2->Parent = this;
  ComboBox2->SetBounds(8, 68, 230, 22);
  ComboBox2->Style = csDropDownList;
  label(this, this, 8, 100, "Пауза, мс (ST):");
  // As in the VCL's TSpinEdit, equal limits of 0 and 0 mean no limits, so the starting value 250
  // stands.
  SpinEdit1 = spin(this, 170, 96, 0, 0, 250);
  label(this, this, 8, 126, "Размер(N/16):");
  SpinEdit5 = spin(this, 170, 122, 2, 16, 8);
  label(this, this, 8, 152, "Размах, октав (ARC):");
  SpinEdit2 = spin(this, 170, 148, 1, 5, 1);
  label(this, this, 8, 178, "Смещение, октав (AOC):");
  SpinEdit3 = spin(this, 170, 174, -5, 5, 0);
  label(this, this, 8, 204, "+полутоны:");
  SpinEdit4 = spin(this, 170, 200, 0, 0, 0);
  label(this, this, 8, 230, "Наполнение, % (SFC):");
  // The range 1 to 100 fits the test in melody_of_bar(): a pattern's '1' sets 0, which is below
  // every position, and its '0' sets 100, which is below none. A minimum of 0 would silence the
  // '1' steps too.
  TrackBar4 = track(this, 8, 246, 1, 100, 70);
  label(this, this, 8, 274, "Громкость барабанов (SDV)");
  TrackBar3 = track(this, 8, 290, 0, 127, 100);
  label(this, this, 8, 318, "Громкость аккордов (SAV)");
  TrackBar1 = track(this, 8, 334, 0, 127, 110);
  label(this, this, 8, 362, "Громкость мелодии (SMV)");
  TrackBar2 = track(this, 8, 378, 0, 127, 127);
  CheckBox7 = check(this, this, 8, 410, 240, "Тянуть ноты (SLN)", false);
  CheckBox3 = check(this, this, 8, 430, 240, "Только из гаммы 1 аккорда (SFA)", false);
  CheckBox4 = check(this, this, 8, 450, 240, "Пропустить первый аккорд (IFA)", false);
  CheckBox5 = check(this, this, 8, 470, 240, "Оставить 1,3,5,7 ноты гаммы (GFN)", false);
  CheckBox6 = check(this, this, 8, 490, 240, "Начинать все такты с акк.ноты (ANA)", false);
  CheckBox9 = check(this, this, 8, 510, 240, "Не повторять ноты (DRN)", false);
  CheckBox10 = check(this, this, 8, 530, 240, "Слить одинаковые ноты (BEN)", false);
  CheckBox15 = check(this, this, 8, 550, 240, "Дублировать аккомпанемент на октаву вверх (DAU)", false);
  CheckBox15->SetBounds(8, 550, 240, 34);
  CheckBox15->WordWrap = true;   // two lines: the column is narrower than the caption

  // Middle column: accompaniment styles and drums.
  GroupBox1 = new TGroupBox(this);
  GroupBox1->Parent = this;
  GroupBox1->SetBounds(252, 4, 340, 330);
  GroupBox1->Caption = ru("Стиль аккордов (SAS)");
  // The numbers run from 1, as c.sas does, and entry 0 of RadioButton is not used. Buttons 1 to 15
  // fill the left column and 16 to 30 the right: number 17 stands at x = 152, y = 20 + 1 * 20 =
  // 40.
  for (int k = 1; k <= 30; ++k) {
    auto* r = new TRadioButton(this);
    r->Parent = GroupBox1;
    // Mended: "1-1,5-0-1,3-0-1,5-0-1,3" filled its column to the next column's radio button.
    // The left column takes room the right one does not use, and a caption keeps a gap before
    // the next column.
    r->SetBounds(k <= 15 ? 8 : 152, 20 + ((k - 1) % 15) * 20, k <= 15 ? 144 : 184, 18);
    r->Caption = ru(music::kStyles[std::size_t(k - 1)].caption);
    // The longest patterns take a smaller font rather than run past their column.
    r->Font->Height = ui::fitting_font_height(r->Font, r->Caption, r->Width - 22 - 6, r->Font->Height, -8);
    RadioButton[std::size_t(k)] = r;
  }
  // One style is checked from the start, because pull() sets c.sas only when it finds a checked
  // button.
  RadioButton[1]->Checked = true;

  GroupBox2 = new TGroupBox(this);
  GroupBox2->Parent = this;
  GroupBox2->SetBounds(252, 338, 340, 340);
  GroupBox2->Caption = ru("Барабаны");
  drumCheckBox = check(this, GroupBox2, 8, 18, 110, "Активировать", true);
  label(this, GroupBox2, 124, 20, "Патч (SPN):");
  Edit2 = edit(this, GroupBox2, 204, 16, 40, "0");
  Edit3 = edit(this, GroupBox2, 250, 16, 30, "0");
  const char* hint = "0 Standard; 8 Room Kit; 16 Power Kit; 24 Electronic Kit; 25 TR-808 Kit; 32 Jazz Kit; "
                     "40 Brush Kit; 48 Orchestra Kit; 56 SFX Kit";
  Edit2->Hint = AnsiString(hint);
  Edit3->Hint = AnsiString(hint);
  Edit2->ShowHint = true;
  Edit3->ShowHint = true;
  label(this, GroupBox2, 8, 42, "Стиль барабанов (SDS)");
  mg = new TPageControl(this);
  mg->Parent = GroupBox2;
  mg->SetBounds(8, 60, 324, 250);
  const char* pages[4] = {"Рок", "Поп", "Хип-хоп", "Регги"};
  // The order of the sets must match the page captions and the page numbers of rhythm_of(). pull()
  // and push() repeat this same order, so a new page has to be added in all three places.
  std::array<TRadioButton*, 12>* sets[4] = {&drums, &pop, &hiphop, &rag};
  for (int page = 0; page < 4; ++page) {
    auto* sheet = new TTabSheet(this);
    sheet->PageControl = mg;
    sheet->Caption = ru(pages[page]);
    mgPages[std::size_t(page)] = sheet;
    int row = 0;
    for (int n = 1; n <= 11; ++n) {
      // Number 5 is the ending, which has one check box, drums5, for all four pages. Its entry in
      // each set gets no button, so every loop over the sets has to skip it.
      if (n == 5) continue;
      auto* r = new TRadioButton(this);
      r->Parent = sheet;
      // The row counts apart from n, so the skipped number leaves no gap: n = 4 is at y = 64 and n
      // = 6 follows at y = 84.
      r->SetBounds(6, 4 + row++ * 20, 300, 18);
      r->Caption = ru(music::rhythm_of(page, n)->caption);
      (*sets[page])[std::size_t(n)] = r;
    }
    (*sets[page])[1]->Checked = true;
    label(this, sheet, 6, 206, "5: Выход");
  }
  mg->ActivePageIndex = 0;
  drums5 = check(this, GroupBox2, 8, 314, 120, "Выход", false);

  // Right column: pattern, volume curves, playing, themes, buttons and the three panes.
  CheckBox8 = check(this, this, 600, 6, 130, "По образцу (P):", false);
  // One character stands for one sixteenth, and each bar starts again at the first. With the
  // starting bar size of 8, only the first 8 of these 16 characters are used.
  Edit1 = edit(this, this, 732, 4, 266, "1011011010110110");
  label(this, this, 600, 30, "Переменная громкость:");
  CheckBox12 = check(this, this, 600, 48, 130, "Мелодии (VVM):", true);
  Edit4 = edit(this, this, 732, 46, 236, music::kFlatCurve);
  Button7 = button(this, 972, 45, 26, "X");
  CheckBox13 = check(this, this, 600, 74, 130, "Аккордов (VVA):", true);
  Edit5 = edit(this, this, 732, 72, 236, music::kFlatCurve);
  Button8 = button(this, 972, 71, 26, "X");
  CheckBox14 = check(this, this, 600, 100, 130, "Барабанов (VVD):", true);
  Edit6 = edit(this, this, 732, 98, 236, music::kFlatCurve);
  Button9 = button(this, 972, 97, 26, "X");
  CheckBox1 = check(this, this, 600, 128, 120, "Автоповтор", true);
  CheckBox2 = check(this, this, 724, 128, 130, "Автогенерация", true);
  CheckBox11 = check(this, this, 600, 148, 200, "Случайный выбор темы", true);
  label(this, this, 600, 174, "Темы:");
  ComboBox3 = new TComboBox(this);
  ComboBox3->Parent = this;
  ComboBox3->SetBounds(646, 170, 250, 22);
  ComboBox3->Style = csDropDownList;
  for (const char* t : {"80-e", "Попса фортепьянная", "Гитара акустическая", "Рок", "Панк-рок", "Новый рок"})
    ComboBox3->Items->Add(ru(t));
  ComboBox3->ItemIndex = -1;
  Shape1 = new TShape(this);
  Shape1->Parent = this;
  Shape1->SetBounds(958, 156, 40, 40);
  Image1 = new TImage(this);
  Image1->Parent = this;
  Image1->SetBounds(962, 160, 32, 32);
  Image1->Cursor = crHandPoint;
  ImageList1 = new TImageList(this);
  ImageList1->Width = 32;
  ImageList1->Height = 32;
  draw_icons(ImageList1);
  Button1 = button(this, 600, 202, 96, "Генерация");
  Button2 = button(this, 700, 202, 96, "Играть");
  Button3 = button(this, 800, 202, 96, "СТОП");
  // The enabled state of the two buttons also tells whether a song is playing: Image1Click() reads
  // it from Button2, and FormClose() from Button3.
  Button3->Enabled = false;
  Button5 = button(this, 600, 232, 196, "Сохранить MID");
  Button6 = button(this, 800, 232, 198, "Сохранить WBR");
  label(this, this, 600, 264, "Исходник");
  RichEdit3 = new TRichEdit(this);
  label(this, this, 734, 264, "Подготовленные");
  RichEdit2 = new TRichEdit(this);
  label(this, this, 868, 264, "Мелодия");
  RichEdit1 = new TRichEdit(this);
  int x = 600;
  // From left to right: the source, the prepared chord lines and the melody. The step of 134 puts
  // each pane under its label at 600, 734 and 868.
  for (TRichEdit* r : {RichEdit3, RichEdit2, RichEdit1}) {
    r->Parent = this;
    r->SetBounds(x, 282, 130, 396);
    r->PlainText = true;
    r->WordWrap = false;
    r->ScrollBars = ssBoth;
    x += 134;
  }
  Timer1 = new TTimer(this);
  Timer1->Enabled = false;
  Timer1->Interval = 250;
  Timer2 = new TTimer(this);
  Timer2->Enabled = false;
  // push() switches this timer on and off but does not touch its interval, so the pause stays at
  // 5000 ms. The interval of Timer1 does follow the engine.
  Timer2->Interval = 5000;
  SaveDialog1 = new TSaveDialog(this);

  // The handlers are connected after the controls have their first values, so that setting those
  // values cannot run a handler on a half-built form.
  Button1->OnClick = platform::method(this, &TForm23::Button1Click);
  Button2->OnClick = platform::method(this, &TForm23::Button2Click);
  Button3->OnClick = platform::method(this, &TForm23::Button3Click);
  Button5->OnClick = platform::method(this, &TForm23::Button5Click);
  Button6->OnClick = platform::method(this, &TForm23::Button6Click);
  Button7->OnClick = platform::method(this, &TForm23::Button7Click);
  Button8->OnClick = platform::method(this, &TForm23::Button8Click);
  Button9->OnClick = platform::method(this, &TForm23::Button9Click);
  for (TCheckBox* c : {CheckBox8, CheckBox9, CheckBox10}) c->OnClick = platform::method(this, &TForm23::CheckBox8Click);
  ComboBox1->OnChange = platform::method(this, &TForm23::ComboBox1Change);
  ComboBox2->OnChange = platform::method(this, &TForm23::ComboBox2Change);
  ComboBox3->OnChange = platform::method(this, &TForm23::ComboBox3Change);
  Timer1->OnTimer = platform::method(this, &TForm23::Timer1Timer);
  Timer2->OnTimer = platform::method(this, &TForm23::Timer2Timer);
  Image1->OnClick = platform::method(this, &TForm23::Image1Click);
  Shape1->OnMouseUp = platform::method(this, &TForm23::Shape1MouseUp);
  OnClose = platform::method(this, &TForm23::FormClose);
  show_icon(0);
  FormCreate(this);
}

void TForm23::FormCreate(TObject*) {
  if (Unit23::hmidi < 0) ReconnectMIDI();   // the start-up may have opened it already
  for (TComboBox* list : {ComboBox1, ComboBox2}) {
    // Items are added in the order of the instrument numbers, so the item index, 0 to 127, is the
    // number itself and pull() can copy it as it is. Sorting a list would break this.
    for (int n = 0; n < 128; ++n) list->Items->Add(AnsiString(music::instrument_item(n)));
    list->ItemIndex = -1;   // no instrument chosen until a song or the user picks one
  }
  g_engine.coms.clear();
  g_engine.comi.clear();
  // The engine starts with its own values, so the first pull() makes it agree with the controls
  // before a command runs on it.
  pull();
  Application->ProcessMessages();
}

void TForm23::show_icon(int index) {
  TBitmap b;
  ImageList1->GetBitmap(index, &b);
  // Assign copies the picture, so the local bitmap may go when the method returns.
  Image1->Picture->Assign(&b);
}

// Copies the controls into the engine. It does nothing while push() runs: an event raised by a
// half-finished push() would otherwise carry old control values back over the engine's new ones.
void TForm23::pull() {
  if (m_syncing) return;
  music::Controls& c = g_engine.c;
  c.smn = ComboBox1->ItemIndex;
  c.san = ComboBox2->ItemIndex;
  c.st = SpinEdit1->Value;
  c.bar = SpinEdit5->Value;
  c.arc = SpinEdit2->Value;
  c.aoc = SpinEdit3->Value;
  c.transpose = SpinEdit4->Value;
  c.sfc = TrackBar4->Position;
  c.sdv = TrackBar3->Position;
  c.sav = TrackBar1->Position;
  c.smv = TrackBar2->Position;
  // When no button is checked, c.sas keeps its value; the drum styles below work the same way.
  for (int k = 1; k <= 30; ++k)
    if (RadioButton[std::size_t(k)]->Checked) c.sas = k;
  c.drum_page = mg->ActivePageIndex;
  const std::array<TRadioButton*, 12>* sets[4] = {&drums, &pop, &hiphop, &rag};
  for (int page = 0; page < 4; ++page)
    for (int n = 1; n <= 11; ++n)
      if (n != 5 && (*sets[page])[std::size_t(n)]->Checked) c.rhythm[std::size_t(page)] = n;
  c.ending = drums5->Checked;
  c.drums_on = drumCheckBox->Checked;
  c.kit = Edit2->Text.get().str();
  c.variant = Edit3->Text.get().str();
  c.sln = CheckBox7->Checked;
  c.sln_enabled = CheckBox7->Enabled;
  c.sfa = CheckBox3->Checked;
  c.ifa = CheckBox4->Checked;
  c.gfn = CheckBox5->Checked;
  c.ana = CheckBox6->Checked;
  c.drn = CheckBox9->Checked;
  c.ben = CheckBox10->Checked;
  c.dau = CheckBox15->Checked;
  c.pattern_on = CheckBox8->Checked;
  c.pattern = Edit1->Text.get().str();
  c.vvm_on = CheckBox12->Checked;
  c.vva_on = CheckBox13->Checked;
  c.vvd_on = CheckBox14->Checked;
  c.vvm = Edit4->Text.get().str();
  c.vva = Edit5->Text.get().str();
  c.vvd = Edit6->Text.get().str();
  c.auto_repeat = CheckBox1->Checked;
  c.auto_generate = CheckBox2->Checked;
  c.random_theme = CheckBox11->Checked;
  c.theme = ComboBox3->ItemIndex;
  c.source = lines_of(RichEdit3);
  c.chords = lines_of(RichEdit2);
  c.melody = lines_of(RichEdit1);
  c.play_enabled = Button2->Enabled;
  c.stop_enabled = Button3->Enabled;
  c.timer1_enabled = Timer1->Enabled;
  c.timer1_interval = Timer1->Interval;
  c.timer2_enabled = Timer2->Enabled;

  music::Settings& s = g_engine.settings;
  // The values are given by position, so their order must follow the order of the fields in
  // music::Settings.
  s = {Unit23::Agenre, Unit23::Astyle, Unit23::Asize,   Unit23::Atools, Unit23::Adrums, Unit23::Avstup,
       Unit23::Akuplet, Unit23::Bkuplet, Unit23::Apripev, Unit23::Azakl,  Unit23::randacc, Unit23::varvol};
  // The texts are fetched again at each pull(), so the engine works with what the text table gives
  // at that moment.
  music::Texts& t = g_engine.texts;
  AnsiString text;
  for (int k = 0; k < 4; ++k) {
    Lg2::GR(99 + k, text);
    t.genres[std::size_t(k)] = text.str();
  }
  for (int k = 0; k < 3; ++k) t.tones[std::size_t(k)] = ui::gr_text(679 + k).str();
  for (int k = 0; k < 8; ++k) t.sections[std::size_t(k)] = ui::gr_text(1051 + k).str();
  t.changing_melody = ui::gr_text(1059).str();
  t.to = ui::gr_text(1060).str();
  t.changing_bass = ui::gr_text(1061).str();
}

// Copies the engine into the controls, touching just those that differ. While m_syncing is set,
// pull(), CheckBox8Click() and ComboBox3Change() return at once, so c cannot change under this
// method. The flag must be cleared on every way out, or the window would stop reaching the engine.
void TForm23::push() {
  const music::Controls& c = g_engine.c;
  m_syncing = true;
  if (ComboBox1->ItemIndex != c.smn) ComboBox1->ItemIndex = c.smn;
  if (ComboBox2->ItemIndex != c.san) ComboBox2->ItemIndex = c.san;
  if (SpinEdit1->Value != c.st) SpinEdit1->Value = c.st;
  if (SpinEdit5->Value != c.bar) SpinEdit5->Value = c.bar;
  if (SpinEdit2->Value != c.arc) SpinEdit2->Value = c.arc;
  if (SpinEdit3->Value != c.aoc) SpinEdit3->Value = c.aoc;
  if (SpinEdit4->Value != c.transpose) SpinEdit4->Value = c.transpose;
  set_if(TrackBar4->Position, c.sfc);
  set_if(TrackBar3->Position, c.sdv);
  set_if(TrackBar1->Position, c.sav);
  set_if(TrackBar2->Position, c.smv);
  // The range test protects the array index: a number outside 1 to 30 leaves the present choice as
  // it is. Checking one button clears the others in its group.
  if (c.sas >= 1 && c.sas <= 30) set_if(RadioButton[std::size_t(c.sas)]->Checked, true);
  if (mg->ActivePageIndex != c.drum_page) mg->ActivePageIndex = c.drum_page;
  const std::array<TRadioButton*, 12>* sets[4] = {&drums, &pop, &hiphop, &rag};
  for (int page = 0; page < 4; ++page) {
    const int n = c.rhythm[std::size_t(page)];
    if (n >= 1 && n <= 11 && n != 5) set_if((*sets[page])[std::size_t(n)]->Checked, true);
  }
  set_if(drums5->Checked, c.ending);
  set_if(drumCheckBox->Checked, c.drums_on);
  set_if(Edit2->Text, AnsiString(c.kit));
  set_if(Edit3->Text, AnsiString(c.variant));
  set_if(CheckBox7->Checked, c.sln);
  // Set here directly, because CheckBox8Click(), which does this for a user's click, returns early
  // during a push().
  set_if(CheckBox7->Enabled, c.sln_enabled);
  set_if(CheckBox3->Checked, c.sfa);
  set_if(CheckBox4->Checked, c.ifa);
  set_if(CheckBox5->Checked, c.gfn);
  set_if(CheckBox6->Checked, c.ana);
  set_if(CheckBox9->Checked, c.drn);
  set_if(CheckBox10->Checked, c.ben);
  set_if(CheckBox15->Checked, c.dau);
  set_if(CheckBox8->Checked, c.pattern_on);
  set_if(Edit1->Text, AnsiString(c.pattern));
  set_if(CheckBox12->Checked, c.vvm_on);
  set_if(CheckBox13->Checked, c.vva_on);
  set_if(CheckBox14->Checked, c.vvd_on);
  set_if(Edit4->Text, AnsiString(c.vvm));
  set_if(Edit5->Text, AnsiString(c.vva));
  set_if(Edit6->Text, AnsiString(c.vvd));
  set_if(CheckBox1->Checked, c.auto_repeat);
  set_if(CheckBox2->Checked, c.auto_generate);
  set_if(CheckBox11->Checked, c.random_theme);
  if (ComboBox3->ItemIndex != c.theme) ComboBox3->ItemIndex = c.theme;
  // Panes are rewritten only when they changed, so a playing song leaves the view alone.
  if (lines_of(RichEdit3) != c.source) RichEdit3->Text = AnsiString(joined(c.source));
  if (lines_of(RichEdit2) != c.chords) RichEdit2->Text = AnsiString(joined(c.chords));
  if (lines_of(RichEdit1) != c.melody) RichEdit1->Text = AnsiString(joined(c.melody));
  set_if(Button2->Enabled, c.play_enabled);
  set_if(Button3->Enabled, c.stop_enabled);
  // In the VCL an interval of 0 stops a timer, so a shorter pause counts as 1 ms. The interval is
  // set before Enabled, so a timer that is being switched on starts with the right one.
  set_if(Timer1->Interval, std::max(1, c.timer1_interval));
  set_if(Timer1->Enabled, c.timer1_enabled);
  set_if(Timer2->Enabled, c.timer2_enabled);
  m_syncing = false;
}

void TForm23::FormClose(TObject*, TCloseAction&) {
  // A playing song is stopped while the device is still open, so that messages sent by the stop
  // can still go out. Closing this window then ends the whole program.
  if (Button3->Enabled) Button3Click(Button3);
  platform::midi_out().close();
  Unit23::hmidi = -1;
  Application->Terminate();
}

// The pattern of the handlers that run the engine: pull() first, so that the user's latest edits
// are in the engine, then the call, then push(). Without the pull(), the push() would overwrite
// those edits.
void TForm23::MakeCommand(const AnsiString& addp) {
  pull();
  g_engine.MakeCommand(addp.str());
  push();
}

AnsiString TForm23::MsToS(int ms) { return AnsiString(music::MsToS(ms)); }

// CheckBox9 and CheckBox10 share this handler, but it looks at CheckBox8 alone. Notes are not held
// while a pattern is on, so the switch for holding them is disabled then.
void TForm23::CheckBox8Click(TObject*) {
  if (m_syncing) return;
  Application->ProcessMessages();
  CheckBox7->Enabled = !CheckBox8->Checked;
}

// These three buttons change the text alone; the engine gets the flat curve with the next pull().
void TForm23::Button7Click(TObject*) { Edit4->Text = AnsiString(music::kFlatCurve); }
void TForm23::Button8Click(TObject*) { Edit5->Text = AnsiString(music::kFlatCurve); }
void TForm23::Button9Click(TObject*) { Edit6->Text = AnsiString(music::kFlatCurve); }

// An enabled Button2 means that nothing is playing, so a click starts the song; otherwise it stops
// it. The icon is changed before the call, which may itself run for a while.
void TForm23::Image1Click(TObject*) {
  if (Button2->Enabled) {
    show_icon(1);
    Button2Click(Button2);
  } else {
    show_icon(0);
    Button3Click(Button3);
  }
}

// The shape reaches 4 pixels past the picture on each side, and a click on that rim acts as a
// click on the picture.
void TForm23::Shape1MouseUp(TObject* Sender, TMouseButton, TShiftState, int, int) { Image1Click(Sender); }

void TForm23::Button1Click(TObject*) {
  pull();
  g_engine.Expand();
  push();
}

void TForm23::Button2Click(TObject*) {
  pull();
  g_engine.Play();
  push();
}

void TForm23::Button3Click(TObject*) {
  pull();
  g_engine.RequestStop();
  push();
}

// Each tick plays one step. The pull() before it takes in all controls and panes, so a moved
// slider or an edited melody line counts from the next step on.
void TForm23::Timer1Timer(TObject*) {
  pull();
  g_engine.Step();
  push();
}

void TForm23::Timer2Timer(TObject*) {
  pull();
  g_engine.PauseOver();
  push();
}

void TForm23::ComboBox3Change(TObject*) {
  // push() also sets the theme list, and that must not compose a new song in the middle of the
  // exchange.
  if (m_syncing) return;
  pull();
  g_engine.Compose(ComboBox3->ItemIndex);
  push();
}
