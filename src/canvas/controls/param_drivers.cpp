// TForm1: the drivers of the parameter dialogs (force slider, three sliders, shadow offset,
// channel exchange, two-way choice).
#include "canvas/form1.h"

#include <algorithm>
#include <utility>

#include "canvas/window_hooks.h"
#include "platform/canvas.h"
#include "platform/image.h"
#include "platform/image_list.h"
#include "platform/screen.h"
#include "platform/std_controls.h"
#include "ui/dialog_values.h"
#include "ui/form14.h"
#include "ui/form15.h"
#include "ui/form16.h"
#include "ui/form6.h"
#include "ui/form7.h"
#include "ui/lg.h"

// Fills the modal parameter dialogs and turns the way they close into a return value. Values pass
// through the forms' labels and the shared variables of the Unit namespaces: a Prepare method sets
// them and repaints, then the matching Get method shows the form, so Prepare has to come first.
// GetForceEff and the ShowBvl family return the choice itself, the other Get methods only 0 for OK
// and -1 otherwise.
void TForm1::PrepareForceEff(const AnsiString& Topp, const AnsiString& s1, const AnsiString& s2,
                             int min, int max, int cur, bool perc) {
  Form7->Caption = Topp;
  Form7->Label2->Caption = s1;
  Form7->Label1->Caption = s2;
  Unit7::min = min;
  Unit7::max = max;
  // Clamped from below first: an empty range (min above max) starts at max.
  Unit7::cur = std::min(std::max(cur, min), max);
  Unit7::perce = perc;
  Unit7::lk = 0;
  Unit7::RepaintPB();
}

int TForm1::GetForceEff() {
  // min - 1 is a value the slider cannot give; it only wraps for a range starting at the
  // smallest integer, which no caller uses.
  return Form7->ShowModal() == mrOk ? Unit7::cur : int(static_cast<unsigned>(Unit7::min) - 1u);
}

// Start values are stored as passed, without the clamping PrepareForceEff does, so a caller gives
// each cur inside its own min..max.
void TForm1::PrepareRGBforce(const AnsiString& Topp, int min1, int max1, int cur1, bool perc1,
                             int min2, int max2, int cur2, bool perc2, int min3, int max3, int cur3,
                             bool perc3) {
  Form14->Caption = Topp;
  Unit14::min1 = min1, Unit14::max1 = max1, Unit14::cur1 = cur1, Unit14::perce1 = perc1;
  Unit14::min2 = min2, Unit14::max2 = max2, Unit14::cur2 = cur2, Unit14::perce2 = perc2;
  Unit14::min3 = min3, Unit14::max3 = max3, Unit14::cur3 = cur3, Unit14::perce3 = perc3;
  Unit14::lk = 0;
  Unit14::selp = 0;
  Unit14::RepaintPB2();
}

int TForm1::GetRGBForce() { return Form14->ShowModal() == mrOk ? 0 : -1; }

int TForm1::GetShadow(const AnsiString& Topp, int shax, int shay) {
  Form15->Caption = Topp;
  Form15->Label14->Caption = IntToStr(shax);
  Form15->Label2->Caption = IntToStr(shay);
  Unit15::lk = 0;
  return Form15->ShowModal() == mrOk ? 0 : -1;
}

void TForm1::PrepareRGBexchan(const AnsiString& Topp) {
  Form16->Caption = Topp;
  AnsiString count;
  Lg::excha(-1, count);
  // The count comes back as text, and the last index is one less. A text that is no number counts
  // as 8, which makes last 7.
  const int last = StrToIntDef(count, 8) - 1;
  Unit16::min1 = 0, Unit16::max1 = last, Unit16::cur1 = 0;
  Unit16::min2 = 0, Unit16::max2 = last, Unit16::cur2 = 1;
  Unit16::min3 = 0, Unit16::max3 = last, Unit16::cur3 = 2;
  Unit16::lk = 0;
  Unit16::selp = 0;
  for (TImage* im : {Form16->Image1, Form16->Image2, Form16->Image3}) im->Canvas->Font->Size = 20;
  Unit16::RepaintPB3();
}

int TForm1::GetRGBexchan() { return Form16->ShowModal() == mrOk ? 0 : -1; }

namespace {
// First puts the selection back to option 0; Last leaves Unit6::sela alone, so ShowBvlWS opens on
// the option it held before.
enum class BvlStart { First, Last };
int show_bvl(const AnsiString& s1, const AnsiString& s2, const AnsiString& s3, const AnsiString& s4,
             BvlStart start, bool top_right) {
  if (start == BvlStart::First) Unit6::sela = 0;
  Unit6::lk = 0;
  Form6->Caption = s1;
  Form6->Label1->Caption = s2;
  Form6->Label2->Caption = s3;
  Form6->Label3->Caption = s4;
  Form6->RepaintItems();   // after the captions: a long option is fitted beside the preview
  if (top_right) {
    Form6->Left = Screen->Width - Form6->Width;
    Form6->Top = 0;
  } else {
    Form6->Left = (Screen->Width - Form6->Width) / 2;
    Form6->Top = (Screen->Height - Form6->Height) / 2;
  }
  const int result = Form6->ShowModal();
  // Lowered after each showing: a caller that wants samples calls AttachSamplesShowBvl again
  // before the next one.
  Unit6::showpreview = false;
  // Only mrCancel gives -1 here; with another result the selected option stands, unlike the tests
  // for mrOk above.
  return result == mrCancel ? -1 : Unit6::sela;
}
}  // namespace

void TForm1::AttachSamplesShowBvl(int i1, int i2) {
  Unit6::showpreview = true;
  // The samples are drawn once, when the list is still empty, and reused later. With no hook set
  // the list stays empty and both images are plain white.
  if (effimg->Count == 0 && canvas::hooks::draw_effect_samples) canvas::hooks::draw_effect_samples(effimg);
  for (const auto& [image, index] : {std::pair{Form6->Image3, i1}, std::pair{Form6->Image4, i2}}) {
    TCanvas* c = image->Canvas;
    c->Brush->Color = clWhite;
    c->FillRect(TRect(0, 0, image->Width, image->Height));
    // A sample the list does not hold leaves the white ground.
    if (index >= 0 && index < effimg->Count) effimg->Draw(c, 0, 0, index);
  }
}

int TForm1::ShowBvl(const AnsiString& s1, const AnsiString& s2, const AnsiString& s3, const AnsiString& s4) {
  return show_bvl(s1, s2, s3, s4, BvlStart::First, false);
}
int TForm1::ShowBvlWS(const AnsiString& s1, const AnsiString& s2, const AnsiString& s3, const AnsiString& s4) {
  return show_bvl(s1, s2, s3, s4, BvlStart::Last, false);
}
int TForm1::ShowBvlBR(const AnsiString& s1, const AnsiString& s2, const AnsiString& s3, const AnsiString& s4) {
  return show_bvl(s1, s2, s3, s4, BvlStart::First, true);
}
