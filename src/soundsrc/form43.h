// src/soundsrc/form43.h: TForm43, the text-to-speech window: a text, a voice and its pitch,
// speed and volume, listened to, kept in .tts documents and exported as WAV files or into the
// sound editor. It drives the speech component in Unit43::Speech, which its caller creates.
#pragma once
#include <cstdint>
#include <string>

#include "platform/forms.h"

class TGroupBox;
class TImage;
class TLabel;
class TMSpeech;
class TPanel;
class TRichEdit;
class TScrollBar;
class TStrings;
class TTimer;

class TForm43 : public TForm {
public:
  explicit TForm43(TComponent* AOwner);

  TGroupBox *GroupBox1 = nullptr, *GroupBox2 = nullptr, *GroupBox3 = nullptr, *GroupBox4 = nullptr;   // voice, pitch, speed, volume
  TLabel* Label9 = nullptr;                                                   // the voice's name, "-" without one
  TLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr;             // hidden: pitch, speed, volume
  TImage *pitpb = nullptr, *spdpb = nullptr, *volpb = nullptr;                // the value bars
  TRichEdit* test = nullptr;                                                  // the text
  TImage* pb1 = nullptr;                                                      // the progress strip
  TScrollBar* progressBar1 = nullptr;                                         // hidden: its position 0..100
  TTimer* Timer1 = nullptr;                                                   // progress, 500 ms
  // "Ctrl+Q", "Ctrl+W", "Ctrl+1".."Ctrl+6", "F2"
  TPanel *prevengine = nullptr, *nextengine = nullptr, *pitchmin = nullptr, *pitchmax = nullptr,
         *speedmin = nullptr, *speedplu = nullptr, *volmin = nullptr, *volplu = nullptr, *maxim = nullptr;
  // Load, Save, Pronounce text, Pronounce string, Export to the editor, Export to WAV, Cancel
  TPanel *opntts = nullptr, *savtts = nullptr, *soundtest = nullptr, *soundstrtest = nullptr,
         *loadtowbr = nullptr, *savestrings = nullptr, *Panel1 = nullptr;

  // ---- speech_window.cpp: controls, captions, keys, values and listening
  void Recaption();   // title and captions in the interface language
  void FormShow(TObject* Sender);
  void FormKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
  void FormKeyPress(TObject* Sender, char& Key);
  void FormClose(TObject* Sender, TCloseAction& Action);   // listening stops with the window
  void testKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);   // Ctrl+Enter exports
  void Panel1Click(TObject* Sender);                                  // Cancel
  void maxim1Click(TObject* Sender);
  void prevengine1Click(TObject* Sender);
  void nextengine1Click(TObject* Sender);
  void pitchmin1Click(TObject* Sender);
  void pitchmax1Click(TObject* Sender);
  void speedmin1Click(TObject* Sender);
  void speedplu1Click(TObject* Sender);
  void volmin1Click(TObject* Sender);
  void volplu1Click(TObject* Sender);
  void BarMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void BarMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  void soundtest1Click(TObject* Sender);      // F3
  void soundstrtest1Click(TObject* Sender);   // F4
  void ons2(TObject* Sender);                 // end of listening
  void Timer1Timer(TObject* Sender);
  void progressBar1Change(TObject* Sender);
  void RepaintInfo();
  // The window's setters: v clamped into the engine's range, passed on, returned.
  int set_pitch(int v);
  int set_speed(int v);
  int set_volume(int v);
  void reapply_settings();   // selects entry curengine, then pitch, speed and volume from the labels
  AnsiString caret_line() const;
  static bool IsListEmpty(const TStrings* s);

  // ---- speech_files.cpp: .tts documents and the exports
  void opntts1Click(TObject* Sender);        // Ctrl+O
  void savtts1Click(TObject* Sender);        // Ctrl+S
  void loadtowbr1Click(TObject* Sender);     // Ctrl+Enter: into the sound editor
  void savestrings1Click(TObject* Sender);   // F5: WAV files
  void ons(TObject* Sender);                 // end of the editor export
  void ons3(TObject* Sender);                // end of one exported WAV file

private:
  void build_controls();
  void bar_at(TImage* bar, int X);
  void step(TLabel* label, int delta);
  void draw_bar(TImage* bar);
  void select_voice(int index);
  void stop_speech();                // failures ignored
  void listen(bool whole);           // F3, F4
  bool speak_or_report();            // false (reported) when the component refuses
  void report_speech_failure(const AnsiString& error);
  void speaker_output();             // OnStop cleared, speakers, settings re-applied
  void file_output(const AnsiString& file, TNotifyEvent on_stop);   // into file, then on_stop
  void set_busy(bool busy);          // text box and window disabled while exporting
};

namespace Unit43 {
extern platform::LateForm<TForm43> Form43;      // the one instance, made on first use, alive until exit
extern TMSpeech* Speech;     // the speech component, set by the Record command
// Index of the chosen voice in Speech->Engines; -1 until one is chosen, when the first show takes
// the voice of the interface language.
extern std::int32_t curengine;
extern bool flaunch;         // the window has not been shown yet: take the engine's own values
extern std::int32_t expmet;  // last choice of the export-to-editor menu
extern std::int32_t expwav;  // last choice of the WAV export menu
extern bool saveready;       // the speech of one exported WAV file has ended
extern std::string voicefolder;   // the voice data folder Speech is made on ("": the system's)
}
using Unit43::Form43;
