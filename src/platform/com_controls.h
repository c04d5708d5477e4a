// Status bar, page control, progress bar and track bar.
#pragma once
#include "platform/controls.h"
#include "platform/std_controls.h"

class QTabWidget;
class QProgressBar;
class QSlider;
class TStatusBar;
class TPageControl;

class TStatusPanel {
public:
  explicit TStatusPanel(TStatusBar* owner);
  platform::Field<AnsiString> Text;
  platform::Field<int> Width{50};
  platform::Field<TAlignment> Alignment{taLeftJustify};
};

class TStatusPanels {
public:
  explicit TStatusPanels(TStatusBar* owner) : m_owner(owner) {}
  ~TStatusPanels();
  TStatusPanels(const TStatusPanels&) = delete;
  ItemList<TStatusPanel> Items;
  int Count() const { return Items.Count(); }
  TStatusPanel* Add();
  void Clear();
private:
  TStatusBar* m_owner;
};

// A status bar of fixed-width panels (the last one takes the rest); it sits at the bottom of
// its parent (Align alBottom). With SimplePanel it shows SimpleText alone.
class TStatusBar : public TWinControl {
public:
  explicit TStatusBar(TComponent* AOwner);
  ~TStatusBar() override;
  TStatusPanels* const Panels;
  platform::Field<bool> SimplePanel{false};
  platform::Field<AnsiString> SimpleText;
  void panels_changed() { update_widget(); }
protected:
  bool paints_itself() const override { return true; }
  void paint(QPainter& p) override;
};

// One page of a page control: created with the page control as owner (or PageControl set).
class TTabSheet : public TWinControl {
public:
  explicit TTabSheet(TComponent* AOwner);
  ~TTabSheet() override;
  platform::Field<AnsiString> Caption;
  platform::Field<bool> TabVisible{true};
  platform::Field<TPageControl*> PageControl{nullptr};
  int PageIndex() const;
protected:
  void apply_parent() override;
  void apply_bounds() override {}    // the page control places and shows its pages
  void apply_visible() override {}
};

// Pages with tabs. ActivePage/ActivePageIndex assigned from code fire nothing; the user's
// choice of a tab fires OnChange.
class TPageControl : public TWinControl {
  int active_index() const;
  void set_active_index(int i);
  TTabSheet* active_page() const;
  void set_active_page(TTabSheet* const& p);

public:
  explicit TPageControl(TComponent* AOwner);
  ~TPageControl() override;
  ItemList<TTabSheet> Pages;
  int PageCount() const { return Pages.Count(); }
  platform::Property<TPageControl, int, &TPageControl::active_index, &TPageControl::set_active_index> ActivePageIndex{this};
  platform::Property<TPageControl, TTabSheet*, &TPageControl::active_page, &TPageControl::set_active_page> ActivePage{this};
  TNotifyEvent OnChange;

  void insert_sheet(TTabSheet* sheet);
  void remove_sheet(TTabSheet* sheet);
  void sheet_changed(TTabSheet* sheet);
private:
  QTabWidget* m_tabs;
  bool m_syncing = false;
};

class TProgressBar : public TWinControl {
public:
  explicit TProgressBar(TComponent* AOwner);
  platform::Field<int> Min{0}, Max{100}, Position{0};
private:
  void apply();
  QProgressBar* m_bar;
};

enum TTrackBarOrientation { trHorizontal, trVertical };
// A slider. OnChange fires whenever Position changes, by the user or by code.
class TTrackBar : public TWinControl {
public:
  explicit TTrackBar(TComponent* AOwner);
  platform::Field<int> Min{0}, Max{10}, Position{0}, Frequency{1}, LineSize{1}, PageSize{2};
  platform::Field<TTrackBarOrientation> Orientation{trHorizontal};
  TNotifyEvent OnChange;
private:
  void apply();
  QSlider* m_slider;
  int m_reported = 0;
};
