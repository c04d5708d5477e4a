// Check boxes, radio buttons, rich edits, status bars, page controls, alignment, dialogs.
#include <gtest/gtest.h>

#include <utility>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWindow>
#include <QMouseEvent>
#include <QWidget>

#include "platform/com_controls.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/modal_script.h"
#include "platform/qt_bridge.h"
#include "platform/rich_edit.h"
#include "platform/scrolling.h"
#include "platform/std_controls.h"
#include "support/program_folder_guard.h"

TEST(ControlText, TheOemCharacterSetShowsCodePage866) {
  struct Row { const char* bytes; int charset; char16_t shown; };
  const Row rows[] = {{"\xC8", OEM_CHARSET, u'\u255A'},   {"\xB0", OEM_CHARSET, u'\u2591'},
                      {"\x80", OEM_CHARSET, u'\u0410'},   {"\xEF", OEM_CHARSET, u'\u044F'},
                      {"\xF0", OEM_CHARSET, u'\u0401'},   {"A", OEM_CHARSET, u'A'},
                      {"\xC8", RUSSIAN_CHARSET, u'\u0418'}, {"\xC8", DEFAULT_CHARSET, u'\u0418'}};
  for (const Row& r : rows) {
    const QString shown = platform::to_qstring(AnsiString(r.bytes), r.charset);
    ASSERT_EQ(shown.size(), 1) << r.bytes;
    EXPECT_EQ(shown[0].unicode(), r.shown) << r.charset;
  }
}

TEST(CheckBox, CodeChangesFireOnClickOnceAndRadioButtonsExcludeEachOther) {
  TForm form(nullptr);
  auto* box = new TCheckBox(&form);
  int clicks = 0;
  box->OnClick = [&](TObject*) { ++clicks; };
  box->Checked = true;
  box->Checked = true;   // no change: no click
  EXPECT_EQ(clicks, 1);
  auto* a = new TRadioButton(&form);
  auto* b = new TRadioButton(&form);
  int a_clicks = 0;
  a->OnClick = [&](TObject*) { ++a_clicks; };
  a->Checked = true;
  b->Checked = true;
  EXPECT_FALSE(a->Checked);
  EXPECT_TRUE(b->Checked);
  EXPECT_EQ(a_clicks, 1);   // unchecking by a sibling is silent
}

TEST(RichEdit, TextLinesSelectionAndCharacterColours) {
  TForm form(nullptr);
  auto* rich = new TRichEdit(&form);
  int changes = 0;
  rich->OnChange = [&](TObject*) { ++changes; };
  rich->Text = "Строка\r\nsecond"_a;
  EXPECT_GE(changes, 1);
  EXPECT_EQ(rich->Text, "Строка\r\nsecond"_a);
  ASSERT_EQ(int(rich->Lines->Count), 2);
  EXPECT_EQ(AnsiString(rich->Lines->Strings[0]), "Строка"_a);
  rich->Lines->Add("third");
  EXPECT_EQ(rich->Lines->Text, "Строка\r\nsecond\r\nthird\r\n"_a);

  rich->SelStart = 7;   // "second": one position per line break
  rich->SelLength = 3;
  EXPECT_EQ(rich->SelText, "sec");
  rich->SelAttributes->Color = clRed;
  rich->SelAttributes->Style = TFontStyles() << fsBold;
  rich->SelStart = 10;
  rich->SelLength = 2;
  EXPECT_NE(rich->SelAttributes->Color, clRed);
  rich->SelStart = 8;
  rich->SelLength = 1;
  EXPECT_EQ(rich->SelAttributes->Color, clRed);
  EXPECT_TRUE(TFontStyles(rich->SelAttributes->Style).Contains(fsBold));
  rich->SelText = "X";
  EXPECT_EQ(AnsiString(rich->Lines->Strings[1]), "sXcond");
}

TEST(StatusBar, PanelsKeepTextAndSitAtTheBottom) {
  TForm form(nullptr);
  form.ClientWidth = 400;
  form.ClientHeight = 300;
  auto* bar = new TStatusBar(&form);
  bar->Panels->Add()->Width = 100;
  bar->Panels->Add();
  bar->Panels->Items[1]->Text = "x: 5";
  EXPECT_EQ(bar->Panels->Items[1]->Text, "x: 5");
  EXPECT_EQ(bar->Panels->Items[0]->Width, 100);
  EXPECT_EQ(bar->Top + bar->Height, 300);
  EXPECT_EQ(bar->Width, 400);
  form.ClientHeight = 200;
  EXPECT_EQ(bar->Top + bar->Height, 200);
}

