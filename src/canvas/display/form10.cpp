// TForm10: the preview window: its pads, the command dispatcher, fitting, scrolling and the
// derived views.
#include "canvas/display/form10.h"

#include <algorithm>
#include <utility>

#include "canvas/form1.h"
#include "canvas/tool_hooks.h"
#include "canvas/unit1_globals.h"
#include "platform/bitmap.h"
#include "platform/image.h"
#include "platform/keyboard.h"
#include "platform/menus.h"
#include "platform/std_controls.h"
#include "platform/timer.h"
#include "ui/lg.h"
#include "ui/lg_helpers.h"

namespace Unit10 {
// Runs the preview window, where nearly all commands pass through FormKeyDown as key codes,
// whether typed, clicked on a pad or repeated by the timer. The flags in Unit10 hold the view
// state, and the handler turns them into one visible image out of three: Image1 for the picture,
// Image3 for the second picture, Image2 for a derived view. CreateTile fills Image2 when a derived
// view is on and its cached result is stale. Key code 0 changes no flag and just lays the images
// out again, which is how ResetFit returns to the normal view.
platform::LateForm<TForm10> Form10;
// While this is false, Z does not flip the pictures, and the pads for the stereo and mask views do
// nothing.
bool wascb = false;
// Chooses Image1 when true and Image3 when false; it also picks the source that the tiling
// repeats.
bool pictureshow = true;
// True while Image2, the derived view, is on show in place of either picture.
bool tilemod = false;
// 0 is the 5 by 5 tiling, 1 to 4 are the stereo views and 5 is the picture blended through the
// mask.
int tiletype = 0;
// Marks Image2 as up to date. Code that changes the view type, the backdrop or the tiled source
// must clear it, or the old result is shown again.
bool tilecreated = false;
// Backdrop of the mask view: -1 is off, 0 black, 1 white, 2 a light chequer.
int alpnum = -1;
bool fitted = false;
// The arrow key that Timer1Timer repeats while an arrow pad is held.
WORD dcode = 0;
}  // namespace Unit10

