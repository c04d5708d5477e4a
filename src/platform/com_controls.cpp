// Status bar, page control, progress bar and track bar.
#include "platform/com_controls.h"

#include <QProgressBar>
#include <QSignalBlocker>
#include <QCoreApplication>
#include <QEvent>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>

#include "platform/qt_bridge.h"

// ---- TStatusBar

TStatusPanel::TStatusPanel(TStatusBar* owner) {
  // Each change repaints the whole bar, because a new width also moves the panels to the right.
  Text.on_set([owner] { owner->panels_changed(); });
  Width.on_set([owner] { owner->panels_changed(); });
  Alignment.on_set([owner] { owner->panels_changed(); });
}

TStatusPanels::~TStatusPanels() { Clear(); }

TStatusPanel* TStatusPanels::Add() {
  auto* p = new TStatusPanel(m_owner);
  Items.items().push_back(p);
  m_owner->panels_changed();
  return p;
}

void TStatusPanels::Clear() {
  for (TStatusPanel* p : Items) delete p;
  Items.items().clear();
}

TStatusBar::TStatusBar(TComponent* AOwner) : TWinControl(AOwner), Panels(new TStatusPanels(this)) {
  // Set quietly because there is no widget yet; attach() hands the bounds over.
  Height.set_quietly(19);
  SimplePanel.on_set([this] { update_widget(); });
  SimpleText.on_set([this] { update_widget(); });
  auto* w = new platform::Host<QWidget>();
  w->setFocusPolicy(Qt::NoFocus);
  attach(w);
  // Assigned after attach() has set Parent, so that the parent is there to lay the bar out at its
  // bottom edge.
  Align = alBottom;
}

TStatusBar::~TStatusBar() { delete Panels; }

void TStatusBar::paint(QPainter& p) {
  p.fillRect(m_widget->rect(), platform::to_qcolor(Color));
  p.setFont(m_widget->font());
  const QColor text = platform::to_qcolor(Font->Color), edge = platform::to_qcolor(clBtnShadow);
  auto cell = [&](const QRect& r, const AnsiString& s, TAlignment a) {
    p.setPen(edge);
    // A one pixel pen draws an outline one pixel wider and higher than its rectangle, hence the
    // -1.
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.setPen(text);
    const int h = a == taCenter ? Qt::AlignHCenter : a == taRightJustify ? Qt::AlignRight : Qt::AlignLeft;
    p.drawText(r.adjusted(3, 0, -3, 0), h | Qt::AlignVCenter | Qt::TextSingleLine, platform::to_qstring(s));
  };
  if (SimplePanel) {
    cell(m_widget->rect().adjusted(0, 2, 0, 0), SimpleText, taLeftJustify);
    return;
  }
  int x = 0;
  for (int i = 0; i < Panels->Count(); ++i) {
    TStatusPanel* sp = Panels->Items[i];
    const bool last = i == Panels->Count() - 1;
    // With widths 50, 100 and 50 on a bar 300 wide, the last panel starts at 150 and gets 150. On
    // a bar 120 wide the rest would be -30, so it keeps its own 50 and runs off the edge.
    const int w = last ? std::max(int(sp->Width), Width - x) : int(sp->Width);
    cell(QRect(x, 2, w - 2, Height - 2), sp->Text, sp->Alignment);
    x += w;
  }
}

// ---- TTabSheet and TPageControl

TTabSheet::TTabSheet(TComponent* AOwner) : TWinControl(AOwner) {
  Caption.on_set([this] {
    if (TPageControl* pc = PageControl) pc->sheet_changed(this);
  });
  TabVisible.on_set([this] {
    if (TPageControl* pc = PageControl) pc->sheet_changed(this);
  });
  // Goes through Parent, so that both ways of joining end in apply_parent(), which sets
  // PageControl back quietly and so starts no loop.
  PageControl.on_set([this] { Parent = PageControl.get(); });
  auto* w = new platform::Host<QWidget>();
  w->setFocusPolicy(Qt::NoFocus);
  attach(w);
}

// A page that goes leaves its page control quietly: that is no choice of a tab, and the window
// the handler belongs to may be half gone already.
TTabSheet::~TTabSheet() {
  // When the page control itself is being destroyed, its own part is gone before its owned pages
  // are deleted. The cast then gives null, and its page list and tab widget are not touched.
  if (auto* pc = dynamic_cast<TPageControl*>(m_joined)) pc->remove_sheet(this);
}

void TTabSheet::apply_parent() {
  // Parent already holds the new value here; m_joined still names the page control to leave.
  if (TPageControl* old = dynamic_cast<TPageControl*>(m_joined)) old->remove_sheet(this);
  auto* pc = dynamic_cast<TPageControl*>(Parent.get());
  PageControl.set_quietly(pc);
  if (!pc) {
    TWinControl::apply_parent();
    return;
  }
  // The widget is not given a parent here, as addTab() in insert_sheet() moves it into the tab
  // widget.
  if (m_joined) m_joined->remove_child(this);
  m_joined = pc;
  pc->add_child(this);
  pc->insert_sheet(this);
}

int TTabSheet::PageIndex() const {
  TPageControl* pc = PageControl;
  if (!pc) return -1;
  for (int i = 0; i < pc->PageCount(); ++i) {
    if (pc->Pages[i] == this) return i;
  }
  return -1;
}

TPageControl::TPageControl(TComponent* AOwner) : TWinControl(AOwner) {
  Width.set_quietly(289);
  Height.set_quietly(193);
  auto* w = new platform::Host<QTabWidget>();
  w->pass_mouse_to_qt = true;
  m_tabs = w;
  // Qt sends this signal for changes made by code too: the first addTab() makes that tab current.
  // m_syncing keeps those from OnChange.
  QObject::connect(w, &QTabWidget::currentChanged, [this](int) {
    if (!m_syncing) platform::fire(OnChange, this);
  });
  attach(w);
}