TEST(Align, EdgesThenClientInCreationOrder) {
  TForm form(nullptr);
  form.ClientWidth = 300;
  form.ClientHeight = 200;
  auto make = [&](TAlign a, int size) {
    auto* p = new TPanel(&form);
    p->Width = size;
    p->Height = size;
    p->Align = a;
    return p;
  };
  TPanel* top = make(alTop, 20);
  TPanel* left = make(alLeft, 30);
  TPanel* client = make(alClient, 5);
  TPanel* bottom = make(alBottom, 10);
  EXPECT_EQ(top->BoundsRect(), TRect(0, 0, 300, 20));
  EXPECT_EQ(bottom->BoundsRect(), TRect(0, 190, 300, 200));
  EXPECT_EQ(left->BoundsRect(), TRect(0, 20, 30, 190));
  EXPECT_EQ(client->BoundsRect(), TRect(30, 20, 300, 190));
}

TEST(PageControl, ActivePageFromCodeFiresNothing) {
  TForm form(nullptr);
  auto* pages = new TPageControl(&form);
  auto* first = new TTabSheet(pages);
  auto* second = new TTabSheet(pages);
  second->Caption = "24 бит"_a;
  int changes = 0;
  pages->OnChange = [&](TObject*) { ++changes; };
  pages->ActivePageIndex = 1;
  EXPECT_EQ(pages->ActivePage.operator TTabSheet*(), second);
  pages->ActivePage = first;
  EXPECT_EQ(int(pages->ActivePageIndex), 0);
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(second->PageIndex(), 1);
  EXPECT_EQ(pages->PageCount(), 2);
}

// Pages that go, one alone or with their window, are no choice of a tab: the handler, which may
// belong to a window half gone, is not called.
TEST(PageControl, PagesThatGoFireNothing) {
  int changes = 0;
  auto* form = new TForm(nullptr);
  auto* pages = new TPageControl(form);
  for (int i = 0; i < 3; ++i) new TTabSheet(pages);
  pages->OnChange = [&](TObject*) { ++changes; };
  pages->ActivePageIndex = 0;
  delete pages->Pages[0];
  EXPECT_EQ(pages->PageCount(), 2);
  pages->ActivePageIndex = 1;
  delete form;
  EXPECT_EQ(changes, 0);
}

TEST(ScrollBox, ContentGrowsWithChildrenAndScrolls) {
  TForm form(nullptr);
  auto* box = new TScrollBox(&form);
  box->SetBounds(0, 0, 100, 100);
  auto* big = new TPanel(box);
  big->SetBounds(0, 0, 500, 400);
  EXPECT_EQ(big->Parent.get(), box);
  form.Show();
  box->HorzScrollBar->Position = 120;
  EXPECT_EQ(box->HorzScrollBar->Position, 120);
  EXPECT_EQ(big->Left, 0);   // children keep content coordinates
}

// A picture that fits shows no scroll bars, also after the box shrank towards it or grew back
// from a size where the picture did not fit.
TEST(ScrollBox, BarsShowOnlyWhileTheContentDoesNotFit) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 700, 600);
  auto* box = new TScrollBox(&form);
  box->SetBounds(0, 0, 600, 500);
  auto* picture = new TPanel(box);
  picture->SetBounds(0, 0, 400, 300);
  form.Show();
  const auto bars = [&] {
    QCoreApplication::processEvents();
    return std::pair(box->HorzScrollBar->IsScrollBarVisible(), box->VertScrollBar->IsScrollBarVisible());
  };
  EXPECT_EQ(bars(), std::pair(false, false));
  box->SetBounds(0, 0, 420, 320);   // smaller, the picture still fits
  EXPECT_EQ(bars(), std::pair(false, false));
  box->SetBounds(0, 0, 300, 320);   // too narrow: the horizontal bar alone would do, and may take the height
  EXPECT_TRUE(bars().first);
  box->SetBounds(0, 0, 420, 320);
  EXPECT_EQ(bars(), std::pair(false, false));
}