namespace {
constexpr TColor kPadColour = RGB(17, 17, 17);
// This colour is also state: available() compares a pad's font with it, so changing a pad's font
// colour enables or disables its key.
constexpr TColor kAvailable = RGB(255, 255, 255);
constexpr TColor kUnavailable = RGB(128, 128, 128);
constexpr int kPad = 40;          // arrow pads are kPad square
constexpr int kCommandW = 250;    // command pads, at least
constexpr int kCommandMaxW = 320;
constexpr int kCommandH = 28;
constexpr int kIcon = 16;

TPanel* pad(TForm10* owner, const AnsiString& caption) {
  auto* p = new TPanel(owner);
  p->Parent = owner;
  p->Color = kPadColour;
  p->BevelOuter = bvNone;
  p->Caption = caption;
  p->Font->Color = kAvailable;
  p->Font->Style = TFontStyles() << fsBold;
  p->SetBounds(0, 0, kCommandW, kCommandH);
  return p;
}

// A kIcon square picture on the pad at (x, y), drawn by draw on the pad's colour.
template <class Draw>
TImage* icon_on(TPanel* on, int x, int y, Draw draw) {
  auto* img = new TImage(on);
  img->Parent = on;
  img->SetBounds(x, y, kIcon, kIcon);
  // The scratch bitmap is drawn first and released after Assign has handed its content to the
  // image, so it must not be used past Lg::fo.
  TBitmap* bmp = Lg::TBC();
  bmp->SetSize(kIcon, kIcon);
  TCanvas* c = bmp->Canvas;
  c->Brush->Color = kPadColour;
  c->FillRect(TRect(0, 0, kIcon, kIcon));
  draw(c);
  img->Picture->Bitmap->Assign(bmp);
  Lg::fo(bmp);
  return img;
}

// The pad's picture: a small drawn sign at the pad's left, in the colours given.
TImage* pad_icon(TPanel* on, TColor a, TColor b, int kind) {
  // The vertical place comes from the pad's height at this moment: (28 - 16) / 2 gives 6. Resizing
  // the pad later does not move the icon.
  return icon_on(on, 6, (on->Height - kIcon) / 2, [a, b, kind](TCanvas* c) {
    c->Brush->Color = a;
    c->Pen->Color = a;
    switch (kind) {
      case 0:   // two halves
        c->FillRect(TRect(1, 3, 8, 13));
        c->Brush->Color = b;
        c->FillRect(TRect(8, 3, 15, 13));
        break;
      case 1:   // a grid
        // k takes 1, 6 and 11, which gives three one-pixel lines each way, since FillRect leaves
        // out the right and bottom edges.
        for (int k = 1; k < kIcon; k += 5) {
          c->FillRect(TRect(k, 1, k + 1, 15));
          c->FillRect(TRect(1, k, 15, k + 1));
        }
        break;
      case 2:   // a chequer
        for (int y = 0; y < 4; ++y)
          for (int x = 0; x < 4; ++x) {
            c->Brush->Color = (x + y) % 2 ? a : b;
            c->FillRect(TRect(x * 4, y * 4, x * 4 + 4, y * 4 + 4));
          }
        break;
      default:   // a frame
        // A clear brush keeps Rectangle from filling the inside, so the pad colour stays visible
        // within the outline.
        c->Brush->Style = bsClear;
        c->Rectangle(1, 1, 15, 15);
        break;
    }
  });
}

// An arrow pad: a triangle pointing its way.
TImage* arrow_icon(TPanel* on, int dir) {
  // dir indexes the table below, and the constructor pairs it with the pads: Panel10 left, Panel11
  // up, Panel12 down, Panel13 right.
  return icon_on(on, (kPad - kIcon) / 2, (kPad - kIcon) / 2, [dir](TCanvas* c) {
    c->Brush->Color = kAvailable;
    c->Pen->Color = kAvailable;
    const TPoint tips[4][3] = {{{2, 8}, {13, 2}, {13, 14}},     // left
                               {{8, 2}, {2, 13}, {14, 13}},     // up
                               {{8, 14}, {2, 3}, {14, 3}},      // down
                               {{14, 8}, {3, 2}, {3, 14}}};     // right
    c->Polygon({tips[dir][0], tips[dir][1], tips[dir][2]});
  });
}

TImage* view_image(TForm10* owner) {
  auto* img = new TImage(owner);
  img->Parent = owner;
  // With AutoSize the control takes the size of its picture, which centre relies on; fitting
  // switches it off for a while.
  img->AutoSize = true;
  return img;
}

bool available(const TPanel* p) { return p->Font->Color == kAvailable; }
}  // namespace

