// TRichEdit: a multi-line text field with per-character colour and font.
// Text uses CR LF between lines; SelStart counts one position per line break.
// OnChange fires on every change of the text, by the user or by code.
#pragma once
#include "platform/controls.h"
#include "platform/std_controls.h"
#include "platform/strings.h"

#include <string>
#include <vector>

class QTextEdit;
class TBitmap;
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
  int charset() const;
  void set_charset(const int& c);

public:
  explicit TTextAttributes(TRichEdit* owner) : m_owner(owner) {}
  TTextAttributes(const TTextAttributes&) = delete;
  platform::Property<TTextAttributes, TColor, &TTextAttributes::color, &TTextAttributes::set_color> Color{this};
  platform::Property<TTextAttributes, AnsiString, &TTextAttributes::name, &TTextAttributes::set_name> Name{this};
  platform::Property<TTextAttributes, int, &TTextAttributes::size, &TTextAttributes::set_size> Size{this};
  platform::Property<TTextAttributes, int, &TTextAttributes::height, &TTextAttributes::set_height> Height{this};
  platform::Property<TTextAttributes, TFontStyles, &TTextAttributes::style, &TTextAttributes::set_style> Style{this};
  // The character set's number (code_pages.h); the text itself is Unicode, the set decides how
  // its bytes are read and written in rich-text files.
  platform::Property<TTextAttributes, int, &TTextAttributes::charset, &TTextAttributes::set_charset> Charset{this};
  // Takes name, size, style, colour and character set of a font.
  void Assign(const TFont* f);
private:
  TRichEdit* m_owner;
};

// The alignment of the paragraph holding the selection's start; assigning sets every paragraph
// the selection touches.
class TParaAttributes {
  TAlignment alignment() const;
  void set_alignment(const TAlignment& a);

public:
  explicit TParaAttributes(TRichEdit* owner) : m_owner(owner) {}
  TParaAttributes(const TParaAttributes&) = delete;
  platform::Property<TParaAttributes, TAlignment, &TParaAttributes::alignment, &TParaAttributes::set_alignment>
      Alignment{this};
private:
  TRichEdit* m_owner;
};

enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

// A run of characters to format, in the edit's positions (one per line break).
struct TTextRun {
  int start = 0;
  int length = 0;
  TColor color = clBlack;
  bool bold = false;
};
using TResizeRequestEvent = std::function<void(TObject* Sender, TRect& Rect)>;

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
  TParaAttributes* const Paragraph;
  platform::Field<bool> ReadOnly{false}, WordWrap{true}, PlainText{false}, HideSelection{true};
  platform::Field<TScrollStyle> ScrollBars{ssNone};
  platform::Field<int> MaxLength{0};
  TNotifyEvent OnChange, OnSelectionChange;
  // Whenever the size of the whole content changes: Rect is (0, 0, content width, content height).
  TResizeRequestEvent OnResizeRequest;

  void Clear();
  void SelectAll();
  void CopyToClipboard();
  void CutToClipboard();
  void PasteFromClipboard();
  void Undo();
  // Superscript and subscript, the edit's own operations (its Ctrl+Shift+= and Ctrl+=): the
  // selection becomes raised (lowered), or normal again when its first character already is;
  // with nothing selected they switch what is typed next.
  void ToggleSuperscript();
  // The font of text without a font of its own and of what is typed into an empty edit; the
  // characters keep their formats (setting Font instead gives every character that font).
  void SetDefaultFont(const AnsiString& name, int charset);
  void ToggleSubscript();
  // Client position of the character at index (the text length gives the place after the last
  // character); scrolled content gives negative coordinates.
  TPoint PosFromChar(int index) const;
  int ContentHeight() const;
  int GetTextLen() const;   // characters, one for each line break
  // Gives the whole text the default font, black and no style, then each run its colour (bold
  // runs stay black). Text, caret, selection and scroll position stay as they were, and
  // OnChange and OnSelectionChange do not fire.
  void FormatRuns(const std::vector<TTextRun>& runs);
  // The caret's column (X) and line (Y), both from 0.
  TPoint CaretPos() const;
  // Draws the whole text, unscrolled, into bitmap with its top left at (0, 0), at screen
  // resolution and never anti-aliased: only pixels of the characters' own colours change. Returns
  // the number of characters.
  int RenderToBitmap(TBitmap* bitmap);
  // Rich text files: RTF bytes replace the content with their formats; bytes that do not begin
  // as RTF load as plain text in code page 1251. RTF that cannot be read returns false with the
  // reason and leaves the content as it was.
  bool LoadRichText(const std::string& bytes, std::string* error = nullptr);
  std::string RichText() const;   // the whole content as RTF
  QTextEdit* editor() const { return m_edit; }   // for the platform
  // After the window's own handlers, a rich (not plain-text) edit that may be edited takes its
  // format keys: Ctrl+L, Ctrl+E and Ctrl+R align the paragraph left, centred and right,
  // Ctrl+Shift+= and Ctrl+= toggle superscript and subscript.
  void key_down(WORD& key, TShiftState s) override;
protected:
  void apply_font() override;
  void apply_color() override;
};
