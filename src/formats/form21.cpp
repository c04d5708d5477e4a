// TForm21: the multibuffer window: its list of pictures, browsing, ordering, load and save; and
// the main window's multibuffer button and key, which open it on the internal clipboard.
#include "formats/form21.h"

#include <algorithm>
#include <string>

#include "canvas/controls/write_failure.h"
#include "canvas/form1.h"
#include "canvas/unit1_globals.h"
#include "formats/codecs/image.h"
#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/com_controls.h"
#include "platform/dialogs.h"
#include "platform/image.h"
#include "platform/keyboard.h"
#include "platform/menus.h"
#include "platform/scrolling.h"
#include "platform/std_controls.h"
#include "platform/sysutils.h"
#include "text/make_control.h"
#include "ui/form12.h"
#include "ui/lg.h"
#include "ui/lg_helpers.h"

namespace Unit21 {
platform::LateForm<TForm21> Form21;
}  // namespace Unit21

namespace {
using text::make_control;
// Taken from the type of the array, so the limit checks follow its declaration. The number in the
// text of refuse_full is written out and has to be changed along with it.
constexpr int kSlots = int(std::tuple_size_v<decltype(Unit21::bufr)>);

AnsiString own_text(const char* ru, const char* en) {
  return Lg::CurLang == 0 ? AnsiString::FromUtf8(ru) : AnsiString(en);
}

// Mended: the list holds 1000 pictures; more are refused with a message instead of being
// written past its end.
void refuse_full() {
  Unit1::MsgBoxStop(own_text("Мультибуфер полон: в нём не больше 1000 рисунков",
                             "The multibuffer is full: it holds at most 1000 pictures"),
                    ui::ert_text(5));
}

// A 32-bit copy of the picture in slot bufc, which then counts as used.
void append_copy(const TBitmap* source) {
  // The caller must have checked that bufc is below kSlots, as Panel3Click does: the index is not
  // tested here.
  TBitmap*& slot = Unit21::bufr[std::size_t(Unit21::bufc)];
  Lg::fo(slot);
  slot = Lg::TBC();
  slot->Assign(source);
  slot->PixelFormat = pf32bit;
  // Counted last, so a copy that throws is not taken for a picture in the list.
  ++Unit21::bufc;
}
}  // namespace