TForm10::TForm10(TComponent* AOwner) : TForm(AOwner) {
  BorderStyle = bsNone;
  FormStyle = fsStayOnTop;
  Color = clBlack;
  // The form must see keys before a focused child does, or the shortcuts would depend on the
  // focus.
  KeyPreview = true;
  Caption = "Preview";
  Image1 = view_image(this);
  Image3 = view_image(this);
  Image2 = view_image(this);
  // The starting visibility matches the starting flags: pictureshow true and tilemod false.
  Image3->Visible = false;
  Image2->Visible = false;

  Panel1 = pad(this, "X");
  Panel1->SetBounds(0, 0, kPad, kPad);
  Panel2 = pad(this, "");
  Image4 = pad_icon(Panel2, RGB(255, 255, 255), RGB(120, 120, 120), 3);
  Panel3 = pad(this, "");
  Image5 = pad_icon(Panel3, RGB(255, 0, 0), RGB(0, 255, 255), 0);
  Panel5 = pad(this, "");
  Image7 = pad_icon(Panel5, RGB(255, 0, 0), RGB(0, 255, 255), 0);
  Panel4 = pad(this, "");
  Image6 = pad_icon(Panel4, RGB(200, 200, 200), RGB(90, 90, 90), 0);
  Panel7 = pad(this, "");
  Image8 = pad_icon(Panel7, RGB(200, 200, 200), RGB(90, 90, 90), 0);
  Panel6 = pad(this, "");
  Image15 = pad_icon(Panel6, RGB(200, 200, 200), 0, 1);
  Panel8 = pad(this, "");
  Image9 = pad_icon(Panel8, RGB(200, 200, 200), RGB(255, 255, 255), 2);
  Panel9 = pad(this, "");
  Image10 = pad_icon(Panel9, RGB(200, 200, 200), 0, 3);
  Panel10 = pad(this, "");
  Panel11 = pad(this, "");
  Panel12 = pad(this, "");
  Panel13 = pad(this, "");
  for (TPanel* p : {Panel10, Panel11, Panel12, Panel13}) p->SetBounds(0, 0, kPad, kPad);
  Image11 = arrow_icon(Panel10, 0);
  Image13 = arrow_icon(Panel11, 1);
  Image12 = arrow_icon(Panel12, 2);
  Image14 = arrow_icon(Panel13, 3);
  Timer1 = new TTimer(this);
  Timer1->Enabled = false;
  Timer1->Interval = 50;

  OnKeyDown = platform::method(this, &TForm10::FormKeyDown);
  OnKeyPress = platform::method(this, &TForm10::FormKeyPress);
  OnClick = platform::method(this, &TForm10::FormClick);
  OnShow = platform::method(this, &TForm10::FormShow);
  OnClose = platform::method(this, &TForm10::FormClose);
  OnMouseUp = platform::method(this, &TForm10::FormMouseUp);
  for (TImage* img : {Image1, Image2, Image3}) img->OnMouseUp = platform::method(this, &TForm10::Image1MouseUp);
  Panel1->OnMouseDown = platform::method(this, &TForm10::Panel1MouseDown);
  Panel2->OnClick = platform::method(this, &TForm10::Panel2Click);
  Panel2->OnMouseDown = platform::method(this, &TForm10::Panel2MouseDown);
  // The icon covers part of its pad and receives the mouse itself there, so it needs a handler of
  // its own that leads to the same command.
  Image4->OnMouseDown = platform::method(this, &TForm10::Image4MouseDown);
  Panel6->OnClick = platform::method(this, &TForm10::Panel6Click);
  Panel6->OnMouseDown = platform::method(this, &TForm10::Panel6MouseDown);
  Image15->OnMouseDown = platform::method(this, &TForm10::Image15MouseDown);
  Panel8->OnClick = platform::method(this, &TForm10::Panel8Click);
  Panel8->OnMouseDown = platform::method(this, &TForm10::Panel8MouseDown);
  Image9->OnMouseDown = platform::method(this, &TForm10::Image9MouseDown);
  for (TPanel* p : {Panel3, Panel5, Panel4, Panel7}) {
    p->OnClick = platform::method(this, &TForm10::Panel3Click);
    p->OnMouseDown = platform::method(this, &TForm10::Panel3MouseDown);
  }
  for (TImage* img : {Image5, Image7, Image6, Image8}) img->OnMouseDown = platform::method(this, &TForm10::Image5MouseDown);
  Panel9->OnClick = platform::method(this, &TForm10::Panel9Click);
  Image10->OnMouseDown = platform::method(this, &TForm10::Image10MouseDown);
  Panel10->OnMouseDown = platform::method(this, &TForm10::Panel10MouseDown);
  Image11->OnMouseDown = platform::method(this, &TForm10::Image11MouseDown);
  Panel11->OnMouseDown = platform::method(this, &TForm10::Panel11MouseDown);
  Image13->OnMouseDown = platform::method(this, &TForm10::Image13MouseDown);
  Panel12->OnMouseDown = platform::method(this, &TForm10::Panel12MouseDown);
  Image12->OnMouseDown = platform::method(this, &TForm10::Image12MouseDown);
  Panel13->OnMouseDown = platform::method(this, &TForm10::Panel13MouseDown);
  Image14->OnMouseDown = platform::method(this, &TForm10::Image14MouseDown);
  // Releasing over the pad or over its icon must both stop the repeat timer.
  for (TControl* c : std::initializer_list<TControl*>{Panel10, Panel11, Panel12, Panel13, Image11, Image13, Image12, Image14})
    c->OnMouseUp = platform::method(this, &TForm10::Image13MouseUp);
  Timer1->OnTimer = platform::method(this, &TForm10::Timer1Timer);
  caption_pads();
}

