#include "support/caption_fit.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QRect>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <typeinfo>

#include "platform/com_controls.h"
#include "platform/forms.h"
#include "platform/image.h"
#include "platform/qt_bridge.h"
#include "platform/scrolling.h"
#include "platform/std_controls.h"

namespace support {
namespace {
// A line's descent and leading may run a pixel or two past a tight box without losing a letter.
constexpr int kVerticalSlack = 2;
// Pictures up to this size beside or inside a captioned control are its icons.
constexpr int kIconSize = 64;
// A check box's or radio button's caption ends at least this far from the control after it in
// its row (as far as it starts from its own box): closer, it reads as that control's.
constexpr int kSideGap = 6;
// A caption keeps at least this many blank pixels from an icon of its own control: closer, the
// two run together.
constexpr int kIconGap = 2;

bool shown_in_window(const TControl* c) {
  for (; c && !dynamic_cast<const TForm*>(c); c = c->Parent)
    if (!c->Visible) return false;
  return c != nullptr;
}

QRect client_rect(const TWinControl* p) {
  if (auto* f = dynamic_cast<const TForm*>(p)) return QRect(0, 0, f->ClientWidth, f->ClientHeight);
  return QRect(0, 0, p->Width, p->Height);
}

bool fits_in(const QRect& room, const QRect& text) {
  return text.left() >= room.left() && text.right() <= room.right() && text.top() >= room.top() - kVerticalSlack &&
         text.bottom() <= room.bottom() + kVerticalSlack;
}

QString shown_text(QString s) {
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return s;
}

int align_flags(TAlignment a) {
  return a == taRightJustify ? Qt::AlignRight : a == taCenter ? Qt::AlignHCenter : Qt::AlignLeft;
}

struct Measured {
  QString text;
  QRect room;   // where the control may draw it, in its own coordinates
  QRect text_rect;
};

// The room a control gives its caption and the rectangle the caption takes, as its painting lays
// them out; false for controls without a caption.
bool measure(const TControl* c, Measured& m) {
  const QWidget* w = c->widget();
  if (!w) return false;
  const QFontMetrics fm(w->font());
  const QRect whole(0, 0, c->Width, c->Height);
  if (auto* l = dynamic_cast<const TLabel*>(c)) {
    m.text = shown_text(platform::to_qstring(l->Caption, l->Font->Charset));
    int flags = align_flags(l->Alignment);
    flags |= l->Layout == tlCenter ? Qt::AlignVCenter : l->Layout == tlBottom ? Qt::AlignBottom : Qt::AlignTop;
    if (l->WordWrap) flags |= Qt::TextWordWrap;
    m.room = whole;
    m.text_rect = fm.boundingRect(whole, flags, m.text);
  } else if (auto* p = dynamic_cast<const TPanel*>(c)) {
    m.text = platform::to_qstring(p->Caption);
    QRect r = whole;
    for (TBevelCut cut : {p->BevelOuter.get(), p->BevelInner.get()})
      if (cut != bvNone) r.adjust(p->BevelWidth, p->BevelWidth, -p->BevelWidth, -p->BevelWidth);
    const int inset = 2 * p->BevelWidth;
    if (p->WordWrap || p->CaptionIndent > 0)
      r = r.adjusted(std::max(inset, int(p->CaptionIndent)), p->WordWrap ? inset : 0, -inset, p->WordWrap ? -inset : 0);
    m.room = r;
    m.text_rect = fm.boundingRect(r, align_flags(p->Alignment) | Qt::AlignVCenter |
                                         (p->WordWrap ? Qt::TextWordWrap : Qt::TextSingleLine),
                                  m.text);
  } else if (dynamic_cast<const TCheckBox*>(c) || dynamic_cast<const TButton*>(c)) {
    auto* b = qobject_cast<const QAbstractButton*>(w);
    if (!b) return false;
    m.text = b->text();
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.rect = whole;
    opt.text = m.text;
    const bool radio = dynamic_cast<const TRadioButton*>(c) != nullptr;
    const QStyle::SubElement part = dynamic_cast<const TButton*>(c) ? QStyle::SE_PushButtonContents
                                    : radio                         ? QStyle::SE_RadioButtonContents
                                                                    : QStyle::SE_CheckBoxContents;
    m.room = b->style()->subElementRect(part, &opt, b);
    const int align = part == QStyle::SE_PushButtonContents ? Qt::AlignHCenter : Qt::AlignLeft;
    m.text_rect = fm.boundingRect(m.room, align | Qt::AlignVCenter, m.text);
  } else {
    return false;
  }
  return !m.text.trimmed().isEmpty();
}

bool is_icon(const TControl* c) {
  return dynamic_cast<const TImage*>(c) && shown_in_window(c) && c->Width <= kIconSize && c->Height <= kIconSize;
}

QRect bounds(const TControl* c) { return QRect(c->Left, c->Top, c->Width, c->Height); }

bool cyrillic(const QString& s) {
  for (const QChar ch : s)
    if (ch.unicode() >= 0x0400 && ch.unicode() <= 0x04FF) return true;
  return false;
}

// Captions that are English texts of the program's tables (not also Russian ones), shown in
// Russian: set in English and left so, as a text set at run time that a language switch passed
// over.
bool english_text(const QString& s, const std::set<std::string>* english) {
  return english && english->count(s.trimmed().toStdString()) > 0;
}

void check(const TControl* c, const std::string& form, bool english, const std::set<std::string>* english_texts,
           std::vector<CaptionFault>& out) {
  Measured m;
  if (!shown_in_window(c) || !measure(c, m)) return;
  const auto fault = [&](const char* what) {
    const auto box = [](const QRect& r) {
      return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
             std::to_string(r.height());
    };
    out.push_back({form, m.text.toStdString(), what,
                   "at " + box(bounds(c)) + ", text " + box(m.text_rect) + " in room " + box(m.room)});
  };
  if (english && cyrillic(m.text)) fault("Russian in English");
  if (!english && english_text(m.text, english_texts)) fault("English in Russian");
  if (!fits_in(m.room, m.text_rect)) fault("cut");
  const QRect in_parent = m.text_rect.translated(c->Left, c->Top);
  TWinControl* parent = c->Parent;
  if (!parent) return;
  // A scroll box's area scrolls; a page's size is its page control's.
  if (!dynamic_cast<TScrollBox*>(parent) && !dynamic_cast<TTabSheet*>(parent) &&
      !fits_in(client_rect(parent), in_parent))
    fault("outside its parent");
  for (int i = 0; i < parent->ControlCount(); ++i) {
    const TControl* s = parent->Controls(i);
    // A picture under the whole control is its background, not an icon beside it.
    if (s != c && is_icon(s) && bounds(s).intersects(in_parent) && !bounds(s).contains(bounds(c))) {
      fault("covered by a picture");
      break;
    }
  }
  for (int i = 0; i < parent->ControlCount(); ++i) {
    const TControl* s = parent->Controls(i);
    Measured other;
    if (s != c && shown_in_window(s) && measure(s, other) &&
        other.text_rect.translated(s->Left, s->Top).intersects(in_parent)) {
      fault("runs into another caption");
      break;
    }
  }
  if (dynamic_cast<const TCheckBox*>(c))
    for (int i = 0; i < parent->ControlCount(); ++i) {
      const TControl* s = parent->Controls(i);
      const QRect b = bounds(s);
      const bool after_in_row = b.left() > in_parent.left() && b.top() <= in_parent.bottom() && b.bottom() >= in_parent.top();
      if (s != c && shown_in_window(s) && after_in_row && b.left() < in_parent.right() + 1 + kSideGap) {
        fault("runs into the control beside it");
        break;
      }
    }
  // A label's text over part of a button beside it hides the button's edge or covers it.
  if (dynamic_cast<const TLabel*>(c))
    for (int i = 0; i < parent->ControlCount(); ++i) {
      const auto* s = dynamic_cast<const TPanel*>(parent->Controls(i));
      if (s && shown_in_window(s) && bounds(s).intersects(in_parent) && !bounds(s).contains(in_parent)) {
        fault("runs over a button");
        break;
      }
    }
  if (auto* own = dynamic_cast<const TWinControl*>(c))
    for (int i = 0; i < own->ControlCount(); ++i) {
      if (!is_icon(own->Controls(i))) continue;
      const QRect icon = bounds(own->Controls(i));
      if (icon.intersects(m.text_rect)) {
        fault("covered by a picture");
        break;
      }
      if (icon.adjusted(-kIconGap, 0, kIconGap, 0).intersects(m.text_rect)) {
        fault("touches its picture");
        break;
      }
    }
}

// The tabs of a page control: each caption within the room its tab gives the text, in the
// language of the window.
void check_tabs(const TPageControl* pc, const std::string& form, bool english,
                const std::set<std::string>* english_texts, std::vector<CaptionFault>& out) {
  auto* pages = qobject_cast<const QTabWidget*>(pc->widget());
  if (!pages || !shown_in_window(pc)) return;
  const QTabBar* bar = pages->tabBar();
  for (int i = 0; i < bar->count(); ++i) {
    if (!bar->isTabVisible(i)) continue;
    QStyleOptionTab opt;
    opt.initFrom(bar);
    opt.shape = bar->shape();
    opt.rect = bar->tabRect(i);
    opt.text = bar->tabText(i);
    const QRect room = bar->style()->subElementRect(QStyle::SE_TabBarTabText, &opt, bar);
    const QRect text = QFontMetrics(bar->font()).boundingRect(room, Qt::AlignCenter | Qt::TextShowMnemonic, opt.text);
    const auto fault = [&](const char* what) {
      out.push_back({form, opt.text.toStdString(), what,
                     "tab " + std::to_string(i) + ", text " + std::to_string(text.width()) + " wide in room " +
                         std::to_string(room.width())});
    };
    if (text.width() > room.width()) fault("cut");
    if (english && cyrillic(opt.text)) fault("Russian in English");
    if (!english && english_text(opt.text, english_texts)) fault("English in Russian");
  }
}

void walk(const TControl* c, const std::string& form, bool english, const std::set<std::string>* english_texts,
          std::vector<CaptionFault>& out) {
  check(c, form, english, english_texts, out);
  if (auto* pc = dynamic_cast<const TPageControl*>(c)) check_tabs(pc, form, english, english_texts, out);
  if (auto* w = dynamic_cast<const TWinControl*>(c))
    for (int i = 0; i < w->ControlCount(); ++i) walk(w->Controls(i), form, english, english_texts, out);
}
}  // namespace

namespace {
void size_faults_in(const TWinControl* parent, const std::string& form, int min_points,
                    std::vector<CaptionFault>& out) {
  std::vector<const TPanel*> buttons;
  for (int i = 0; i < parent->ControlCount(); ++i) {
    const TControl* c = parent->Controls(i);
    auto* p = dynamic_cast<const TPanel*>(c);
    if (p && shown_in_window(p) && !AnsiString(p->Caption).Trim().IsEmpty()) buttons.push_back(p);
    if (auto* w = dynamic_cast<const TWinControl*>(c)) size_faults_in(w, form, min_points, out);
  }
  const auto caption = [](const TPanel* p) { return platform::to_qstring(p->Caption).toStdString(); };
  for (const TPanel* p : buttons)
    if (p->Font->Size < min_points)
      out.push_back({form, caption(p), "under " + std::to_string(min_points) + " points",
                     "at " + std::to_string(p->Left) + "," + std::to_string(p->Top) + ", " +
                         std::to_string(int(p->Font->Size)) + " points"});
  // A row: the buttons whose heights overlap, joined one by one.
  std::vector<int> row(buttons.size());
  for (std::size_t i = 0; i < buttons.size(); ++i) row[i] = int(i);
  const auto overlap = [](const TPanel* a, const TPanel* b) {
    return a->Top < b->Top + b->Height && b->Top < a->Top + a->Height;
  };
  for (std::size_t i = 0; i < buttons.size(); ++i)
    for (std::size_t j = 0; j < i; ++j)
      if (overlap(buttons[i], buttons[j]) && row[i] != row[j]) {
        const int from = row[i], to = row[j];
        for (int& r : row)
          if (r == from) r = to;
      }
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    if (row[i] != int(i)) continue;
    std::string captions, sizes;
    std::set<int> seen;
    for (std::size_t j = 0; j < buttons.size(); ++j)
      if (row[j] == int(i)) {
        captions += (captions.empty() ? "" : " | ") + caption(buttons[j]);
        sizes += (sizes.empty() ? "" : " ") + std::to_string(int(buttons[j]->Font->Size));
        seen.insert(buttons[j]->Font->Size);
      }
    if (seen.size() > 1) out.push_back({form, captions, "sizes differ in a row", "points " + sizes});
  }
}
}  // namespace

std::vector<CaptionFault> button_size_faults(TForm* form, int min_points) {
  std::vector<CaptionFault> out;
  size_faults_in(form, form_class(form), min_points, out);
  return out;
}

std::string form_class(const TForm* form) {
  const char* mangled = typeid(*form).name();
  int status = 0;
  const std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(mangled);
}

std::vector<CaptionFault> caption_faults(TForm* form, bool english, const std::set<std::string>* english_texts) {
  std::vector<CaptionFault> out;
  const std::string name = form_class(form);
  for (int i = 0; i < form->ControlCount(); ++i) walk(form->Controls(i), name, english, english_texts, out);
  return out;
}
}  // namespace support