TForm21::TForm21(TComponent* AOwner) : TForm(AOwner) {
  Caption = AnsiString::FromUtf8("Мультибуфер");
  ClientWidth = 760;
  ClientHeight = 520;
  Color = Lg::formback;
  // Lets FormKeyDown see the keys before the focused control does.
  KeyPreview = true;
  ScrollBox1 = make_control<TScrollBox>(this, 8, 8, 540, 470);
  ScrollBox1->BorderStyle = bsSingle;
  Image1 = make_control<TImage>(ScrollBox1, 0, 0, 1, 1);
  Label1 = make_control<TLabel>(this, 8, 490, 100, 16);
  Label1->Caption = "0/0";
  ProgressBar1 = make_control<TProgressBar>(this, 110, 490, 438, 16);

  // Makes one button panel with its handler. The size given here is a placeholder; layout_controls
  // sets the real one at the end of the constructor.
  const auto panel = [this](TPanel*& p, const char* caption, void (TForm21::*handler)(TObject*)) {
    p = make_control<TPanel>(this, 0, 0, 10, 26);
    p->Caption = AnsiString::FromUtf8(caption);
    p->OnClick = platform::method(this, handler);
  };
  panel(Panel1, "<", &TForm21::Panel1Click);
  panel(Panel2, ">", &TForm21::Panel2Click);
  panel(Panel3, "Добавить буфер (A)", &TForm21::Panel3Click);
  panel(Panel4, "Удалить выбранный (D)", &TForm21::Panel4Click);
  panel(Panel5, "Удалить всё (Ctrl+D)", &TForm21::Panel5Click);
  panel(Panel6, "Копировать (ENTER)", &TForm21::Panel6Click);
  panel(Panel7, "Загрузить (Ctrl+O)", &TForm21::Panel7Click);
  panel(Panel8, "Слить в BMPы (Ctrl+S)", &TForm21::Panel8Click);
  panel(Panel9, "Возврат (ESC)", &TForm21::Panel9Click);
  panel(Panel10, "<<= (<)", &TForm21::Panel10Click);
  panel(Panel11, "=>> (>)", &TForm21::Panel11Click);
  panel(Panel17, "F2", &TForm21::Panel17Click);
  Image11 = make_control<TImage>(Panel17, 2, 5, 16, 16);
  Image11->OnClick = platform::method(this, &TForm21::Image11Click);

  OpenDialog1 = new TOpenDialog(this);
  OpenDialog1->Filter = "BMP,JPG,ICO|*.bmp; *.jpg; *.ico";
  OpenDialog1->Title = "MB <= BMPs";
  OpenDialog1->Options = TOpenOptions() << ofAllowMultiSelect;
  SaveDialog1 = new TSaveDialog(this);
  SaveDialog1->Filter = "BMP|*.bmp";
  SaveDialog1->Title = "MB => BMPs";
  SaveDialog1->Options = TOpenOptions() << ofOverwritePrompt;

  // The menu exists for its shortcut: the top item is hidden, so no menu shows, while F2 still
  // reaches maximiz1Click.
  auto* menu = new TMainMenu(this);
  auto* top = new TMenuItem(menu);
  top->Visible = false;
  menu->Items->Add(top);
  maximiz1 = new TMenuItem(menu);
  maximiz1->ShortCut = ShortCut(VK_F2, TShiftState());
  maximiz1->OnClick = platform::method(this, &TForm21::maximiz1Click);
  top->Add(maximiz1);
  Menu = menu;

  OnKeyDown = platform::method(this, &TForm21::FormKeyDown);
  OnResize = [this](TObject*) { layout_controls(); };
  // The list lives in Unit21 and can outlast a show, so the picture and the counter are brought up
  // to date each time the window opens.
  OnShow = [this](TObject*) { RefreshView(); };
  layout_controls();
}

void TForm21::layout_controls() {
  const int w = ClientWidth, h = ClientHeight;
  // At 760 x 520 the column starts at 560 and the scroll box is 544 x 472. Paired buttons are (200
  // - 12) / 2 = 94 wide; with the gap of 4 they fill the same 192 as the full-width ones.
  const int column = 200, left = std::max(120, w - column);
  ScrollBox1->SetBounds(8, 8, std::max(40, left - 16), std::max(40, h - 48));
  Label1->SetBounds(8, h - 32, 90, 16);
  ProgressBar1->SetBounds(100, h - 32, std::max(20, left - 108), 16);
  const int half = (column - 12) / 2;
  Panel1->SetBounds(left, 8, half, 28);
  Panel2->SetBounds(left + half + 4, 8, half, 28);
  Panel10->SetBounds(left, 40, half, 28);
  Panel11->SetBounds(left + half + 4, 40, half, 28);
  int top = 80;
  // The order in this list is the order on screen, which is not the order of the numbers: Panel6
  // stands below Panel8.
  for (TPanel* p : {Panel3, Panel4, Panel5, Panel7, Panel8, Panel6, Panel9}) {
    p->SetBounds(left, top, column - 8, 28);
    top += 32;
  }
  Panel17->SetBounds(left, top + 8, half, 28);
}

void TForm21::RefreshView() {
  if (Unit21::bufc > 0) {
    // Pulls the current index back into 0..bufc - 1, so the lookup below cannot go outside the
    // used slots.
    Unit21::curb = std::clamp(Unit21::curb, 0, Unit21::bufc - 1);
    const TBitmap* shown = Unit21::bufr[std::size_t(Unit21::curb)];
    Image1->Picture->Bitmap->Assign(shown);
    // The image takes the full size of the picture, which lets the scroll box scroll over a larger
    // one.
    Image1->SetBounds(0, 0, shown->Width, shown->Height);
    Label1->Caption = IntToStr(Unit21::curb + 1) + "/" + IntToStr(Unit21::bufc);
  } else {
    // A bitmap of size 0 is also the sign for "nothing taken" that Panel42Click tests after the
    // window closes.
    Image1->Picture->Bitmap->SetSize(0, 0);
    Image1->SetBounds(0, 0, 1, 1);
    Label1->Caption = "0/0";
  }
}

