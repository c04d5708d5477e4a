// src/music/form23.h: TForm23, the music generator window ("Druvelmont's Vrib"). Created at
// start-up and normally hidden: its controls hold the generator's working state, mirrored
// into the pure engine (music/engine.h) around every routine. Shown alone in the "-vrib" run.
#pragma once
#include <array>
#include <cstdint>

#include "platform/forms.h"

class TButton;
class TCheckBox;
class TComboBox;
class TEdit;
class TGroupBox;
class TImage;
class TImageList;
class TLabel;
class TPageControl;
class TRadioButton;
class TRichEdit;
class TSaveDialog;
class TShape;
class TSpinEdit;
class TTabSheet;
class TTimer;
class TTrackBar;

namespace music {
class Engine;
}

class TForm23 : public TForm {
public:
  explicit TForm23(TComponent* AOwner);

  TComboBox *ComboBox1 = nullptr, *ComboBox2 = nullptr, *ComboBox3 = nullptr;
  TSpinEdit *SpinEdit1 = nullptr, *SpinEdit2 = nullptr, *SpinEdit3 = nullptr, *SpinEdit4 = nullptr,
            *SpinEdit5 = nullptr;
  TTrackBar *TrackBar1 = nullptr, *TrackBar2 = nullptr, *TrackBar3 = nullptr, *TrackBar4 = nullptr;
  std::array<TRadioButton*, 31> RadioButton{};   // RadioButton[1]..[30]: accompaniment style
  TGroupBox* GroupBox1 = nullptr;                // "Стиль аккордов (SAS)"
  TGroupBox* GroupBox2 = nullptr;                // "Барабаны"
  TPageControl* mg = nullptr;                    // drum rhythm pages
  std::array<TTabSheet*, 4> mgPages{};
  // Rhythm buttons of the four pages, index 1..11 (5 is the ending figure box, drums5).
  std::array<TRadioButton*, 12> drums{}, pop{}, hiphop{}, rag{};
  TCheckBox* drums5 = nullptr;                   // "Выход"
  TCheckBox* drumCheckBox = nullptr;             // "Активировать"
  TEdit *Edit1 = nullptr, *Edit2 = nullptr, *Edit3 = nullptr, *Edit4 = nullptr, *Edit5 = nullptr, *Edit6 = nullptr;
  TCheckBox *CheckBox1 = nullptr, *CheckBox2 = nullptr, *CheckBox3 = nullptr, *CheckBox4 = nullptr,
            *CheckBox5 = nullptr, *CheckBox6 = nullptr, *CheckBox7 = nullptr, *CheckBox8 = nullptr,
            *CheckBox9 = nullptr, *CheckBox10 = nullptr, *CheckBox11 = nullptr, *CheckBox12 = nullptr,
            *CheckBox13 = nullptr, *CheckBox14 = nullptr, *CheckBox15 = nullptr;
  TRichEdit *RichEdit1 = nullptr, *RichEdit2 = nullptr, *RichEdit3 = nullptr;
  TButton *Button1 = nullptr, *Button2 = nullptr, *Button3 = nullptr, *Button5 = nullptr, *Button6 = nullptr,
          *Button7 = nullptr, *Button8 = nullptr, *Button9 = nullptr;
  TTimer *Timer1 = nullptr, *Timer2 = nullptr;
  TSaveDialog* SaveDialog1 = nullptr;
  TImage* Image1 = nullptr;
  TShape* Shape1 = nullptr;
  TImageList* ImageList1 = nullptr;

  // ---- form23.cpp: the window, its controls and the mirror to the engine
  void FormCreate(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void pull();   // controls -> engine
  void push();   // engine -> controls

  // ---- midi_output.cpp: the device list and the handle (the window need not be made for
  // these: other windows play through the same output)
  static void PrepareMidiOuts();
  static void ReconnectMIDI();
  static void MIDIshutup();
  void PlayNote(int chan, int note, int vol);
  void StopNote(int chan, int note);
  void ChangeBank(int banknum);
  void ComboBox1Change(TObject* Sender);
  void ComboBox2Change(TObject* Sender);

  // ---- form23.cpp: commands and small handlers
  void MakeCommand(const AnsiString& addp);
  AnsiString MsToS(int ms);
  void CheckBox8Click(TObject* Sender);
  void Button7Click(TObject* Sender);
  void Button8Click(TObject* Sender);
  void Button9Click(TObject* Sender);
  void Image1Click(TObject* Sender);
  void Shape1MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);

  // ---- form23.cpp: expansion, playing, composing
  void Button1Click(TObject* Sender);
  void Button2Click(TObject* Sender);
  void Button3Click(TObject* Sender);
  void Timer1Timer(TObject* Sender);
  void Timer2Timer(TObject* Sender);
  void ComboBox3Change(TObject* Sender);

  // ---- export_commands.cpp: the MIDI file and the WBR program of the current song
  void Button5Click(TObject* Sender);
  void Button6Click(TObject* Sender);
  bool export_failed() const { return m_export_failed; }   // the last export could not write its file

private:
  void show_icon(int index);
  bool export_target(const char* filter, const char* title, const char* extension, AnsiString& target);
  bool m_syncing = false;
  bool m_export_failed = false;
};

namespace Unit23 {
extern platform::LateForm<TForm23> Form23;   // the one instance, made at start-up, alive until exit
// The generator's settings, kept in "vrib.ini".
extern int Astyle, Asize, Atools, Adrums, Avstup, Akuplet, Bkuplet, Apripev, Azakl, Agenre;
extern int midiout;   // MIDI output device number
extern int varvol, randacc;
extern int hmidi;     // the open MIDI output device, -1 when none is open
// Sends one short message (status | data1 << 8 | data2 << 16) on the output h (hmidi); nothing
// when h is -1. Every window sends through here; none opens or closes the output.
void midiOutShortMsg(int h, std::uint32_t m);
extern bool premidsave;            // the exports write to premidfilename without a dialog
extern AnsiString premidfilename;
extern music::Engine& engine();   // the generator's working state and routines
// The engine's globals under their own names.
extern int &saving, &i, &last0, &last1, &last9, &lastbank, &songsize, &startacc, &genre, &funny, &vv, &deltamul,
    &lasti0, &lasti1, &lasti9, &n1mel, &drumscount;
extern bool& stop;
}  // namespace Unit23
using Unit23::Form23;
