// Edit and spin fields over QLineEdit.
#include "platform/edits.h"

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <climits>
#include <functional>

#include "platform/edit_keys.h"
#include "platform/masked_edit.h"
#include "platform/qt_bridge.h"

// ---- TEdit

namespace {
// Tells the field why it took the focus; acts only on the keys an edit line acts on.
class LineEdit : public platform::Host<QLineEdit> {
public:
  std::function<void(Qt::FocusReason)> focused;
protected:
  void focusInEvent(QFocusEvent* e) override {
    Host::focusInEvent(e);
    if (focused) focused(e->reason());
  }
  void keyPressEvent(QKeyEvent* e) override {
    // Ignored, the press leaves the text alone and Qt offers it to the parent widget.
    if (!platform::edit_takes_key(platform::EditKind::Line, e)) return e->ignore();
    Host::keyPressEvent(e);
  }
};
}  // namespace

TEdit::TEdit(TComponent* AOwner) : TEdit(AOwner, NoWidget{}) {
  auto* w = new LineEdit();
  w->pass_mouse_to_qt = true;
  w->focused = [this](Qt::FocusReason why) { m_focus_by_click = why == Qt::MouseFocusReason; };
  m_edit = w;
  QObject::connect(m_edit, &QLineEdit::textChanged, [this] { text_from_widget(); });
  attach(w);
}

// Leaves m_edit null: the constructor that delegates here must set it before Text, ReadOnly or
// MaxLength is assigned, since their handlers use it unchecked.
TEdit::TEdit(TComponent* AOwner, NoWidget) : TWinControl(AOwner) {
  Width.set_quietly(121);
  Height.set_quietly(21);
  Color.set_quietly(clWindow);
  TabStop.set_quietly(true);
  Text.on_set([this] { apply_text(); });
  ReadOnly.on_set([this] { m_edit->setReadOnly(ReadOnly); });
  // Zero or a negative limit restores 32767, QLineEdit's own default.
  MaxLength.on_set([this] { m_edit->setMaxLength(MaxLength > 0 ? int(MaxLength) : 32767); });
}

void TEdit::apply_text() {
  const QString q = platform::to_qstring(Text);
  // setText moves the caret to the end and clears the undo history, so an equal text is not set
  // again.
  if (m_edit->text() != q) m_edit->setText(q);
}

void TEdit::text_from_widget() {
  // Runs for typing and for assigned text alike. With MaxLength 3, assigning "abcd" makes the line
  // hold "abc", and Text is corrected to that here.
  const QString q = m_edit->text();
  // Keep the bytes code assigned when they show as this text (1251 -> Unicode is one-to-one).
  if (platform::to_qstring(Text) != q) Text.set_quietly(platform::from_qstring(q));
  if (Text.get() == m_reported) return;
  // Noted before the event fires, so that a handler assigning Text re-enters with an up-to-date
  // comparison.
  m_reported = Text;
  platform::fire(OnChange, this);
}

void TEdit::SelectAll() { m_edit->selectAll(); }

// The window system gives the focus before the field sees the press.
void TEdit::mouse_down(TMouseButton b, TShiftState s, int x, int y, bool dbl) {
  m_select_at_release = SelectOnClick && m_focus_by_click && b == mbLeft && !dbl;
  // Cleared at each press, so a later click into the focused field only places the caret.
  m_focus_by_click = false;
  TWinControl::mouse_down(b, s, x, y, dbl);
}

void TEdit::mouse_up(TMouseButton b, TShiftState s, int x, int y) {
  if (b == mbLeft && m_select_at_release) {
    m_select_at_release = false;
    // A selection present by now was dragged by the user and is kept.
    if (!m_edit->hasSelectedText()) SelectAll();
  }
  TWinControl::mouse_up(b, s, x, y);
}

// The window may take the focus only later, which Qt tells the field without the reason that
// selects: selected here, it stays selected when the focus comes.
void TEdit::focus_from_keyboard() {
  TWinControl::focus_from_keyboard();
  SelectAll();
}