void TForm21::FormKeyDown(TObject*, WORD& Key, TShiftState Shift) {
  // The event's own Ctrl: a held-key table can miss a release that went to a file dialog, and
  // a stale Ctrl would turn D (delete the shown picture) into delete all.
  const bool ctrl = Shift.Contains(ssCtrl);
  switch (Key) {
    case VK_LEFT: Panel1Click(this); break;
    case VK_RIGHT: Panel2Click(this); break;
    case 'A': Panel3Click(this); break;
    case 'D': ctrl ? Panel5Click(this) : Panel4Click(this); break;
    case VK_RETURN: Panel6Click(this); break;
    case 'O':
      // O and S without Ctrl return early, so Key stays set and the key goes on to the focused
      // control.
      if (!ctrl) return;
      Panel7Click(this);
      break;
    case 'S':
      if (!ctrl) return;
      Panel8Click(this);
      break;
    case VK_ESCAPE: Panel9Click(this); break;
    case VK_OEM_COMMA: Panel10Click(this); break;
    case VK_OEM_PERIOD: Panel11Click(this); break;
    default: return;
  }
  // Marks the key as used, so the focused control does not act on it as well.
  Key = 0;
}

void TForm21::Panel1Click(TObject*) {
  if (Unit21::bufc == 0) return;
  // Goes round at the start: with 5 pictures, index 0 is followed by 4.
  Unit21::curb = Unit21::curb > 0 ? Unit21::curb - 1 : Unit21::bufc - 1;
  RefreshView();
}

void TForm21::Panel2Click(TObject*) {
  if (Unit21::bufc == 0) return;
  Unit21::curb = Unit21::curb < Unit21::bufc - 1 ? Unit21::curb + 1 : 0;
  RefreshView();
}

void TForm21::Panel3Click(TObject*) {
  // Both values are set by Panel42Click just before the window is shown; without a picture on the
  // internal clipboard there is nothing to add.
  if (!Unit21::wascb || !Unit21::cbmh) {
    Unit1::MsgBoxStop(ui::ert_text(4), ui::ert_text(5));
    return;
  }
  if (Unit21::bufc >= kSlots) {
    refuse_full();
    return;
  }
  append_copy(Unit21::cbmh);
  // The new picture is the last one and becomes the current one.
  Unit21::curb = Unit21::bufc - 1;
  RefreshView();
}

void TForm21::Panel4Click(TObject*) {
  if (Unit21::bufc == 0) return;
  // The pictures after the shown one move one slot down; the freed slot is released.
  TBitmap* gone = Unit21::bufr[std::size_t(Unit21::curb)];
  // With 4 pictures and index 1 deleted, slot 2 moves to 1 and 3 to 2. Index 1 then shows the
  // picture that followed the deleted one.
  for (int i = Unit21::curb; i < Unit21::bufc - 1; ++i) Unit21::bufr[std::size_t(i)] = Unit21::bufr[std::size_t(i) + 1];
  // After the shift the last picture is in two slots; clearing the old one keeps a single owner
  // for each bitmap.
  Unit21::bufr[std::size_t(Unit21::bufc) - 1] = nullptr;
  Lg::fo(gone);
  --Unit21::bufc;
  // Deleting the last of 4 moves the index from 3 to 2. Deleting the only picture gives min(0, -1)
  // = -1, which max turns into 0.
  Unit21::curb = std::max(0, std::min(Unit21::curb, Unit21::bufc - 1));
  RefreshView();
}

void TForm21::Panel5Click(TObject*) {
  if (Unit21::bufc == 0) return;
  for (int i = 0; i < Unit21::bufc; ++i) Lg::fo(Unit21::bufr[std::size_t(i)]);
  Unit21::bufc = 0;
  RefreshView();
}