// Texts are fetched again at each call. Panel2's text depends on pictureshow, and the Z branch of
// FormKeyDown sets it by the same rule, so the two places must agree.
void TForm10::caption_pads() {
  const std::pair<TPanel*, int> texts[] = {{Panel2, Unit10::pictureshow ? 388 : 389}, {Panel3, 390}, {Panel5, 393},
                                           {Panel4, 394}, {Panel7, 395}, {Panel6, 194}, {Panel8, 531}, {Panel9, 569}};
  for (const auto& [p, id] : texts) p->Caption = ui::gr_text(id);
}

void TForm10::place_pads() {
  const int w = ClientWidth, h = ClientHeight;
  // The arrow cross at the top right, the close pad in its top-left gap.
  const int x0 = w - 3 * kPad - 8, y0 = 8;
  Panel1->SetBounds(x0, y0, kPad, kPad);
  Panel11->SetBounds(x0 + kPad, y0, kPad, kPad);
  Panel10->SetBounds(x0, y0 + kPad, kPad, kPad);
  Panel13->SetBounds(x0 + 2 * kPad, y0 + kPad, kPad, kPad);
  Panel12->SetBounds(x0 + kPad, y0 + 2 * kPad, kPad, kPad);
  // Two rows of command pads at the bottom, centred.
  const TPanel* const top_row[4] = {Panel2, Panel6, Panel8, Panel9};
  const TPanel* const bottom_row[4] = {Panel3, Panel5, Panel4, Panel7};
  // Wider pads where the screen allows, so the longest texts clear the pad's picture.
  const int gap = 4, cw = std::clamp((w - 16 - 3 * gap) / 4, kCommandW, kCommandMaxW);
  const int row_w = 4 * cw + 3 * gap;
  // When the row is wider than the window the left edge stays at 0, so the first pads remain
  // reachable.
  const int left = std::max(0, (w - row_w) / 2);
  for (int k = 0; k < 4; ++k) {
    // The upper row starts 68 above the bottom edge and the lower one 36 above it, leaving 4
    // pixels between them and 8 below.
    const_cast<TPanel*>(top_row[k])->SetBounds(left + k * (cw + gap), h - 2 * kCommandH - 12, cw, kCommandH);
    const_cast<TPanel*>(bottom_row[k])->SetBounds(left + k * (cw + gap), h - kCommandH - 8, cw, kCommandH);
  }
}

// Each axis is handled separately: a picture 640 wide in a 1920 window gets Left 640, while one at
// least as large as the window starts at 0.
void TForm10::centre(TImage* img) {
  img->Left = img->Width < ClientWidth ? (ClientWidth - img->Width) / 2 : 0;
  img->Top = img->Height < ClientHeight ? (ClientHeight - img->Height) / 2 : 0;
}

