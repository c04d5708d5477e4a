// src/ui/form9.cpp: the list menu window: layout, painting, keys, mouse, slots, frame list.
#include "ui/form9.h"

#include "platform/canvas.h"
#include "platform/image.h"
#include "platform/keyboard.h"
#include "platform/scrolling.h"
#include "platform/edits.h"
#include "platform/forms.h"
#include "platform/std_controls.h"
#include "ui/form13.h"
#include "ui/lg.h"
#include "ui/lg_helpers.h"
#include "ui/lg_menu.h"
#include "ui/unit9.h"
#include "ui/unit9_painters.h"

namespace Unit9 {
// Shows a paged text menu painted by hand on Image1, with its title on Image2. MenuInit fetches
// the texts for numer and cursub through menu_text, fits the layout and resets the cursor; key,
// mouse and scroll handlers then change the shared list state L, and MenuRepaint draws it. The
// chosen item is L.si, the first visible one, plus L.sp, the cursor's row. With numer 8 the rows
// also carry delays and effects, which four more panels edit. Set numer and cursub before
// MenuInit, and call LoadSlot after it, since MenuInit resets the cursor.
platform::LateForm<TForm9> Form9;
}  // namespace Unit9

namespace {

TPanel* button_panel(TForm9* f, int left, int top, int width, const char* design_caption) {
  auto* p = new TPanel(f);
  p->SetBounds(left, top, width, 36);
  p->Color = clWhite;
  p->Cursor = crHandPoint;
  p->BevelInner = bvRaised;
  p->BevelOuter = bvLowered;
  p->Caption = AnsiString::FromUtf8(design_caption);
  return p;
}

}  // namespace

TForm9::TForm9(TComponent* AOwner) : TForm(AOwner) {
  Name = "Form9";
  BorderStyle = bsSingle;
  BorderIcons = TBorderIcons() << biSystemMenu;
  Position = poScreenCenter;
  ClientWidth = 524;
  ClientHeight = 371;
  Color = Lg::formback;
  // The form sees keys before the focused control does, so the list keys work wherever the focus
  // is.
  KeyPreview = true;

  Image2 = new TImage(this);
  Image2->SetBounds(8, 8, 510, 33);
  Image1 = new TImage(this);
  Image1->SetBounds(8, 40, 478, 241);
  ScrollBar1 = new TScrollBar(this);
  ScrollBar1->Kind = sbVertical;
  ScrollBar1->SetBounds(485, 40, 33, 241);
  // With a page size of 0 the position can reach Max itself, which MenuInit sets to the last
  // useful first row.
  ScrollBar1->PageSize = 0;
  ScrollBar1->TabStop = false;

  Shape1 = new TShape(this);
  Shape1->Brush->Color = RGB(233, 255, 249);
  Shape1->Pen->Color = RGB(203, 235, 197);
  Shape2 = new TShape(this);
  Shape2->Brush->Color = RGB(203, 235, 197);
  Shape2->Pen->Style = psClear;

  // Design captions are the Russian texts; the re-captioning sets the current language.
  Panel1 = button_panel(this, 9, 290, 124, "Отмена (ESC)");
  Panel2 = button_panel(this, 140, 290, 121, "Ок (ENTER)");
  Panel3 = button_panel(this, 8, 331, 253, "Задать задержку (ПРОБЕЛ)");
  Panel4 = button_panel(this, 268, 290, 97, "Эффект (BKSP)");
  Panel5 = button_panel(this, 268, 331, 253, "Общая задержка (CTRL+ПРОБЕЛ)");
  Panel6 = button_panel(this, 372, 290, 149, "Масс.эффект (CTRL+BKSP)");

  OnKeyDown = platform::method(this, &TForm9::FormKeyDown);
  OnKeyUp = platform::method(this, &TForm9::FormKeyUp);
  OnMouseWheel = [this](TObject*, TShiftState, int delta, TPoint, bool& handled) {
    WMMouseWheel(delta);
    // Marks the wheel event as used, so no default scrolling is added to the one row moved here.
    handled = true;
  };
  Image1->OnMouseDown = platform::method(this, &TForm9::Image1MouseDown);
  Image1->OnDblClick = platform::method(this, &TForm9::Image1DblClick);
  Image2->OnMouseUp = platform::method(this, &TForm9::Image2MouseUp);
  ScrollBar1->OnChange = platform::method(this, &TForm9::ScrollBar1Change);
  Panel1->OnClick = platform::method(this, &TForm9::Panel1Click);
  Panel2->OnClick = platform::method(this, &TForm9::Panel2Click);
  Panel3->OnClick = platform::method(this, &TForm9::Panel3Click);
  Panel4->OnClick = platform::method(this, &TForm9::Panel4Click);
  Panel5->OnClick = platform::method(this, &TForm9::Panel5Click);
  Panel6->OnClick = platform::method(this, &TForm9::Panel6Click);
}

