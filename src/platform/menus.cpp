// Menu items, main menus and pop-up menus over QMenu.
#include "platform/menus.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QFont>
#include <QActionGroup>
#include <QApplication>
#include <QCursor>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QKeySequence>
#include <QMenu>
#include <QLayout>
#include <QMenuBar>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>

#include <algorithm>

#include "platform/base/window_rules.h"
#include "platform/image_list.h"
#include "platform/modal_script.h"
#include "platform/qt_bridge.h"

namespace {
QString shortcut_text(TShortCut sc) {
  if (sc == 0) return {};
  QString s;
  if (sc & scCtrl) s += QStringLiteral("Ctrl+");
  if (sc & scShift) s += QStringLiteral("Shift+");
  if (sc & scAlt) s += QStringLiteral("Alt+");
  const WORD key = WORD(sc & 0xFF);
  if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) s += QChar(key);
  else if (key >= VK_F1 && key <= VK_F1 + 23) s += QStringLiteral("F%1").arg(key - VK_F1 + 1);
  else {
    switch (key) {
      case VK_RETURN: s += QStringLiteral("Enter"); break;
      case VK_ESCAPE: s += QStringLiteral("Esc"); break;
      case VK_SPACE: s += QStringLiteral("Space"); break;
      case VK_DELETE: s += QStringLiteral("Del"); break;
      case VK_INSERT: s += QStringLiteral("Ins"); break;
      case VK_BACK: s += QStringLiteral("Backspace"); break;
      case VK_TAB: s += QStringLiteral("Tab"); break;
      case VK_LEFT: s += QStringLiteral("Left"); break;
      case VK_RIGHT: s += QStringLiteral("Right"); break;
      case VK_UP: s += QStringLiteral("Up"); break;
      case VK_DOWN: s += QStringLiteral("Down"); break;
      case VK_HOME: s += QStringLiteral("Home"); break;
      case VK_END: s += QStringLiteral("End"); break;
      case VK_PRIOR: s += QStringLiteral("PgUp"); break;
      case VK_NEXT: s += QStringLiteral("PgDn"); break;
      case VK_OEM_MINUS: case VK_SUBTRACT: s += QChar('-'); break;
      case VK_OEM_PLUS: case VK_ADD: s += QChar('+'); break;
      case VK_OEM_COMMA: s += QChar(','); break;
      case VK_OEM_PERIOD: case VK_DECIMAL: s += QChar('.'); break;
      case VK_OEM_2: case VK_DIVIDE: s += QChar('/'); break;
      case VK_MULTIPLY: s += QChar('*'); break;
      default: s += QStringLiteral("#%1").arg(key); break;
    }
  }
  return s;
}
}  // namespace

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner) {}

TMenuItem::~TMenuItem() {
  if (m_parent) std::erase(m_parent->Items.items(), this);
  for (TMenuItem* c : Items) c->m_parent = nullptr;
}

int TMenuItem::MenuIndex() const {
  if (!m_parent) return -1;
  const auto& v = m_parent->Items.items();
  return int(std::find(v.begin(), v.end(), this) - v.begin());
}

void TMenuItem::Add(TMenuItem* item) { Insert(Count(), item); }

void TMenuItem::Insert(int index, TMenuItem* item) {
  if (item->m_parent) item->m_parent->Remove(item);
  auto& v = Items.items();
  index = std::clamp(index, 0, int(v.size()));
  v.insert(v.begin() + index, item);
  item->m_parent = this;
}

void TMenuItem::Delete(int index) {
  TMenuItem* item = Items[index];
  Remove(item);
  delete item;
}

void TMenuItem::Remove(TMenuItem* item) {
  std::erase(Items.items(), item);
  item->m_parent = nullptr;
}

void TMenuItem::Clear() {
  while (Count() > 0) Delete(Count() - 1);
}

void TMenuItem::Click() {
  if (RadioItem && m_parent) {
    for (TMenuItem* sib : m_parent->Items) {
      if (sib != this && sib->RadioItem && sib->GroupIndex == GroupIndex) sib->Checked = false;
    }
    Checked = true;
  }
  platform::fire(OnClick, this);
}

TMenuItem* TMenuItem::FindShortCut(TShortCut sc) {
  if (!Enabled) return nullptr;
  if (ShortCut == sc && sc != 0 && m_parent) return this;
  for (TMenuItem* c : Items) {
    if (TMenuItem* hit = c->FindShortCut(sc)) return hit;
  }
  return nullptr;
}

