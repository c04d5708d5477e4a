// src/net/form34.h: TForm34, the download window: fetches one address into a file while
// showing progress, speed and times, beside the program (not modal).
#pragma once
#include <cstdint>

#include "platform/forms.h"

namespace net {
struct Speed;
}
class TImage;
class TLabel;
class TPanel;

class TForm34 : public TForm {
public:
  explicit TForm34(TComponent* AOwner);

  TLabel* Label1 = nullptr;   // what is downloaded
  TLabel* Label3 = nullptr;   // where it goes
  TImage* Image1 = nullptr;   // progress bar
  TLabel* Label2 = nullptr;   // speed, finally the result
  TLabel* Label4 = nullptr;   // elapsed time
  TLabel* Label5 = nullptr;   // remaining time
  TPanel* Panel1 = nullptr;   // Cancel (Esc)
  TPanel* Panel2 = nullptr;   // OK (Enter): acts only once its caption is black

  // Downloads url into the file filnam and returns when the data ended or Cancel was pressed;
  // the caller clears Unit34::cancflag and Unit34::lk and greys Panel2's caption first. A
  // file that cannot be created fails with the system's words on the result line. While a
  // download runs, another call only brings the window to the front.
  bool Downloading() const { return m_running; }
  void StartDownload(const AnsiString& url, const AnsiString& filnam);
  AnsiString GetTimeFromSec(std::uint32_t se);
  AnsiString GetAddZero(const AnsiString& s);
  void Panel1Click(TObject* Sender);
  void Panel2Click(TObject* Sender);
  void FormKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
  void FormKeyUp(TObject* Sender, WORD& Key, TShiftState Shift);

  // The speed line in Label2, and the progress picture in Image1 (progress in thousandths,
  // the bytes so far, the announced length in Kbytes or "Unknown").
  void show_speed(const net::Speed& speed);
  void draw_progress(int progress, std::int64_t total, const AnsiString& length_text);
  void clear_progress();   // the empty picture of a download that waits for its server

private:
  bool m_running = false;
};

namespace Unit34 {
extern platform::LateForm<TForm34> Form34;   // the one instance, made on first use, alive until exit
extern bool cancflag;     // Cancel was pressed: the download loop ends
extern std::uint16_t lk;  // the last key that went down in the window
}  // namespace Unit34
using Unit34::Form34;
