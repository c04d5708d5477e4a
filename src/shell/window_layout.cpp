// src/shell/window_layout.cpp: the main window's visible layout in the normal layout: the tool
// strip along the top and the left, the cursor block and the lens at the top right, the canvas
// in its scroll box, the progress strip with the camera button and the status bar at the bottom;
// and its icons.
#include <utility>

#include "canvas/form1.h"
#include "canvas/controls/shell_icons.h"
#include "canvas/unit1_globals.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/com_controls.h"
#include "platform/icon.h"
#include "platform/image.h"
#include "platform/image_list.h"
#include "platform/menus.h"
#include "platform/scrolling.h"
#include "platform/std_controls.h"
#include "platform/zoom_view.h"
#include "ui/lg.h"
#include "ui/lg_helpers.h"

namespace {
using canvas::ShellIcon;

// Design size of the client area; the right column and the bottom strip follow its edges.
constexpr int kClientW = 1200;
constexpr int kClientH = 740;
constexpr int kTopStrip = 136;      // tool strip along the top
constexpr int kLeftStrip = 60;      // tool strip along the left
constexpr int kButtonW = 52, kButtonH = 44;
constexpr int kBottomStrip = 64;    // Shape6: the progress strip and its message line
constexpr int kLensSide = 111;
constexpr int kSwitchStep = 120;   // the cursor block's switches: four to a row

constexpr TAnchors kTopRight = akTop | akRight;
constexpr TAnchors kBottomLeft = akLeft | akBottom;

// A button face of the image's size with the icon centred on it (nullopt icon: the face only).
void paint_button(TForm1* f, TImage* image, const ShellIcon* icon) {
  TBitmap* b = Lg::TBC();
  b->SetSize(image->Width, image->Height);
  f->DrawBut(b);
  if (icon) canvas::draw_shell_icon(b->Canvas, (image->Width - 32) / 2, (image->Height - 32) / 2, *icon);
  image->Picture->Assign(b);
  Lg::fo(b);
}

// The icon alone, over whatever lies under it.
void paint_icon(TImage* image, ShellIcon icon) { canvas::show_shell_icon(image, icon); }

TImage* new_image(TForm1* f, TWinControl* parent, const char* name) {
  auto* i = new TImage(f);
  i->Name = name;
  i->Parent = parent;
  return i;
}

void place(TControl* c, TWinControl* parent, int left, int top, int width, int height, TAnchors anchors = akLeft | akTop) {
  c->Parent = parent;
  c->SetBounds(left, top, width, height);
  c->Anchors = anchors;
  c->Visible = true;
}

// A heading of the tool strip, captioned by the language switch.
TLabel* heading(TForm1* f, const char* name, int left, int top, int width, TAlignment align,
                TAnchors anchors = akLeft | akTop) {
  auto* l = new TLabel(f);
  l->Name = name;
  place(l, f, left, top, width, 16, anchors);
  l->AutoSize = false;
  l->Alignment = align;
  l->Transparent = true;
  return l;
}

void hint(TControl* c, const char* text) {
  c->Hint = AnsiString(text);
  c->ShowHint = true;
}

// A left-strip button: a panel whose image (painted face and icon) fills it.
TPanel* icon_button(TForm1* f, TImage*& image, const char* image_name, int top, ShellIcon icon) {
  auto* p = new TPanel(f);
  place(p, f, 4, top, kButtonW, kButtonH);
  p->BevelOuter = bvNone;
  p->Cursor = crHandPoint;
  if (!image) image = new_image(f, p, image_name);
  place(image, p, 0, 0, kButtonW, kButtonH);
  image->Cursor = crHandPoint;
  paint_button(f, image, &icon);
  return p;
}
}  // namespace

