// TForm43's window: controls and captions, keys, the voice and its values, listening and progress.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "canvas/form1.h"
#include "platform/bitmap.h"
#include "platform/devices/speech.h"
#include "platform/canvas.h"
#include "platform/image.h"
#include "platform/keyboard.h"
#include "platform/rich_edit.h"
#include "platform/scrolling.h"
#include "platform/std_controls.h"
#include "platform/strings.h"
#include "platform/timer.h"
#include "soundsrc/form43.h"
#include "soundsrc/mspeech.h"
#include "ui/dialog_look.h"
#include "ui/form12.h"
#include "ui/lg.h"
#include "ui/lg_helpers.h"
#include "ui/unit9_painters.h"

namespace Unit43 {
// Builds the speech window in code and ties its controls to one shared component, Unit43::Speech,
// which may be null. The hidden Label1, Label2 and Label3 hold pitch, speed and volume as text:
// the buttons and bars write them, and reapply_settings reads them back whenever the voice or the
// output changes. Listening stops the old speech, sets OnStop, hands over the text and speaks; the
// timer then moves the invisible progressBar1, whose change event paints pb1. The Unit43 variables
// live outside the form and are shared with the export code.
platform::LateForm<TForm43> Form43;
TMSpeech* Speech = nullptr;
// Below 0 means no voice has been chosen yet; FormShow then picks one for the interface language.
std::int32_t curengine = -1;
// Stays true until the window is first shown with a voice available; that show takes its values
// from the engine instead of the labels.
bool flaunch = true;
// The item last picked in the menu of loadtowbr1Click, offered as the preset next time; expwav
// does the same for savestrings1Click.
std::int32_t expmet = 0;
std::int32_t expwav = 0;
// Cleared before each file is spoken and set by ons3 at its end; the export loop handles messages
// until it turns true.
bool saveready = false;
std::string voicefolder;
}  // namespace Unit43

namespace {
AnsiString G(int id) { return ui::gr_text(id); }

// A missing component counts as 0 voices, so callers cover both cases with one test.
int engine_count() { return Unit43::Speech ? Unit43::Speech->Engines().Count : 0; }

// The voice of the interface language: the one whose voice file is named by the language's
// code (the engine's main voice of it), else the first that speaks it, else the first voice.
// Mended: the engine's first voice is no default one (here it is Afrikaans).
int interface_language_voice() {
  const std::string want = Lg::CurLang == 0 ? "ru" : "en";
  const std::vector<platform::SpeechVoice> voices = platform::speech_voices();   // in the order of Engines
  // The index found in voices is used as an index into Engines, so the search stays within the
  // shorter of the two.
  const std::size_t n = std::min(voices.size(), std::size_t(std::max(0, engine_count())));
  for (std::size_t i = 0; i < n; ++i) {
    const std::string& file = voices[i].identifier;
    // The slash makes the code match a whole last part: "x/ru" fits, "guru" does not.
    if (file == want || file.ends_with("/" + want)) return int(i);
  }
  for (std::size_t i = 0; i < n; ++i) {
    const std::string& l = voices[i].language;
    // The hyphen admits regional forms such as "en-us" but not a longer code that merely begins
    // with the same letters.
    if (l == want || l.starts_with(want + "-")) return int(i);
  }
  return 0;
}

// A caption that is no number gives 0, which the setters then move into the engine's range.
int label_value(const TLabel* l) { return StrToIntDef(l->Caption, 0); }
}  // namespace

TForm43::TForm43(TComponent* AOwner) : TForm(AOwner) { build_controls(); }

