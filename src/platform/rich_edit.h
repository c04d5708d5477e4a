// TRichEdit: a multi-line text field with per-character colour and font.
// Text uses CR LF between lines; SelStart counts one position per line break.
// OnChange fires on every change of the text, by the user or by code.
#pragma once
#include "platform/controls.h"
#include "platform/strings.h"

class QTextEdit;
class TRichEdit;

// The character format of the selection (its first character), or of what is typed next when
// nothing is selected; assigning applies to the selection.
class TTextAttributes {
  TColor color() const;
  void set_color(const TColor& c);
  AnsiString name() const;
  void set_name(const AnsiString& n);
  int size() const;
  void set_size(const int& s);
  int height() const;
  void set_height(const int& h);
  TFontStyles style() const;
  void set_style(const TFontStyles& s);

public:
  explicit TTextAttributes(TRichEdit* owner) : m_owner(owner) {}
  TTextAttributes(const TTextAttributes&) = delete;
  platform::Property<TTextAttributes, TColor, &TTextAttributes::color, &TTextAttributes::set_color> Color{this};
  platform::Property<TTextAttributes, AnsiString, &TTextAttributes::name, &TTextAttributes::set_name> Name{this};
  platform::Property<TTextAttributes, int, &TTextAttributes::size, &TTextAttributes::set_size> Size{this};
  platform::Property<TTextAttributes, int, &TTextAttributes::height, &TTextAttributes::set_height> Height{this};
  platform::Property<TTextAttributes, TFontStyles, &TTextAttributes::style, &TTextAttributes::set_style> Style{this};
  // Takes name, size, style and colour of a font.
  void Assign(const TFont* f);
private:
  TRichEdit* m_owner;
};

enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

class TRichEdit : public TWinControl {
  QTextEdit* m_edit;
  AnsiString text() const;
  void set_text(const AnsiString& t);
  int sel_start() const;
  void set_sel_start(const int& v);
  int sel_length() const;
  void set_sel_length(const int& v);
  AnsiString sel_text() const;
  void set_sel_text(const AnsiString& t);

public:
  explicit TRichEdit(TComponent* AOwner);
  ~TRichEdit() override;
  platform::Property<TRichEdit, AnsiString, &TRichEdit::text, &TRichEdit::set_text> Text{this};
  TStrings* const Lines;
  platform::Property<TRichEdit, int, &TRichEdit::sel_start, &TRichEdit::set_sel_start> SelStart{this};
  platform::Property<TRichEdit, int, &TRichEdit::sel_length, &TRichEdit::set_sel_length> SelLength{this};
  platform::Property<TRichEdit, AnsiString, &TRichEdit::sel_text, &TRichEdit::set_sel_text> SelText{this};
  TTextAttributes* const SelAttributes;
  platform::Field<bool> ReadOnly{false}, WordWrap{true}, PlainText{false}, HideSelection{true};
  platform::Field<TScrollStyle> ScrollBars{ssNone};
  platform::Field<int> MaxLength{0};
  TNotifyEvent OnChange, OnSelectionChange;

  void Clear();
  void SelectAll();
  void CopyToClipboard();
  void CutToClipboard();
  void PasteFromClipboard();
  void Undo();
  QTextEdit* editor() const { return m_edit; }   // for the platform
protected:
  void apply_font() override;
  void apply_color() override;
};
