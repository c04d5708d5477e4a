// src/app/form4.h: TForm4, the start-up window that runs the start-up sequence, with the main
// settings file and the other files read at start-up and written at exit.
#pragma once
#include "platform/forms.h"
#include "ui/program_state.h"

class TImage;
class TLabel;
class TTimer;

class TForm4 : public TForm {
public:
  explicit TForm4(TComponent* AOwner);

  TTimer* Timer1 = nullptr;    // 100 ms; runs the start-up sequence on its first tick
  TImage* Image2 = nullptr;    // splash background
  TImage* Image3 = nullptr;    // small corner mark of the splash
  TLabel* Label13 = nullptr;   // version labels
  TLabel* Label15 = nullptr;
  TLabel* Label16 = nullptr;
  TLabel* Label17 = nullptr;
  TLabel* Label18 = nullptr;
  TLabel* Label19 = nullptr;   // progress of the sequence, "NN%"

  // ---- form4.cpp: the window and the start-up sequence
  void FormCreate(TObject* Sender);
  void FormShow(TObject* Sender);
  void FormCloseQuery(TObject* Sender, bool& CanClose);
  void Timer1Timer(TObject* Sender);
  AnsiString GetMyVersion();
  AnsiString GetBeta();

  // ---- crash_trap.cpp: the handler of every exception that escapes an event handler
  void AppException(TObject* Sender, Exception* E);

  // ---- touch.cpp: touch and pen registration (absent on this system: all skipped)
  void InitTouch();
  void MassTOU();
  void Urt(TForm* form);
  void MassUTOU();
  void FreeTouch();
  void MassDPH();

  // ---- settings_file.cpp: the main settings file "mln.ini"
  void CheckMlnIni();
  void SaveMlnIni();
  void LoadMlnIni();

  // ---- net/browser/oxa_pages.cpp: the browser's bookmark file "oxa.ini", made with two
  // entries when missing; a file that cannot be made or appended to raises EFCreateError.
  void CheckOxaIni();
  void AppendToOxaIni(const AnsiString& nama, const AnsiString& adra);

  // ---- music/vrib_settings.cpp: the music generator's settings file "vrib.ini"; a file that
  // cannot be made or opened raises an error, a broken line ends the reading quietly.
  void CheckVribIni();
  void SaveVribIni();
  void LoadVribIni();

  // ---- net/chat/chat_ini.cpp: the chat settings file "chat.ini", from and into the IRC
  // settings window; a file that cannot be made or opened raises an error.
  void CheckChatIni();
  void SaveChatIni();
  void LoadChatIni();

  // The sequence itself; true when a flagged step failed (text 756 was shown).
  bool RunStartupSequence();
};

namespace Unit4 {
extern TForm4* Form4;    // the one instance, created at start-up, alive until exit
extern int curw;         // tick counter of Timer1; the sequence runs when it reaches 0
extern bool canclos;     // the start-up window may close
extern bool touchinited; // touch registration functions were found (never on this system)
}  // namespace Unit4
using Unit4::Form4;

// The program runs as the music generator alone ("-vrib").
extern bool wasm;