void TForm43::build_controls() {
  Caption = "Text-To-Speech";
  BorderStyle = bsSizeable;
  Position = poScreenCenter;
  // The form sees keys before the focused text field does; the shortcuts in FormKeyDown need this
  // while the user types.
  KeyPreview = true;
  ClientWidth = 620;
  ClientHeight = 500;
  Color = Lg::formback;
  auto panel = [this](TWinControl* parent, int left, int top, int width, const char* caption = nullptr) {
    auto* p = ui::place<TPanel>(parent, left, top, width, 28);
    p->Color = Lg::formback;
    if (caption) p->Caption = caption;
    return p;
  };
  GroupBox1 = ui::place<TGroupBox>(this, 4, 2, 612, 54);
  prevengine = panel(GroupBox1, 8, 18, 64, "Ctrl+Q");
  nextengine = panel(GroupBox1, 540, 18, 64, "Ctrl+W");
  Label9 = ui::place<TLabel>(GroupBox1, 80, 24, 450, 20);
  Label9->Caption = "-";
  Label9->Font->Style = TFontStyles() << fsBold;
  TGroupBox** groups[] = {&GroupBox2, &GroupBox3, &GroupBox4};
  TImage** bars[] = {&pitpb, &spdpb, &volpb};
  TPanel** minus[] = {&pitchmin, &speedmin, &volmin};
  TPanel** plus[] = {&pitchmax, &speedplu, &volplu};
  // These captions repeat the keys handled in FormKeyDown; a change in one place needs the same
  // change in the other.
  const char* keys[] = {"Ctrl+1", "Ctrl+2", "Ctrl+3", "Ctrl+4", "Ctrl+5", "Ctrl+6"};
  // Each pass fills one row through the pointer tables. For k = 1 the speed row lands at top 60 +
  // 54 = 114 and takes keys[2] and keys[3], Ctrl+3 and Ctrl+4.
  for (int k = 0; k < 3; ++k) {
    *groups[k] = ui::place<TGroupBox>(this, 4, 60 + 54 * k, 612, 52);
    *minus[k] = panel(*groups[k], 8, 18, 64, keys[2 * k]);
    *bars[k] = ui::place<TImage>(*groups[k], 78, 18, 456, 28);
    *plus[k] = panel(*groups[k], 540, 18, 64, keys[2 * k + 1]);
  }
  Label1 = ui::place<TLabel>(this, 0, 0, 10, 10);
  Label2 = ui::place<TLabel>(this, 0, 0, 10, 10);
  Label3 = ui::place<TLabel>(this, 0, 0, 10, 10);
  for (TLabel* l : {Label1, Label2, Label3}) {
    l->Caption = "8";
    l->Visible = false;
  }
  test = ui::place<TRichEdit>(this, 4, 224, 612, 160);
  test->PlainText = true;
  test->Lines->Add("test");
  pb1 = ui::place<TImage>(this, 4, 388, 612, 14);
  progressBar1 = ui::place<TScrollBar>(this, 0, 0, 10, 10);
  progressBar1->Visible = false;
  progressBar1->Min = 0;
  progressBar1->Max = 100;
  Timer1 = new TTimer(this);
  Timer1->Enabled = false;
  Timer1->Interval = 500;
  opntts = panel(this, 4, 406, 150);
  savtts = panel(this, 158, 406, 150);
  soundtest = panel(this, 312, 406, 150);
  soundstrtest = panel(this, 466, 406, 150);
  loadtowbr = panel(this, 4, 438, 304);
  savestrings = panel(this, 312, 438, 304);
  Panel1 = panel(this, 4, 470, 200);
  maxim = panel(this, 580, 470, 36, "F2");
  test->Anchors = akLeft | akTop | akRight | akBottom;
  pb1->Anchors = akLeft | akRight | akBottom;
  for (TPanel* p : {opntts, savtts, soundtest, soundstrtest, loadtowbr, savestrings, Panel1, maxim})
    p->Anchors = akLeft | akBottom;
  // Has to follow the creation of the controls, because it writes to their captions.
  Recaption();

  ActiveControl = test;   // opens ready to type the text to speak
  OnShow = platform::method(this, &TForm43::FormShow);
  OnKeyDown = platform::method(this, &TForm43::FormKeyDown);
  OnKeyPress = platform::method(this, &TForm43::FormKeyPress);
  OnClose = platform::method(this, &TForm43::FormClose);
  test->OnKeyDown = platform::method(this, &TForm43::testKeyDown);
  Timer1->OnTimer = platform::method(this, &TForm43::Timer1Timer);
  progressBar1->OnChange = platform::method(this, &TForm43::progressBar1Change);
  for (TImage* b : {pitpb, spdpb, volpb}) {
    b->OnMouseDown = platform::method(this, &TForm43::BarMouseDown);
    b->OnMouseMove = platform::method(this, &TForm43::BarMouseMove);
  }
  // Adapts a plain click handler to OnMouseDown by dropping the button, shift state and position,
  // so the action runs on the press, with whichever mouse button.
  const auto on_down = [](void (TForm43::*handler)(TObject*), TForm43* f) {
    return [f, handler](TObject* s, TMouseButton, TShiftState, int, int) { (f->*handler)(s); };
  };
  prevengine->OnMouseDown = on_down(&TForm43::prevengine1Click, this);
  nextengine->OnMouseDown = on_down(&TForm43::nextengine1Click, this);
  pitchmin->OnMouseDown = on_down(&TForm43::pitchmin1Click, this);
  pitchmax->OnMouseDown = on_down(&TForm43::pitchmax1Click, this);
  speedmin->OnMouseDown = on_down(&TForm43::speedmin1Click, this);
  speedplu->OnMouseDown = on_down(&TForm43::speedplu1Click, this);
  volmin->OnMouseDown = on_down(&TForm43::volmin1Click, this);
  volplu->OnMouseDown = on_down(&TForm43::volplu1Click, this);
  soundtest->OnMouseDown = on_down(&TForm43::soundtest1Click, this);
  soundstrtest->OnMouseDown = on_down(&TForm43::soundstrtest1Click, this);
  loadtowbr->OnMouseDown = on_down(&TForm43::loadtowbr1Click, this);
  savestrings->OnMouseDown = on_down(&TForm43::savestrings1Click, this);
  opntts->OnClick = platform::method(this, &TForm43::opntts1Click);
  savtts->OnClick = platform::method(this, &TForm43::savtts1Click);
  Panel1->OnClick = platform::method(this, &TForm43::Panel1Click);
  maxim->OnClick = platform::method(this, &TForm43::maxim1Click);
}