void TForm10::FormKeyDown(TObject*, WORD& Key, TShiftState Shift) {
  // Switching off keeps the old type, so a view key pressed while another view is open closes that
  // view, and a second press opens the new one.
  const auto toggle_view = [](int type) {
    Unit10::tilemod = !Unit10::tilemod;
    if (Unit10::tilemod) {
      Unit10::tiletype = type;
      Unit10::tilecreated = false;
    }
  };
  bool relayout = Key == 0;
  switch (Key) {
    case 'F':
      // Panel9Click places the image itself and, when it undoes a fit, comes back into this
      // handler with key 0.
      Panel9Click(this);
      return;
    case 'T':
      toggle_view(0);
      relayout = true;
      break;
    case 'Q':
    case 'W':
    case 'A':
    case 'S': {
      TPanel* p = Key == 'Q' ? Panel3 : Key == 'W' ? Panel5 : Key == 'A' ? Panel4 : Panel7;
      // A pad that is greyed out blocks its letter on the keyboard too.
      if (!available(p)) return;
      toggle_view(Key == 'Q' ? 1 : Key == 'W' ? 2 : Key == 'A' ? 3 : 4);
      relayout = true;
      break;
    }
    case 'D':
      if (!available(Panel8)) return;
      // Successive presses go from -1 to 0, 1, 2 and back to -1. Each step that keeps the view on
      // clears tilecreated, because the backdrop is part of the built picture.
      Unit10::alpnum = Unit10::alpnum >= 2 ? -1 : Unit10::alpnum + 1;
      if (Unit10::alpnum == -1) {
        Unit10::tilemod = false;
      } else {
        Unit10::tilemod = true;
        Unit10::tiletype = 5;
        Unit10::tilecreated = false;
      }
      relayout = true;
      break;
    case 'Z':
      if (Unit10::wascb) {
        Unit10::pictureshow = !Unit10::pictureshow;
        // The tiling is made from whichever picture is selected, so flipping the selection makes a
        // built one stale.
        Unit10::tilecreated = false;
      }
      Panel2->Caption = ui::gr_text(Unit10::pictureshow ? 388 : 389);
      relayout = true;
      break;
    default:
      break;
  }
  if (relayout) {
    // The view is built before the images are centred, because centring needs the size of the new
    // bitmap.
    if (Unit10::tilemod && !Unit10::tilecreated) CreateTile();
    centre(Image1);
    centre(Image2);
    if (Unit10::wascb) centre(Image3);
    // These three conditions exclude each other and cover all cases, so one image is visible at a
    // time.
    Image2->Visible = Unit10::tilemod;
    Image1->Visible = !Unit10::tilemod && Unit10::pictureshow;
    Image3->Visible = !Unit10::tilemod && !Unit10::pictureshow;
    return;
  }
  if (Key != VK_LEFT && Key != VK_RIGHT && Key != VK_UP && Key != VK_DOWN) return;
  const int step = Shift.Contains(ssShift) ? 50 : 10;
  // The arrows move the view, so the picture goes the opposite way: Right lowers Left by 10, or by
  // 50 with Shift.
  const int dx = Key == VK_RIGHT ? -step : Key == VK_LEFT ? step : 0;
  const int dy = Key == VK_DOWN ? -step : Key == VK_UP ? step : 0;
  for (TImage* img : {Image1, Image2}) {
    img->Left = img->Left + dx;
    img->Top = img->Top + dy;
  }
  TImage* shown = Unit10::tilemod ? Image2 : Image1;
  // The limits let the picture slide just out of the window but no further: one 640 wide keeps
  // Left between -640 and the client width.
  shown->Left = std::clamp<int>(shown->Left, -shown->Width, ClientWidth);
  shown->Top = std::clamp<int>(shown->Top, -shown->Height, ClientHeight);
}