// The sign of numer picks the text source: -3 asks Lg2 for menu 3. Besides row numbers, num takes
// -1 for the row count and -2 for the title, and sub -1 with num 0 asks for the number of pages.
AnsiString TForm9::menu_text(int sub, int num) const {
  return Unit9::numer >= 0 ? Lg::Menu(sub, num, Unit9::numer) : Lg2::Menu(sub, num, -Unit9::numer);
}

// An answer that is not a number counts as one page, which turns page switching off.
int TForm9::page_count() const { return menu_text(-1, 0).ToIntDef(1); }

// Outside list 8 this is the plain item. In list 8 a delay of 50 and effect 2 add " :50", the unit
// text and ", X"; effect 1 adds no mark. Items beyond the end of delays or clers read as delay 0
// and effect 1. The suffix is built at each painting, so edits show without another MenuInit.
AnsiString TForm9::row_text(int k) const {
  const Unit9::List& l = Unit9::L;
  AnsiString s = l.Items[std::size_t(k)];
  if (Unit9::numer != 8) return s;
  const std::size_t i = std::size_t(k);
  AnsiString ms;
  Lg::GR(328, ms);
  s = s + " :" + IntToStr(i < Unit9::delays.size() ? Unit9::delays[i] : 0) + ms;
  const int effect = i < Unit9::clers.size() ? Unit9::clers[i] : 1;
  if (effect == 2) s += ", X";
  else if (effect == 3) s += ", < ";
  return s;
}

void TForm9::MenuInit() {
  Unit9::List& l = Unit9::L;
  const int ch = ClientHeight;
  const bool frames = Unit9::numer == 8;
  for (TPanel* p : {Panel3, Panel4, Panel5, Panel6}) p->Visible = frames;
  // With a client height of 371, list 8 puts the strips at 281 and 327, and other menus at 311 and
  // 342. Image1 starts at 40, so it first gets 239 or 269 pixels. Panel3 and Panel5 keep their
  // fixed top of 331, inside the lower strip.
  Shape1->SetBounds(0, frames ? ch - 90 : ch - 60, ClientWidth, frames ? 46 : 31);
  Shape2->SetBounds(0, frames ? ch - 44 : ch - 29, ClientWidth, frames ? 44 : 29);
  const int strip = Shape1->Top + (frames ? 10 : 12);
  Panel1->Top = strip;
  Panel2->Top = strip;
  if (frames) {
    Panel4->Top = strip;
    Panel6->Top = strip;
  }
  Image1->Height = Shape1->Top - Image1->Top - 2;
  ScrollBar1->Height = Image1->Height;
  Repaint();
  {
    // Mended: a click or key given again to the list's opener while the list was laid out ran
    // the opener again before the list showed, which then opened twice. This pump only shows.
    const TApplication::InputHold showing_only;
    Application->ProcessMessages();   // the new layout shows before the list is built
  }

  for (TImage* img : {Image1, Image2}) {
    TCanvas* can = img->Canvas;
    can->Font->Name = "Tahoma";
    can->Font->Size = 15;
    can->Font->Charset = RUSSIAN_CHARSET;
  }
  // Text that is not a number, or a negative count, gives an empty list.
  l.ic = std::max(0, menu_text(Unit9::cursub, -1).ToIntDef(0));
  const int fh = Unit9::GetFontHeight(Image1) + 5;
  // Whole rows only: at 239 pixels and a row height of 30, he is 7 and the image shrinks to 212.
  // The two extra pixels leave room for the cursor frame, which starts at 1 and ends at 211 on the
  // last row.
  l.he = Image1->Height / fh;
  Image1->Height = fh * l.he + 2;
  ScrollBar1->Height = Image1->Height;
  // The rows' bitmap follows the control, which grows again for a menu without the frame strip.
  Image1->Picture->Bitmap->SetSize(Image1->Width, Image1->Height);
  l.Items.assign(std::size_t(l.ic), AnsiString());
  l.enables.assign(std::size_t(l.ic), true);
  for (int i = 0; i < l.ic; ++i) l.Items[std::size_t(i)] = menu_text(Unit9::cursub, i);
  l.si = 0;
  l.sp = 0;
  if (l.ic > l.he) {
    ScrollBar1->Enabled = false;   // no change events while the range is set
    // With 20 items and 7 rows Max is 13, so the last position shows items 13 to 19.
    ScrollBar1->SetParams(0, 0, l.ic - l.he);
    ScrollBar1->Enabled = true;
  } else {
    // Everything fits, so the bar is off. The range of 0 to 0 also holds the wheel handler's
    // clamped position at 0.
    ScrollBar1->Enabled = false;
    ScrollBar1->SetParams(0, 0, 0);
  }
  MenuRepaint(Image1, Image2);
}