// An empty list closes as a cancel, so Panel42Click leaves the clipboard as it was.
void TForm21::Panel6Click(TObject*) { ModalResult = Unit21::bufc > 0 ? mrOk : mrCancel; }

void TForm21::Panel7Click(TObject*) {
  Unit1::ld = true;
  // Loading replaces the whole list, so it is emptied only after files have been chosen; a
  // cancelled dialog changes nothing.
  if (!OpenDialog1->Execute()) return;
  for (int i = 0; i < Unit21::bufc; ++i) Lg::fo(Unit21::bufr[std::size_t(i)]);
  Unit21::bufc = 0;
  const std::vector<AnsiString> files = OpenDialog1->Files;
  // A click meanwhile (save all, clear, close) would act on a half-filled buffer: it waits.
  const TApplication::InputHold hold;
  ProgressBar1->Min = 0;
  ProgressBar1->Max = std::max(0, int(files.size()) - 1);
  ProgressBar1->Position = 0;
  bool refused = false;
  for (std::size_t i = 0; i < files.size(); ++i) {
    // The extension is compared in upper case, so "a.jpg" passes too. Files of other types are
    // passed over, though the bar still moves on.
    const std::string ext = formats::upper_extension(files[i].str());
    if (ext == ".BMP" || ext == ".JPG" || ext == ".ICO") {
      // Tested before the file is read, so a full list costs no further loading. The pictures
      // loaded so far stay.
      if (Unit21::bufc >= kSlots) {
        refused = true;
        break;
      }
      // LoadAnyFile reads by the extension: ICO files come drawn onto the marked background.
      TBitmap* b = nullptr;
      try {
        b = Unit1::Form1->LoadAnyFile(files[i]);
      } catch (...) {
        b = nullptr;   // a file that fails is skipped without a message
      }
      if (b) {
        Lg::fo(Unit21::bufr[std::size_t(Unit21::bufc)]);
        // The list takes over the loaded bitmap itself, without the copy that append_copy makes,
        // so nothing else may delete it.
        Unit21::bufr[std::size_t(Unit21::bufc)] = b;
        ++Unit21::bufc;
      }
    }
    ProgressBar1->Position = int(i);
    Application->ProcessMessages();
  }
  ProgressBar1->Position = 0;
  Unit21::curb = 0;
  RefreshView();
  // Said once, after the loop, when the loaded pictures are already on screen.
  if (refused) refuse_full();
}

void TForm21::Panel8Click(TObject*) {
  if (Unit21::bufc == 0) return;
  Unit1::ld = true;
  if (!SaveDialog1->Execute()) return;
  // Only the folder of the chosen name is used. The files are named by their place in the list:
  // slot 0 becomes 1.bmp, slot 1 becomes 2.bmp.
  const AnsiString folder = ExtractFilePath(SaveDialog1->FileName);
  const TApplication::InputHold hold;   // as for the load
  ProgressBar1->Min = 0;
  ProgressBar1->Max = std::max(0, Unit21::bufc - 1);
  for (int i = 0; i < Unit21::bufc; ++i) {
    const AnsiString name = folder + IntToStr(i + 1) + ".bmp";
    TBitmap* b = Unit21::bufr[std::size_t(i)];
    b->PixelFormat = pf32bit;
    try {
      b->SaveToFile(name);
    } catch (const Exception& e) {
      // Mended: the program's message instead of the crash window; the files before stay.
      ProgressBar1->Position = 0;
      canvas::report_write_failure(name, e.Reason);
      // Ends the save at the first failure; the input hold is released by leaving the method.
      return;
    }
    ProgressBar1->Position = i;
    Application->ProcessMessages();
  }
  ProgressBar1->Position = 0;
}

void TForm21::Panel9Click(TObject*) { ModalResult = mrCancel; }

void TForm21::exchange(int a, int b) {
  std::swap(Unit21::bufr[std::size_t(a)], Unit21::bufr[std::size_t(b)]);
  // The index follows the moved picture, so pressing the same button again carries it further
  // along.
  Unit21::curb = b;
  RefreshView();
}