void TForm43::Recaption() {
  Caption = G(1085);
  GroupBox1->Caption = G(1078);
  opntts->Caption = G(1079);
  savtts->Caption = G(1080);
  soundtest->Caption = G(1081);
  soundstrtest->Caption = G(1082);
  loadtowbr->Caption = G(1083);
  savestrings->Caption = G(1084);
  Panel1->Caption = G(16);
}

void TForm43::FormShow(TObject*) {
  const int n = engine_count();
  if (Unit43::curengine < 0 && n > 0) Unit43::curengine = interface_language_voice();
  // The order of min and max matters with no voices: n - 1 is -1, and the outer max brings the
  // index back to 0. With 3 voices an index of 5 becomes 2.
  Unit43::curengine = std::max(0, std::min(Unit43::curengine, n - 1));
  if (n == 0) {
    Label9->Caption = "-";
    return;
  }
  Label9->Caption = Unit43::Speech->Engines().Strings[Unit43::curengine];
  // The first show copies the engine's own values into the labels; later shows go the other way
  // and push the labels' values into the engine.
  if (Unit43::flaunch) {
    Unit43::flaunch = false;
    Unit43::Speech->SelectEngine(Label9->Caption);
    Label1->Caption = IntToStr(int(Unit43::Speech->Pitch));
    Label2->Caption = IntToStr(int(Unit43::Speech->Speed));
    Label3->Caption = IntToStr(int(Unit43::Speech->Volume));
  } else {
    reapply_settings();
  }
  RepaintInfo();
}

void TForm43::FormKeyDown(TObject*, WORD& Key, TShiftState Shift) {
  if (!Enabled) return;   // an export runs
  const WORD k = Key;
  if (Shift.Contains(ssCtrl)) {
    switch (k) {
      case 'Q': prevengine1Click(this); break;
      case 'W': nextengine1Click(this); break;
      case '1': pitchmin1Click(this); break;
      case '2': pitchmax1Click(this); break;
      case '3': speedmin1Click(this); break;
      case '4': speedplu1Click(this); break;
      case '5': volmin1Click(this); break;
      case '6': volplu1Click(this); break;
      case 'O': opntts1Click(this); break;
      case 'S': savtts1Click(this); break;
      // Leaves Key as it is, so combinations not listed here, such as Ctrl+C, still reach the text
      // field.
      default: return;
    }
    Key = 0;
    return;
  }
  switch (k) {
    case VK_F2: maxim1Click(this); break;
    case VK_F3: soundtest1Click(this); break;
    case VK_F4: soundstrtest1Click(this); break;
    case VK_F5: savestrings1Click(this); break;
    default: return;
  }
  Key = 0;
}

