// The one table of the keys our edit controls let Qt's edits act on (see edit_keys.h).
#include "platform/edit_keys.h"

#include <QKeyEvent>

namespace {
constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;
constexpr Qt::KeyboardModifiers kShift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers kCtrlShift = Qt::ControlModifier | Qt::ShiftModifier;

enum Kinds { kLine = 1, kText = 2, kBoth = kLine | kText };

struct Binding {
  int key;
  Qt::KeyboardModifiers mods;
  int kinds;
};

// Keys that are not typing. A key held with other modifiers than listed is not the binding: Alt
// and the Windows key belong to the window and the desktop there.
constexpr Binding kBindings[] = {
    // The caret, and with Shift the selection: by character, by word with Ctrl.
    {Qt::Key_Left, kNone, kBoth}, {Qt::Key_Left, kShift, kBoth}, {Qt::Key_Left, kCtrl, kBoth}, {Qt::Key_Left, kCtrlShift, kBoth},
    {Qt::Key_Right, kNone, kBoth}, {Qt::Key_Right, kShift, kBoth}, {Qt::Key_Right, kCtrl, kBoth}, {Qt::Key_Right, kCtrlShift, kBoth},
    {Qt::Key_Home, kNone, kBoth}, {Qt::Key_Home, kShift, kBoth}, {Qt::Key_End, kNone, kBoth}, {Qt::Key_End, kShift, kBoth},
    // Lines, pages and the whole text, where there are lines.
    {Qt::Key_Up, kNone, kText}, {Qt::Key_Up, kShift, kText}, {Qt::Key_Down, kNone, kText}, {Qt::Key_Down, kShift, kText},
    {Qt::Key_PageUp, kNone, kText}, {Qt::Key_PageUp, kShift, kText}, {Qt::Key_PageDown, kNone, kText}, {Qt::Key_PageDown, kShift, kText},
    {Qt::Key_Home, kCtrl, kText}, {Qt::Key_Home, kCtrlShift, kText}, {Qt::Key_End, kCtrl, kText}, {Qt::Key_End, kCtrlShift, kText},
    // Deleting a character or the selection. A rich edit deletes a word with Ctrl; a plain edit
    // line has no such key.
    {Qt::Key_Backspace, kNone, kBoth}, {Qt::Key_Backspace, kShift, kBoth}, {Qt::Key_Delete, kNone, kBoth},
    {Qt::Key_Backspace, kCtrl, kText}, {Qt::Key_Delete, kCtrl, kText},
    // The clipboard, in both of its spellings, undo and select all.
    {Qt::Key_C, kCtrl, kBoth}, {Qt::Key_X, kCtrl, kBoth}, {Qt::Key_V, kCtrl, kBoth},
    {Qt::Key_Insert, kCtrl, kBoth}, {Qt::Key_Delete, kShift, kBoth}, {Qt::Key_Insert, kShift, kBoth},
    {Qt::Key_Z, kCtrl, kBoth}, {Qt::Key_A, kCtrl, kBoth},
    // Enter and Tab: a new line and a tab in a text; a line gives them to the window.
    {Qt::Key_Return, kNone, kBoth}, {Qt::Key_Return, kShift, kBoth}, {Qt::Key_Enter, kNone, kBoth}, {Qt::Key_Enter, kShift, kBoth},
    {Qt::Key_Tab, kNone, kBoth}, {Qt::Key_Backtab, kShift, kBoth}, {Qt::Key_Backtab, kNone, kBoth},
};

// A character typed: what the key writes, with neither Ctrl, Alt nor the Windows key held.
bool typed(const QKeyEvent* e, Qt::KeyboardModifiers mods) {
  if (mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  const QString t = e->text();
  if (t.isEmpty()) return false;
  return t.front().isPrint() || t.front().category() == QChar::Other_Format;
}
}  // namespace

namespace platform {
bool edit_takes_key(EditKind kind, const QKeyEvent* e) {
  // The keypad's keys are the same keys; the layout group is no modifier of a binding.
  const Qt::KeyboardModifiers mods = e->modifiers() & ~(Qt::KeypadModifier | Qt::GroupSwitchModifier);
  if (typed(e, mods)) return true;
  const int bit = kind == EditKind::Line ? kLine : kText;
  for (const Binding& b : kBindings) {
    if (b.key == e->key() && b.mods == mods && (b.kinds & bit)) return true;
  }
  return false;
}
}  // namespace platform
