// The keys an edit line, a spin field's line, a combo box's line and a rich edit act on: those the
// desktop's edit controls act on where the program was written, and no others. Qt's further keys
// (on X11 Ctrl+K and Ctrl+U cut into the clipboard, Ctrl+E, Ctrl+D, the Sun keyboard's keys; in
// every scheme Ctrl+Backspace in a line) leave the text, the caret and the clipboard alone. The
// keys go to the window as the window system gives them; the table runs offscreen and again on
// a real X server, where Qt's edits know the X11 keys.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTextCursor>
#include <QTextEdit>
#include <QWindow>

#include <functional>
#include <string>

#include "platform/edits.h"
#include "platform/forms.h"
#include "platform/rich_edit.h"
#include "platform/std_controls.h"
#include "support/x11_child.h"

namespace {
constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier, kShift = Qt::ShiftModifier, kCtrl = Qt::ControlModifier,
                                kAlt = Qt::AltModifier, kMeta = Qt::MetaModifier, kCtrlShift = kCtrl | kShift;

// The text X gives a key event.
QString text_of(int key, Qt::KeyboardModifiers mods) {
  if (key >= Qt::Key_A && key <= Qt::Key_Z) {
    if (mods & kCtrl) return QString(QChar(key - Qt::Key_A + 1));
    return QString(QChar(mods & kShift ? key : key + 32));
  }
  switch (key) {
    case Qt::Key_Backspace: return QString(QChar(mods & kCtrl ? 0x7F : 8));
    case Qt::Key_Delete: return QString(QChar(0x7F));
    case Qt::Key_Return:
    case Qt::Key_Enter: return QStringLiteral("\r");
    case Qt::Key_Tab: return QStringLiteral("\t");
    default: return {};
  }
}

struct Field {
  const char* name;
  QWidget* keys;                    // takes the focus
  std::function<void(bool)> reset;  // the starting text with an edit to undo, or (true) one undone
  std::function<QString()> state;   // text, caret and selection
};

struct Row {
  const char* name;
  int key;
  Qt::KeyboardModifiers mods;
  const char* acts;   // per field (edit, spin, combo, rich): 'y' the control acts on the key
  bool undone = false;   // starts with an undone edit, for the redo keys
};

// Every key the table names, sent to each field: where the field acts, its text, caret,
// selection or the clipboard change; elsewhere none of them does.
void run_table() {
  TForm form(nullptr);
  form.SetBounds(0, 0, 400, 300);
  auto* edit = new TEdit(&form);
  edit->Parent = &form;
  auto* spin = new TSpinEdit(&form);
  spin->Parent = &form;
  spin->SetBounds(0, 30, 120, 21);
  auto* combo = new TComboBox(&form);
  combo->Parent = &form;
  combo->SetBounds(0, 60, 120, 21);
  auto* rich = new TRichEdit(&form);
  rich->Parent = &form;
  rich->SetBounds(0, 90, 200, 120);
  form.Show();

  auto* spin_line = spin->widget()->findChild<QLineEdit*>();
  auto* combo_box = qobject_cast<QComboBox*>(combo->widget());
  ASSERT_NE(spin_line, nullptr);
  ASSERT_NE(combo_box, nullptr);
  const auto line_field = [](const char* name, QWidget* keys, QLineEdit* line) {
    return Field{name, keys,
                 [line](bool undone) {
                   line->setText("one two thre");
                   line->end(false);
                   line->insert("e");
                   if (undone) line->undo();
                   line->setSelection(4, 2);   // "tw", the caret after it
                 },
                 [line] {
                   return line->text() + QString("|%1|%2|%3").arg(line->cursorPosition()).arg(line->selectionStart()).arg(line->selectionLength());
                 }};
  };
  QTextEdit* text = rich->editor();
  const Field fields[] = {
      line_field("edit", edit->widget(), qobject_cast<QLineEdit*>(edit->widget())),
      line_field("spin", spin_line, spin_line),
      line_field("combo", combo_box, combo_box->lineEdit()),
      {"rich", text,
       [text](bool undone) {
         text->setPlainText("zero\none two three\nfou");
         text->document()->clearUndoRedoStacks();
         QTextCursor c = text->textCursor();
         c.movePosition(QTextCursor::End);
         c.insertText("r");
         if (undone) text->undo();
         c.setPosition(9);
         c.setPosition(11, QTextCursor::KeepAnchor);   // "tw" of the middle line
         text->setTextCursor(c);
       },
       [text] {
         const QTextCursor c = text->textCursor();
         return text->toPlainText() + QString("|%1|%2|%3").arg(c.position()).arg(c.selectionStart()).arg(c.selectionEnd());
       }},
  };

  const Row rows[] = {
      // Typing, the caret and the selection.
      {"a", Qt::Key_A, kNone, "yyyy"},
      {"Shift+A", Qt::Key_A, kShift, "yyyy"},
      {"Left", Qt::Key_Left, kNone, "yyyy"},
      {"Shift+Left", Qt::Key_Left, kShift, "yyyy"},
      {"Ctrl+Right", Qt::Key_Right, kCtrl, "yyyy"},
      {"Ctrl+Shift+Right", Qt::Key_Right, kCtrlShift, "yyyy"},
      {"Home", Qt::Key_Home, kNone, "yyyy"},
      {"Shift+End", Qt::Key_End, kShift, "yyyy"},
      {"Up", Qt::Key_Up, kNone, "nyny"},   // the spin field steps; the combo box has no items
      {"Shift+Down", Qt::Key_Down, kShift, "nyny"},
      {"PageDown", Qt::Key_PageDown, kNone, "nnny"},
      {"Ctrl+End", Qt::Key_End, kCtrl, "nnny"},
      // Deleting.
      {"Backspace", Qt::Key_Backspace, kNone, "yyyy"},
      {"Shift+Backspace", Qt::Key_Backspace, kShift, "yyyy"},
      {"Delete", Qt::Key_Delete, kNone, "yyyy"},
      {"Ctrl+Backspace", Qt::Key_Backspace, kCtrl, "nnny"},
      {"Ctrl+Delete", Qt::Key_Delete, kCtrl, "nnny"},
      {"Ctrl+Shift+Backspace", Qt::Key_Backspace, kCtrlShift, "nnnn"},
      {"Alt+Backspace", Qt::Key_Backspace, kAlt, "nnnn"},
      // The clipboard, undo, select all.
      {"Ctrl+C", Qt::Key_C, kCtrl, "yyyy"},
      {"Ctrl+X", Qt::Key_X, kCtrl, "yyyy"},
      {"Ctrl+V", Qt::Key_V, kCtrl, "yyyy"},
      {"Ctrl+Insert", Qt::Key_Insert, kCtrl, "yyyy"},
      {"Shift+Insert", Qt::Key_Insert, kShift, "yyyy"},
      {"Shift+Delete", Qt::Key_Delete, kShift, "yyyy"},
      {"Ctrl+Z", Qt::Key_Z, kCtrl, "yyyy"},
      {"Ctrl+A", Qt::Key_A, kCtrl, "yyyy"},
      {"Ctrl+Shift+Z", Qt::Key_Z, kCtrlShift, "nnnn", true},
      {"Ctrl+Y", Qt::Key_Y, kCtrl, "nnnn", true},
      {"Ctrl+Shift+Insert", Qt::Key_Insert, kCtrlShift, "nnnn"},
      // Enter and Tab: a new line and a tab in the rich edit only.
      {"Enter", Qt::Key_Return, kNone, "nnny"},
      {"Tab", Qt::Key_Tab, kNone, "nnny"},
      // Qt's own further keys.
      {"Ctrl+K", Qt::Key_K, kCtrl, "nnnn"},
      {"Ctrl+U", Qt::Key_U, kCtrl, "nnnn"},
      {"Ctrl+E", Qt::Key_E, kCtrl, "nnnn"},
      {"Ctrl+D", Qt::Key_D, kCtrl, "nnnn"},
      {"Ctrl+H", Qt::Key_H, kCtrl, "nnnn"},
      {"Ctrl+W", Qt::Key_W, kCtrl, "nnnn"},
      {"Ctrl+Shift+A", Qt::Key_A, kCtrlShift, "nnnn"},
      {"Ctrl+B", Qt::Key_B, kCtrl, "nnnn"},
      {"Ctrl+F", Qt::Key_F, kCtrl, "nnnn"},
      {"Alt+A", Qt::Key_A, kAlt, "nnnn"},
      {"Meta+A", Qt::Key_A, kMeta, "nnnn"},
      {"F14", Qt::Key_F14, kNone, "nnnn"},
      {"F16", Qt::Key_F16, kNone, "nnnn"},
      {"F18", Qt::Key_F18, kNone, "nnnn"},
      {"F20", Qt::Key_F20, kNone, "nnnn"},
  };
  QWindow* window = form.widget()->window()->windowHandle();
  ASSERT_NE(window, nullptr);
  QClipboard* board = QGuiApplication::clipboard();
  for (std::size_t f = 0; f < std::size(fields); ++f) {
    const Field& field = fields[f];
    for (const Row& r : rows) {
      SCOPED_TRACE(std::string(field.name) + " " + r.name);
      field.reset(r.undone);
      field.keys->setFocus(Qt::OtherFocusReason);
      board->setText("CLIP");
      const QString before = field.state();
      for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent e(type, r.key, r.mods, text_of(r.key, r.mods));
        QCoreApplication::sendEvent(window, &e);
      }
      const bool acted = field.state() != before || board->text() != "CLIP";
      EXPECT_EQ(acted, r.acts[f] == 'y') << before.toStdString() << " -> " << field.state().toStdString() << " clipboard "
                                         << board->text().toStdString();
    }
  }
  form.Hide();
}