// Builds the view chosen by tiletype in a scratch bitmap, hands it to Image2 and marks it current.
// Callers set tiletype, pictureshow and alpnum first, since the result depends on them.
void TForm10::CreateTile() {
  TBitmap* result = Lg::TBC();
  TForm1* f = Form1;
  if (Unit10::tiletype == 0) {
    const TBitmap* src = (!Unit10::pictureshow && Unit10::wascb) ? Image3->Picture->Bitmap : Image1->Picture->Bitmap;
    const int w = src->Width, h = src->Height;
    result->SetSize(5 * w, 5 * h);
    // Row y of tile (tx, ty) goes to row ty * h + y from column tx * w. With a 100 by 80 source,
    // row 3 of tile (1, 2) lands on row 163 at column 100.
    for (int ty = 0; ty < 5; ++ty)
      for (int y = 0; y < h; ++y)
        for (int tx = 0; tx < 5; ++tx)
          std::copy(src->row32(y), src->row32(y) + w, result->row32(ty * h + y) + tx * w);
  } else if (Unit10::tiletype == 5) {
    const TBitmap* pic = Image1->Picture->Bitmap;
    const TBitmap* mask = Image3->Picture->Bitmap;
    const int w = pic->Width, h = pic->Height;
    result->SetSize(w, h);
    // Both bitmaps are read at the same coordinates, so sizes that differ skip the blend and leave
    // result with no pixels written here.
    if (mask->Width == w && mask->Height == h) {
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          const TColor m = mask->pixel_color(x, y), c = pic->pixel_color(x, y);
          // The average of the mask's channels is the opacity: white keeps the picture, black
          // shows the backdrop.
          const int a = (GetRValue(m) + GetGValue(m) + GetBValue(m)) / 3;
          int g = 0;
          if (Unit10::alpnum == 1) g = 255;
          // The squares are 10 pixels wide: (3, 3) gives 200 and (13, 3) gives 255.
          if (Unit10::alpnum == 2) g = ((x % 20 < 10) == (y % 20 < 10)) ? 200 : 255;
          // Opacity 51 over a 255 backdrop turns channel 100 into (204 * 255 + 51 * 100) / 255 =
          // 224.
          const auto mix = [a, g](int ch) { return ((255 - a) * g + a * ch) / 255; };
          // The mix goes through GetUniCol and GetPalCol, so the preview shows the colour these
          // two return for it rather than the raw mix.
          const int v = f->GetUniCol(mix(GetRValue(c)), mix(GetGValue(c)), mix(GetBValue(c)));
          result->row32(y)[x] = platform::pixel_of(TColor(f->GetPalCol(v)));
        }
    }
  } else if (Unit1::bm) {
    // The stereo views: the generator on the picture and the clipboard picture; the picture
    // model is left as it was.
    const int w = Unit1::bm->Width, h = Unit1::bm->Height;
    const bool pair = Unit10::tiletype == 3 || Unit10::tiletype == 4;
    // Types 3 and 4 double the width, and N85 adds 30 rows to them: 640 by 480 becomes 1280 by
    // 510. Types 1 and 2 keep the picture's size.
    const int tw = pair ? 2 * w : w, th = pair && f->N85->Checked ? h + 30 : h;
    result->SetSize(tw, th);
    // The generator takes a second output bitmap of the same size; this view does not read it and
    // releases it afterwards.
    TBitmap* index = Lg::TBC();
    index->SetSize(tw, th);
    if (Unit10::tiletype == 2) {
      // The bitmaps that exist are copied before the generator runs and put back after it; null
      // ones are skipped both times.
      TBitmap* const planes[4] = {Unit1::bm, Unit1::cbm, Unit1::bm256, Unit1::cbm256};
      TBitmap* kept[4] = {};
      for (int i = 0; i < 4; ++i)
        if (planes[i]) {
          kept[i] = Lg::TBC();
          kept[i]->Assign(planes[i]);
        }
      canvas::tool_hooks::stereo_image(*f, nullptr, nullptr, 5, true);
      // This is the same call as for type 1, so the difference comes from the call before it.
      // Restoring the bitmaps between the two would lose that effect.
      canvas::tool_hooks::stereo_image(*f, result, index, 1, true);
      for (int i = 0; i < 4; ++i)
        if (kept[i]) {
          planes[i]->Assign(kept[i]);
          Lg::fo(kept[i]);
        }
      TForm1::ZeroBMpointers();
    } else {
      canvas::tool_hooks::stereo_image(*f, result, index, Unit10::tiletype == 1 ? 1 : Unit10::tiletype == 3 ? 3 : 4, true);
    }
    Lg::fo(index);
  }
  Image2->Picture->Bitmap->Assign(result);
  Lg::fo(result);
  centre(Image2);
  Unit10::tilecreated = true;
}