void TForm43::FormKeyPress(TObject*, char& Key) {
  // 27 is Escape. The Enabled test keeps it from closing the window while an export has the form
  // disabled.
  if (Key == 27 && Enabled) {
    Key = 0;
    Panel1Click(this);
  }
}

// Ctrl+Enter in the text: the key is taken here, so the Enter never reaches the text.
void TForm43::testKeyDown(TObject*, WORD& Key, TShiftState Shift) {
  if (Key != VK_RETURN || !Shift.Contains(ssCtrl)) return;
  Key = 0;
  // Key is already cleared at this point, so during an export the Enter is swallowed without
  // starting another one.
  if (Enabled) loadtowbr1Click(this);
}

// Setting ModalResult ends the modal window; ons sets mrOk instead after a successful export.
void TForm43::Panel1Click(TObject*) { ModalResult = mrCancel; }

// The component is freed once the window closes: nothing may still speak or poll it.
void TForm43::FormClose(TObject*, TCloseAction&) {
  Timer1->Enabled = false;
  if (!Unit43::Speech) return;
  // Cleared before the stop, because stop_speech handles messages and a late end event would
  // otherwise call into the closing form.
  Unit43::Speech->OnStop = nullptr;
  stop_speech();
}

void TForm43::maxim1Click(TObject*) { WindowState = WindowState == wsMaximized ? wsNormal : wsMaximized; }

// Returns the value really set, so that callers can show it: with a range of 50 to 400, a request
// for 900 sets and returns 400. Speech must not be null here, nor in set_speed and set_volume.
int TForm43::set_pitch(int v) {
  const TMSpeechEngineInfo& i = Unit43::Speech->Info();
  v = std::max(int(i.MinPitch), std::min(v, int(i.MaxPitch)));
  Unit43::Speech->Pitch = std::uint16_t(v);
  return v;
}

int TForm43::set_speed(int v) {
  const TMSpeechEngineInfo& i = Unit43::Speech->Info();
  v = std::max(i.MinSpeed, std::min(v, i.MaxSpeed));
  Unit43::Speech->Speed = v;
  return v;
}

int TForm43::set_volume(int v) {
  const TMSpeechEngineInfo& i = Unit43::Speech->Info();
  v = std::max(i.MinVolume, std::min(v, i.MaxVolume));
  Unit43::Speech->Volume = v;
  return v;
}

// Selects the voice before setting the values, because each setter limits its value by the Info()
// it reads at that moment. The labels are not rewritten, so a caller that may have changed the
// range calls RepaintInfo afterwards.
void TForm43::reapply_settings() {
  if (engine_count() == 0) return;
  Unit43::curengine = std::max(0, std::min(Unit43::curengine, engine_count() - 1));
  Unit43::Speech->SelectEngine(Unit43::Speech->Engines().Strings[Unit43::curengine]);
  set_pitch(label_value(Label1));
  set_speed(label_value(Label2));
  set_volume(label_value(Label3));
}

void TForm43::draw_bar(TImage* bar) {
  if (!Unit43::Speech) return;
  const TMSpeechEngineInfo& i = Unit43::Speech->Info();
  // Starts from the pitch figures; the two branches replace them for the speed and volume bars.
  int lo = i.MinPitch, hi = i.MaxPitch, cur = label_value(Label1);
  if (bar == spdpb) {
    lo = i.MinSpeed;
    hi = i.MaxSpeed;
    cur = label_value(Label2);
  } else if (bar == volpb) {
    lo = i.MinVolume;
    hi = i.MaxVolume;
    cur = label_value(Label3);
  }
  Unit9::DrProgressBar(bar, 0, 0, bar->Width, bar->Height, lo, cur, hi, false, false);
}

void TForm43::RepaintInfo() {
  if (!Unit43::Speech) return;
  const TMSpeechEngineInfo& i = Unit43::Speech->Info();
  const auto range = [](int lo, int hi) { return " (" + IntToStr(lo) + "-" + IntToStr(hi) + ")"; };
  GroupBox2->Caption = G(1070) + range(i.MinPitch, i.MaxPitch);
  GroupBox3->Caption = G(1071) + range(i.MinSpeed, i.MaxSpeed);
  GroupBox4->Caption = G(1072) + range(i.MinVolume, i.MaxVolume);
  // The labels are refreshed from the engine before the bars are drawn, since draw_bar takes its
  // current value from them.
  Label1->Caption = IntToStr(int(Unit43::Speech->Pitch));
  Label2->Caption = IntToStr(int(Unit43::Speech->Speed));
  Label3->Caption = IntToStr(int(Unit43::Speech->Volume));
  for (TImage* b : {pitpb, spdpb, volpb}) draw_bar(b);
}