// Paints from back to front: background, cursor bar, the grey copy of the chosen text, then the
// visible rows in black. The cursor bar has to come before the rows or it would cover its own
// text.
void TForm9::MenuRepaint(TImage* img, TImage* img2) {
  Unit9::List& l = Unit9::L;
  TCanvas* title = img2->Canvas;
  title->Brush->Color = Lg::formback;
  title->FillRect(Rect(0, 0, img2->Width, img2->Height));
  Unit9::DrSwitchBox(img2, menu_text(Unit9::cursub, -2), page_count() > 1);

  TCanvas* can = img->Canvas;
  can->Brush->Style = bsSolid;
  can->Brush->Color = clWhite;
  can->FillRect(Rect(0, 0, img->Width, img->Height));
  // Setting Position can come back through ScrollBar1Change; by then si already equals it, so sp
  // keeps its value there.
  if (ui::list_keep_cursor_visible(l) && ScrollBar1->Enabled) ScrollBar1->Position = l.si;

  const int fh = Unit9::GetFontHeight(img) + 5;
  // An empty list or a cursor outside the visible rows gets no bar, and row_text is not asked for
  // an item that does not exist.
  if (l.ic > 0 && l.si >= 0 && l.sp >= 0 && l.sp < l.he && l.si + l.sp < l.ic) {
    const int top = fh * l.sp + 1;
    Unit9::DrRound(img, 2, top, img->Width - 7, fh, false, 96, 222, 255, false);
    can->Pen->Color = RGB(48, 111, 160);
    can->Brush->Style = bsClear;
    can->RoundRect(2, top, img->Width - 5, fh * (l.sp + 1) + 1, 10, 10);
    can->Brush->Style = bsSolid;
    // One pixel right of and below the black text drawn in the loop, which makes it a shadow.
    Unit9::DrLabelExt(can, row_text(l.si + l.sp), 7, fh * l.sp + 3, 9, 180, 180, 180, false, 15);
  }
  for (int i = 0; i < l.he; ++i) {
    const int k = l.si + i;
    if (k >= 0 && k < l.ic) Unit9::DrLabelExt(can, row_text(k), 6, fh * i + 2, 9, 0, 0, 0, false, 15);
  }
}

void TForm9::MenuUp() { ui::list_up(Unit9::L); }
void TForm9::MenuDown() { ui::list_down(Unit9::L); }
void TForm9::MenuPageUp() { ui::list_page_up(Unit9::L); }
void TForm9::MenuPageDown() { ui::list_page_down(Unit9::L); }

// n has to be a valid index into slot1 and slot2. The saved place is taken over as it is, and
// MenuRepaint then adjusts the view to it.
void TForm9::LoadSlot(int n) {
  Unit9::L.si = Unit9::slot1[std::size_t(n)];
  Unit9::L.sp = Unit9::slot2[std::size_t(n)];
  MenuRepaint(Image1, Image2);
}

void TForm9::SaveSlot(int n) {
  Unit9::slot1[std::size_t(n)] = Unit9::L.si;
  Unit9::slot2[std::size_t(n)] = Unit9::L.sp;
}

void TForm9::FormKeyDown(TObject*, WORD& Key, TShiftState) {
  Unit9::pushedlast = Key;
  switch (Key) {
    case VK_UP: case VK_DOWN: case VK_PRIOR: case VK_NEXT:
      if (Key == VK_UP) MenuUp();
      else if (Key == VK_DOWN) MenuDown();
      else if (Key == VK_PRIOR) MenuPageUp();
      else MenuPageDown();
      // The bar follows the list here; ScrollBar1Change recomputes sp from the same si + sp, so
      // the cursor stays on its item.
      if (ScrollBar1->Enabled) ScrollBar1->Position = Unit9::L.si;
      MenuRepaint(Image1, Image2);
      break;
    case VK_RIGHT: case VK_LEFT: {
      const int pages = page_count();
      if (pages <= 1) break;
      // Pages wrap: with 3 pages, right from 2 gives 3 and becomes 0, and left from 0 gives -1 and
      // becomes 2.
      Unit9::cursub += Key == VK_RIGHT ? 1 : -1;
      if (Unit9::cursub >= pages) Unit9::cursub = 0;
      if (Unit9::cursub < 0) Unit9::cursub = pages - 1;
      MenuInit();
      MenuRepaint(Image1, Image2);
      break;
    }
  }
}