// Its pages go after it: their tabs are taken out first, quietly.
TPageControl::~TPageControl() {
  // The flag stays set, since clear() may change the current tab. clear() does not delete the page
  // widgets; they stay with their sheets.
  m_syncing = true;
  m_tabs->clear();
}

void TPageControl::insert_sheet(TTabSheet* sheet) {
  m_syncing = true;
  // Appended to both lists, so that one index means the same page in Pages and in the tab widget;
  // active_page() relies on this.
  Pages.items().push_back(sheet);
  m_tabs->addTab(sheet->widget(), platform::to_qstring(sheet->Caption));
  m_tabs->setTabVisible(m_tabs->indexOf(sheet->widget()), sheet->TabVisible);
  m_syncing = false;
}

void TPageControl::remove_sheet(TTabSheet* sheet) {
  m_syncing = true;
  std::erase(Pages.items(), sheet);
  const int i = m_tabs->indexOf(sheet->widget());
  if (i >= 0) m_tabs->removeTab(i);
  m_syncing = false;
}

void TPageControl::sheet_changed(TTabSheet* sheet) {
  const int i = m_tabs->indexOf(sheet->widget());
  // A sheet without a tab needs nothing: insert_sheet() reads its caption and visibility when it
  // joins.
  if (i < 0) return;
  // Hiding the current tab makes Qt choose another, which must not look like the user's choice.
  m_syncing = true;
  m_tabs->setTabText(i, platform::to_qstring(sheet->Caption));
  m_tabs->setTabVisible(i, sheet->TabVisible);
  // The tab bar keeps the text sizes it measured until its font changes: a caption measured
  // before the page control got its font kept that width (a language switch cut the longer
  // captions). It measures them all again.
  QEvent font_change(QEvent::FontChange);
  QCoreApplication::sendEvent(m_tabs->tabBar(), &font_change);
  m_syncing = false;
}

int TPageControl::active_index() const { return m_tabs->currentIndex(); }

void TPageControl::set_active_index(int i) {
  m_syncing = true;
  m_tabs->setCurrentIndex(i);
  m_syncing = false;
}

TTabSheet* TPageControl::active_page() const {
  const int i = m_tabs->currentIndex();
  return i < 0 || i >= Pages.Count() ? nullptr : Pages[i];
}

// A null page, or one that lies on another page control, gives -1, which names no tab.
void TPageControl::set_active_page(TTabSheet* const& p) { set_active_index(p ? m_tabs->indexOf(p->widget()) : -1); }

// ---- TProgressBar and TTrackBar

TProgressBar::TProgressBar(TComponent* AOwner) : TWinControl(AOwner) {
  Width.set_quietly(150);
  Height.set_quietly(16);
  auto* w = new platform::Host<QProgressBar>();
  w->setTextVisible(false);
  m_bar = w;
  Min.on_set([this] { apply(); });
  Max.on_set([this] { apply(); });
  Position.on_set([this] { apply(); });
  attach(w);
  apply();
}

void TProgressBar::apply() {
  // If Max is below Min the range shrinks to Min alone: 50 and 20 give 50 to 50. std::clamp below
  // needs the same ordered pair.
  m_bar->setRange(Min, std::max(int(Min), int(Max)));
  // Clamped first because QProgressBar ignores a value outside its range. A Position of 150 set
  // while Max is 100 becomes 100 and stays so when Max grows later, so set the range before
  // Position. The quiet set keeps apply() from calling itself.
  Position.set_quietly(std::clamp(int(Position), int(Min), std::max(int(Min), int(Max))));
  m_bar->setValue(Position);
}

TTrackBar::TTrackBar(TComponent* AOwner) : TWinControl(AOwner) {
  Width.set_quietly(150);
  Height.set_quietly(45);
  auto* w = new platform::Host<QSlider>(Qt::Horizontal);
  w->pass_mouse_to_qt = true;
  w->setTickPosition(QSlider::TicksBelow);
  m_slider = w;
  for (auto* f : {&Min, &Max, &Position, &Frequency, &LineSize, &PageSize}) f->on_set([this] { apply(); });
  Orientation.on_set([this] { m_slider->setOrientation(Orientation == trHorizontal ? Qt::Horizontal : Qt::Vertical); });
  QObject::connect(w, &QSlider::valueChanged, [this](int v) {
    Position.set_quietly(v);
    if (v == m_reported) return;
    // Stored before the handler runs, so a handler that assigns the same Position again does not
    // fire OnChange once more.
    m_reported = v;
    platform::fire(OnChange, this);
  });
  attach(w);
  apply();
}

void TTrackBar::apply() {
  {
    // If setRange() clips the old value, its signal would overwrite Position and fire OnChange
    // before the wanted value is set.
    const QSignalBlocker block(m_slider);
    m_slider->setRange(Min, std::max(int(Min), int(Max)));
    m_slider->setTickInterval(std::max(1, int(Frequency)));
    m_slider->setSingleStep(std::max(1, int(LineSize)));
    m_slider->setPageStep(std::max(1, int(PageSize)));
    m_slider->setValue(Position);
  }
  // The slider's clipped value is read back. With a range of 0 to 10, a Position of 15 becomes 10
  // and fires OnChange once; assigning 12 next gives 10 again and fires nothing.
  const int v = m_slider->value();
  Position.set_quietly(v);
  if (v != m_reported) {
    m_reported = v;
    platform::fire(OnChange, this);
  }
}
