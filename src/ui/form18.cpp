// TForm18: the About box, its outlined labels, pictures and link buttons.
#include "ui/form18.h"

#include <cstdlib>

#include "platform/canvas.h"
#include "platform/image.h"
#include "platform/keyboard.h"
#include "platform/rich_edit.h"
#include "platform/std_controls.h"
#include "platform/sysutils.h"
#include "ui/dialog_look.h"
#include "ui/form12.h"
#include "ui/lg.h"

namespace Unit18 {
platform::LateForm<TForm18> Form18;
AnsiString versaupd;
AnsiString updsite = "https://www.example.org/";
}  // namespace Unit18

namespace {
// The maker's addresses are placeholders of the reserved example domain.
constexpr const char* kHome = "https://www.example.org/";
constexpr const char* kGalleryRu = "https://www.example.org/gallery";
constexpr const char* kGalleryEn = "https://www.example.org/gallery?lang=en";
constexpr const char* kForum = "https://www.example.org/forum";
constexpr const char* kMessenger = "https://chat.example.org/morlinta";
constexpr const char* kVideo = "https://video.example.org/morlinta";
constexpr const char* kSocial1 = "https://social.example.org/morlinta";
constexpr const char* kSocial2 = "https://community.example.org/morlinta";
constexpr const char* kReportMail = "mailto:support@example.org";

TLabel* text_label(TForm* f, TWinControl* parent, int left, int top, const char* text, int height, TColor colour,
                   bool bold) {
  return ui::add_text_label(f, parent, left, top, AnsiString(text), height, bold, colour);
}

// Four outline labels around the face label, which is created last and so lies on top.
void outlined(TForm* f, TLabel* (&outline)[4], TLabel*& face, int left, int top, const char* text, int height,
              TColor outline_colour, TColor face_colour, bool right_aligned) {
  // The pairs shift left, right, up and down: for a face at (152, 20) the outline labels land at
  // (151, 20), (153, 20), (152, 19) and (152, 21).
  const int dx[4] = {-1, 1, 0, 0}, dy[4] = {0, 0, -1, 1};
  for (int i = 0; i < 4; ++i)
    outline[i] = text_label(f, f, left + dx[i], top + dy[i], text, height, outline_colour, true);
  face = text_label(f, f, left, top, text, height, face_colour, true);
  // For right-aligned text the left argument means the right edge: a face given 420 gets a box
  // from 180 to 420. Each label subtracts 240 from its own Left, so the one-pixel outline offsets
  // survive.
  if (right_aligned) {
    for (TLabel* l : {outline[0], outline[1], outline[2], outline[3], face}) {
      // AutoSize goes off first, or the label would fit its box to the text again and lose the
      // fixed width of 240.
      l->AutoSize = false;
      l->Alignment = taRightJustify;
      l->Width = 240;
      l->Height = height + 6;
      l->Left = l->Left - 240;
    }
  }
}

TImage* picture(TForm* f, TWinControl* parent, int left, int top, int w, int h) {
  auto* im = new TImage(f);
  im->Parent = parent;
  // The bounds come before the first use of Canvas, because TImage makes its bitmap at the size
  // the control has at that moment.
  im->SetBounds(left, top, w, h);
  im->Cursor = crHandPoint;
  TCanvas* c = im->Canvas;
  c->Brush->Color = clWhite;
  c->FillRect(TRect(0, 0, w, h));
  return im;
}

TPanel* link_panel(TForm* f, int left, int top, int w, int h) {
  TPanel* p = ui::add_button_panel(f, left, top, w, h, -1);
  p->Caption = AnsiString();
  // Right alignment keeps a caption clear of the icon that button_icon puts at the left edge.
  p->Alignment = taRightJustify;
  p->Font->Name = "Tahoma";
  // A negative height sets the height of the characters themselves, without the internal leading:
  // 11 pixels here.
  p->Font->Height = -11;
  return p;
}

// The icon of a button with a caption: small, at the left, so that the text has room.
TImage* button_icon(TForm* f, TPanel* button) { return picture(f, button, 6, (button->Height - 32) / 2, 32, 32); }

// Small pictograms of our own for the buttons.
void draw_logo(TImage* im) {
  TCanvas* c = im->Canvas;
  const int w = im->Width, h = im->Height;
  const TColor rings[] = {RGB(49, 109, 165), RGB(96, 222, 255), RGB(255, 130, 0), RGB(66, 180, 90)};
  // The discs go from the largest to the smallest, so that a rim of each earlier one stays
  // visible; the reverse order would cover the inner ones.
  for (int i = 0; i < 4; ++i) {
    c->Brush->Color = rings[i];
    c->Pen->Color = rings[i];
    // With w = 128 the insets are 0, 12, 25 and 38. The same inset serves all four sides, so the
    // rings are circles only in a square picture, as the 128 and 134 pixel logos are.
    const int d = i * w / 10;
    c->Ellipse(d, d, w - d, h - d);
  }
  c->Brush->Color = clWhite;
  c->Pen->Color = clWhite;
  c->Polygon({TPoint(w / 2, h / 4), TPoint(3 * w / 4, 3 * h / 4), TPoint(w / 4, 3 * h / 4)});
}

// Draws a rounded tile in the given colour with a white figure around its centre. Pen and brush
// are mostly set together so that no outline of another colour shows. The figures have fixed sizes
// reaching at most 14 pixels from the centre, so a 32-pixel icon, centred at 16, still holds them,
// and a larger picture just gets a wider margin. A kind outside 0 to 7 draws the check mark.
void draw_glyph(TImage* im, TColor colour, int kind) {
  TCanvas* c = im->Canvas;
  const int w = im->Width, h = im->Height;
  c->Brush->Color = colour;
  c->Pen->Color = colour;
  c->RoundRect(0, 0, w, h, 10, 10);
  c->Brush->Color = clWhite;
  c->Pen->Color = clWhite;
  const int cx = w / 2, cy = h / 2;
  switch (kind) {
    case 0:   // picture frame
      c->Rectangle(cx - 12, cy - 9, cx + 12, cy + 9);
      // Only the brush returns to the tile colour, so the triangle is filled with it while its
      // outline stays white.
      c->Brush->Color = colour;
      c->Polygon({TPoint(cx - 9, cy + 6), TPoint(cx - 2, cy - 4), TPoint(cx + 9, cy + 6)});
      break;
    case 1:   // speech bubble
      c->RoundRect(cx - 13, cy - 10, cx + 13, cy + 7, 8, 8);
      // The tail starts at cy + 5, above the bubble's lower edge at cy + 7, so the two join
      // without a gap.
      c->Polygon({TPoint(cx - 6, cy + 5), TPoint(cx - 9, cy + 13), TPoint(cx + 1, cy + 5)});
      break;
    case 2:   // paper plane
      c->Polygon({TPoint(cx - 13, cy), TPoint(cx + 13, cy - 11), TPoint(cx + 5, cy + 12)});
      break;
    case 3:   // play button
      c->Polygon({TPoint(cx - 7, cy - 10), TPoint(cx + 10, cy), TPoint(cx - 7, cy + 10)});
      break;
    case 4:   // group of people
      c->Ellipse(cx - 13, cy - 8, cx - 3, cy + 2);
      c->Ellipse(cx + 3, cy - 8, cx + 13, cy + 2);
      c->Rectangle(cx - 14, cy + 4, cx + 14, cy + 11);
      break;
    case 5:   // two linked circles
      c->Ellipse(cx - 13, cy - 7, cx + 1, cy + 7);
      c->Ellipse(cx - 1, cy - 7, cx + 13, cy + 7);
      break;
    case 6:   // envelope
      c->Rectangle(cx - 13, cy - 9, cx + 13, cy + 9);
      // The envelope is already white, so the flap lines need the tile colour to be seen.
      c->Pen->Color = colour;
      c->MoveTo(cx - 13, cy - 9);
      c->LineTo(cx, cy + 2);
      c->LineTo(cx + 13, cy - 9);
      break;
    case 7:   // circular arrows
      c->Ellipse(cx - 12, cy - 12, cx + 12, cy + 12);
      c->Brush->Color = colour;
      c->Pen->Color = colour;
      // This inner disc turns the white one into a ring 5 pixels wide. The rectangle then cuts out
      // the upper right quarter, and the white arrowhead fills part of that gap, so it has to come
      // last.
      c->Ellipse(cx - 7, cy - 7, cx + 7, cy + 7);
      c->Rectangle(cx, cy - 14, cx + 14, cy);
      c->Brush->Color = clWhite;
      c->Pen->Color = clWhite;
      c->Polygon({TPoint(cx + 2, cy - 13), TPoint(cx + 12, cy - 5), TPoint(cx + 2, cy - 3)});
      break;
    default:   // check mark
      c->Pen->Width = 4;
      c->MoveTo(cx - 10, cy);
      c->LineTo(cx - 3, cy + 8);
      c->LineTo(cx + 11, cy - 9);
      // The width goes back to 1 so that later drawing on this canvas does not inherit the thick
      // stroke.
      c->Pen->Width = 1;
      break;
  }
}

// Drops the result of shell_open; Panel1Click calls shell_open directly because it shows a message
// when the result is false.
void open(const char* address) { platform::shell_open(AnsiString(address)); }
}  // namespace