TEST(CommonDialogs, ScriptedAnswersFillTheDialogs) {
  support::ModalAnswersGuard answers;
  TForm form(nullptr);
  TSaveDialog save(&form);
  save.DefaultExt = "bmp";
  platform::ModalAnswer pick;
  pick.result = 1;
  pick.file_name = "/tmp/картинка";
  platform::queue_modal_answer(pick);
  platform::queue_modal_result(0);
  platform::ModalAnswer cancel = pick;   // Cancel pressed with a name typed in
  cancel.result = mrCancel;
  cancel.file_name = "/tmp/other";
  platform::queue_modal_answer(cancel);
  EXPECT_TRUE(save.Execute());
  EXPECT_EQ(save.FileName, "/tmp/картинка.bmp"_a);
  EXPECT_FALSE(save.Execute());
  EXPECT_EQ(save.FileName, "/tmp/картинка.bmp"_a);   // cancel keeps the name
  EXPECT_FALSE(save.Execute());
  EXPECT_EQ(save.FileName, "/tmp/картинка.bmp"_a);
  TColorDialog colour(&form);
  platform::ModalAnswer chosen;
  chosen.result = 1;
  chosen.color = RGB(1, 2, 3);
  platform::queue_modal_answer(chosen);
  EXPECT_TRUE(colour.Execute());
  EXPECT_EQ(colour.Color, RGB(1, 2, 3));
  EXPECT_EQ(platform::qt_filter_of("Pictures|*.bmp;*.gif|All|*.*"), "Pictures (*.bmp *.gif);;All (*.*)");
}

// A dialog with a default and a cancel button: Enter presses OK, Escape presses Cancel, also
// while another control (here a check box) has the focus; a form without them ignores Enter.
TEST(DialogButtons, EnterAndEscapePressTheDefaultAndCancelButtons) {
  for (const auto& [qt_key, marked, want] : {std::tuple{Qt::Key_Return, true, mrOk}, std::tuple{Qt::Key_Escape, true, mrCancel},
                                             std::tuple{Qt::Key_Return, false, mrNone}}) {
    TForm form(nullptr);
    auto* box = new TCheckBox(&form);
    box->Parent = &form;
    auto* ok = new TButton(&form);
    ok->Parent = &form;
    ok->ModalResult = mrOk;
    ok->Default = marked;
    auto* cancel = new TButton(&form);
    cancel->Parent = &form;
    cancel->ModalResult = mrCancel;
    cancel->Cancel = marked;
    form.Show();
    box->SetFocus();
    form.ModalResult = mrNone;
    QKeyEvent press(QEvent::KeyPress, qt_key, Qt::NoModifier);
    QCoreApplication::sendEvent(form.widget()->window()->windowHandle(), &press);
    EXPECT_EQ(int(form.ModalResult), want) << qt_key << " " << marked;
  }
}

// A label whose font and text are set under a hold is laid out once, at the release, exactly as
// one set property by property; nothing of the font reaches the widget while held.
TEST(HeldUpdates, ALabelIsFittedOnceAtTheReleaseAsWithoutTheHold) {
  TForm form(nullptr);
  const auto set_up = [&](TLabel* l) {
    l->Parent = &form;
    l->Font->Name = "Tahoma";
    l->Font->Height = -17;
    l->Font->Color = clRed;
    l->Font->Style = TFontStyles() << fsBold;
    l->Caption = "Held label text";
  };
  auto* plain = new TLabel(&form);
  set_up(plain);

  auto* held = new TLabel(&form);
  const int start_width = held->Width, start_height = held->Height;
  {
    const platform::HeldUpdates hold(held);
    set_up(held);
    EXPECT_EQ(held->Width, start_width);
    EXPECT_EQ(held->Height, start_height);
    EXPECT_NE(held->widget()->font().pixelSize(), 17);
  }
  EXPECT_EQ(held->Width, plain->Width);
  EXPECT_EQ(held->Height, plain->Height);
  EXPECT_GT(held->Width, start_width);
  EXPECT_EQ(held->widget()->font(), plain->widget()->font());

  // A caption changed alone under a hold is fitted at the release too.
  {
    const platform::HeldUpdates hold(held);
    held->Caption = "Held";
    EXPECT_EQ(held->Width, plain->Width);
  }
  EXPECT_LT(held->Width, plain->Width);
}
