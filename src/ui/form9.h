// src/ui/form9.h: TForm9, the list menu: a modal window that draws a list of texts from the
// list-menu tables and lets the user pick one item. Menu 8 is the frame list with per-item
// delays and effects. Its state is in unit9.h; its painters in unit9_painters.h.
#pragma once
#include "platform/forms.h"

class TImage;
class TPanel;
class TScrollBar;
class TShape;

class TForm9 : public TForm {
public:
  explicit TForm9(TComponent* AOwner);

  TImage* Image2 = nullptr;          // title bar; mouse-up switches the page
  TImage* Image1 = nullptr;          // the rows; mouse-down moves the cursor, double click is OK
  TScrollBar* ScrollBar1 = nullptr;  // first visible item
  TShape* Shape1 = nullptr;          // button strip, upper part
  TShape* Shape2 = nullptr;          // button strip, lower part
  TPanel* Panel1 = nullptr;          // Cancel
  TPanel* Panel2 = nullptr;          // OK
  TPanel* Panel3 = nullptr;          // menu 8: delay of the cursor item
  TPanel* Panel4 = nullptr;          // menu 8: effect of the cursor item
  TPanel* Panel5 = nullptr;          // menu 8: delay of every item
  TPanel* Panel6 = nullptr;          // menu 8: effect of every item

  // Builds the list of Unit9::numer, page Unit9::cursub: cursor on the first item, painted.
  void MenuInit();
  // Paints the rows into img (Image1) and the title into img2 (Image2), after scrolling the
  // cursor back into the visible rows.
  void MenuRepaint(TImage* img, TImage* img2);
  // Cursor moves; they change Unit9::L.si and L.sp only and do not paint.
  void MenuUp();
  void MenuDown();
  void MenuPageUp();
  void MenuPageDown();
  // Slot n (0..3) of the remembered positions: restore (and paint) or save.
  void LoadSlot(int n);
  void SaveSlot(int n);

  void FormKeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
  void FormKeyUp(TObject* Sender, WORD& Key, TShiftState Shift);
  void Image1MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Image1DblClick(TObject* Sender);
  void Image2MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  // One wheel message: the scroll bar moves by one, toward the end when delta is negative.
  void WMMouseWheel(int delta);
  void ScrollBar1Change(TObject* Sender);
  void Panel1Click(TObject* Sender);   // Cancel: modal result 2
  void Panel2Click(TObject* Sender);   // OK: modal result 1
  void Panel3Click(TObject* Sender);   // menu 8: delay of the cursor item, asked in Form13
  void Panel4Click(TObject* Sender);   // menu 8: next effect of the cursor item (1, 2, 3, 1...)
  void Panel5Click(TObject* Sender);   // menu 8: one delay for every item, asked in Form13
  void Panel6Click(TObject* Sender);   // menu 8: every item takes the cursor item's next effect

private:
  AnsiString menu_text(int sub, int num) const;
  int page_count() const;
  AnsiString row_text(int k) const;
  void ask_delay(bool every_item);
};

namespace Unit9 {
extern platform::LateForm<TForm9> Form9;   // the one instance, made on first use, alive until exit
}
using Unit9::Form9;
