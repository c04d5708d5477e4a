// src/soundsrc/form39.h: TForm39, the note input window: a piano, a six-string guitar or a drum
// grid played with the PC keyboard or the mouse, every note sounding at once on the program's
// MIDI output. The instrument is plain data (soundsrc/note_input_kernel.h) held in Unit39.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "platform/forms.h"
#include "soundsrc/note_input_kernel.h"

class TImage;
class TLabel;
class TMainMenu;
class TMenuItem;
class TOpenDialog;
class TPanel;
class TProgressBar;
class TRichEdit;
class TSaveDialog;
class TShape;
namespace noteinput {
struct Metronome;
}
class TTimer;

class TForm39 : public TForm {
public:
  explicit TForm39(TComponent* AOwner);

  TImage *Image1 = nullptr, *Image2 = nullptr, *Image3 = nullptr, *Image4 = nullptr, *Image5 = nullptr,
         *Image6 = nullptr, *Image7 = nullptr, *Image8 = nullptr, *Image9 = nullptr, *Image10 = nullptr,
         *Image11 = nullptr, *Image12 = nullptr, *Image16 = nullptr;
  TLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr, *Label5 = nullptr,
         *Label6 = nullptr, *Label7 = nullptr, *Label8 = nullptr, *Label9 = nullptr, *Label10 = nullptr,
         *Label11 = nullptr, *Label12 = nullptr;
  TPanel *Panel1 = nullptr, *Panel2 = nullptr, *Panel3 = nullptr, *Panel4 = nullptr, *Panel5 = nullptr,
         *Panel6 = nullptr, *Panel7 = nullptr, *Panel8 = nullptr, *Panel9 = nullptr, *Panel10 = nullptr,
         *Panel11 = nullptr, *Panel12 = nullptr, *Panel13 = nullptr, *Panel14 = nullptr, *Panel15 = nullptr,
         *Panel16 = nullptr, *Panel17 = nullptr, *Panel18 = nullptr, *Panel19 = nullptr, *Panel20 = nullptr,
         *Panel21 = nullptr, *Panel22 = nullptr, *Panel23 = nullptr, *Panel24 = nullptr, *Panel25 = nullptr,
         *Panel26 = nullptr, *Panel27 = nullptr, *Panel28 = nullptr, *Panel29 = nullptr, *Panel30 = nullptr,
         *OffsetMinus = nullptr, *OffsetPlus = nullptr;
  TProgressBar* ProgressBar1 = nullptr;
  TRichEdit* RichEdit1 = nullptr;
  TTimer *Timer1 = nullptr, *Timer2 = nullptr, *Timer3 = nullptr, *dtimer = nullptr;
  TMainMenu* MainMenu1 = nullptr;
  TOpenDialog* OpenDialog1 = nullptr;   // the play-style files
  TSaveDialog* SaveDialog1 = nullptr;   // asks before replacing a file
  TMenuItem *maxim1 = nullptr, *playwubra1 = nullptr, *clear1 = nullptr, *copy1 = nullptr, *resetmidi1 = nullptr,
            *resetkeys1 = nullptr, *resetall1 = nullptr, *setnum1 = nullptr, *setoffs1 = nullptr,
            *setstep1 = nullptr, *setleng1 = nullptr, *record1 = nullptr, *midimetro1 = nullptr,
            *videometro1 = nullptr, *metrosize1 = nullptr, *metrotempo1 = nullptr, *metroquant1 = nullptr,
            *changeinst1 = nullptr, *autoplus1 = nullptr, *setshift1 = nullptr, *boy1 = nullptr,
            *testplay1 = nullptr, *addCtrlEnter1 = nullptr;