void TForm43::select_voice(int index) {
  const int n = engine_count();
  if (n == 0) return;
  // Wraps at both ends: with 5 voices, -1 becomes 4 and 5 becomes 0.
  Unit43::curengine = index < 0 ? n - 1 : index >= n ? 0 : index;
  Label9->Caption = Unit43::Speech->Engines().Strings[Unit43::curengine];
  // Carries the labels' pitch, speed and volume over to the new voice, cut to its ranges;
  // RepaintInfo then shows what was accepted.
  reapply_settings();
  RepaintInfo();
}

void TForm43::prevengine1Click(TObject*) { select_voice(Unit43::curengine - 1); }
void TForm43::nextengine1Click(TObject*) { select_voice(Unit43::curengine + 1); }

// Counts from the label, not from the engine. At the end of a range the setter returns the old
// value, so a further press changes nothing.
void TForm43::step(TLabel* label, int delta) {
  if (!Unit43::Speech) return;
  const int v = label_value(label) + delta;
  const int got = label == Label1 ? set_pitch(v) : label == Label2 ? set_speed(v) : set_volume(v);
  label->Caption = IntToStr(got);
  draw_bar(label == Label1 ? pitpb : label == Label2 ? spdpb : volpb);
}

void TForm43::pitchmin1Click(TObject*) { step(Label1, -1); }
void TForm43::pitchmax1Click(TObject*) { step(Label1, 1); }
void TForm43::speedmin1Click(TObject*) { step(Label2, -1); }
void TForm43::speedplu1Click(TObject*) { step(Label2, 1); }
void TForm43::volmin1Click(TObject*) { step(Label3, -1); }
void TForm43::volplu1Click(TObject*) { step(Label3, 1); }

void TForm43::bar_at(TImage* bar, int X) {
  if (!Unit43::Speech) return;
  const int w = bar->Width;
  // The division below is by w - 2, so a bar this narrow cannot be mapped.
  if (w <= 2) return;
  int x = X + 2;
  // A drag can leave the bar, so x is held within 1 to w - 1; the two ends then give exactly lo
  // and hi.
  if (x <= 0) x = 1;
  if (x >= w) x = w - 1;
  const TMSpeechEngineInfo& i = Unit43::Speech->Info();
  TLabel* label = Label1;
  std::int64_t lo = i.MinPitch, hi = i.MaxPitch;
  if (bar == spdpb) {
    label = Label2;
    lo = i.MinSpeed;
    hi = i.MaxSpeed;
  } else if (bar == volpb) {
    label = Label3;
    lo = i.MinVolume;
    hi = i.MaxVolume;
  }
  // With a width of 456 and a range of 0 to 100, X = 227 gives x = 229 and 100 * 228 / 454 = 50.
  // The 64-bit operands keep the product from overflowing on wide ranges.
  const int v = int(lo + (hi - lo) * (x - 1) / (w - 2));
  const int got = label == Label1 ? set_pitch(v) : label == Label2 ? set_speed(v) : set_volume(v);
  label->Caption = IntToStr(got);
  draw_bar(bar);
}

void TForm43::BarMouseDown(TObject* Sender, TMouseButton Button, TShiftState, int X, int) {
  // The cast relies on build_controls, which connects this handler and BarMouseMove to TImage bars
  // alone.
  if (Button == mbLeft) bar_at(static_cast<TImage*>(Sender), X);
}

void TForm43::BarMouseMove(TObject* Sender, TShiftState Shift, int X, int) {
  if (Shift.Contains(ssLeft)) bar_at(static_cast<TImage*>(Sender), X);
}

AnsiString TForm43::caret_line() const {
  const int y = test->CaretPos().y;
  // A caret on no existing line, as in an empty field, gives an empty string, which IsListEmpty
  // later reports as nothing to speak.
  return y >= 0 && y < test->Lines->Count ? AnsiString(test->Lines->Strings[y]) : AnsiString();
}

