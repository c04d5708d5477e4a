// src/net/form28.h: TForm28, the browser and chat window.
#pragma once
#include <cstdint>

#include "platform/forms.h"

class TEdit;
class TImage;
class TLabel;
class TTimer;

class TForm28 : public TForm {
public:
  explicit TForm28(TComponent* AOwner);

  // Closing the browser window of a "-oxa" run ends the program, without the exit question.
  void FormClose(TObject* Sender, TCloseAction& Action);
  // oxa_pages.cpp: the bookmarks page from "oxa.ini" (nothing without it) and the error page
  // with the last failure's message; both swallow their file errors.
  void ConvertToHtm();
  void ConvertToError();

  TImage* Image1 = nullptr;   // the window's icon
  TLabel* Label1 = nullptr;   // title label
  TEdit* Edit1 = nullptr;     // address field
  TTimer* Timer3 = nullptr;   // hot keys, off until the window runs
};

namespace Unit28 {
extern TForm28* Form28;   // the one instance, created at start-up, alive until exit
extern int cspd;                 // page scroll speed, 0 still
extern std::uint32_t lstart;     // tick count when the current page load started
extern int mainmode;             // 0 browser, 1 chat
extern bool mousmode;            // keyboard-driven mouse mode
extern bool csilent;             // silent browser mode: no script error dialogs
extern bool needbooks;           // a new browser control opens the bookmarks page
extern int curstat;              // 0 idle, 1 a page is loading
extern AnsiString nas;           // address to show once the next page has loaded, when na is set
extern bool na;
}  // namespace Unit28
using Unit28::Form28;
