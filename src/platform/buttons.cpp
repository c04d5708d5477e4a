// Buttons, check boxes, radio buttons and combo boxes over Qt's native widgets.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QFontMetrics>
#include <QListWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <type_traits>

#include "platform/edit_keys.h"
#include "platform/forms.h"
#include "platform/qt_bridge.h"
#include "platform/std_controls.h"

// ---- TButton

TButton::TButton(TComponent* AOwner) : TWinControl(AOwner) {
  Width.set_quietly(75);
  Height.set_quietly(25);
  TabStop.set_quietly(true);
  auto* w = new platform::Host<QPushButton>();
  w->pass_mouse_to_qt = true;
  // Qt makes push buttons in a dialog auto-default, so a focused one would answer Enter; that is
  // switched off here.
  w->setAutoDefault(false);
  // The handler keeps a plain pointer to the widget, so Caption may be set only while the widget
  // exists.
  Caption.on_set([this, w] { w->setText(platform::to_qstring(Caption)); });
  // The widget's click goes through Click(), so the ModalResult step runs for the user's clicks
  // just as for a call from the program.
  QObject::connect(w, &QPushButton::clicked, [this] { platform::guarded([this] { Click(); }, this); });
  attach(w);
}

void TButton::Click() {
  TControl::Click();
  // Read after the base class's Click, so a ModalResult assigned during it counts. Zero leaves the
  // form's own value alone, and a button without a form has nowhere to pass it.
  if (ModalResult != 0) {
    if (TForm* f = ParentForm()) f->ModalResult = ModalResult.get();
  }
}

// ---- TCheckBox and TRadioButton

namespace {
// Check marks and radio dots keep the system's colours, black on white, whatever the control's
// colour and font colour: on a black window an unchecked one would not be seen at all.
template <class B>
class IndicatorButton : public platform::Host<B> {
public:
  using platform::Host<B>::Host;

protected:
  void paintEvent(QPaintEvent*) override {
    QStylePainter p(this);
    QStyleOptionButton opt;
    // Filled before the two colours are set: initStyleOption copies the widget's palette into the
    // option and would overwrite them. Only the option changes, not the widget's palette.
    this->initStyleOption(&opt);
    opt.palette.setColor(QPalette::Base, Qt::white);
    opt.palette.setColor(QPalette::Text, Qt::black);
    p.drawControl(std::is_same_v<B, QRadioButton> ? QStyle::CE_RadioButton : QStyle::CE_CheckBox, opt);
  }
};
}  // namespace

TCheckBox::TCheckBox(TComponent* AOwner) : TCheckBox(AOwner, false) {}

// Check boxes and radio buttons share this constructor and everything after it; the flag picks the
// Qt class, and the rest works through QAbstractButton.
TCheckBox::TCheckBox(TComponent* AOwner, bool radio) : TWinControl(AOwner) {
  ParentColor.set_quietly(true);
  Width.set_quietly(97);
  Height.set_quietly(17);
  TabStop.set_quietly(true);
  QAbstractButton* w;
  if (radio) {
    auto* r = new IndicatorButton<QRadioButton>();
    r->pass_mouse_to_qt = true;
    r->setAutoExclusive(false);   // we uncheck the others ourselves, keeping their state
    w = r;
  } else {
    auto* c = new IndicatorButton<QCheckBox>();
    c->pass_mouse_to_qt = true;
    w = c;
  }
  // The handlers below reach the widget through m_button, so it is set before they are registered.
  m_button = w;
  Caption.on_set([this] { apply_caption(); });
  WordWrap.on_set([this] { apply_caption(); });
  Checked.on_set([this] { apply_checked(); });
  // Qt emits clicked for the user's clicks but not for setChecked. User changes therefore arrive
  // in set_from_user, the program's in apply_checked.
  QObject::connect(w, &QAbstractButton::clicked, [this](bool on) { set_from_user(on); });
  attach(w);
}

// With WordWrap the caption is broken between words where a line would pass the right edge.
void TCheckBox::apply_caption() {
  QString text = platform::to_qstring(Caption);
  if (WordWrap) {
    const QStyle* st = m_button->style();
    // Pixels left for text beside the mark: at Width 97, a 13-pixel mark and a 6-pixel gap leave
    // 97 - 13 - 6 - 2 = 76.
    const int room = Width - st->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, m_button) -
                     st->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, m_button) - 2;
    const QFontMetrics fm(m_button->font());
    QString broken, line;
    // Splitting keeps empty parts, so two spaces inside a line survive the rejoining; spaces at
    // the start of a line are dropped, because the line is still empty.
    for (const QString& word : text.split(QLatin1Char(' '))) {
      const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
      // Words are added until the next one would not fit. With room 76, if "Save all" measures 45
      // and "Save all files" 80, the break falls before "files". A single word wider than the room
      // gets a line of its own, with no empty line before it.
      if (!line.isEmpty() && fm.horizontalAdvance(longer) > room) {
        broken += line + QLatin1Char('\n');
        line = word;
      } else {
        line = longer;
      }
    }
    // The last line is still waiting in line; the loop appends a line only when the next word
    // overflows it.
    text = broken + line;
  }
  m_button->setText(text);
}