// Lines holding nothing but blanks count as empty, and so does a list with no lines.
bool TForm43::IsListEmpty(const TStrings* s) {
  for (int i = 0; i < s->Count; ++i)
    if (!Trim(s->Strings[i]).IsEmpty()) return false;
  return true;
}

void TForm43::stop_speech() {
  // Messages are handled right after the stop so that a waiting end event arrives now, under the
  // handler still set. Callers that must not receive it clear OnStop first. Exceptions are
  // swallowed, so a failed stop does not keep the window from closing or a new speech from
  // starting.
  try {
    Unit43::Speech->Stop();
    Application->ProcessMessages();
  } catch (...) {
  }
}

void TForm43::report_speech_failure(const AnsiString& error) {
  const AnsiString text = Lg::CurLang == 0 ? "Не удалось произнести текст: "_a : AnsiString("The text could not be spoken: ");
  Unit1::MsgBoxStop(text + error, G(392));
}

// Mended: the component refuses to speak without a voice; that is said, not thrown at the user.
bool TForm43::speak_or_report() {
  try {
    Unit43::Speech->Speak();
    return true;
  } catch (const EMSpeechException& e) {
    report_speech_failure(AnsiString(e.what()));
    return false;
  }
}

void TForm43::speaker_output() {
  // Undoes file_output: the export's handler goes first, then the output returns to soGeneral, and
  // the voice and its values are applied again as they are after the switch to a file.
  Unit43::Speech->OnStop = nullptr;
  Unit43::Speech->Output = soGeneral;
  reapply_settings();
}

void TForm43::set_busy(bool busy) {
  test->Enabled = !busy;
  // The key handlers test this flag, so it blocks the shortcuts as well as the mouse.
  Enabled = !busy;
}

void TForm43::listen(bool whole) {
  if (!Unit43::Speech) return;
  // Off before the stop, because stop_speech handles messages and a tick there would still poll
  // the old speech.
  Timer1->Enabled = false;
  stop_speech();
  // Set after the old speech has been stopped, so that its end is not taken for the end of the new
  // one.
  Unit43::Speech->OnStop = platform::method(this, &TForm43::ons2);
  TStringList one;
  if (!whole) one.Add(caret_line());
  Unit43::Speech->SetText(whole ? *test->Lines : one);
  if (!speak_or_report()) {
    Unit43::Speech->OnStop = nullptr;
    return;
  }
  // Polling starts once the speech has been accepted; after a refusal the timer simply stays off.
  Timer1->Enabled = true;
  progressBar1->Position = 0;
}

void TForm43::soundtest1Click(TObject*) { listen(true); }
void TForm43::soundstrtest1Click(TObject*) { listen(false); }

void TForm43::ons2(TObject*) {
  // The last poll may have fallen short of the end, so the bar is filled here.
  progressBar1->Position = 100;
  Timer1->Enabled = false;
  Unit43::Speech->OnStop = nullptr;
  // A speech that breaks off midway also ends here, long after speak_or_report returned true, so
  // its error has to be fetched now.
  if (!Unit43::Speech->LastError().IsEmpty()) report_speech_failure(Unit43::Speech->LastError());
}

void TForm43::Timer1Timer(TObject*) {
  if (!Unit43::Speech) {
    Timer1->Enabled = false;
    return;
  }
  try {
    const int len = Unit43::Speech->Text()->GetText().Length();
    // Progress is the spoken position as a share of the text length: 50 of 200 gives 25. An empty
    // text is skipped because it would divide by zero.
    if (len > 0) progressBar1->Position = int(std::int64_t(Unit43::Speech->Position) * 100 / len);
  } catch (...) {
  }
}

void TForm43::progressBar1Change(TObject*) {
  try {
    TBitmap* b = Lg::TBC();
    const int w = pb1->Width, h = pb1->Height;
    b->SetSize(w, h);
    b->Canvas->Brush->Color = Lg::formback;
    b->Canvas->FillRect(TRect(0, 0, w, h));
    // The filled width follows the position: at 50 and a width of 612 it is 611 * 50 / 100 = 305.
    Unit9::DrRound2(b->Canvas, 0, 0, (w - 1) * progressBar1->Position / 100, h - 1, false, 48, 111, 160, true);
    pb1->Picture->Bitmap = b;
    Lg::fo(b);
  } catch (...) {
  }
}
