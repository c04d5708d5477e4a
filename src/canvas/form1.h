// src/canvas/form1.h: TForm1, the main window: picture, tools, menus.
#pragma once
#include "canvas/colour_match.h"
#include "platform/forms.h"

class TBitmap;
class TImage;
class TLabel;
class TMenuItem;
class TPanel;
class TScrollBar;
class TShape;

class TForm1 : public TForm {
public:
  explicit TForm1(TComponent* AOwner);

  // ---- progress.cpp: the progress strip and the colour-pick drivers
  TScrollBar* pb = nullptr;    // invisible: the strip's minimum, maximum and position
  TImage* Image10 = nullptr;   // the strip
  TLabel* Label23 = nullptr;   // message line under the strip
  void PrepareProgressBar(const AnsiString& s, int min, int max, int cur);
  void SetProgressBar(int cur);
  void pbChange(TObject* Sender);

private:
  void create_progress_controls();
};

namespace Unit1 {
extern TForm1* Form1;   // the one instance, created at start-up, alive until exit
}
using Unit1::Form1;