void TCheckBox::apply_checked() {
  // m_shown is the state last shown and reported. Assigning the same value again ends here, so
  // OnClick fires only on a real change, and a handler that repeats the assignment does not loop.
  if (Checked == m_shown) return;
  m_shown = Checked;
  {
    const QSignalBlocker block(m_button);
    m_button->setChecked(m_shown);
  }
  // Runs before OnClick, so a radio button's handler already finds its neighbours unchecked.
  checked_changed();
  platform::fire(OnClick, this);
}

void TCheckBox::set_from_user(bool on) {
  // Qt has toggled the widget before clicked arrives. For a radio button the mark is put back;
  // Checked still holds true, so there is nothing to report.
  if (!on && dynamic_cast<TRadioButton*>(this)) {   // a radio button is not unchecked by a click
    const QSignalBlocker block(m_button);
    m_button->setChecked(true);
    return;
  }
  // The widget already shows the new state, so only the property and m_shown have to follow it.
  Checked.set_quietly(on);
  m_shown = on;
  checked_changed();
  platform::fire(OnClick, this);
}

TRadioButton::TRadioButton(TComponent* AOwner) : TCheckBox(AOwner, true) {}

void TRadioButton::checked_changed() {
  TWinControl* p = Parent;
  // The group is the radio buttons directly on the same parent. Unchecking one, or having no
  // parent, leaves the others as they are.
  if (!Checked || !p) return;
  for (int i = 0; i < p->ControlCount(); ++i) {
    auto* other = dynamic_cast<TRadioButton*>(p->Controls(i));
    if (!other || other == this || !other->Checked) continue;
    // Property, m_shown and widget are cleared together and without OnClick. If m_shown stayed
    // true, checking that button again from the program would look like no change.
    other->Checked.set_quietly(false);
    other->m_shown = false;
    const QSignalBlocker block(other->m_button);
    other->m_button->setChecked(false);
  }
}

// ---- TComboBox

namespace {
// The box keeps its own keys: Up, Down and the pages pick an item, F4 and Alt+Up or Alt+Down
// open the list. Its line acts only on the keys an edit line acts on, and Enter puts nothing
// into the list: the items are the program's.
class ComboHost : public platform::Host<QComboBox> {
protected:
  void keyPressEvent(QKeyEvent* e) override {
    if (isEditable() && !list_key(e)) {
      const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
      // Qt offers an ignored key event to the parent widget, so Enter can still be handled outside
      // the box.
      if (enter || !platform::edit_takes_key(platform::EditKind::Line, e)) return e->ignore();
    }
    Host::keyPressEvent(e);
  }

private:
  static bool list_key(const QKeyEvent* e) {
    // Arrows on the numeric keypad carry this modifier; without removing it they would not count
    // as plain arrows.
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    switch (e->key()) {
      case Qt::Key_Up:
      case Qt::Key_Down: return mods == Qt::NoModifier || mods == Qt::AltModifier;
      case Qt::Key_PageUp:
      case Qt::Key_PageDown:
      case Qt::Key_F4: return mods == Qt::NoModifier;
      default: return false;
    }
  }
};
}  // namespace

TComboBox::TComboBox(TComponent* AOwner) : TWinControl(AOwner), Items(new TMirroredStrings()) {
  Width.set_quietly(145);
  Height.set_quietly(21);
  Color.set_quietly(clWindow);
  TabStop.set_quietly(true);
  auto* w = new ComboHost();
  w->pass_mouse_to_qt = true;
  w->setEditable(true);
  m_combo = w;
  auto* items = static_cast<TMirroredStrings*>(Items);
  // Items holds the strings and the widget a copy at the same indexes. These four handlers repeat
  // each change in the widget, with its signals blocked so that edits by the program raise no
  // events.
  items->on_put = [this](int i, const AnsiString& text) {
    const QSignalBlocker block(m_combo);
    m_combo->setItemText(i, platform::to_qstring(text));
  };
  items->on_insert = [this](int i, const AnsiString& text) {
    const QSignalBlocker block(m_combo);
    m_combo->insertItem(i, platform::to_qstring(text));
    // Qt selects the first item put into an empty box, which would write it into the edit line;
    // index -1 undoes that.
    if (m_combo->isEditable()) m_combo->setCurrentIndex(-1);
  };
  items->on_delete = [this](int i) {
    const QSignalBlocker block(m_combo);
    m_combo->removeItem(i);
  };
  items->on_clear = [this] {
    const QSignalBlocker block(m_combo);
    m_combo->clear();
  };
  Style.on_set([this] {
    const QSignalBlocker block(m_combo);
    // Turning editing off makes Qt delete the line edit, which is why lineEdit() is tested for
    // null below.
    m_combo->setEditable(Style != csDropDownList);
  });
  DropDownCount.on_set([this] { m_combo->setMaxVisibleItems(std::max(1, int(DropDownCount))); });
  // Qt emits activated when the user picks an item, not when the program sets the index. OnChange
  // comes before OnSelect.
  QObject::connect(w, qOverload<int>(&QComboBox::activated), [this](int) {
    platform::fire(OnChange, this);
    platform::fire(OnSelect, this);
  });
  QObject::connect(w, &QComboBox::editTextChanged, [this](const QString&) {
    // Text set by the program emits this signal too. m_syncing rules out set_text, and the focus
    // test rules out changes made while the user is elsewhere.
    if (!m_syncing && m_combo->lineEdit() && m_combo->lineEdit()->hasFocus()) platform::fire(OnChange, this);
  });
  attach(w);
}