namespace {
// Menus show their items' pictures at the image lists' 32 by 32 pixels, where styles draw menu
// icons at 16; every row takes the height of a row with a picture, so rows with and without
// one line up.
constexpr int kMenuIcon = 32;
constexpr int kKeyGapLetters = 3;
class MenuStyle final : public QProxyStyle {
public:
  int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
    if (metric == PM_SmallIconSize && qobject_cast<const QMenu*>(widget)) return kMenuIcon;
    return QProxyStyle::pixelMetric(metric, option, widget);
  }
  QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                         const QWidget* widget) const override {
    QSize s = QProxyStyle::sizeFromContents(type, option, size, widget);
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (type == CT_MenuItem && item && item->menuItemType != QStyleOptionMenuItem::Separator &&
        qobject_cast<const QMenu*>(widget)) {
      s.setHeight(std::max(s.height(), kMenuIcon + 4));
      // Mended: the key column began a space after the longest caption, so that a menu whose
      // longest item carries the only key ("Open file in Oxa browser Ctrl+Shift+B") showed the
      // key as part of the caption. The row leaves room for a gap as wide as three letters.
      if (item->text.contains(QLatin1Char('\t'))) s.rwidth() += kKeyGapLetters * item->fontMetrics.averageCharWidth();
    }
    return s;
  }
};

QStyle* menu_style() {
  static MenuStyle* style = [] {
    auto* s = new MenuStyle();
    s->setParent(qApp);
    return s;
  }();
  return style;
}

QIcon icon_of(const TImageList* list, int index) {
  if (!list || index < 0 || index >= list->Count) return {};
  QImage img(list->Width, list->Height, QImage::Format_ARGB32);
  for (int y = 0; y < img.height(); ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(img.scanLine(y));
    for (int x = 0; x < img.width(); ++x) row[x] = list->opaque(index, x, y) ? (list->pixel(index, x, y) | 0xFF000000u) : 0u;
  }
  return QIcon(QPixmap::fromImage(img));
}
}  // namespace

void TMenuItem::fill_qmenu(QMenu* menu) {
  if (menu->style() != menu_style()) menu->setStyle(menu_style());
  menu->clear();
  for (QMenu* sub : menu->findChildren<QMenu*>(Qt::FindDirectChildrenOnly)) sub->deleteLater();
  const TMenuItem* root = this;
  while (root->m_parent) root = root->m_parent;
  const TImageList* images = root->m_menu ? root->m_menu->Images : nullptr;
  std::map<int, QActionGroup*> groups;
  for (TMenuItem* item : Items) {
    if (!item->Visible) continue;
    if (item->Caption.get() == "-") {
      menu->addSeparator();
      continue;
    }
    QString text = platform::to_qstring(item->Caption);
    if (item->ShortCut != 0) text += QChar('\t') + shortcut_text(item->ShortCut);
    QAction* act;
    if (item->Count() > 0) {
      QMenu* sub = menu->addMenu(text);
      item->fill_qmenu(sub);
      act = sub->menuAction();
    } else {
      act = menu->addAction(text);
      QObject::connect(act, &QAction::triggered, [item] { item->Click(); });
    }
    act->setEnabled(item->Enabled);
    if (item->Default) {
      QFont bold = act->font();
      bold.setBold(true);
      act->setFont(bold);
    }
    if (images && item->ImageIndex >= 0) act->setIcon(icon_of(images, item->ImageIndex));
    if (item->Checked || item->RadioItem) {
      act->setCheckable(true);
      act->setChecked(item->Checked);
    }
    if (item->RadioItem) {
      QActionGroup*& g = groups[item->GroupIndex];
      if (!g) g = new QActionGroup(menu);
      g->addAction(act);
    }
  }
}

TMenu::TMenu(TComponent* AOwner) : TComponent(AOwner), Items(new TMenuItem(nullptr)) { Items->m_menu = this; }

TMenu::~TMenu() { delete Items; }

bool TMenu::IsShortCut(TShortCut sc) {
  TMenuItem* item = Items->FindShortCut(sc);
  if (!item) return false;
  item->Click();
  return true;
}

TMainMenu::TMainMenu(TComponent* AOwner) : TMenu(AOwner) {}

void TMainMenu::attach_bar(QMenuBar* bar) { m_bar = bar; }

