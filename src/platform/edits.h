// One-line edit fields: TEdit and the spin field TSpinEdit.
// OnChange fires whenever the text changes, by the user or by code (Text or Value assigned a
// different text); assigning the same text fires nothing.
#pragma once
#include "platform/controls.h"

class QLineEdit;

class TEdit : public TWinControl {
  int sel_start() const;
  int sel_length() const;
  void set_sel_start(int v);
  void set_sel_length(int v);

public:
  explicit TEdit(TComponent* AOwner);
  platform::Field<AnsiString> Text;
  platform::Field<bool> ReadOnly{false};
  platform::Field<int> MaxLength{0};   // 0: no limit
  TNotifyEvent OnChange;
  void Clear() { Text = AnsiString(); }
  void SelectAll();
  void focus_from_keyboard() override;   // selects the whole text, as Tab does
  // Set: the left click that gives the field the focus selects the whole text at its release (a
  // drag keeps the range it chose); a click into the focused field places the caret as usual.
  platform::Field<bool> SelectOnClick{false};
  platform::Property<TEdit, int, &TEdit::sel_start, &TEdit::set_sel_start> SelStart{this};
  platform::Property<TEdit, int, &TEdit::sel_length, &TEdit::set_sel_length> SelLength{this};
protected:
  struct NoWidget {};
  TEdit(TComponent* AOwner, NoWidget);   // for fields that build their own widget
  QLineEdit* m_edit = nullptr;
  AnsiString m_reported;   // the text OnChange last reported
  void text_from_widget();
  void apply_text();
  void mouse_down(TMouseButton b, TShiftState s, int x, int y, bool dbl) override;
  void mouse_up(TMouseButton b, TShiftState s, int x, int y) override;
  bool m_focus_by_click = false;   // the focus came with the press under way
  bool m_select_at_release = false;
};

// A whole-number field with up and down buttons (Up/Down keys and the wheel step too).
// Limits: when MaxValue differs from MinValue, setting Value clamps it to MinValue..MaxValue;
// reading Value gives the text's number clamped the same way, or MinValue when the text is
// not a whole number (empty, "-", letters). Text itself may hold anything the user typed.
class TSpinEdit : public TEdit {
  int value() const;
  void set_value(int v);

public:
  explicit TSpinEdit(TComponent* AOwner);
  platform::Field<int> MinValue{0}, MaxValue{0}, Increment{1};
  platform::Property<TSpinEdit, int, &TSpinEdit::value, &TSpinEdit::set_value> Value{this};
private:
  int check(long long v) const;
  void step(int direction);
};
