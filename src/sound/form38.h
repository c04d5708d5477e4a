// src/sound/form38.h: TForm38, the recording window: a metronome (MIDI drums and a drawn row of
// circles) and a Stop button, shown modally while a recording runs.
#pragma once
#include <cstdint>

#include "platform/forms.h"

class TImage;
class TLabel;
class TPanel;
class TTimer;
namespace noteinput {
struct Metronome;
}

class TForm38 : public TForm {
public:
  explicit TForm38(TComponent* AOwner);
  TImage* Image1 = nullptr;   // the video metronome; visible while it is on
  TPanel *Panel1 = nullptr, *Panel2 = nullptr, *Panel3 = nullptr, *Panel4 = nullptr, *Panel5 = nullptr;
  TLabel *Label1 = nullptr, *Label2 = nullptr;   // "A/B" and the tempo
  TTimer* Timer1 = nullptr;   // the metronome clock, 10 ms

  // For the recording routines: starts the clock afresh and shows the window modally with the
  // caller's caption (text 929 or 871); returns when the user stops (Enter, Escape, the button
  // or the close box) or RecordingEnded is called. The caller then stops and saves the recording.
  int ShowForRecording(const AnsiString& caption);
  // The recording ended by itself: the window closes as if Stop had been pressed.
  void RecordingEnded();

  void Recaption();                      // the panels' captions in the current language
  void FormShow(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void FormKeyPress(TObject* Sender, char& Key);
  void RepaintInfo();
  void Panel1Click(TObject* Sender);     // Stop and exit
  void Panel2MouseDown(TObject* Sender); // MIDI metronome switch
  void Panel3MouseDown(TObject* Sender); // video metronome switch
  void Panel4Click(TObject* Sender);     // size A/B
  void Panel5Click(TObject* Sender);     // tempo
  void Timer1Timer(TObject* Sender);
  void ClearVideoMetro();

private:
  void send(std::uint32_t m);   // one short message on the music generator's MIDI output
  noteinput::Metronome metronome();
};

namespace Unit38 {
extern platform::LateForm<TForm38> Form38;   // the one instance, made on first use, alive until exit
extern int tempo;         // beats per minute, 10..1200
extern int size1;         // A: beats per cycle, 1..64
extern int size2;         // B: accent spacing in beats, 1..64
extern int curstep;       // the beat that sounds next, 1..A; 0 at program start
extern int otimer;        // tick count of the last beat; 0: the clock has not started
extern std::uint32_t midimsg;   // the last MIDI short message sent
}  // namespace Unit38
using Unit38::Form38;
