// src/sound/form31.h: TForm31, the sound editor window. Each section is implemented in the file
// it names; the sound store's globals are in store/unit31.h.
//
// For code built on the store (the program interpreter, the bank readers, note input):
// - read and write samples with GetSndByte / SetSndByte / WriteSndByte (or the sound::
//   functions of store/samples.h directly); a stream argument is any TStream;
// - a bulk edit of the current sound is: run_edit([&] { PrepareUsemem(mems, cmns); work on
//   cmns (in memory mode mems->Memory() is the whole sound); DoneUsemem(mems, cmns); });
//   LoadAndShowTempWAV(). Between PrepareUsemem and DoneUsemem ftmpwav is closed;
// - a command that pumps messages holds a sound::OperationGuard (store/work_files.h), so a
//   second command does not start meanwhile.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/forms.h"
#include "sound/store/unit31.h"

class TLabel;
class TPanel;
class TImage;
class TTimer;
class TRichEdit;
class TScrollBar;
class TMenuItem;
class TStream;
class TFileStream;
class TMemoryStream;
class TBitmap;
namespace sound {
struct EffectRange;
class BufferSamples;
class BlockSource;
}
class TOpenDialog;
class TSaveDialog;
class TCodecChooser;

// Two samples of one channel and their difference.
struct uk {
  std::int32_t u1 = 0, u2 = 0, k = 0;
};

class TForm31 : public TForm {
public:
  explicit TForm31(TComponent* AOwner);

  // ---- controls (layout.cpp)
  TImage* Image2 = nullptr;     // the waveform view
  TLabel* Label1 = nullptr;     // sound caption: file name and format
  TLabel* Label2 = nullptr;     // time of the cursor
  TLabel* Label3 = nullptr;     // zoom text
  TLabel* Label4 = nullptr;     // frame text of the cursor
  TLabel* Label5 = nullptr;     // selection time(s)
  TLabel* Label6 = nullptr;     // frame text of the selection
  TLabel* Label7 = nullptr;     // "Cursor"
  TLabel* Label8 = nullptr;     // "Selection" / "Selecting..."
  TLabel* Label9 = nullptr;     // program caret line:column
  TLabel* Label10 = nullptr;    // syntax line of the program command at the caret
  TLabel* Label11 = nullptr;    // title of that command
  // arrow pad: up, left, right, down
  TPanel *Panel11 = nullptr, *Panel8 = nullptr, *Panel1 = nullptr, *Panel9 = nullptr;
  TImage *Image7 = nullptr, *Image9 = nullptr, *Image8 = nullptr, *Image10 = nullptr;
  TPanel* Panel12 = nullptr;  TImage* Image14 = nullptr;   // zoom out
  TPanel* Panel10 = nullptr;  TImage* Image12 = nullptr;   // zoom in
  TPanel* Panel14 = nullptr;  TImage* Image15 = nullptr;   // selection-mode toggle
  TPanel* Panel17 = nullptr;  TImage* Image11 = nullptr;   // "F2" maximise
  TPanel* Panel2 = nullptr;   TImage* Image30 = nullptr;   // undo
  TPanel* Panel28 = nullptr;  TImage* Image28 = nullptr;   // extra information toggle (Ctrl+I)
  TPanel* Panel13 = nullptr;  TImage* Image13 = nullptr;   // "F1" help
  TPanel* Panel4 = nullptr;   TImage* Image3 = nullptr;    // Create
  TPanel* Panel5 = nullptr;   TImage* Image4 = nullptr;    // Open
  TPanel* Panel6 = nullptr;   TImage* Image5 = nullptr;    // Save
  TPanel* Panel3 = nullptr;   TImage* Image1 = nullptr;    // Play/Pause
  TPanel* Panel7 = nullptr;   TImage* Image6 = nullptr;    // Player
  TPanel* Panel21 = nullptr;  TImage* Image21 = nullptr;   // Go to
  TPanel* Panel22 = nullptr;  TImage* Image22 = nullptr;   // Record
  TPanel* Panel27 = nullptr;  TImage* Image27 = nullptr;   // Effects
  TPanel* Panel29 = nullptr;  TImage* Image29 = nullptr;   // Commands
  TPanel* Panel23 = nullptr;  TImage* Image23 = nullptr;   // copy
  TPanel* Panel24 = nullptr;  TImage* Image24 = nullptr;   // paste
  TPanel* Panel25 = nullptr;  TImage* Image25 = nullptr;   // delete
  TPanel* Panel26 = nullptr;  TImage* Image26 = nullptr;   // cut
  // program pane (shown with F3)
  TPanel* Panel15 = nullptr;  TImage* Image16 = nullptr;   // "Script (F3)"
  TPanel* Panel18 = nullptr;  TImage* Image18 = nullptr;   // command templates
  TPanel* Panel19 = nullptr;  TImage* Image19 = nullptr;   // open program
  TPanel* Panel16 = nullptr;  TImage* Image17 = nullptr;   // run
  TPanel* Panel20 = nullptr;  TImage* Image20 = nullptr;   // save program
  TPanel* Panel30 = nullptr;  TImage* Image31 = nullptr;   // note input
  TRichEdit* RichEdit1 = nullptr;   // the program text; hidden until F3
  TRichEdit* RichEdit2 = nullptr;   // the never shown program text of hidden runs
  // progress strips and the hidden scroll bars (0..1000) that drive them
  TImage* pb1 = nullptr;
  TImage* pb2 = nullptr;
  TScrollBar* progressBar1 = nullptr;
  TScrollBar* progressBar2 = nullptr;
  TTimer* Timer1 = nullptr;   // cursor auto-repeat
  TTimer* Timer2 = nullptr;   // program re-colouring delay
  // the invisible menu: items exist for their shortcuts
  TMenuItem *maxim1 = nullptr, *opn1 = nullptr, *program1 = nullptr, *goto1 = nullptr, *nfile1 = nullptr,
            *addinfo1 = nullptr, *dound1 = nullptr, *noteinput1 = nullptr, *help1 = nullptr,
            *copysnd1 = nullptr, *cutsnd1 = nullptr, *delsnd1 = nullptr, *pastesnd1 = nullptr,
            *newprogram1 = nullptr, *openprogram1 = nullptr, *runprogram1 = nullptr, *saveprogram1 = nullptr,
            *toplayer1 = nullptr, *recor1 = nullptr, *play1 = nullptr, *effects1 = nullptr,
            *commands1 = nullptr, *sav1 = nullptr;
  TOpenDialog* OpenDialog1 = nullptr;   // the window's file dialogs, shared by its file commands
  TSaveDialog* SaveDialog1 = nullptr;