void TForm1::create_shell_controls() {
  using platform::method;
  ClientWidth = kClientW;
  ClientHeight = kClientH;
  // On a smaller screen (1366x768 with a frame) the canvas gives up what does not fit.
  platform::keep_in_work_area(this);
  Color = Lg::formback;
  TBitmap* program = canvas::shell_icon(ShellIcon::Program);
  TImageList* icon_list = new TImageList(this);
  icon_list->Width = 32;
  icon_list->Height = 32;
  icon_list->GetIcon(icon_list->AddMasked(program, canvas::kIconKey), Icon);
  delete icon_list;
  Lg::fo(program);

  PopupMenu5 = new TPopupMenu(this);
  PopupMenu5->Images = ImageList1;
  MainMenu1->Images = ImageList1;
  // The commands of the tool-strip buttons show their icons; the main commands of each menu
  // get pictures of their own.
  const std::pair<const char*, ShellIcon> named_icons[] = {
      {"N19", ShellIcon::Undo},        {"N20", ShellIcon::Eyedropper}, {"N23", ShellIcon::Preview},
      {"N16", ShellIcon::Effects},     {"N15", ShellIcon::Selection},  {"N25", ShellIcon::CursorPanel},
      {"N9", ShellIcon::Program},
      {"N2", ShellIcon::NewFile},      {"N3", ShellIcon::OpenFile},   {"N7", ShellIcon::SaveFile},
      {"N5", ShellIcon::Exit},         {"N43", ShellIcon::Cut},       {"N44", ShellIcon::Copy},
      {"N45", ShellIcon::Paste},       {"N104", ShellIcon::Find},     {"N48", ShellIcon::CommandList},
      {"N13", ShellIcon::Tools},       {"Webcam1", ShellIcon::Camera}, {"N59", ShellIcon::Font},
      {"N77", ShellIcon::Glasses},     {"N154", ShellIcon::Dice},     {"VribPlayer1", ShellIcon::Music},
      {"N73", ShellIcon::Globe},       {"IRC1", ShellIcon::Chat},     {"N37", ShellIcon::Help},
      {"Morlinta1", ShellIcon::About}};
  for (const auto& [name, which] : named_icons) {
    TMenuItem* item = FindMenuItem(name);
    if (!item) continue;
    TBitmap* b = canvas::shell_icon(which);
    item->ImageIndex = ImageList1->AddMasked(b, canvas::kIconKey);
    Lg::fo(b);
  }

  // ---- top strip: menu, tool, line weight, colours, mode, zoom, hints
  Image28 = new_image(this, this, "Image28");
  place(Image28, this, 4, 4, 52, 52);
  Image28->Cursor = crHandPoint;
  paint_button(this, Image28, nullptr);
  Image28->OnClick = method(this, &TForm1::Image28Click);
  place(Image9, this, 14, 14, 32, 32);
  paint_icon(Image9, ShellIcon::Menu);
  Image9->Cursor = crHandPoint;
  Image9->OnClick = method(this, &TForm1::Image9Click);
  Image9->BringToFront();
  place(PanelM, this, 4, 62, 52, 24);
  place(Label24, PanelM, 0, 4, 52, 16);
  Label24->AutoSize = false;
  Label24->Alignment = taCenter;
  hint(PanelM, "0");

  place(Image2, this, 66, 4, 52, 52);
  hint(Image2, "Ctrl+.");
  place(Label2, this, 64, 60, 100, 16);
  place(PanMinus, this, 66, 84, 22, 22);
  place(Label5, this, 92, 88, 32, 16);
  place(PanPlus, this, 126, 84, 22, 22);
  Label1 = heading(this, "Label1", 56, 110, 104, taCenter);

  place(Shape2, this, 174, 6, 40, 40);
  place(Shape3, this, 222, 6, 40, 40);
  hint(Shape2, "Ctrl+,");
  place(PanColExchange, this, 198, 52, 40, 26);
  PanColExchange->Cursor = crHandPoint;
  Image27 = new_image(this, PanColExchange, "Image27");
  place(Image27, PanColExchange, 12, 5, 16, 16);
  paint_icon(Image27, ShellIcon::Swap);
  Image27->Cursor = crHandPoint;
  Image27->OnMouseDown = method(this, &TForm1::Image27MouseDown);
  hint(PanColExchange, "Ctrl+Left");
  Label3 = heading(this, "Label3", 168, 84, 52, taCenter);
  Label4 = heading(this, "Label4", 216, 84, 52, taCenter);

  place(Image6, this, 280, 6, 32, 32);
  Image6->ShowHint = true;
  place(Label60, this, 318, 16, 40, 16);
  place(Label18, this, 280, 42, 80, 16);
  place(Image25, this, 280, 64, 32, 32);
  Image25->ShowHint = true;
  place(Label59, this, 318, 74, 90, 16);

  place(ZoomMinus, this, 420, 6, 30, 24);
  place(Label19, this, 456, 10, 32, 16);
  place(ZoomPlus, this, 492, 6, 30, 24);
  Label16 = heading(this, "Label16", 528, 10, 80, taLeftJustify);
  Label22 = new TLabel(this);
  Label22->Name = "Label22";
  place(Label22, this, 420, 40, 176, 16);
  Label22->AutoSize = false;
  for (TLabel* hidden : {Label12, Label14, Label33}) hidden->Visible = false;   // values read back only

  // ---- top right: the cursor block's switches and the lens
  const int lens_left = kClientW - 4 - kLensSide;
  place(Label20, this, lens_left, 2, kLensSide, 16, kTopRight);
  Label20->AutoSize = false;
  Label20->Alignment = taCenter;
  place(Image5, this, lens_left, 20, kLensSide, kLensSide, kTopRight);
  const int block_left = lens_left - 8 - 4 * kSwitchStep;
  TPanel* switches[] = {Panel3, Panel10, Panel11, Panel7, Panel5, Panel14, Panel37, Panel38};
  for (int i = 0; i < 8; ++i)
    place(switches[i], this, block_left + (i % 4) * kSwitchStep, 6 + (i / 4) * 26, kSwitchStep - 4, 22, kTopRight);

  // ---- left strip: undo, eyedropper, effects, selection, preview, maximise, layout
  int top = kTopStrip + 4;
  const ShellIcon undo = ShellIcon::Undo, dropper = ShellIcon::Eyedropper;
  place(Image7, this, 4, top, kButtonW, kButtonH);
  paint_button(this, Image7, &undo);
  Image7->Cursor = crHandPoint;
  Image7->ShowHint = true;
  Image7->OnMouseMove = method(this, &TForm1::Image7MouseMove);
  top += kButtonH + 6;
  place(Image8, this, 4, top, kButtonW, kButtonH);
  paint_button(this, Image8, &dropper);
  Image8->Cursor = crHandPoint;
  Image8->ShowHint = true;
  Image8->OnMouseMove = method(this, &TForm1::Image8MouseMove);
  top += kButtonH + 6;
  Image29 = new_image(this, this, "Image29");
  place(Image29, this, 4, top, kButtonW, kButtonH);
  paint_button(this, Image29, nullptr);
  // The effects and selection icons stand at the top of their buttons: their names go below them.
  place(Image4, this, 4 + (kButtonW - 32) / 2, top + 1, 32, 32);
  paint_icon(Image4, ShellIcon::Effects);
  Image4->BringToFront();
  hint(Image4, "Alt+,");
  Image4->OnClick = method(this, &TForm1::Image4Click);
  Image29->OnClick = method(this, &TForm1::Image4Click);
  top += kButtonH + 6;
  Image30 = new_image(this, this, "Image30");
  place(Image30, this, 4, top, kButtonW, kButtonH);
  paint_button(this, Image30, nullptr);
  Image30->OnClick = method(this, &TForm1::Image30Click);
  Image3 = new_image(this, this, "Image3");
  place(Image3, this, 4 + (kButtonW - 32) / 2, top + 1, 32, 32);
  paint_icon(Image3, ShellIcon::Selection);
  hint(Image3, "Alt+.");
  Image3->OnClick = method(this, &TForm1::Image3Click);
  for (TImage* i : {Image29, Image4, Image30, Image3}) i->Cursor = crHandPoint;
  // The effects and selection buttons carry their names small along their lower edge.
  Label10 = heading(this, "Label10", 4, Image29->Top + kButtonH - 11, kButtonW, taCenter);
  Label9 = heading(this, "Label9", 4, top + kButtonH - 11, kButtonW, taCenter);
  for (TLabel* l : {Label10, Label9}) {
    l->Height = 11;
    l->Font->Height = -9;
    l->Cursor = crHandPoint;
    l->BringToFront();
  }
  Label10->OnClick = Image29->OnClick;   // the name is part of its button
  Label9->OnClick = Image30->OnClick;
  top += kButtonH + 6;
  Panelprev = icon_button(this, Image13, "Image13", top, ShellIcon::Preview);
  Panelprev->Name = "Panelprev";
  hint(Image13, "F3");
  Panelprev->OnClick = method(this, &TForm1::PanelprevClick);
  Image13->OnClick = method(this, &TForm1::Image13Click);
  top += kButtonH + 6;
  Panel17 = icon_button(this, Image11, "Image11", top, ShellIcon::Maximize);
  Panel17->Name = "Panel17";
  hint(Image11, "F2");
  Panel17->OnClick = method(this, &TForm1::Panel17Click);
  Image11->OnClick = method(this, &TForm1::Image11Click);
  top += kButtonH + 6;
  laypan = icon_button(this, Image12, "Image12", top, ShellIcon::Layout);
  laypan->Name = "laypan";
  hint(Image12, "F4");
  laypan->OnClick = method(this, &TForm1::laypanClick);
  Image12->OnClick = method(this, &TForm1::Image12Click);

  // ---- bottom: the progress strip on Shape6, the status bar under it
  StatusBar1->Align = alBottom;
  const int strip_top = kClientH - StatusBar1->Height - kBottomStrip;
  Shape6 = new TShape(this);
  Shape6->Name = "Shape6";
  place(Shape6, this, 0, strip_top, kClientW, kBottomStrip, akLeft | akRight | akBottom);
  Shape6->Brush->Color = TColor(0xF9FFE9);
  Shape6->Pen->Color = TColor(0xC5EBCB);
  place(Image10, this, 8, strip_top + 8, 121, 25, kBottomLeft);
  {   // an empty strip until the first long operation fills it
    TCanvas* c = Image10->Canvas;
    c->Brush->Color = Lg::formback;
    c->Pen->Color = TColor(0xCACBBA);
    c->Pen->Width = 1;
    c->Rectangle(0, 0, Image10->Width, Image10->Height);
  }
  place(Label23, this, 8, strip_top + 38, 326, 16, kBottomLeft);
  // The frame animation panel: previous, the frame number and its letter, next, next clear.
  // Between the progress strip and the cursor settings, above the message line.
  place(Panel39, this, 150, strip_top + 2, 36, 36, kBottomLeft);
  place(Panel41, this, 194, strip_top + 2, 36, 34, kBottomLeft);
  place(Panel45, this, 234, strip_top + 2, 36, 34, kBottomLeft);
  place(Panel40, this, 278, strip_top + 2, 36, 36, kBottomLeft);
  place(Panel43, this, 322, strip_top + 2, 36, 36, kBottomLeft);
  for (TControl* c : {(TControl*)Panel39, (TControl*)Panel41, (TControl*)Panel45, (TControl*)Panel40, (TControl*)Panel43})
    c->BringToFront();
  // Beside it, the camera button: a photo, as the Photo command takes it.
  Panel6 = icon_button(this, Image15, "Image15", strip_top + 10, ShellIcon::Camera);
  Panel6->Name = "Panel6";
  place(Panel6, this, 366, strip_top + 2, kButtonW, kButtonH, kBottomLeft);
  hint(Image15, "F5");
  Panel6->OnClick = method(this, &TForm1::Panel6Click);
  Image15->OnClick = method(this, &TForm1::Image15Click);
  // Under the canvas at the right: the Commands box and the canvas size fields with steppers.
  constexpr TAnchors kBottomRight = akRight | akBottom;
  const int fields = kClientW - 8 - 2 * 76;
  place(Image21, this, fields - 40, strip_top + 8, 28, 28, kBottomRight);
  Label21 = heading(this, "Label21", fields - 40 - 84, strip_top + 14, 80, taRightJustify, kBottomRight);
  for (int i = 0; i < 2; ++i) {
    const int x = fields + i * 76;
    place(i == 0 ? Label42 : Label43, this, x, strip_top + 10, 36, 16, kBottomRight);
    place(i == 0 ? Image22 : Image24, this, x + 38, strip_top + 8, 16, 16, kBottomRight);
    place(i == 0 ? Panel44 : Panel47, this, x, strip_top + 32, 24, 18, kBottomRight);
    place(i == 0 ? Panel46 : Panel48, this, x + 28, strip_top + 32, 24, 18, kBottomRight);
  }
  {   // the height steppers' shortcuts under them; the 3D drawing icon over the width field's
    const int x = fields + 76;
    place(Label55, this, x - 6, strip_top + 51, 32, 12, kBottomRight);
    place(Label56, this, x + 26, strip_top + 51, 36, 12, kBottomRight);
    const bool stereo = Image26->Visible;
    place(Image26, this, fields + 38, strip_top + 8, 16, 16, kBottomRight);
    Image26->Visible = stereo;
  }
  for (TControl* c : {(TControl*)Image21, (TControl*)Label42, (TControl*)Label43, (TControl*)Image22, (TControl*)Image24,
                      (TControl*)Panel44, (TControl*)Panel46, (TControl*)Panel47, (TControl*)Panel48,
                      (TControl*)Label55, (TControl*)Label56, (TControl*)Image26})
    c->BringToFront();
  Label23->Transparent = true;
  Image10->BringToFront();
  Label23->BringToFront();
  StatusBar1->OnClick = method(this, &TForm1::StatusBar1Click);
  StatusBar1->OnResize = method(this, &TForm1::StatusBar1Resize);
  StatusBar1Resize(StatusBar1);

  // ---- the canvas fills the rest
  ScrollBox1->BorderStyle = bsSingle;
  place(ScrollBox1, this, kLeftStrip + 2, kTopStrip + 2, kClientW - kLeftStrip - 2 - 15, strip_top - kTopStrip - 4,
        akLeft | akTop | akRight | akBottom);

  wire_menu_keys();
  OnActivate = [this](TObject*) { WMNCACTIVATE(true); };
  OnDeactivate = [this](TObject*) { WMNCACTIVATE(false); };

  // The canvas pop-up, in the order the canvas handler captions it.
  struct PopupRow {
    const char* name;
    void (TForm1::*handler)(TObject*);
  };
  const PopupRow rows[] = {{"cursset1", nullptr},   {"Forecolor", &TForm1::ForecolorClick}, {"Backcolor", &TForm1::BackcolorClick},
                           {"minipalette1", &TForm1::minipalette1Click}, {"Instrument", &TForm1::InstrumentClick},
                           {"Effect", &TForm1::N16Click}, {"Selectt", &TForm1::SelecttClick},
                           {"PickColor", &TForm1::PickColorClick}, {"Layot", &TForm1::LayotClick},
                           {"Maximize1", &TForm1::Maximize1Click}, {"Cancel1", nullptr},
                           {"Prevu1", &TForm1::Prevu1Click}};
  for (int i = 0; i < 12 && i < PopupMenu4->Items->Count(); ++i) {
    TMenuItem* item = PopupMenu4->Items->Items[i];
    item->Name = rows[i].name;
    if (rows[i].handler) item->OnClick = method(this, rows[i].handler);
  }
}