namespace platform {
void set_masked(TEdit* edit, bool masked) {
  if (auto* line = qobject_cast<QLineEdit*>(edit->widget())) line->setEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal);
}
}  // namespace platform
// The caret may stand at either end of a selection, so its start is asked for: with "cd" selected
// in "abcd" this gives 2, even with the caret at 4.
int TEdit::sel_start() const { return m_edit->hasSelectedText() ? m_edit->selectionStart() : m_edit->cursorPosition(); }
int TEdit::sel_length() const { return int(m_edit->selectedText().size()); }
// Moving the caret drops the selection, so set SelStart before SelLength.
void TEdit::set_sel_start(int v) { m_edit->setCursorPosition(v); }
void TEdit::set_sel_length(int v) { m_edit->setSelection(sel_start(), v); }

// ---- TSpinEdit

namespace {
class SpinLineEdit : public QLineEdit {
public:
  std::function<void(int)> step;
protected:
  void keyPressEvent(QKeyEvent* e) override {
    // Up and Down are taken before the key filter and stay accepted, so they do not travel on to
    // the parent.
    if (e->key() == Qt::Key_Up) return step(1);
    if (e->key() == Qt::Key_Down) return step(-1);
    if (!platform::edit_takes_key(platform::EditKind::Line, e)) return e->ignore();
    QLineEdit::keyPressEvent(e);
  }
  void wheelEvent(QWheelEvent* e) override {
    // One event is one step, however far the wheel turned; accepting it keeps an enclosing widget
    // from scrolling too.
    if (e->angleDelta().y() != 0) step(e->angleDelta().y() > 0 ? 1 : -1);
    e->accept();
  }
};
}  // namespace

TSpinEdit::TSpinEdit(TComponent* AOwner) : TEdit(AOwner, NoWidget{}) {
  auto* box = new platform::Host<QWidget>();
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  auto* edit = new SpinLineEdit();
  edit->step = [this](int d) { step(d); };
  row->addWidget(edit, 1);
  auto* buttons = new QVBoxLayout();
  buttons->setSpacing(0);
  for (int d : {1, -1}) {
    auto* b = new QToolButton(box);
    b->setArrowType(d > 0 ? Qt::UpArrow : Qt::DownArrow);
    // Clicking an arrow must not take the focus from the line.
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoRepeat(true);
    b->setFixedWidth(16);
    b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    QObject::connect(b, &QToolButton::clicked, [this, d] { step(d); });
    buttons->addWidget(b);
  }
  row->addLayout(buttons);
  box->setFocusProxy(edit);
  m_edit = edit;
  QObject::connect(m_edit, &QLineEdit::textChanged, [this] { text_from_widget(); });
  attach(box);
  // Needs m_edit and the connection above: the assignment goes through apply_text to the line.
  Text = AnsiString("0");
  m_reported = Text;
}

// Equal limits mean no range, only that of int. Taking a long long lets callers pass sums that int
// cannot hold.
int TSpinEdit::check(long long v) const {
  if (MaxValue != MinValue) {
    if (v < MinValue) v = MinValue;
    if (v > MaxValue) v = MaxValue;
  }
  return int(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

int TSpinEdit::value() const {
  const AnsiString t = Text->Trim();
  try {
    std::size_t used = 0;
    const long long v = std::stoll(t.str(), &used, 10);
    // stoll stops at the first character that is no digit: "12a" uses 2 of 3 characters and so
    // counts as no number. Empty or oversized text throws instead.
    if (used != t.str().size()) return MinValue;
    return check(v);
  } catch (...) {
    return MinValue;
  }
}

void TSpinEdit::set_value(int v) { Text = IntToStr(check(v)); }

// With MinValue 1, MaxValue 10 and Increment 4, a step up from 8 gives 12, clamped to 10. Text
// that is no number steps from MinValue.
void TSpinEdit::step(int direction) {
  if (ReadOnly) return;
  set_value(check(static_cast<long long>(value()) + static_cast<long long>(direction) * Increment));
}