  // Captions of the window's texts in the current language (the language switch calls it).
  void Recaption();

  // ---- store/samples_form.cpp: the sample family over any stream
  int GetSndByte(TStream* f, int chancount, int channum, int bytes, std::int64_t datastart, std::int64_t n);
  int GetSndByteClip(TStream* f, int channum, std::int64_t n);
  int GetSndByteM(TStream* f, int channum, int bytesper, double n);
  int GetSndByteClipM(TStream* f, int channum, double n);
  void SetSndByte(TStream* f, int chancount, int channum, int bytes, std::int64_t datastart, std::int64_t n,
                  int valu);
  void WriteSndByte(TStream* f, int bitsper, int valu);
  int LimitInt(int c, int mina, int maxa);
  double getnewlen(double shift, int olddiscr, int newdiscr);
  uk GetUK(int chan, std::int64_t poss1, std::int64_t poss2);
  AnsiString GetUKstring(std::int64_t poss1, std::int64_t poss2, int smode);
  AnsiString GetMksTime(std::int64_t curp);
  AnsiString GetAddZero(const AnsiString& s, int neednum);
  // The sound caption: curfil, channels, rate and bits.
  AnsiString SoundCaption();

  // ---- store/undo.cpp: the one undo point and the working stream of bulk edits
  void WriteUndo();
  // The undo point of an edit, pending until the edit is done: SettleUndo puts it in place of
  // the old one, restore_before_edit drops it after a failure, so the old one stays. In file mode
  // the point's sound is a second name of the sound's file (which then gets a file of its own
  // before it is written in place); in memory mode it is not copied at all: the sound's file
  // itself becomes it as the edit's result takes its place. EWriteError (nothing changed, the
  // old point kept) when the point cannot be made.
  void WriteUndoBeforeEdit();
  // WriteUndoBeforeEdit for a command that settles the point itself; false, after the refusal,
  // when the point cannot be made.
  bool begin_edit();
  // Puts a pending point in place; with no sound data yet (the command ended before its edit
  // ran) it takes the sound as it is.
  void SettleUndo();
  // The edit failed, or an open refused its file: the sound, the clipboard, their formats and
  // the name go back to the pending point's and the point is dropped, so the old one stays.
  void restore_before_edit();
  // Settles a pending undo point however the command ends (an early return, an exception).
  struct UndoSettle {
    TForm31* form;
    ~UndoSettle() { form->SettleUndo(); }
  };
  // An edit of the sound as one step of undo: WriteUndoBeforeEdit, then edit. The point is
  // settled when edit returns; when edit or the point throws an Exception (a work file that
  // cannot be written or read), restore_before_edit puts everything back, the refusal says why
  // and the view shows the sound. false then.
  bool run_edit(const std::function<void()>& edit);
  void DoUndo();
  // The current sound's format and length (the first five fields of a musins), and back.
  static musins sound_format();
  static void put_sound_format(const musins& m);
  // mems: the memory copy (memory mode, else nullptr); cmns: the stream to work on.
  // usemem and usememinst from the main window's two HDD options, as every bulk operation starts.
  // PrepareUsemem and DoneUsemem throw (the files as they were, the stream open) when the work
  // file cannot be read or written; abandon_working_stream ends the working stream of an edit that failed.
  static void ReadMemoryOptions();
  void PrepareUsemem(TMemoryStream*& mems, TStream*& cmns);
  void DoneUsemem(TMemoryStream*& mems, TStream*& cmns);
  void abandon_working_stream(TMemoryStream*& mems, TStream*& cmns);
  // Memory mode's edit without the whole sound in memory: the work file goes block by block
  // through edit (sound::edit_in_blocks) into a new one that takes its place as DoneUsemem's
  // copy does, the undo point too. false, with nothing done, in file mode or when the work file
  // does not hold frame last; throws as PrepareUsemem and DoneUsemem do.
  bool EditInBlocks(std::int64_t last, const std::function<void(sound::BufferSamples&, sound::BlockSource&)>& edit);

