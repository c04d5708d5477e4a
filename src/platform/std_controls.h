// Panels, labels and the other simple controls. Assigning Caption, Color, Font or bounds
// from code fires no event; each class says where code fires OnChange or OnClick.
#pragma once
#include "platform/controls.h"
#include "platform/strings.h"

class QAbstractButton;
class QComboBox;
class QListWidget;

enum TAlignment { taLeftJustify, taRightJustify, taCenter };
enum TTextLayout { tlTop, tlCenter, tlBottom };
enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };

// A panel draws its colour, bevel and centred caption. Mouse events come in the order
// OnMouseDown, OnMouseUp, OnClick.
class TPanel : public TWinControl {
public:
  explicit TPanel(TComponent* AOwner);
  platform::Field<AnsiString> Caption;
  platform::Field<TAlignment> Alignment{taCenter};
  platform::Field<TBevelCut> BevelOuter{bvRaised}, BevelInner{bvNone};
  platform::Field<int> BevelWidth{1};
  // Breaks the caption between words within the bevels (one line when off). A CaptionIndent
  // keeps the caption, on one line or more, right of it and within the bevels.
  platform::Field<bool> WordWrap{false};
  platform::Field<int> CaptionIndent{0};
  // Where the caption is drawn, in the panel's own coordinates: within the bevels, and with
  // WordWrap or a CaptionIndent also clear of their edges and right of the indent.
  TRect caption_rect() const;
protected:
  bool paints_itself() const override { return true; }
  void paint(QPainter& p) override;
};

// A label: its caption drawn in its font; AutoSize makes the bounds follow the text.
class TLabel : public TControl {
public:
  explicit TLabel(TComponent* AOwner);
  platform::Field<AnsiString> Caption;
  platform::Field<bool> AutoSize{true}, Transparent{false}, WordWrap{false};
  platform::Field<TAlignment> Alignment{taLeftJustify};
  platform::Field<TTextLayout> Layout{tlTop};
protected:
  bool paints_itself() const override { return true; }
  void paint(QPainter& p) override;
  void apply_font() override;
  void apply_color() override;
  void apply_held() override;
private:
  void fit();
  bool m_fit_waits = false;
};

namespace platform {
// The width of text on one line in the font control c draws its caption in (what it shows).
int caption_text_width(const TControl* c, const AnsiString& text);
}  // namespace platform

enum TShapeType { stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle };

// A shape drawn with its pen and brush; assigning Brush->Color and the like redraws it.
class TShape : public TControl {
public:
  explicit TShape(TComponent* AOwner);
  ~TShape() override;
  platform::Field<TShapeType> Shape{stRectangle};
  TControlPen* const Pen;
  TControlBrush* const Brush;
protected:
  bool paints_itself() const override { return true; }
  void paint(QPainter& p) override;
};

// A framed group with a caption; children lie inside it.
class TGroupBox : public TWinControl {
public:
  explicit TGroupBox(TComponent* AOwner);
  platform::Field<AnsiString> Caption;
protected:
  bool paints_itself() const override { return true; }
  void paint(QPainter& p) override;
};

// A push button: OnClick on the user's click (or Space when focused) and on Click() from code;
// then a non-zero ModalResult ends the modal form it lies on with that result.
class TButton : public TWinControl {
public:
  explicit TButton(TComponent* AOwner);
  platform::Field<AnsiString> Caption;
  platform::Field<int> ModalResult{0};
  // In a form that has them, Enter clicks the default button (or the focused button) and
  // Escape the cancel button, unless the focused control took the key.
  platform::Field<bool> Default{false}, Cancel{false};
  void Click() override;
protected:
  bool clicks_on_mouse_up() const override { return false; }
};
using TBitBtn = TButton;

// Check box and radio button. Checked assigned from code with a new value fires OnClick, as
// a user's click does; checking a radio button unchecks the other radio buttons of its parent
// (without their OnClick).
class TCheckBox : public TWinControl {
public:
  explicit TCheckBox(TComponent* AOwner);
  platform::Field<AnsiString> Caption;
  platform::Field<bool> Checked{false};
  // Breaks the caption into lines between words at the width it has when the caption is set.
  platform::Field<bool> WordWrap{false};
protected:
  TCheckBox(TComponent* AOwner, bool radio);
  void apply_caption();
  bool clicks_on_mouse_up() const override { return false; }
  void set_from_user(bool on);
  void apply_checked();
  virtual void checked_changed() {}
  QAbstractButton* m_button = nullptr;
  bool m_shown = false;   // the state last mirrored into the widget
};

class TRadioButton : public TCheckBox {
public:
  explicit TRadioButton(TComponent* AOwner);
protected:
  void checked_changed() override;
};

// A drop-down list. ItemIndex assigned from code fires nothing; the user's choice fires
// OnChange (and OnSelect). Style csDropDownList allows only the listed items.
enum TComboBoxStyle { csDropDown, csSimple, csDropDownList };
class TComboBox : public TWinControl {
  int item_index() const;
  void set_item_index(int i);
  AnsiString text() const;
  void set_text(const AnsiString& t);
public:
  explicit TComboBox(TComponent* AOwner);
  ~TComboBox() override;
  TStrings* const Items;
  platform::Property<TComboBox, int, &TComboBox::item_index, &TComboBox::set_item_index> ItemIndex{this};
  platform::Property<TComboBox, AnsiString, &TComboBox::text, &TComboBox::set_text> Text{this};
  platform::Field<TComboBoxStyle> Style{csDropDown};
  platform::Field<int> DropDownCount{8};
  TNotifyEvent OnChange, OnSelect;
  void Clear();
private:
  QComboBox* m_combo = nullptr;
  bool m_syncing = false;
};

// A list of lines. ItemIndex assigned from code fires nothing; the user's choice fires OnClick.
class TListBox : public TWinControl {
  int item_index() const;
  void set_item_index(int i);
public:
  explicit TListBox(TComponent* AOwner);
  ~TListBox() override;
  TStrings* const Items;
  platform::Property<TListBox, int, &TListBox::item_index, &TListBox::set_item_index> ItemIndex{this};
  void Clear() { Items->Clear(); }
protected:
  QListWidget* m_list = nullptr;
};

// The files of a folder matching Mask ("*.bmp;*.gif"; letters of any case), sorted by name
// without regard to case; Update re-reads the folder. Names are code page 1251.
class TFileListBox : public TListBox {
  AnsiString file_name() const;
public:
  explicit TFileListBox(TComponent* AOwner);
  platform::Field<AnsiString> Directory, Mask{AnsiString("*.*")};
  // The folder joined with the selected name, or empty.
  platform::ReadOnlyProperty<TFileListBox, AnsiString, &TFileListBox::file_name> FileName{this};
  void Update();
};

// The colour a control shows (its own, or its parent's while ParentColor is set).
inline TColor effective_color(const TControl* c) { return c->EffectiveColor(); }