TForm18::TForm18(TComponent* AOwner) : TForm(AOwner) {
  using platform::method;
  ui::set_dialog_window(this, 595, 431);
  BorderIcons = TBorderIcons() << biSystemMenu;
  // Read once, while the window is being created, so a later change of the variable has no effect.
  // An unset or empty variable keeps the default, and the test for empty also guarantees that the
  // string has a last character to look at below.
  if (const char* site = std::getenv("MORLINTA_UPDATE_SITE"); site && *site) {
    Unit18::updsite = AnsiString(site);
    // AnsiString counts from 1, so the index Length() is the last character: "a/b" becomes "a/b/",
    // while "a/b/" stays as it is.
    if (Unit18::updsite[Unit18::updsite.Length()] != '/') Unit18::updsite += "/";
  }

  Image7 = new TImage(this);
  Image7->SetBounds(-1, 0, 598, 165);
  Image1 = picture(this, this, 8, 3, 128, 128);
  // picture() sets the hand cursor for links; this logo has no click handler, so it gets the
  // ordinary cursor back.
  Image1->Cursor = crDefault;
  draw_logo(Image1);
  Image1->Transparent = true;   // the white around the rings lets the header show

  TLabel* o[4];
  outlined(this, o, Label5, 152, 20, "Morlinta", 48, RGB(96, 222, 255), RGB(49, 109, 165), false);
  // The array o is reused by the next outlined() call, so its four pointers must be copied to the
  // members before that. The face label needs no copy, as it is written through a reference.
  Label1 = o[0], Label2 = o[1], Label3 = o[2], Label4 = o[3];
  Label6 = text_label(this, this, 304, 90, "Vestrel", 19, RGB(66, 66, 66), true);
  outlined(this, o, Label12, 146, 6, "Druvelmont Studios", 19, RGB(132, 65, 0), RGB(255, 130, 0), false);
  Label8 = o[0], Label9 = o[1], Label10 = o[2], Label11 = o[3];
  // Created empty. Whoever fills in the text must give the same string to the four outline labels
  // and the face, or the outline no longer matches.
  outlined(this, o, Label13, 420, 56, "", 16, clBlack, clWhite, true);
  Label16 = o[0], Label17 = o[1], Label18 = o[2], Label19 = o[3];
  Label15 = text_label(this, this, 264, 76, "Computer-Aided Drawing", 11, RGB(96, 96, 96), true);
  Label7 = text_label(this, this, 9, 150, "", 13, clBlack, true);

  // Both editors get the same bounds, so RichEdit2, created later, has to be hidden below to leave
  // RichEdit1 in view.
  for (TRichEdit** r : {&RichEdit1, &RichEdit2}) {
    *r = new TRichEdit(this);
    (*r)->SetBounds(9, 168, 579, 129);
    (*r)->ReadOnly = true;
    (*r)->PlainText = true;
    (*r)->ScrollBars = ssBoth;
    (*r)->WordWrap = false;
  }
  RichEdit2->Visible = false;

  ui::add_bottom_strip(this, 300, 364);
  // The strips run under the buttons: the two shapes just created are the last components.
  Shape1 = static_cast<TShape*>(Components(ComponentCount() - 2));
  // The casts are unchecked, so no component may be created between add_bottom_strip and these two
  // lookups.
  Shape2 = static_cast<TShape*>(Components(ComponentCount() - 1));
  // 64 is 364 - 300, so the first strip ends exactly where the second begins, and the second runs
  // on to the window's lower edge at 431.
  Shape1->Height = 64;
  Shape2->Height = 431 - 364;

  Panel5 = link_panel(this, 432, 4, 153, 157);
  Label14 = text_label(this, Panel5, 30, 4, "www.example.org", 12, clNavy, false);
  Label14->Font->Style = TFontStyles() << fsUnderline;
  Label14->Cursor = crHandPoint;
  Image4 = picture(this, Panel5, 10, 20, 134, 134);
  draw_logo(Image4);

  Panel4 = link_panel(this, 9, 304, 168, 57);
  // The panel must exist first, because button_icon centres by its height: (57 - 32) / 2 puts the
  // icon at 12.
  Image6 = button_icon(this, Panel4);
  draw_glyph(Image6, RGB(49, 109, 165), 0);
  Panel8 = link_panel(this, 181, 304, 162, 57);
  Image10 = button_icon(this, Panel8);
  draw_glyph(Image10, RGB(66, 150, 80), 1);
  const int channel_left[4] = {347, 408, 469, 530};
  TPanel** channel_panel[4] = {&Panel6, &Panel7, &Panel9, &Panel10};
  TImage** channel_image[4] = {&Image8, &Image9, &Image11, &Image12};
  const TColor channel_colour[4] = {RGB(40, 150, 210), RGB(200, 40, 40), RGB(70, 110, 170), RGB(240, 140, 20)};
  // The four tables run in parallel: entry i gives position, panel, picture and colour of one
  // channel. The lefts are 61 apart, a 57-pixel panel and a gap of 4.
  for (int i = 0; i < 4; ++i) {
    *channel_panel[i] = link_panel(this, channel_left[i], 304, 57, 57);
    *channel_image[i] = picture(this, *channel_panel[i], 6, 6, 45, 45);
    // Kinds 2 to 5 in order: paper plane, play button, group, linked circles. Reordering one table
    // alone would part a picture from the address its click handler opens.
    draw_glyph(*channel_image[i], channel_colour[i], 2 + i);
  }
  Panel1 = link_panel(this, 9, 369, 244, 57);
  Image3 = button_icon(this, Panel1);
  draw_glyph(Image3, RGB(200, 90, 40), 6);
  Panel3 = link_panel(this, 257, 369, 200, 57);
  Image5 = button_icon(this, Panel3);
  draw_glyph(Image5, RGB(49, 109, 165), 7);
  Panel2 = link_panel(this, 461, 369, 126, 57);
  // The trailing space holds the right-aligned text off the panel's edge.
  Panel2->Caption = "OK (ENTER) ";
  Image2 = button_icon(this, Panel2);
  draw_glyph(Image2, RGB(66, 180, 90), 8);

  OnShow = method(this, &TForm18::FormShow);
  OnKeyPress = method(this, &TForm18::FormKeyPress);
  Panel2->OnClick = method(this, &TForm18::Panel2Click);
  // Pressing the button already sets the modal result; a click that follows sets the same mrOk
  // again, which changes nothing.
  Panel2->OnMouseDown = method(this, &TForm18::Panel2MouseDown);
  // An icon covers part of its panel and receives the mouse there itself, so it needs a handler of
  // its own beside the panel's.
  Image2->OnMouseDown = method(this, &TForm18::Image2MouseDown);
  Panel1->OnMouseDown = method(this, &TForm18::Panel1MouseDown);
  Image3->OnMouseDown = method(this, &TForm18::Image3MouseDown);
  Label14->OnClick = method(this, &TForm18::Label14Click);
  Image4->OnClick = method(this, &TForm18::Image4Click);
  Panel4->OnClick = method(this, &TForm18::Panel4Click);
  Image6->OnClick = method(this, &TForm18::Panel4Click);
  Panel8->OnClick = method(this, &TForm18::Panel8Click);
  Image10->OnClick = method(this, &TForm18::Panel8Click);
  Image8->OnClick = method(this, &TForm18::Image8Click);
  Image9->OnClick = method(this, &TForm18::Image9Click);
  Image11->OnClick = method(this, &TForm18::Image11Click);
  Image12->OnClick = method(this, &TForm18::Image12Click);
  Panel3->OnClick = method(this, &TForm18::Panel3Click);
  Image5->OnClick = method(this, &TForm18::Panel3Click);
}