void TForm21::Panel10Click(TObject*) {
  if (Unit21::bufc == 0) return;
  // From the first place the picture changes places with the last one and those between stay put:
  // A B C D becomes D B C A. With a single picture both indexes are 0 and nothing moves.
  exchange(Unit21::curb, Unit21::curb > 0 ? Unit21::curb - 1 : Unit21::bufc - 1);
}

void TForm21::Panel11Click(TObject*) {
  if (Unit21::bufc == 0) return;
  exchange(Unit21::curb, Unit21::curb < Unit21::bufc - 1 ? Unit21::curb + 1 : 0);
}

void TForm21::Panel17Click(TObject*) { WindowState = WindowState == wsMaximized ? wsNormal : wsMaximized; }
void TForm21::Image11Click(TObject* Sender) { Panel17Click(Sender); }
void TForm21::maximiz1Click(TObject* Sender) { Panel17Click(Sender); }

// ---- the multibuffer button and key of the main window

// The multibuffer button, placed under the last button of the tool strip.
void TForm1::create_multibuffer_button() {
  Panel42 = new TPanel(this);
  Panel42->Parent = this;
  // The tool strip's panel must exist by now, because the new button takes its position and size
  // from it.
  const TPanel* above = laypan;
  Panel42->SetBounds(above->Left, above->Top + above->Height + 6, above->Width, above->Height);
  Panel42->Cursor = crHandPoint;
  Panel42->Hint = "F11";
  Panel42->ShowHint = true;
  Panel42->OnClick = platform::method(this, &TForm1::Panel42Click);
  Image19 = new TImage(Panel42);   // a stack of three frames
  Image19->Parent = Panel42;
  Image19->SetBounds((Panel42->Width - 24) / 2, (Panel42->Height - 24) / 2, 24, 24);
  // The image covers the middle of the panel and takes the clicks there, so it needs the handler
  // too.
  Image19->OnClick = platform::method(this, &TForm1::Panel42Click);
  TCanvas* c = Image19->Canvas;
  c->Brush->Color = Lg::formback;
  c->FillRect(TRect(0, 0, 24, 24));
  c->Pen->Color = clNavy;
  for (int k = 0; k < 3; ++k) {
    c->Brush->Color = k == 2 ? clWhite : clSilver;
    // Each frame is 16 x 16 and sits 4 pixels right of and above the one before: (0, 8), (4, 4),
    // (8, 0). The white one is drawn last and so lies in front.
    c->Rectangle(k * 4, 8 - k * 4, k * 4 + 16, 24 - k * 4);
  }
}

void TForm1::Panel42Click(TObject*) {
  if (Unit1::OldMode) {
    Unit1::MsgBoxExcl(ui::gr_text(242), "Morlinta");
    return;
  }
  if (clipboard_refused_in_3d()) return;
  // Set before ShowModal, because Panel3Click reads both while the window is open.
  Unit21::wascb = Unit1::wascb && Unit1::cbm;
  // The main window's own bitmap is lent here, not copied; append_copy makes the copy when the
  // user adds it to the list.
  Unit21::cbmh = Unit21::wascb ? Unit1::cbm : nullptr;
  if (Form21->ShowModal() != mrOk) return;
  // RefreshView keeps the current picture in Image1, so this is the one the user had in view when
  // pressing Enter or the copy button.
  const TBitmap* taken = Form21->Image1->Picture->Bitmap;
  if (taken->Width < 1 || taken->Height < 1) return;   // nothing shown: the clipboard stays
  if (!Unit1::cbm) Unit1::cbm = Lg::TBC();
  // Assigned as a copy, so deleting the picture from the multibuffer later leaves the clipboard
  // intact.
  Unit1::cbm->Assign(taken);
  Unit1::cbm->PixelFormat = pf32bit;
  Unit1::wascb = true;
  ZeroBMpointers();
  Unit1::oldtbi = nullptr;
}

void TForm1::multibuffer1Click(TObject* Sender) { Panel42Click(Sender); }