void TForm9::FormKeyUp(TObject*, WORD& Key, TShiftState) {
  if (Key != Unit9::pushedlast) return;   // the key that opened the menu cannot close it
  if (Key == VK_RETURN) Panel2Click(this);
  else if (Key == VK_ESCAPE) Panel1Click(this);
  if (Unit9::numer != 8) return;
  // Ctrl is checked when Space or Backspace is released, so it has to be still held then for the
  // command on all frames.
  const bool ctrl = Lg::IsPushed(VK_CONTROL);
  if (Key == VK_SPACE) ctrl ? Panel5Click(this) : Panel3Click(this);
  else if (Key == VK_BACK) ctrl ? Panel6Click(this) : Panel4Click(this);
}

void TForm9::Image1MouseDown(TObject*, TMouseButton, TShiftState, int, int Y) {
  Unit9::List& l = Unit9::L;
  if (l.he <= 0) return;
  // An image of 212 pixels with 7 rows gives 30, as the division drops the two extra pixels; a
  // press at Y 95 is then row 3.
  const int row_height = Image1->Height / l.he;
  const int row = row_height > 0 ? Y / row_height : 0;
  // A press below the last item leaves the cursor where it was.
  if (l.si + row < l.ic) l.sp = row;
  MenuRepaint(Image1, Image2);
}

void TForm9::Image1DblClick(TObject*) { Panel2Click(this); }

void TForm9::Image2MouseUp(TObject*, TMouseButton, TShiftState Shift, int X, int) {
  // The left end of the title, about as wide as the font is high, goes one page back and the rest
  // goes forward. Going through FormKeyDown gives the same wrapping and does nothing on a single
  // page.
  WORD key = X < Unit9::GetFontHeight(Image1) + 2 ? VK_LEFT : VK_RIGHT;
  FormKeyDown(this, key, Shift);
}

void TForm9::WMMouseWheel(int delta) {
  // One row for each wheel event, whatever the size of delta; a negative delta moves down the
  // list. The new position reaches the list through ScrollBar1Change.
  const int pos = ScrollBar1->Position + (delta < 0 ? 1 : -1);
  ScrollBar1->Position = std::clamp(pos, int(ScrollBar1->Min), int(ScrollBar1->Max));
}

void TForm9::ScrollBar1Change(TObject*) {
  if (!ScrollBar1->Enabled) return;
  Unit9::List& l = Unit9::L;
  // Scrolling keeps the chosen item: si 5 and sp 2 mean item 7, and at position 6 they become 6
  // and 1. At position 9 sp would be -2, outside the view, and MenuRepaint passes that to
  // list_keep_cursor_visible.
  const int idx = l.si + l.sp;
  l.si = ScrollBar1->Position;
  l.sp = idx - l.si;
  MenuRepaint(Image1, Image2);
}

void TForm9::Panel1Click(TObject*) { ModalResult = mrCancel; }

void TForm9::Panel2Click(TObject*) {
  // Mended: OK on an empty list used to confirm an item that does not exist; it is no choice.
  ModalResult = Unit9::GetIndex() < 0 ? mrCancel : mrOk;
}

// Starts the number input from the chosen item's delay and writes back on OK alone, to that item
// or to all of them. An item without an entry in delays is ignored, so the dialog does not open
// for it.
void TForm9::ask_delay(bool every_item) {
  const int index = Unit9::GetIndex();
  if (index < 0 || std::size_t(index) >= Unit9::delays.size()) return;
  Unit13::curpos = 1;   // the delay layout of the number input
  Unit13::forall = every_item;
  Form13->SpinEdit1->Value = Unit9::delays[std::size_t(index)];
  if (Form13->ShowModal() == mrOk) {
    const int value = Form13->SpinEdit1->Value;
    if (every_item) {
      for (int& d : Unit9::delays) d = value;
    } else {
      Unit9::delays[std::size_t(index)] = value;
    }
  }
  MenuRepaint(Image1, Image2);
}

void TForm9::Panel3Click(TObject*) { ask_delay(false); }
void TForm9::Panel5Click(TObject*) { ask_delay(true); }

void TForm9::Panel4Click(TObject*) {
  const int index = Unit9::GetIndex();
  if (index < 0 || std::size_t(index) >= Unit9::clers.size()) return;
  int& effect = Unit9::clers[std::size_t(index)];
  // Steps through 1, 2, 3 and back to 1.
  effect = effect + 1 > 3 ? 1 : effect + 1;
  MenuRepaint(Image1, Image2);
}

void TForm9::Panel6Click(TObject*) {
  const int index = Unit9::GetIndex();
  if (index < 0 || std::size_t(index) >= Unit9::clers.size()) return;
  // Worked out before the loop, which overwrites the chosen entry too. All items get the successor
  // of the chosen one: with 1, 3, 2 and the cursor on the 3, they all become 1.
  int v = Unit9::clers[std::size_t(index)] + 1;
  if (v > 3) v = 1;
  for (int& effect : Unit9::clers) effect = v;
  MenuRepaint(Image1, Image2);
}