// Wrapping is off from the constructor and comes on here for both editors, whichever of them is
// visible.
void TForm18::FormShow(TObject*) {
  RichEdit1->WordWrap = true;
  RichEdit2->WordWrap = true;
}

void TForm18::FormKeyPress(TObject*, char& Key) {
  // 13 is the carriage return character that Enter produces.
  if (Key == 13) Panel2Click(this);
}

void TForm18::Panel2Click(TObject*) { ModalResult = mrOk; }
void TForm18::Panel2MouseDown(TObject*, TMouseButton, TShiftState, int, int) { Panel2Click(this); }
void TForm18::Image2MouseDown(TObject*, TMouseButton, TShiftState, int, int) { Panel2Click(this); }

void TForm18::Panel1Click(TObject*) {
  // The message appears only when the mail address could not be opened; on success the About box
  // simply stays open.
  if (!platform::shell_open(AnsiString(kReportMail))) Unit1::MsgBox(ui::gr_text(171), "Morlinta");
}
void TForm18::Panel1MouseDown(TObject*, TMouseButton, TShiftState, int, int) { Panel1Click(this); }
void TForm18::Image3MouseDown(TObject*, TMouseButton, TShiftState, int, int) { Panel1Click(this); }

void TForm18::Label14Click(TObject*) { open(kHome); }
void TForm18::Image4Click(TObject*) { open(kHome); }
// Language 0 gets the Russian gallery page and every other value the English one.
void TForm18::Panel4Click(TObject*) { open(Lg::CurLang == 0 ? kGalleryRu : kGalleryEn); }
void TForm18::Panel8Click(TObject*) { open(kForum); }
void TForm18::Image8Click(TObject*) { open(kMessenger); }
void TForm18::Image9Click(TObject*) { open(kVideo); }
void TForm18::Image11Click(TObject*) { open(kSocial1); }
void TForm18::Image12Click(TObject*) { open(kSocial2); }
