// TForm6: the two-way choice dialog: options by keys and mouse, the optional preview.
#include "ui/form6.h"

#include "platform/image.h"
#include "platform/keyboard.h"
#include "platform/std_controls.h"
#include "ui/dialog_look.h"

namespace Unit6 {
// Offers two options as clickable labels and closes with OK or Cancel. sela holds the choice:
// arrow keys and clicks change it and call RepaintItems, which wraps it into range, restyles both
// labels and copies the matching sample into the preview. Showing the form sets just the
// visibility of the preview, so after changing sela, the captions or the samples a caller has to
// run RepaintItems itself. Keys, panels and double clicks confirm or cancel through the two hidden
// buttons.
platform::LateForm<TForm6> Form6;
std::int32_t sela = 0;
std::int32_t selc = 2;
std::uint16_t lk = 0;
bool showpreview = false;
}  // namespace Unit6

namespace {
// The option labels start at 8, so their text ends by 136, four pixels before the frame at 140.
constexpr int kRoomBesidePreview = 128;   // from the label's left to the preview's frame

TImage* sample(TForm6* f) {
  auto* im = new TImage(f);
  im->SetBounds(149, 72, 50, 50);
  im->Visible = false;
  im->Canvas->Brush->Color = clWhite;
  im->Canvas->FillRect(TRect(0, 0, 50, 50));
  return im;
}
}  // namespace

TForm6::TForm6(TComponent* AOwner) : TForm(AOwner) {
  ui::set_dialog_window(this, 214, 197);
  BorderIcons = TBorderIcons() << biSystemMenu;
  Caption = "BvlSetup";
  Image1 = new TImage(this);
  Image1->SetBounds(8, 8, 32, 32);
  ui::draw_dialog_icon(Image1, ui::DialogIcon::choice);
  Label1 = new TLabel(this);
  Label1->AutoSize = false;
  Label1->WordWrap = true;
  Label1->SetBounds(48, 8, 161, 49);
  Label1->Font->Height = -19;
  Label1->Font->Style = TFontStyles() << fsBold;
  Label2 = new TLabel(this);
  Label2->SetBounds(8, 72, 130, 20);
  Label3 = new TLabel(this);
  Label3->SetBounds(8, 112, 130, 20);
  for (TLabel* l : {Label2, Label3}) {
    l->Font->Height = -16;
    l->Cursor = crHandPoint;
    l->OnClick = platform::method(this, &TForm6::Label2Click);
    l->OnDblClick = platform::method(this, &TForm6::Label2DblClick);
  }
  Shape12 = new TShape(this);
  // Two pixels right of and below Shape6, and made before it so that the frame covers it.
  Shape12->SetBounds(142, 66, 68, 65);
  Shape12->Brush->Color = clSilver;
  Shape12->Pen->Color = RGB(220, 217, 200);
  Shape6 = new TShape(this);
  Shape6->SetBounds(140, 64, 68, 65);
  Shape6->Pen->Color = RGB(255, 170, 0);
  Image2 = new TImage(this);
  Image2->SetBounds(149, 72, 50, 50);
  Image3 = sample(this);
  Image4 = sample(this);
  Button1 = new TButton(this);
  // A button with a modal result passes it to its form when clicked, so Click() is enough to close
  // the dialog.
  Button1->ModalResult = mrCancel;
  Button1->Visible = false;
  Button2 = new TButton(this);
  Button2->ModalResult = mrOk;
  Button2->Visible = false;
  ui::add_bottom_strip(this, 141, 168);
  Panel1 = ui::add_button_panel(this, 8, 151, 97, 36, 16);
  Panel2 = ui::add_button_panel(this, 111, 151, 97, 36, 18);

  OnShow = platform::method(this, &TForm6::FormShow);
  OnKeyDown = platform::method(this, &TForm6::FormKeyDown);
  OnKeyUp = platform::method(this, &TForm6::FormKeyUp);
  Panel1->OnClick = platform::method(this, &TForm6::Panel1Click);
  Panel2->OnClick = platform::method(this, &TForm6::Panel2Click);
}

void TForm6::RepaintItems() {
  // Up from option 0 gives -1 and lands on 1; down from 1 gives 2 and returns to 0.
  if (Unit6::sela < 0) Unit6::sela = Unit6::selc - 1;
  if (Unit6::sela >= Unit6::selc) Unit6::sela = 0;
  TLabel* options[2] = {Label2, Label3};
  for (int i = 0; i < 2; ++i) {
    options[i]->Font->Color = i == Unit6::sela ? RGB(48, 111, 160) : clBlack;
    // The style comes before the height because bold text is wider and the fit below is worked out
    // from this font.
    options[i]->Font->Style = i == Unit6::sela ? TFontStyles() << fsBold : TFontStyles();
    // A long option shrinks rather than run under the preview.
    options[i]->Font->Height = ui::fitting_font_height(
        options[i]->Font, options[i]->Caption, Unit6::showpreview ? kRoomBesidePreview : ClientWidth - 16, -16, -10);
  }
  show_preview();
  if (Unit6::showpreview) Image2->Picture->Assign((Unit6::sela == 0 ? Image3 : Image4)->Picture);
}

void TForm6::FormShow(TObject*) { show_preview(); }

void TForm6::show_preview() {
  for (TControl* c : {static_cast<TControl*>(Shape12), static_cast<TControl*>(Shape6),
                      static_cast<TControl*>(Image2)})
    c->Visible = Unit6::showpreview;
}

void TForm6::FormKeyDown(TObject*, WORD& Key, TShiftState) {
  // Other keys leave lk alone, so an arrow pressed while Enter is held does not stop its release
  // from confirming.
  if (Key == VK_RETURN || Key == VK_ESCAPE) Unit6::lk = Key;
  if (Key != VK_UP && Key != VK_DOWN) return;
  Unit6::sela += Key == VK_UP ? -1 : 1;
  RepaintItems();
}

void TForm6::FormKeyUp(TObject*, WORD& Key, TShiftState) {
  if (Key == VK_RETURN && Unit6::lk == VK_RETURN) Button2->Click();
  else if (Key == VK_ESCAPE && Unit6::lk == VK_ESCAPE) Button1->Click();
}

void TForm6::Label2Click(TObject* Sender) {
  // A sender other than Label3 counts as option 0.
  Unit6::sela = Sender == Label3 ? 1 : 0;
  RepaintItems();
}

void TForm6::Label2DblClick(TObject* Sender) {
  Label2Click(Sender);
  Button2->Click();
}

void TForm6::Panel1Click(TObject*) { Button1->Click(); }
void TForm6::Panel2Click(TObject*) { Button2->Click(); }