  // ---- form39.cpp: controls, captions, lifecycle and window commands
  void Recaption();   // captions in the interface language
  void FormShow(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void FormResize(TObject* Sender);
  void maxim1Click(TObject* Sender);
  void resetkeys1Click(TObject* Sender);
  void resetmidi1Click(TObject* Sender);
  void resetall1Click(TObject* Sender);
  void ResetK();
  void RefreshLineCount();   // Label12 after a change of the program field

  // ---- note_keys.cpp: keys, the Enter chord, the Space latch, the cursor, the instrument
  void FormKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
  void FormKeyUp(TObject* Sender, WORD& Key, TShiftState Shift);
  void FormKeyPress(TObject* Sender, char& Key);
  void Timer1Timer(TObject* Sender);
  void Image8MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Image8MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Panel7MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Panel10MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Panel10MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void changeinst1Click(TObject* Sender);
  void RepaintInst2();
  void DrumTimerPlay();
  void dtimerTimer(TObject* Sender);
  static noteinput::uint256 SetBit(noteinput::uint256 a, int bitpos, int bitval);
  static int GetBit(const noteinput::uint256& a, int bitpos);

  // ---- metronome.cpp: the beat clock, the strip, the switches and the rhythm settings
  void Timer2Timer(TObject* Sender);
  void ClearVideoMetro();
  noteinput::Metronome metronome();
  void Panel21MouseDown(TObject* Sender);   // also Ctrl+M
  void Panel22MouseDown(TObject* Sender);   // also Ctrl+V
  void Panel23Click(TObject* Sender);       // tempo, also Ctrl+T
  void Panel25Click(TObject* Sender);       // rhythm size, also Ctrl+E
  void Panel24Click(TObject* Sender);       // quantiser, also Ctrl+F
  void RepaintInfo();

  // ---- program_lines.cpp: the add command, recording, the timing settings, the program field
  static AnsiString MsToS(int ms);
  static AnsiString Up3Ms(const AnsiString& s);
  static AnsiString CutZeros(const AnsiString& s);
  void addCtrlEnter1Click(TObject* Sender);
  void record1Click(TObject* Sender);
  void setnum1Click(TObject* Sender);
  void setoffs1Click(TObject* Sender);
  void setstep1Click(TObject* Sender);
  void setleng1Click(TObject* Sender);
  void setshift1Click(TObject* Sender);
  void autoplus1Click(TObject* Sender);
  void OffsetPlusMouseDown(TObject* Sender);
  void OffsetMinusMouseDown(TObject* Sender);
  void RefreshOffs();
  void clear1Click(TObject* Sender);
  void copy1Click(TObject* Sender);
  void RichEdit1Change(TObject* Sender);
  int GetProgramTimeLen() const;   // ms to the end of the last note of the field, at least 1

  // ---- play_styles.cpp: the play-style menu and files, test play, the play command
  void boy1Click(TObject* Sender);          // also Ctrl+B
  void Panel29Click(TObject* Sender);       // the "Play style" panel and its picture
  void testplay1Click(TObject* Sender);     // also Ctrl+U and the "Script test" panel
  void playwubra1Click(TObject* Sender);    // also Ctrl+Q and the "Wubra-sound" panel
  void Timer3Timer(TObject* Sender);        // the 200 ms player poll

  // ---- keyboard_drawing.cpp: the instrument picture and the two labels under it
  void RepaintKeyboard();

private:
  void build_controls();
  void bind_events();
  void send(std::uint32_t m);               // one short message on the program's MIDI output
  void select_program();                    // all-notes-off and the instrument's program
  void enter_down(TShiftState shift);
  void enter_up(TShiftState shift);
  void note_down(int note);
  void note_up(int note);
  void arrow_down();
  void latch();
  void record_note(int note);               // the recorded line of a released note key
  void append_line(const std::string& line);
  bool ask_number(int current, int title, int line1, int line2, const char* prompt, int& value);
  int view_keys() const;                    // piano keys across the picture
  void load_style_file();                   // play-style menu item 1
  void save_style_file();                   // play-style menu item 2
  void apply_drum_preset(int size1, int size2, const std::array<noteinput::uint256, 9>& rows);
  TShape *m_band_top = nullptr, *m_band_bottom = nullptr;
  std::optional<bool> m_ctrl_with_enter;    // Ctrl's state when Enter last went down here
};

namespace Unit39 {
extern platform::LateForm<TForm39> Form39;   // the one instance, made on first use, alive until exit

// The instrument: type, cursor, view, latches, frets and drum hits (for the whole run).
extern noteinput::Instrument inst;
extern int& instype;                 // 0 piano, 1 guitar, 2 drums
extern int& maxnote;                 // highest cursor position
extern int& curpos;                  // cursor note, fret or grid cell; start-up sets 60
extern int& startpos;                // piano: note at the left edge; start-up sets 50
extern int& curstring;               // guitar string 0..5, drum row 0..8
extern int& singleguit;              // 1: each string plays its own instrument number
extern noteinput::pushkey& pushed;   // held or latched notes 0..127 with their key-down ticks
extern std::array<int, 6>& guitpushed;                  // latched fret per string, -1 none
extern std::array<noteinput::uint256, 9>& drumpushed;   // drum hits per row
extern int nw;                       // piano key width in pixels, set by every drawing
extern bool alp;                     // an Enter chord sounds: the key's repeats send nothing
extern bool preenter;                // the next Enter down or up comes from the Sound panel
extern int dtplay;                   // drum playback: steps played since its start
extern std::uint32_t midimsg;        // the last short MIDI message sent

// Settings of the program lines and the metronome that this window reads.
extern int curinst;    // instrument number of the lines (at least 1)
extern int curstep;    // step in milliseconds
extern int curoff;     // offset of the next lines in milliseconds
extern int curlong;    // length of added notes in milliseconds when the style gives none
extern int curshift;   // delay between the notes of one play-style part (a strum), ms
extern int recstart;   // tick of the first note key pressed since recording changed; 0 none
extern int size1M;     // rhythm size A: for the drums the grid length in cells
extern int size2M;     // rhythm size B: for the drums the cells per step
extern int otimer;     // tick of the last metronome beat; 0 not started
extern int tempoM;     // metronome tempo, beats per minute (10..1200)
extern int quant1M;    // recording quantiser: 1/quant1M of a beat; 0 off
extern int curstepM;   // the next beat of the bar, 1..size1M

// Rows of the play-style menu at its last OK: first visible row and cursor row.
extern int lastbeati, lastbeatp;     // guitar and drums (menus 62 and 64)
extern int lastbeati2, lastbeatp2;   // piano (menu 63)
}  // namespace Unit39
using Unit39::Form39;