void TMainMenu::Rebuild() {
  if (!m_bar) return;
  m_bar->clear();
  bool any = false;
  for (TMenuItem* top : Items->Items) {
    if (!top->Visible) continue;
    any = true;
    if (top->Count() == 0) {
      QAction* act = m_bar->addAction(platform::to_qstring(top->Caption));
      act->setEnabled(top->Enabled);
      QObject::connect(act, &QAction::triggered, [top] { top->Click(); });
      continue;
    }
    QMenu* m = m_bar->addMenu(platform::to_qstring(top->Caption));
    m->setStyle(menu_style());
    m->setEnabled(top->Enabled);
    // Filled at every opening, and only then: marks, captions and states set by code since are
    // shown, and a bar rebuilt often (each language switch) makes its hundreds of items once
    // they are looked at.
    QObject::connect(m, &QMenu::aboutToShow, m, [top, m] { top->fill_qmenu(m); });
  }
  if (m_bar->isHidden() == !any) return;
  m_bar->setVisible(any);
  // The window keeps its size and its client area takes what the bar leaves, at once: the form
  // counts its sizes from the client area, and a change of its border or size asked before the
  // layout caught up would take the bar's height from the window.
  if (QLayout* layout = m_bar->parentWidget() ? m_bar->parentWidget()->layout() : nullptr) layout->activate();
}

bool TMainMenu::bar_shown() const { return m_bar && !m_bar->isHidden() && m_bar->isVisible(); }

bool TMainMenu::open_title(QAction* title) {
  if (!title || !title->isEnabled() || !title->isVisible()) return false;
  m_bar->setActiveAction(title);
  QMenu* menu = title->menu();
  if (!menu) return true;   // a title without items is only made current: Enter runs it
  for (QAction* a : menu->actions()) {   // filled as it showed
    if (a->isSeparator() || !a->isEnabled() || !a->isVisible()) continue;
    menu->setActiveAction(a);
    break;
  }
  return true;
}

bool TMainMenu::open_bar() {
  if (!bar_shown()) return false;
  for (QAction* title : m_bar->actions()) {
    if (title->menu() && title->isEnabled() && title->isVisible()) return open_title(title);
  }
  return false;
}

bool TMainMenu::open_by_mnemonic(WORD vk) {
  if (!bar_shown() || vk == 0) return false;
  for (QAction* title : m_bar->actions()) {
    if (platform::mnemonic_key(platform::from_qstring(title->text()).str()) == vk) return open_title(title);
  }
  return false;
}

// Escape as the bar takes it: nothing current, the bar back to rest.
void TMainMenu::leave_bar() {
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QCoreApplication::sendEvent(m_bar, &escape);
}

bool TMainMenu::title_key(WORD vk) {
  if (!bar_shown() || QApplication::activePopupWidget()) return false;
  QAction* title = m_bar->activeAction();
  if (!title || title->menu() || !title->isEnabled()) return false;
  // The pointer resting on it only lights it: the keys stay the window's then.
  if (m_bar->actionGeometry(title).contains(m_bar->mapFromGlobal(QCursor::pos()))) return false;
  switch (vk) {
    case VK_RETURN:
    case VK_SPACE:
    case VK_DOWN:
      leave_bar();
      title->trigger();
      return true;
    case VK_LEFT:
    case VK_RIGHT: {
      const QList<QAction*> titles = m_bar->actions();
      const int n = int(titles.size());
      const int at = int(titles.indexOf(title));
      for (int step = 1; step < n; ++step) {
        QAction* next = titles[((vk == VK_RIGHT ? at + step : at - step) % n + n) % n];
        if (next->isVisible() && next->isEnabled() && !next->isSeparator()) return open_title(next);
      }
      return true;
    }
    case VK_ESCAPE:
      leave_bar();
      return true;
    default:
      return false;
  }
}

TPopupMenu::TPopupMenu(TComponent* AOwner) : TMenu(AOwner) {}

void TPopupMenu::Popup(int X, int Y) {
  platform::fire(OnPopup, this);
  if (std::optional<platform::ModalAnswer> a = platform::take_modal_answer()) {
    if (a->unanswered) {
      std::string what = "pop-up menu";
      for (int i = 0; i < Items->Count(); ++i)
        what += (i ? ", \"" : ": \"") + Items->Items[i]->Caption->ToUtf8() + "\"";
      platform::report_unanswered_modal(what);
    }
    if (a->action) platform::guarded(a->action, this);
    return;
  }
  QMenu menu;
  Items->fill_qmenu(&menu);
  menu.exec(QPoint(X, Y));
}
