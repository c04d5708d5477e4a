// Spin and edit fields: clamping, invalid text, when OnChange fires.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QWidget>
#include <QKeyEvent>

#include "platform/edits.h"
#include "platform/forms.h"

// Checks what TSpinEdit and TEdit hold after code or a key press changes them, and how often
// OnChange fires. A spin edit has two faces: Text keeps what was entered, while Value reads it as
// a number within the limits. Setting Value clamps first and then rewrites the text.
TEST(SpinEdit, ClampsSetValuesAndReadsInvalidTextAsMinimum) {
  TForm form(nullptr);
  auto* spin = new TSpinEdit(&form);
  struct Row { int min, max; const char* text; int set; bool use_set; int value; const char* shown; };
  // In the last row 2147483647 still fits an int and is read as the maximum, 2147483645, while the
  // field goes on showing what was typed.
  const Row rows[] = {
      {1, 100, nullptr, 500, true, 100, "100"},
      {1, 100, nullptr, -5, true, 1, "1"},
      {1, 100, nullptr, 42, true, 42, "42"},
      {1, 100, "", 0, false, 1, ""},          // cleared field reads as the minimum
      {1, 100, "-", 0, false, 1, "-"},
      {1, 100, "12a", 0, false, 1, "12a"},
      {1, 100, " 37 ", 0, false, 37, " 37 "},
      {1, 100, "999", 0, false, 100, "999"},  // typed beyond the limit: read clamped
      {0, 0, nullptr, 500, true, 500, "500"}, // equal limits: no clamping
      {-2147483645, 2147483645, "2147483647", 0, false, 2147483645, "2147483647"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.min << ".." << r.max << " " << (r.text ? r.text : "set"));
    // The same control serves every row, so the limits go in before the value, which is clamped
    // against those in force.
    spin->MinValue = r.min;
    spin->MaxValue = r.max;
    if (r.use_set) spin->Value = r.set;
    else spin->Text = r.text;
    EXPECT_EQ(int(spin->Value), r.value);
    EXPECT_EQ(spin->Text, r.shown);
  }
}

TEST(SpinEdit, OnChangeFiresWhenCodeChangesTheText) {
  TForm form(nullptr);
  auto* spin = new TSpinEdit(&form);
  spin->MinValue = 0;
  spin->MaxValue = 10;
  int changes = 0;
  spin->OnChange = [&](TObject*) { ++changes; };
  spin->Value = 5;
  EXPECT_EQ(changes, 1);
  spin->Value = 5;      // same text: nothing
  EXPECT_EQ(changes, 1);
  spin->Value = 50;     // clamped to 10: a new text
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(spin->Text, "10");
}

TEST(Edit, TextKeepsCodePageBytesAndReportsUserEdits) {
  TForm form(nullptr);
  auto* edit = new TEdit(&form);
  int changes = 0;
  edit->OnChange = [&](TObject*) { ++changes; };
  edit->Text = "Привет"_a;
  EXPECT_EQ(edit->Text, "Привет"_a);
  EXPECT_EQ(changes, 1);
  edit->SetFocus();
  // Each of the six Cyrillic letters is one byte and one position, so 6 is the end of the text and
  // "!" is appended.
  edit->SelStart = 6;
  QKeyEvent typed(QEvent::KeyPress, Qt::Key_Exclam, Qt::NoModifier, QStringLiteral("!"));
  QCoreApplication::sendEvent(edit->widget(), &typed);
  EXPECT_EQ(edit->Text, "Привет!"_a);
  EXPECT_EQ(changes, 2);
}