void TForm1::place_cursor_controls() {
  // ---- the cursor block: its third and fourth rows of switches under the shell's two
  const int block_left = Panel3->Left;
  TPanel* switches[] = {Panel4, Panel2, Panel8, Panel36, Panel13, Panel12};
  for (int i = 0; i < 6; ++i)
    place(switches[i], this, block_left + (i % 4) * kSwitchStep, 58 + (i / 4) * 26, kSwitchStep - 4, 22, kTopRight);

  // ---- left strip, last: the keypad switch
  const int top = kTopStrip + 4 + 8 * (kButtonH + 6);   // under the seven buttons and the multibuffer
  place(Panel35, this, 4, top, kButtonW, kButtonH);   // the keypad switch: lowered while it shows
  place(Image16, Panel35, (kButtonW - 32) / 2, (kButtonH - 32) / 2, 32, 32);
  paint_icon(Image16, ShellIcon::Keypad);
  Panel35->Caption = "";   // the keypad's picture stands for its "1 2 3": drawn on it, the text covered it
  Image16->Cursor = crHandPoint;
  // ---- under it, the help button
  Panel1 = icon_button(this, Image14, "Image14", top + kButtonH + 6, ShellIcon::Help);
  Panel1->Name = "Panel1";
  hint(Panel1, "F1");
  Image14->OnClick = platform::method(this, &TForm1::Image14Click);
  Panel1->OnMouseDown = platform::method(this, &TForm1::Panel1MouseDown);
  // The keypad's design lies under the top strip; its layout keeps the pads where they are
  // relative to the frame and puts the frame at the right.
  const int keypad_dy = kTopStrip + 2 - Shape15->Top;
  for (TControl* c : Unit1::vkobj)
    if (c) c->Top = c->Top + keypad_dy;
  Shape18->Top = Shape18->Top + keypad_dy;

  // ---- bottom strip: The cursor values with their steppers, two rows of two, and the cursor panel's button.
  struct ValueRow {
    TLabel* heading;
    TLabel* shown;
    TPanel* minus;
    TPanel* plus;
  };
  const ValueRow values[] = {{Label13, Label26, PanMinusRot, PanPlusRot},
                             {Label15, Label27, PanMinusSpd, PanPlusSpd},
                             {Label6, Label32, PanMinusSpir, PanPlusSpir},
                             {Label37, Label39, PanMinusQ, PanPlusQ}};
  for (int i = 0; i < 4; ++i) {
    const int x = 430 + (i % 2) * 176, y = Shape6->Top + 8 + (i / 2) * 26;
    const ValueRow& v = values[i];
    place(v.heading, this, x, y + 1, 84, 16, kBottomLeft);
    v.heading->AutoSize = false;
    place(v.shown, this, x + 86, y + 1, 40, 16, kBottomLeft);
    v.shown->AutoSize = false;
    place(v.minus, this, x + 130, y, 20, 18, kBottomLeft);
    place(v.plus, this, x + 152, y, 20, 18, kBottomLeft);
    for (TControl* c : {(TControl*)v.heading, (TControl*)v.shown, (TControl*)v.minus, (TControl*)v.plus}) c->BringToFront();
  }
  place(Label17, this, 790, Shape6->Top + 22, 56, 16, kBottomLeft);
  Label17->AutoSize = false;
  place(Shape17, this, 850, Shape6->Top + 8, 46, 46, kBottomLeft);
  place(Image23, this, 857, Shape6->Top + 15, 32, 32, kBottomLeft);
  paint_icon(Image23, ShellIcon::CursorPanel);
  Image23->Cursor = crHandPoint;
  for (TControl* c : {(TControl*)Label17, (TControl*)Shape17, (TControl*)Image23}) c->BringToFront();
}
