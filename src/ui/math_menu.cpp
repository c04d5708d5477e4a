// src/ui/math_menu.cpp: the Math menu of a number field.
#include "ui/math_menu.h"

#include "platform/edits.h"
#include "platform/rich_edit.h"
#include "ui/dialog_values.h"
#include "ui/form33.h"
#include "ui/input_dialogs.h"
#include "ui/form9.h"
#include "ui/lg.h"
#include "ui/lg_menu.h"
#include "ui/unit9.h"

namespace Unit1 {
// Runs the Math menu on one number field: it prepares eighteen previews, shows the list window
// modally and writes the clamped result back. The position and the typed operand kept here outlive
// the call, so the next use starts where the last one ended.
std::int32_t lastmdsi = 0;
std::int32_t lastmdsp = 0;
AnsiString lastmdval;
}  // namespace Unit1

namespace ui {

namespace {
constexpr int kMathMenu = -6;

// The result of a typed-operand item (0..3), or v when the user cancels or types no number.
long long operand_result(int v, int item) {
  AnsiString title;
  Lg2::GR(42, title);
  const AnsiString heading = item < int(Unit9::L.Items.size()) ? Unit9::L.Items[std::size_t(item)] : "";
  if (!ui::input_text(title, heading, Unit1::lastmdval, true)) return v;
  AnsiString text = Form33->RichEdit1->Text;
  // AnsiString counts from 1. A typed "2,5" reaches parse_operand as "2.5", and the text is
  // remembered even when it does not parse.
  for (int i = 1; i <= text.Length(); ++i)
    if (text[i] == ',') text[i] = '.';
  Form33->RichEdit1->Text = text;
  Unit1::lastmdval = text;
  const auto x = parse_operand(text);
  return x ? math_apply(v, item, *x) : v;
}
}  // namespace

void math_menu(TSpinEdit* field) {
  if (!field->Visible || !field->Enabled) return;
  const int v = field->Value;
  const int min = field->MinValue, max = field->MaxValue;
  for (int i = 0; i < 18; ++i)
    Lg2::calcstrs[std::size_t(i)] = " (" + IntToStr(clamp_field(math_preview(v, i), min, max)) + ")";

  Unit9::cursub = 0;
  Unit9::pushedlast = -1;
  AnsiString title;
  Lg2::GR(42, title);
  Form9->Caption = title;
  Unit9::numer = kMathMenu;
  // MenuInit puts the cursor on the first item, so the saved position can only be restored after
  // it, and needs its own repaint.
  Form9->MenuInit();
  Unit9::L.si = Unit1::lastmdsi;
  Unit9::L.sp = Unit1::lastmdsp;
  Form9->MenuRepaint(Form9->Image1, Form9->Image2);
  if (Form9->ShowModal() != mrOk) return;
  Unit1::lastmdsi = Unit9::L.si;
  Unit1::lastmdsp = Unit9::L.sp;
  const int item = Unit9::GetIndex();
  long long result = v;
  // Item 13 is "x2": 13 - 4 = 9, the same index its preview had in calcstrs.
  if (item >= 0 && item <= 3) result = operand_result(v, item);
  else if (item >= 4 && item <= 21) result = math_preview(v, item - 4);
  else return;   // no choice
  field->Value = clamp_field(result, min, max);
  field->SetFocus();
}

}  // namespace ui