TComboBox::~TComboBox() { delete Items; }

int TComboBox::item_index() const { return m_combo->currentIndex(); }

void TComboBox::set_item_index(int i) {
  const QSignalBlocker block(m_combo);
  // An index outside the list means no selection: with 3 items, both 3 and -1 give -1.
  m_combo->setCurrentIndex(i < 0 || i >= Items->GetCount() ? -1 : i);
}

AnsiString TComboBox::text() const {
  if (m_combo->isEditable()) return platform::from_qstring(m_combo->currentText());
  const int i = m_combo->currentIndex();
  // Taken from Items rather than the widget, so the string comes back without a trip through
  // QString.
  return i < 0 ? AnsiString() : Items->Get(i);
}

void TComboBox::set_text(const AnsiString& t) {
  m_syncing = true;
  if (m_combo->isEditable()) {
    // Signals are not blocked here; m_syncing is what keeps this change from firing OnChange.
    m_combo->setEditText(platform::to_qstring(t));
  } else {
    const QSignalBlocker block(m_combo);
    m_combo->setCurrentIndex(Items->IndexOf(t));
  }
  m_syncing = false;
}

void TComboBox::Clear() {
  Items->Clear();
  // Emptying the list does not cover text typed by the user, so the line is cleared separately.
  set_text(AnsiString());
}

// ---- TListBox and TFileListBox

TListBox::TListBox(TComponent* AOwner) : TWinControl(AOwner), Items(new TMirroredStrings()) {
  Width.set_quietly(121);
  Height.set_quietly(97);
  Color.set_quietly(clWindow);
  TabStop.set_quietly(true);
  auto* w = new platform::Host<QListWidget>();
  w->pass_mouse_to_qt = true;
  m_list = w;
  auto* items = static_cast<TMirroredStrings*>(Items);
  items->on_put = [this](int i, const AnsiString& text) { m_list->item(i)->setText(platform::to_qstring(text)); };
  items->on_insert = [this](int i, const AnsiString& text) {
    const QSignalBlocker block(m_list);
    m_list->insertItem(i, platform::to_qstring(text));
  };
  items->on_delete = [this](int i) {
    const QSignalBlocker block(m_list);
    // takeItem hands the item over to the caller, so it has to be deleted here.
    delete m_list->takeItem(i);
  };
  items->on_clear = [this] {
    const QSignalBlocker block(m_list);
    m_list->clear();
  };
  // Follows the current row, so arrow keys fire OnClick as well, while a second click on the
  // current row does not.
  QObject::connect(w, &QListWidget::currentRowChanged, [this](int) { platform::fire(OnClick, this); });
  attach(w);
}

TListBox::~TListBox() { delete Items; }

int TListBox::item_index() const { return m_list->currentRow(); }

void TListBox::set_item_index(int i) {
  const QSignalBlocker block(m_list);
  m_list->setCurrentRow(i < 0 || i >= Items->GetCount() ? -1 : i);
}

TFileListBox::TFileListBox(TComponent* AOwner) : TListBox(AOwner) {
  Directory.on_set([this] { Update(); });
  Mask.on_set([this] { Update(); });
}

void TFileListBox::Update() {
  // Cleared first, so an empty Directory leaves an empty list.
  Items->Clear();
  if (Directory->IsEmpty()) return;
  QDir dir(platform::to_qstring(Directory));
  // "*.bmp; *.jpg" becomes two filters once the spaces are trimmed. An empty Mask gives no
  // filters, and QDir then lists every file.
  QStringList filters = platform::to_qstring(Mask).split(QChar(';'), Qt::SkipEmptyParts);
  for (QString& f : filters) f = f.trimmed();
  const QStringList names = dir.entryList(filters, QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
  for (const QString& n : names) Items->Add(platform::from_qstring(n));
}

AnsiString TFileListBox::file_name() const {
  const int i = ItemIndex;
  if (i < 0) return AnsiString();
  AnsiString folder = Directory;
  // AnsiString counts from 1, so Length() is the last character. "/tmp" gains a slash, "/" does
  // not get a second one.
  if (!folder.IsEmpty() && folder[folder.Length()] != '/') folder += "/";
  return folder + Items->Get(i);
}