// Switches between fitting the shown image to the window and its natural size. The fit changes
// just that one image.
void TForm10::Panel9Click(TObject*) {
  TImage* img = Unit10::tilemod ? Image2 : Unit10::pictureshow ? Image1 : Image3;
  if (Unit10::fitted) {
    ResetFit();
    return;
  }
  Unit10::fitted = true;
  const TRect r = Lg::GetDrawXY(ClientWidth, ClientHeight, img->Picture->Width, img->Picture->Height, 0, 0);
  img->Stretch = true;
  // AutoSize must be off before SetBounds, or the control would go back to the picture's own size.
  img->AutoSize = false;
  img->SetBounds(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
  Application->ProcessMessages();
}

void TForm10::ResetFit() {
  Unit10::fitted = false;
  // All three images are reset, because the view may have changed since one of them was fitted.
  for (TImage* img : {Image1, Image2, Image3}) {
    img->Stretch = false;
    img->AutoSize = true;
    img->SetBounds(img->Left, img->Top, img->Picture->Width, img->Picture->Height);
  }
  Application->ProcessMessages();
  // Key 0 asks the dispatcher for layout alone, which centres the images at their restored sizes.
  WORD key = 0;
  FormKeyDown(this, key, TShiftState());
}

void TForm10::FormKeyPress(TObject*, char& Key) {
  if (Key == char(VK_ESCAPE)) {
    // The timer is stopped before the modal result ends the dialog, so no repeated arrow key
    // arrives while it closes.
    Timer1->Enabled = false;
    ModalResult = mrOk;
  } else if (Key == ' ') {
    FormClick(this);
  }
}

void TForm10::FormClick(TObject*) {
  // Panel1 stands for the whole set: the new state is the opposite of its visibility, and all the
  // pads, with the icons on them, follow it.
  const bool show = !Panel1->Visible;
  for (TPanel* p : {Panel1, Panel2, Panel3, Panel4, Panel5, Panel6, Panel7, Panel8, Panel9, Panel10, Panel11, Panel12, Panel13})
    p->Visible = show;
}

void TForm10::FormShow(TObject*) {}

void TForm10::FormClose(TObject*, TCloseAction&) { Timer1->Enabled = false; }

void TForm10::FormMouseUp(TObject*, TMouseButton, TShiftState, int, int) { Timer1->Enabled = false; }

void TForm10::Image1MouseUp(TObject*, TMouseButton, TShiftState, int, int) { FormClick(this); }

void TForm10::Panel1MouseDown(TObject*, TMouseButton, TShiftState, int, int) {
  Timer1->Enabled = false;
  ModalResult = mrOk;
}

namespace {
// FormKeyDown takes its key by reference, so the by-value parameter here gives it a variable of
// its own. The empty shift state means pad arrows move by 10.
void send(TForm10* f, WORD key) { f->FormKeyDown(f, key, TShiftState()); }
}  // namespace

void TForm10::Panel2Click(TObject* Sender) {
  // A press already acts through Panel2MouseDown, which passes the form as sender. Ignoring the
  // click that follows from the panel keeps one press from toggling twice.
  if (Sender == Panel2) return;
  send(this, 'Z');
}
void TForm10::Panel2MouseDown(TObject*, TMouseButton, TShiftState, int, int) { Panel2Click(this); }
void TForm10::Image4MouseDown(TObject*, TMouseButton, TShiftState, int, int) { Panel2Click(this); }

void TForm10::Panel6Click(TObject* Sender) {
  if (Sender == Panel6) return;
  send(this, 'T');
}
void TForm10::Panel6MouseDown(TObject*, TMouseButton, TShiftState, int, int) { Panel6Click(this); }
void TForm10::Image15MouseDown(TObject*, TMouseButton, TShiftState, int, int) { Panel6Click(this); }

void TForm10::Panel8Click(TObject* Sender) {
  // Besides the repeated click, this turns the command away without a second picture or in
  // OldMode.
  if (Sender == Panel8 || !Unit10::wascb || Unit1::OldMode) return;
  send(this, 'D');
}
void TForm10::Panel8MouseDown(TObject*, TMouseButton, TShiftState, int, int) { Panel8Click(this); }
void TForm10::Image9MouseDown(TObject*, TMouseButton, TShiftState, int, int) { Panel8Click(this); }

// Serves four pads and tells them apart by Sender. The two pictures must have equal sizes, and
// FormKeyDown still checks the pad's font colour before it switches the view.
void TForm10::Panel3Click(TObject* Sender) {
  if (!Unit10::wascb || !Form1->IsUniPal()) return;
  const TBitmap* pic = Image1->Picture->Bitmap;
  const TBitmap* clip = Image3->Picture->Bitmap;
  if (pic->Width != clip->Width || pic->Height != clip->Height) return;
  if (Sender == Panel3) send(this, 'Q');
  else if (Sender == Panel5) send(this, 'W');
  else if (Sender == Panel4) send(this, 'A');
  else if (Sender == Panel7) send(this, 'S');
}
// Left empty because these pads act on OnClick; sending the key here as well would switch the view
// on and off again.
void TForm10::Panel3MouseDown(TObject*, TMouseButton, TShiftState, int, int) {}
void TForm10::Image5MouseDown(TObject* Sender, TMouseButton, TShiftState, int, int) {
  // The matching panel is passed on as sender, since Panel3Click compares with panels and would
  // ignore an image.
  if (Sender == Image5) Panel3Click(Panel3);
  else if (Sender == Image7) Panel3Click(Panel5);
  else if (Sender == Image6) Panel3Click(Panel4);
  else if (Sender == Image8) Panel3Click(Panel7);
}

void TForm10::Image10MouseDown(TObject*, TMouseButton, TShiftState, int, int) { Panel9Click(this); }

// Moves one step at once, then lets the timer repeat it every 50 ms until the button is released.
// dcode is stored before the timer starts, so the first tick repeats the right key.
void TForm10::arrow_pad(WORD key) {
  send(this, key);
  Unit10::dcode = key;
  Timer1->Enabled = true;
}
void TForm10::Panel10MouseDown(TObject*, TMouseButton, TShiftState, int, int) { arrow_pad(VK_LEFT); }
void TForm10::Image11MouseDown(TObject*, TMouseButton, TShiftState, int, int) { arrow_pad(VK_LEFT); }
void TForm10::Panel11MouseDown(TObject*, TMouseButton, TShiftState, int, int) { arrow_pad(VK_UP); }
void TForm10::Image13MouseDown(TObject*, TMouseButton, TShiftState, int, int) { arrow_pad(VK_UP); }
void TForm10::Panel12MouseDown(TObject*, TMouseButton, TShiftState, int, int) { arrow_pad(VK_DOWN); }
void TForm10::Image12MouseDown(TObject*, TMouseButton, TShiftState, int, int) { arrow_pad(VK_DOWN); }
void TForm10::Panel13MouseDown(TObject*, TMouseButton, TShiftState, int, int) { arrow_pad(VK_RIGHT); }
void TForm10::Image14MouseDown(TObject*, TMouseButton, TShiftState, int, int) { arrow_pad(VK_RIGHT); }
void TForm10::Image13MouseUp(TObject*, TMouseButton, TShiftState, int, int) { Timer1->Enabled = false; }

// Goes through the same dispatcher as a typed arrow, so the position limits hold during the repeat
// too.
void TForm10::Timer1Timer(TObject*) { send(this, Unit10::dcode); }
