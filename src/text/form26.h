// src/text/form26.h: TForm26, the MLF font view: the glyphs of the loaded font page by page.
#pragma once
#include "platform/forms.h"

class TImage;
class TLabel;
class TPanel;

class TForm26 : public TForm {
public:
  explicit TForm26(TComponent* AOwner);

  TImage* Image1 = nullptr;   // the page, stretched to the zoom
  TImage* Image2 = nullptr;   // hidden: the same page in FC on BC (the index plane's copy)
  TLabel* Label1 = nullptr;   // "Symbol n/255" or "Sample"
  TLabel* Label2 = nullptr;   // zoom
  TLabel* Label3 = nullptr;   // size
  TLabel* Label4 = nullptr;   // the Windows character of the code
  TPanel* prev_panel = nullptr;
  TPanel* next_panel = nullptr;
  TPanel* zoom_out_panel = nullptr;
  TPanel* zoom_in_panel = nullptr;
  TPanel* copy_panel = nullptr;
  TPanel* return_panel = nullptr;
  TPanel* f2_panel = nullptr;
  TPanel* lower_bar = nullptr;

  void FormShow(TObject* Sender);
  void FormKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
  void step_page(int d);
  void step_zoom(int d);
  void centre();
};

namespace Unit26 {
extern platform::LateForm<TForm26> Form26;   // the one instance, made on first use, alive until exit
extern int cursym;        // glyph code shown, or 256 for the sample page
extern int curzoom;       // zoom factor, 1 or more
extern int FC, BC;        // ink and background of the index plane's copy (mode values)
extern TColor RFC, RBC;   // ink and background of the shown and copied picture
}  // namespace Unit26
using Unit26::Form26;
