// src/tools/tool_buttons.cpp: the tool windows' button panels and their drawn icons.
#include "tools/tool_buttons.h"

#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/image.h"
#include "platform/std_controls.h"
#include "ui/lg.h"
#include "ui/lg_helpers.h"

// Builds the panel buttons and the hidden key items of the tool windows. A button is a panel
// holding an image whose bitmap is painted once, here: first the background, so that the corners
// outside the rounded tile match the panel, then the tile, then the mark centred on it. The caller
// receives the panel and, through icon, the image.
TPanel* tools::icon_button(TWinControl* parent, int left, int top, int width, TImage*& icon, const char* caption,
                           const char* mark) {
  auto* p = make<TPanel>(parent, left, top, width, 36);
  p->Color = Lg::formback;
  p->Alignment = taRightJustify;
  p->Caption = AnsiString::FromUtf8(caption);
  icon = make<TImage>(p, 4, 4, 28, 28);
  TBitmap* b = icon->Picture->Bitmap;
  b->SetSize(28, 28);
  TCanvas& c = *b->Canvas;
  c.Brush->Color = Lg::formback;
  c.FillRect(TRect(0, 0, 28, 28));
  c.Brush->Color = RGB(48, 111, 160);
  c.Pen->Color = RGB(48, 111, 160);
  c.RoundRect(1, 1, 27, 27, 8, 8);
  c.Font->Name = "Tahoma";
  c.Font->Size = 8;
  c.Font->Style = TFontStyles() << fsBold;
  c.Font->Color = clWhite;
  // A clear brush keeps the text from painting a box over the tile.
  c.Brush->Style = bsClear;
  const AnsiString t(mark);
  c.TextOut((28 - c.TextWidth(t)) / 2, (28 - c.TextHeight(t)) / 2, t);
  c.Brush->Style = bsSolid;
  return p;
}

TMenuItem* tools::key_item(TMenuItem* top, TMainMenu* menu, TShortCut sc) {
  auto* i = new TMenuItem(menu);
  i->ShortCut = sc;
  top->Add(i);
  return i;
}