  // ---- view/view.cpp: redraw, centring, zoom, maximise
  void LoadAndShowTempWAV();
  void CenterCursor();
  void Panel12MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Panel10MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void maxim1Click(TObject* Sender);
  void Panel17Click(TObject* Sender);
  void FormResize(TObject* Sender);

  // ---- view/navigation.cpp: keys, cursor steps, channel choice, selection, show and close
  void FormKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
  void FormKeyUp(TObject* Sender, WORD& Key, TShiftState Shift);
  void FormKeyPress(TObject* Sender, char& Key);
  void Timer1Timer(TObject* Sender);
  void Panel14Click(TObject* Sender);
  void Image9MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Image9MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Image7MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Image10MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void FormShow(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void Panel2Click(TObject* Sender);
  void opn1Click(TObject* Sender);

  // ---- view/progress.cpp: the progress strips
  void progressBar1Change(TObject* Sender);
  void progressBar2Change(TObject* Sender);

  // ---- files/open_save.cpp: Open (menu 40) and Save (menu 42) with the hand-overs
  // preopn/preopnfil and presav/presavfil
  void Panel5Click(TObject* Sender);
  void Panel6Click(TObject* Sender);
  // A failure of the codec service: stop box "835<s>:<ress>:<name>", caption 836.
  void ShowSndErr(std::uint32_t ress, const AnsiString& s);
  TCodecChooser* CodecChooser = nullptr;   // the packed WAV format chooser; made at its first use
  void sav1Click(TObject* Sender);

  // ---- recording.cpp: the Record menu (49): microphone, camera microphone, speech
  void recor1Click(TObject* Sender);   // also Panel22 and Image22
  void RecordFromMic(int typ);         // typ 0: ended by a message box, 1: by the recording window
  void RecordFromWebcam(int typ);
  void RecordFromSpeech();
  // ---- files/bank_browser.cpp: SF2 and DLS banks (Open items 7 and 6) and the bank browser
  void OpenSF2();
  void OpenDLS();
  AnsiString GetNormFilename(const AnsiString& s);

  // ---- window_commands.cpp: commands of the window
  void addinfo1Click(TObject* Sender);
  void dound1Click(TObject* Sender);
  void help1Click(TObject* Sender);
  void SelectionToCurpos();
  void goto1Click(TObject* Sender);
  void nfile1Click(TObject* Sender);   // New sound: a hidden one-line "N" program
  void noteinput1Click(TObject* Sender);

  // ---- editing/clipboard_edit.cpp: copy, cut, delete, paste, the next sound cut
  void copysnd1Click(TObject* Sender);
  void cutsnd1Click(TObject* Sender);
  void delsnd1Click(TObject* Sender);
  void pastesnd1Click(TObject* Sender);
  void ToNextCut();

  // ---- editing/commands_form.cpp: the Commands menu (54)
  void commands1Click(TObject* Sender);

  // ---- editing/effects_form.cpp: the Effects menu (53)
  void effects1Click(TObject* Sender);

  // ---- wbr/run_form.cpp: program runs. A hidden run: write the program into RichEdit2, set
  // Unit31::runother, call Panel16Click, clear runother.
  void Panel16Click(TObject* Sender);
  void ScriptLaunch(TObject* Sender);
  bool ProgramRunning() const;   // a run is going (Escape stops it as an error of its line)

  // ---- player.cpp: playback and the player menu (47). The caller of StartPlaying sets
  // Unit31::playstatus and Unit31::playloop (and for mode 0 the cursor); whoever clears
  // playstatus stops the running playback at its next check.
  void StartPlaying();
  void play1Click(TObject* Sender);
  void toplayer1Click(TObject* Sender);

  // ---- wbr/program_edit.cpp: command templates (menu 43), Open and Save of .wbr programs
  void Panel18Click(TObject* Sender);
  void Panel19Click(TObject* Sender);
  void Panel20Click(TObject* Sender);

  // ---- webcam_avi.cpp: AVI video with sound from the webcam (the main window's command). With
  // prevmode the camera's view shows in the capture preview window while it records.
  void RecordAVIFromWebcam(bool prevmode);

  // ---- wbr/pane.cpp: the program pane
  void PrepareProgramPane();   // start-up: font, default program, caret, colouring
  void program1Click(TObject* Sender);
  void Panel15MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Podsvet();
  void RichEdit1Change(TObject* Sender);
  void RichEdit1SelectionChange(TObject* Sender);
  void Timer2Timer(TObject* Sender);

private:
  bool m_running = false;             // a program runs
  bool m_stop_run = false;            // Escape asked the running program to stop
  bool m_stop_for_exit = false;       // the program's exit did: no message then
  bool m_pasted = false;              // the last paste ran (its questions were answered)
  // An undo point written but not yet in place (WriteUndoBeforeEdit): its fields, whether
  // "undoclip.new" holds its clipboard (there was one) and whether "undodata.new" holds its sound.
  struct PendingUndo {
    bool active = false, clip = false, data = false;
    musins data_format, clip_format;   // the clipboard's whole record, for restore_before_edit
    AnsiString file;
  } m_undo;
  void write_undo(bool pending);
  bool commit_undo(const AnsiString& data_file);
  // An edit about to write the sound's file in place: a pending point takes its sound first.
  void hold_undo_data();
  void put_fresh_work_file(const AnsiString& fresh);
  // Copy's work: the selection into the clipboard (into "cropdata.tmp" for Crop); throws (the
  // clipboard as it was) when its file cannot be written.
  void copy_selection();
  void repeat_paste(bool echo);
  void source_movement(const sound::EffectRange& r);   // Effects item 7, over the path editor
  // Frames a..b of channel choice chan become the sound; throws (the sound intact) when it failed.
  void crop_to(std::int64_t a, std::int64_t b, int chan);
  void edit_sample_value();
  void convert_format();
  void change_length(int item);
  void open_wav(int item);
  void open_sound_array();
  void open_raw();
  void save_wav(int item);
  void save_raw();
  void open_packed();
  // An open's new sound (or clipboard): written beside its work file through write and put in
  // its place when whole; throws (the work file as it was) when that fails.
  void take_opened(bool clipboard, const std::function<void(TFileStream&)>& write);
  void save_packed();
  void save_txt();
  void insert_program_lines(const std::vector<AnsiString>& lines);
  void build_controls();
  void bind_events();
  void start_cursor_repeat();
  void stop_cursor_repeat();
  void channel_choice(bool up);
};