TEST(EditKeys, EachControlActsOnItsOwnKeysOnly) { run_table(); }

// Runs only inside the child started below.
TEST(EditKeysX11, DISABLED_ChildRunsTheTableWithQtsX11Keys) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
  run_table();
}

TEST(EditKeysX11, EachControlActsOnItsOwnKeysOnlyUnderX11) {
  const support::ChildResult r = support::run_under_xvfb("EditKeysX11.DISABLED_ChildRunsTheTableWithQtsX11Keys");
  EXPECT_TRUE(r.passed) << r.output;
}

// Enter in an editable combo box puts nothing into its list: the items are the program's.
TEST(EditKeys, EnterLeavesTheComboBoxListAlone) {
  TForm form(nullptr);
  auto* combo = new TComboBox(&form);
  combo->Parent = &form;
  combo->Items->Add("alpha");
  form.Show();
  combo->Text = "beta";
  combo->widget()->setFocus(Qt::OtherFocusReason);
  for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
    QKeyEvent e(type, Qt::Key_Return, kNone, QStringLiteral("\r"));
    QCoreApplication::sendEvent(form.widget()->window()->windowHandle(), &e);
  }
  EXPECT_EQ(qobject_cast<QComboBox*>(combo->widget())->count(), 1);
  EXPECT_EQ(combo->Items->Count(), 1);
  EXPECT_EQ(combo->Text, "beta");
}
}  // namespace
