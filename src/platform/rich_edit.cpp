// TRichEdit over QTextEdit: the document holds the text and its formats.
#include "platform/rich_edit.h"

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>
#include <cmath>

#include "platform/bitmap.h"
#include "platform/edit_keys.h"
#include "platform/keyboard.h"
#include "platform/base/cp1251.h"
#include "platform/qt_bridge.h"
#include "platform/base/rtf.h"

namespace {
// Converts to bytes first and expands the breaks after, so each '\n' that Qt puts between
// paragraphs becomes CR LF: "a\nb" gives "a\r\nb". Letters outside code page 1251 have become '?'
// by then.
AnsiString with_crlf(const QString& s) {
  std::string bytes = platform::from_qstring(s).str();
  std::string out;
  out.reserve(bytes.size() + 16);
  for (char c : bytes) {
    if (c == '\n') out += "\r\n";
    else out += c;
  }
  return AnsiString(std::move(out));
}

// Accepts CR LF, a lone CR and a lone LF, each as one break, so "a\r\nb\rc" becomes "a\nb\nc".
// This keeps positions at one per line break, as SelStart counts them.
QString with_lf(const AnsiString& s) {
  std::string out;
  const std::string& in = s.str();
  for (std::size_t i = 0; i < in.size(); ++i) {
    if (in[i] == '\r') {
      out += '\n';
      // Skips the LF of a CR LF pair; without this the pair would make two breaks and an extra
      // empty line.
      if (i + 1 < in.size() && in[i + 1] == '\n') ++i;
    } else {
      out += in[i];
    }
  }
  return platform::to_qstring(AnsiString(std::move(out)));
}

// The document's paragraphs as lines.
class RichLines : public TStrings {
public:
  explicit RichLines(QTextEdit* edit) : m_edit(edit) {}
  int GetCount() const override {
    QTextDocument* d = m_edit->document();
    // A Qt document has at least one block even without text, so blockCount alone would report one
    // line for an empty edit.
    if (d->isEmpty()) return 0;
    return d->blockCount();
  }
  AnsiString Get(int index) const override { return platform::from_qstring(block(index).text()); }
  // The cursor starts at the block's start and selects up to, not over, its break; insertText then
  // replaces that selection, so the neighbouring lines stay separate.
  void Put(int index, const AnsiString& s) override {
    QTextCursor c(block(index));
    c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    c.insertText(platform::to_qstring(s));
  }
  // An index equal to the count appends. In the middle the new line goes in front of the old one
  // with a break after it: "X" at 1 in A, B goes to the start of B as "X\n" and gives A, X, B.
  void Insert(int index, const AnsiString& s) override {
    const int n = GetCount();
    if (index < 0 || index > n) throw EStringListError("List index out of bounds (" + IntToStr(index) + ")");
    QTextCursor c(m_edit->document());
    if (n == 0) {
      c.insertText(platform::to_qstring(s));
    } else if (index == n) {
      // The last block has no break after it, so an appended line brings its own in front.
      c.movePosition(QTextCursor::End);
      c.insertText(QStringLiteral("\n") + platform::to_qstring(s));
    } else {
      c.setPosition(block(index).position());
      c.insertText(platform::to_qstring(s) + QStringLiteral("\n"));
    }
  }
  // All the lines in one change: line by line, every insert changed the document and laid it out
  // again, and a long program took minutes. An empty edit takes them as its text, as assigning
  // Text does (no undo step of their own, and the document lays itself out as it is shown);
  // after text it has they are one step to undo.
  void AddStrings(const TStrings* other) override {
    const int n = other->GetCount();
    if (n == 0) return;
    const bool empty = GetCount() == 0;
    std::string joined;
    // This break ends the line already there: adding b and c after "a" inserts "\nb\nc", giving
    // three lines.
    if (!empty) joined += '\n';
    for (int i = 0; i < n; ++i) {
      if (i > 0) joined += '\n';
      joined += other->Get(i).str();
    }
    const QString text = platform::to_qstring(AnsiString(std::move(joined)));
    if (empty) {
      m_edit->document()->setPlainText(text);
      return;
    }
    QTextCursor c(m_edit->document());
    c.movePosition(QTextCursor::End);
    c.insertText(text);
  }
  // Removes the line together with one break, so that no empty line is left in its place. Deleting
  // the sole line just empties the document, after which GetCount gives 0.
  void Delete(int index) override {
    QTextBlock b = block(index);
    QTextCursor c(b);
    c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    if (b.next().isValid()) c.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    else if (b.previous().isValid()) {
      // The last line has no break of its own, so the one before it goes. A block's length
      // includes its break: with "ab" at position 0 and length 3, the selection starts at 0 + 3 -
      // 1 = 2 and takes "\ncd" with it.
      c.setPosition(b.previous().position() + b.previous().length() - 1);
      c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    }
    c.removeSelectedText();
  }
  void Clear() override { m_edit->clear(); }
  // Ends every line, the last included, with CR LF: lines a and b give "a\r\nb\r\n". The control's
  // Text has no such final break, so the two differ for the same content.
  AnsiString GetText() const override {
    if (GetCount() == 0) return AnsiString();
    AnsiString t = with_crlf(m_edit->toPlainText());
    t += "\r\n";
    return t;
  }
  // Drops one final break, the counterpart of the one GetText adds, so that text read and set
  // again keeps its line count. Just one goes: "a\r\n\r\n" still gives two lines, the second
  // empty.
  void SetText(const AnsiString& text) override {
    AnsiString t = text;
    if (t.Length() >= 2 && t[t.Length() - 1] == '\r' && t[t.Length()] == '\n') t.SetLength(t.Length() - 2);
    else if (t.Length() >= 1 && (t[t.Length()] == '\n' || t[t.Length()] == '\r')) t.SetLength(t.Length() - 1);
    m_edit->setPlainText(with_lf(t));
  }

private:
  // The range check behind Get, Put and Delete. It goes by GetCount, so in an empty edit even
  // index 0 throws, although Qt has a block there.
  QTextBlock block(int index) const {
    if (index < 0 || index >= GetCount()) throw EStringListError("List index out of bounds (" + IntToStr(index) + ")");
    return m_edit->document()->findBlockByNumber(index);
  }
  QTextEdit* m_edit;
};

// The source of every character attribute read here; the getters add the control's Font where the
// format lacks a property.
QTextCharFormat format_at_selection(QTextEdit* e) {
  QTextCursor c = e->textCursor();
  if (c.hasSelection()) {
    QTextCursor first(e->document());
    // A cursor's charFormat describes the character before it, hence the + 1: for a selection from
    // 4 to 9 the cursor stands at 5 and reads the character at 4.
    first.setPosition(c.selectionStart() + 1);
    return first.charFormat();
  }
  return e->currentCharFormat();
}

// Merging changes just the properties present in f. A setter therefore fills in its own property
// alone, and the rest of a mixed selection's formats survive.
void merge_into_selection(QTextEdit* e, const QTextCharFormat& f) { e->mergeCurrentCharFormat(f); }

// Where the character set's number lives in a character format, and the size in half points that
// a file or a point size gave (the pixel size shown is rounded from it).
constexpr int kCharsetProperty = QTextFormat::UserProperty + 1;
constexpr int kHalfPointsProperty = QTextFormat::UserProperty + 2;

// At 96 pixels an inch a half point is 96/144 of a pixel; adding 72 rounds to the nearest. 19 half
// points give (1824 + 72) / 144 = 13 pixels. The minimum of 1 keeps the pixel size valid for Qt.
int pixels_of_half_points(int hp) { return std::max(1, (hp * 96 + 72) / 144); }

// Every font of the control draws without anti-aliasing, on screen and into bitmaps alike, so
// that what is measured on screen is what is rendered.
QFont aliased(QFont f) {
  f.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::NoSubpixelAntialias));
  f.setHintingPreference(QFont::PreferFullHinting);
  f.setKerning(false);
  return f;
}

// The first selected character decides for the whole selection, so a mixed one ends up uniform.
// Switching from superscript to subscript takes one call, since the two are values of the same
// property.
void toggle_vertical(QTextEdit* e, QTextCharFormat::VerticalAlignment v) {
  const bool on = format_at_selection(e).verticalAlignment() == v;
  QTextCharFormat f;
  f.setVerticalAlignment(on ? QTextCharFormat::AlignNormal : v);
  e->mergeCurrentCharFormat(f);
}
}  // namespace

// ---- TTextAttributes

TColor TTextAttributes::color() const {
  const QTextCharFormat f = format_at_selection(m_owner->editor());
  // Text without a colour of its own has no foreground property, and its brush would not tell the
  // colour it is drawn in; the control's font colour answers instead.
  if (!f.hasProperty(QTextFormat::ForegroundBrush)) return m_owner->Font->Color;
  return platform::from_qcolor(f.foreground().color());
}
void TTextAttributes::set_color(const TColor& c) {
  QTextCharFormat f;
  f.setForeground(platform::to_qcolor(c));
  merge_into_selection(m_owner->editor(), f);
}
AnsiString TTextAttributes::name() const {
  const QTextCharFormat f = format_at_selection(m_owner->editor());
  const QStringList fam = f.fontFamilies().toStringList();
  return fam.isEmpty() ? AnsiString(m_owner->Font->Name) : platform::from_qstring(fam.front());
}
void TTextAttributes::set_name(const AnsiString& n) {
  QTextCharFormat f;
  f.setFontFamilies({platform::to_qstring(n)});
  merge_into_selection(m_owner->editor(), f);
}
int TTextAttributes::height() const {
  const QTextCharFormat f = format_at_selection(m_owner->editor());
  const int px = f.hasProperty(QTextFormat::FontPixelSize) ? f.intProperty(QTextFormat::FontPixelSize) : 0;
  // The stored size is a positive pixel count and is reported negative, the sign a font height has
  // when it measures the characters. set_height drops the sign, so 13 and -13 both read back as
  // -13.
  return px > 0 ? -px : int(m_owner->Font->Height);
}
void TTextAttributes::set_height(const int& h) {
  QTextCharFormat f;
  f.setProperty(QTextFormat::FontPixelSize, h < 0 ? -h : h);
  f.setProperty(kHalfPointsProperty, QVariant());
  merge_into_selection(m_owner->editor(), f);
}
// Pixels to points at 96 an inch, rounded: 13 pixels give (936 + 48) / 96 = 10.
int TTextAttributes::size() const { return (std::abs(height()) * 72 + 48) / 96; }
void TTextAttributes::set_size(const int& s) {
  QTextCharFormat f;
  // Points to pixels, rounded: 10 points give (960 + 36) / 72 = 13, which size() turns back into
  // 10. The exact value, 20 half points, is kept beside it for the RTF writer.
  f.setProperty(QTextFormat::FontPixelSize, (s * 96 + 36) / 72);
  f.setProperty(kHalfPointsProperty, 2 * s);
  merge_into_selection(m_owner->editor(), f);
}
TFontStyles TTextAttributes::style() const {
  const QTextCharFormat f = format_at_selection(m_owner->editor());
  TFontStyles st;
  if (f.fontWeight() >= QFont::Bold) st << fsBold;
  if (f.fontItalic()) st << fsItalic;
  if (f.fontUnderline()) st << fsUnderline;
  if (f.fontStrikeOut()) st << fsStrikeOut;
  return st;
}
void TTextAttributes::set_style(const TFontStyles& s) {
  QTextCharFormat f;
  // All four styles are set, the absent ones to off. Leaving one out of the merge would keep it on
  // in text that already had it.
  f.setFontWeight(s.Contains(fsBold) ? QFont::Bold : QFont::Normal);
  f.setFontItalic(s.Contains(fsItalic));
  f.setFontUnderline(s.Contains(fsUnderline));
  f.setFontStrikeOut(s.Contains(fsStrikeOut));
  merge_into_selection(m_owner->editor(), f);
}
int TTextAttributes::charset() const {
  const QTextCharFormat f = format_at_selection(m_owner->editor());
  return f.hasProperty(kCharsetProperty) ? f.intProperty(kCharsetProperty) : int(m_owner->Font->Charset);
}
void TTextAttributes::set_charset(const int& c) {
  QTextCharFormat f;
  // Qt draws nothing differently for this property; it travels with the characters so that
  // RichText can write their character set.
  f.setProperty(kCharsetProperty, c);
  merge_into_selection(m_owner->editor(), f);
}
// Five separate merges into the same selection. The size comes over as the font's height in
// pixels, and superscript or subscript is not touched.
void TTextAttributes::Assign(const TFont* font) {
  set_name(font->Name);
  set_height(font->Height);
  set_style(font->Style);
  set_color(font->Color);
  set_charset(font->Charset);
}

// ---- TParaAttributes

TAlignment TParaAttributes::alignment() const {
  const Qt::Alignment a = m_owner->editor()->textCursor().blockFormat().alignment();
  if (a & Qt::AlignHCenter) return taCenter;
  if (a & Qt::AlignRight) return taRightJustify;
  // Anything neither centred nor right, justified text included, reads as left.
  return taLeftJustify;
}
void TParaAttributes::set_alignment(const TAlignment& a) {
  QTextBlockFormat f;
  f.setAlignment(a == taCenter ? Qt::AlignHCenter : a == taRightJustify ? Qt::AlignRight : Qt::AlignLeft);
  // Merging keeps the paragraphs' other properties and reaches every block the selection touches,
  // or the caret's block when there is none.
  m_owner->editor()->textCursor().mergeBlockFormat(f);
}

// ---- TRichEdit

namespace {
// Every paste and drop comes through insertFromMimeData. Qt 6.4 reads the data's first format
// there without looking whether it has one: an empty clipboard (nothing owns it under X) crashed
// Ctrl+V. Data without formats holds nothing to insert. Of the keys, the edit acts only on those
// a rich edit acts on.
class TextEditHost : public platform::Host<QTextEdit> {
protected:
  void insertFromMimeData(const QMimeData* source) override {
    if (!source || source->formats().isEmpty()) return;
    QTextEdit::insertFromMimeData(source);
  }
  void keyPressEvent(QKeyEvent* e) override {
    // A refused key is left unaccepted, so Qt can offer it to the parent widget.
    if (!platform::edit_takes_key(platform::EditKind::Text, e)) return e->ignore();
    QTextEdit::keyPressEvent(e);
  }
};

QTextEdit* make_text_edit() {
  auto* w = new TextEditHost();
  // Host then calls QTextEdit's mouse handler before the control's own; without it a click would
  // neither place the caret nor select text.
  w->pass_mouse_to_qt = true;
  // Pasted and dropped text comes in plain and takes the format at the insertion point, not that
  // of its source.
  w->setAcceptRichText(false);
  return w;
}
}  // namespace

TRichEdit::TRichEdit(TComponent* AOwner)
    : TWinControl(AOwner),
      m_edit(make_text_edit()),
      Lines(new RichLines(m_edit)),
      SelAttributes(new TTextAttributes(this)),
      Paragraph(new TParaAttributes(this)) {
  platform::install_font_substitutions();
  m_edit->document()->setDefaultFont(aliased(m_edit->document()->defaultFont()));
  Width.set_quietly(185);
  Height.set_quietly(89);
  Color.set_quietly(clWindow);
  TabStop.set_quietly(true);
  ReadOnly.on_set([this] { m_edit->setReadOnly(ReadOnly); });
  WordWrap.on_set([this] { m_edit->setLineWrapMode(WordWrap ? QTextEdit::WidgetWidth : QTextEdit::NoWrap); });
  ScrollBars.on_set([this] {
    const bool h = ScrollBars == ssHorizontal || ScrollBars == ssBoth;
    const bool v = ScrollBars == ssVertical || ScrollBars == ssBoth;
    // An enabled bar still shows only when the content overflows; a disabled one stays hidden even
    // then.
    m_edit->setHorizontalScrollBarPolicy(h ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    m_edit->setVerticalScrollBarPolicy(v ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  });
  QObject::connect(m_edit, &QTextEdit::textChanged, [this] {
    // characterCount includes the final paragraph's separator, hence the - 1. A MaxLength of 0
    // means no limit.
    if (MaxLength > 0 && m_edit->document()->characterCount() - 1 > MaxLength) {
      QTextCursor c(m_edit->document());
      // The excess is cut from the end of the document, wherever the new text went in: with
      // MaxLength 10 and 12 characters, positions 10 to 12 go. The cut itself raises textChanged
      // again, and that inner call fires OnChange, so the outer one returns without firing.
      c.setPosition(MaxLength);
      c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
      c.removeSelectedText();
      return;
    }
    platform::fire(OnChange, this);
  });
  QObject::connect(m_edit, &QTextEdit::selectionChanged, [this] { platform::fire(OnSelectionChange, this); });
  QObject::connect(m_edit, &QTextEdit::cursorPositionChanged, [this] {
    // A caret moving without a selection raises no selectionChanged, so OnSelectionChange is fired
    // from here. With a selection the connection above reports it, and this test avoids a second
    // event.
    if (!m_edit->textCursor().hasSelection()) platform::fire(OnSelectionChange, this);
  });
  // The connection is to this document's layout object. Loading and assigning text refill the same
  // document, so it lasts; giving the edit another document or layout would silence
  // OnResizeRequest.
  QObject::connect(m_edit->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged,
                   [this](const QSizeF& size) {
                     // Rounded up, so that a content height of 20.2 asks for 21 pixels and the
                     // last row is not cut. The handler gets a local rectangle, and what it
                     // changes there is not read back.
                     TRect r(0, 0, int(std::ceil(size.width())), int(std::ceil(size.height())));
                     if (OnResizeRequest) platform::guarded([&] { OnResizeRequest(this, r); });
                   });
  attach(m_edit);
  m_edit->setLineWrapMode(QTextEdit::WidgetWidth);
}

TRichEdit::~TRichEdit() {
  delete Paragraph;
  delete SelAttributes;
  delete Lines;
}

// Sets the font in three places: the document's default, every existing character, and the format
// of what is typed next. The last is needed for an empty edit, which has no characters to merge
// into. Paragraph alignment and superscript or subscript are not in the merged format and survive.
void TRichEdit::apply_font() {
  TWinControl::apply_font();
  const QFont font = aliased(platform::to_qfont(*Font));
  m_edit->document()->setDefaultFont(font);
  QTextCharFormat f;
  f.setForeground(platform::to_qcolor(Font->Color));
  f.setFont(font);
  f.setProperty(kCharsetProperty, int(Font->Charset));
  QTextCursor c(m_edit->document());
  c.select(QTextCursor::Document);
  c.mergeCharFormat(f);
  m_edit->setCurrentCharFormat(f);
}

void TRichEdit::apply_color() {
  QPalette pal = m_edit->palette();
  // Base is the palette role a text edit fills its background with.
  pal.setColor(QPalette::Base, platform::to_qcolor(Color));
  m_edit->setPalette(pal);
}

AnsiString TRichEdit::text() const { return with_crlf(m_edit->toPlainText()); }
// A final break is kept and makes an empty last line, unlike in Lines, whose SetText drops one.
void TRichEdit::set_text(const AnsiString& t) { m_edit->setPlainText(with_lf(t)); }

int TRichEdit::sel_start() const { return m_edit->textCursor().selectionStart(); }
// Collapses the selection to a caret, so SelStart has to be set before SelLength.
void TRichEdit::set_sel_start(const int& v) {
  QTextCursor c = m_edit->textCursor();
  // Qt refuses positions outside the document; the highest valid one, after the last character, is
  // characterCount() - 1.
  c.setPosition(std::clamp(v, 0, m_edit->document()->characterCount() - 1));
  m_edit->setTextCursor(c);
}
int TRichEdit::sel_length() const {
  const QTextCursor c = m_edit->textCursor();
  return c.selectionEnd() - c.selectionStart();
}
void TRichEdit::set_sel_length(const int& v) {
  QTextCursor c = m_edit->textCursor();
  const int start = c.selectionStart();
  // Moves the anchor to the start as well, since a selection made backwards has its anchor at the
  // end. With start 4, length 100 and 10 characters, the selection becomes 4 to 10.
  c.setPosition(start);
  c.setPosition(std::clamp(start + v, 0, m_edit->document()->characterCount() - 1), QTextCursor::KeepAnchor);
  m_edit->setTextCursor(c);
}
AnsiString TRichEdit::sel_text() const {
  QString s = m_edit->textCursor().selectedText();
  // Qt marks paragraph breaks in selected text with U+2029, which code page 1251 lacks; they must
  // become '\n' before with_crlf can expand them.
  s.replace(QChar::ParagraphSeparator, QChar('\n'));
  return with_crlf(s);
}
// Inserting through a cursor with a selection replaces it; with none, the text goes in at the
// caret.
void TRichEdit::set_sel_text(const AnsiString& t) { m_edit->textCursor().insertText(with_lf(t)); }

void TRichEdit::Clear() { m_edit->clear(); }
void TRichEdit::SelectAll() { m_edit->selectAll(); }
void TRichEdit::CopyToClipboard() { m_edit->copy(); }
void TRichEdit::CutToClipboard() { m_edit->cut(); }
void TRichEdit::PasteFromClipboard() { m_edit->paste(); }
void TRichEdit::Undo() { m_edit->undo(); }

void TRichEdit::ToggleSuperscript() { toggle_vertical(m_edit, QTextCharFormat::AlignSuperScript); }
void TRichEdit::ToggleSubscript() { toggle_vertical(m_edit, QTextCharFormat::AlignSubScript); }

// The base call comes first and may clear the key, which means it has been dealt with. Ctrl with
// Alt is left alone, as AltGr can arrive as that pair when typing characters.
void TRichEdit::key_down(WORD& key, TShiftState s) {
  TWinControl::key_down(key, s);
  if (key == 0 || PlainText || ReadOnly || !s.Contains(ssCtrl) || s.Contains(ssAlt)) return;
  const bool shift = s.Contains(ssShift);
  if (key == VK_OEM_PLUS) {
    if (shift) ToggleSuperscript();
    else ToggleSubscript();
  } else if (!shift && (key == 'L' || key == 'E' || key == 'R')) {
    Paragraph->Alignment = key == 'L' ? taLeftJustify : key == 'E' ? taCenter : taRightJustify;
  } else {
    return;
  }
  // Marks the key as taken, in the same way the test above recognises; keys not handled here
  // return earlier with their value intact.
  key = 0;
}

TPoint TRichEdit::PosFromChar(int index) const {
  // A separate cursor, so that measuring does not move the user's caret or selection.
  QTextCursor c(m_edit->document());
  c.setPosition(std::clamp(index, 0, m_edit->document()->characterCount() - 1));
  const QRect r = m_edit->cursorRect(c);
  return TPoint(r.left(), r.top());
}

int TRichEdit::ContentHeight() const {
  return int(std::ceil(m_edit->document()->documentLayout()->documentSize().height()));
}

int TRichEdit::RenderToBitmap(TBitmap* bitmap) {
  QTextDocument* doc = m_edit->document();
  const int count = doc->characterCount() - 1;
  // Without a usable bitmap nothing is drawn, but the character count is still returned.
  if (!bitmap || bitmap->Width <= 0 || bitmap->Height <= 0) return count;
  const int w = bitmap->Width, h = bitmap->Height;
  // Drawn on a transparent layer first, so that ink can be told from background. The format is not
  // premultiplied: half-covered red stays 0x80FF0000 and yields full red below, where
  // premultiplied it would come out dark.
  QImage ink(w, h, QImage::Format_ARGB32);
  ink.fill(Qt::transparent);
  {
    // The painter lives in its own block so that it has finished before the pixels are read.
    QPainter p(&ink);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    QAbstractTextDocumentLayout::PaintContext ctx;
    // This colour serves characters without a foreground of their own; the others bring theirs.
    ctx.palette.setColor(QPalette::Text, platform::to_qcolor(Font->Color));
    ctx.clip = QRectF(0, 0, w, h);
    // Draws the layout as the edit has it, with lines wrapped to the edit's width and not the
    // bitmap's; what lies beyond the bitmap is cut off.
    doc->documentLayout()->draw(&p, ctx);
  }
  // Whatever the font engine does at the edges, a pixel is either ink in its full colour or left.
  for (int y = 0; y < h; ++y) {
    const auto* src = reinterpret_cast<const QRgb*>(ink.constScanLine(y));
    std::uint32_t* dst = bitmap->row32(y);
    // Alpha of 128 and more counts as ink and is copied without its alpha byte; below that the
    // bitmap's own pixel stays, so its background shows between the characters.
    for (int x = 0; x < w; ++x)
      if (qAlpha(src[x]) >= 128) dst[x] = src[x] & 0xFFFFFFu;
  }
  bitmap->changed();
  return count;
}

void TRichEdit::SetDefaultFont(const AnsiString& name, int charset) {
  // Starts from the current default font, so just the family changes and the size stays.
  QFont f = m_edit->document()->defaultFont();
  f.setFamilies({platform::to_qstring(name)});
  m_edit->document()->setDefaultFont(aliased(f));
  // Set quietly so that the change does not bring on apply_font, which would overwrite every
  // character's format. Font must still be updated, since the attribute getters and RichText fall
  // back on it.
  Font->Name.set_quietly(name);
  Font->Charset.set_quietly(charset);
}

int TRichEdit::GetTextLen() const { return m_edit->document()->characterCount() - 1; }

TPoint TRichEdit::CaretPos() const {
  const QTextCursor c = m_edit->textCursor();
  // Lines here are paragraphs, the same as the indexes of Lines; a wrapped paragraph counts once,
  // and the column runs on through its wrapped rows.
  return TPoint(c.positionInBlock(), c.blockNumber());
}

void TRichEdit::FormatRuns(const std::vector<TTextRun>& runs) {
  QTextDocument* doc = m_edit->document();
  // Also keeps the MaxLength check from running. The layout is another object and is not silenced,
  // so OnResizeRequest can still fire if the formats change the content's size.
  const QSignalBlocker quiet(m_edit);   // formats are no change of the text
  const int v = m_edit->verticalScrollBar()->value(), h = m_edit->horizontalScrollBar()->value();
  const QTextCursor caret = m_edit->textCursor();
  const int last = doc->characterCount() - 1;
  // Keeps the half-formatted states off the screen until all runs are in.
  m_edit->setUpdatesEnabled(false);
  // A text with nothing to undo (just opened or assigned) takes its formats without undo records:
  // some three a line, which for a long program came to hundreds of megabytes. With edits to undo
  // they are recorded as before, since switching the history off would drop them.
  const bool fresh = !doc->isUndoAvailable() && !doc->isRedoAvailable();
  if (fresh) doc->setUndoRedoEnabled(false);
  QTextCursor c(doc);
  // Groups all the merges into one change, so the document is laid out once and, where undo is
  // recorded, one step takes them all back.
  c.beginEditBlock();
  c.select(QTextCursor::Document);
  // Every property a run or an earlier pass may have set is named here, so old highlighting is
  // wiped before the new runs go on.
  QTextCharFormat base;
  base.setFont(doc->defaultFont());
  base.setForeground(QColor(0, 0, 0));
  base.setFontWeight(QFont::Normal);
  base.setFontItalic(false);
  base.setFontUnderline(false);
  base.setFontStrikeOut(false);
  c.mergeCharFormat(base);
  QTextCharFormat bold, colour;
  bold.setFontWeight(QFont::Bold);
  for (const TTextRun& r : runs) {
    // Both ends are clamped: in a text of 10 characters, a run from 8 of length 5 covers 8 to 10,
    // and one wholly outside becomes empty and is skipped.
    const int a = std::clamp(r.start, 0, last), b = std::clamp(r.start + r.length, 0, last);
    if (b <= a) continue;
    c.setPosition(a);
    c.setPosition(b, QTextCursor::KeepAnchor);
    // A bold run's colour is ignored. Runs are merged in order, so where a coloured and a bold one
    // overlap, both effects remain.
    if (r.bold) {
      c.mergeCharFormat(bold);
    } else {
      colour.setForeground(platform::to_qcolor(r.color));
      c.mergeCharFormat(colour);
    }
  }
  c.endEditBlock();
  if (fresh) doc->setUndoRedoEnabled(true);
  // The caret goes back before the scroll bars, because setting it can scroll the view to make it
  // visible.
  m_edit->setTextCursor(caret);
  m_edit->verticalScrollBar()->setValue(v);
  m_edit->horizontalScrollBar()->setValue(h);
  m_edit->setUpdatesEnabled(true);
  m_edit->viewport()->update();
}

namespace {
QTextCharFormat qformat_of(const rtf::CharFormat& r) {
  QTextCharFormat f;
  f.setFontFamilies({QString::fromUtf8(r.font)});
  f.setProperty(QTextFormat::FontPixelSize, pixels_of_half_points(r.half_points));
  // Keeps the file's exact size, which the rounded pixels cannot give back, for rtf_format_of.
  f.setProperty(kHalfPointsProperty, r.half_points);
  f.setFontWeight(r.bold ? QFont::Bold : QFont::Normal);
  f.setFontItalic(r.italic);
  f.setFontUnderline(r.underline);
  f.setFontStrikeOut(r.strike);
  // A run without a colour gets no foreground property, so it follows the control's text colour
  // and is saved again without one.
  if (r.has_colour) f.setForeground(platform::to_qcolor(TColor(r.colour)));
  f.setProperty(kCharsetProperty, r.charset);
  f.setVerticalAlignment(r.script == rtf::Script::super ? QTextCharFormat::AlignSuperScript
                         : r.script == rtf::Script::sub ? QTextCharFormat::AlignSubScript
                                                        : QTextCharFormat::AlignNormal);
  return f;
}

// The reverse of qformat_of; what the characters do not state themselves comes from base, the
// control's font.
rtf::CharFormat rtf_format_of(const QTextCharFormat& f, const TFont& base) {
  rtf::CharFormat r;
  const QStringList fam = f.fontFamilies().toStringList();
  r.font = fam.isEmpty() ? cp1251::to_utf8(base.Name.str()) : fam.front().toStdString();
  r.charset = f.hasProperty(kCharsetProperty) ? f.intProperty(kCharsetProperty) : base.Charset;
  const int px = f.hasProperty(QTextFormat::FontPixelSize) ? f.intProperty(QTextFormat::FontPixelSize)
                                                           : std::abs(int(base.Height));
  const int hp = f.hasProperty(kHalfPointsProperty) ? f.intProperty(kHalfPointsProperty) : 0;
  // The stored half points count only while they still match the pixel size. 19 shown as 13 pixels
  // stays 19, though 13 pixels alone would give 20; if the size has since become 16 pixels, the
  // result is (2304 + 48) / 96 = 24.
  r.half_points = hp > 0 && pixels_of_half_points(hp) == px ? hp : std::max(1, (px * 144 + 48) / 96);
  r.bold = f.fontWeight() >= QFont::Bold;
  r.italic = f.fontItalic();
  r.underline = f.fontUnderline();
  r.strike = f.fontStrikeOut();
  if (f.hasProperty(QTextFormat::ForegroundBrush)) {
    r.has_colour = true;
    r.colour = std::uint32_t(platform::from_qcolor(f.foreground().color()));
  }
  r.script = f.verticalAlignment() == QTextCharFormat::AlignSuperScript ? rtf::Script::super
             : f.verticalAlignment() == QTextCharFormat::AlignSubScript ? rtf::Script::sub
                                                                        : rtf::Script::normal;
  return r;
}
}  // namespace

bool TRichEdit::LoadRichText(const std::string& bytes, std::string* error) {
  if (!rtf::looks_like_rtf(bytes)) {
    QString text = QString::fromUtf8(cp1251::to_utf8(bytes));
    // CR LF has to go first; replacing lone CRs before it would turn each pair into two breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QChar('\r'), QChar('\n'));
    m_edit->setPlainText(text);
    return true;
  }
  rtf::Document doc;
  // The whole file is parsed into doc before the edit is touched, which is what leaves the content
  // intact on failure.
  if (!rtf::read(bytes, doc, error)) return false;
  QTextDocument* d = m_edit->document();
  d->clear();
  QTextCursor c(d);
  c.beginEditBlock();
  bool first = true;
  for (const rtf::Paragraph& p : doc.paragraphs) {
    QTextBlockFormat bf;
    bf.setAlignment(p.align == rtf::Align::centre ? Qt::AlignHCenter
                    : p.align == rtf::Align::right ? Qt::AlignRight
                                                   : Qt::AlignLeft);
    // The cleared document already has one empty block, and the first paragraph takes it over;
    // inserting a block there would leave an empty line on top.
    if (first) c.setBlockFormat(bf);
    else c.insertBlock(bf);
    first = false;
    for (const rtf::Run& r : p.runs)
      c.insertText(QString::fromUcs4(r.text.data(), qsizetype(r.text.size())), qformat_of(r.format));
  }
  c.endEditBlock();
  // Filling the document can carry the caret along to the end; a loaded text is shown from its
  // beginning.
  m_edit->moveCursor(QTextCursor::Start);
  return true;
}

// Maps each block to a paragraph and each stretch of equal format to a run. An empty block becomes
// a paragraph without runs, so blank lines survive.
std::string TRichEdit::RichText() const {
  rtf::Document doc;
  for (QTextBlock b = m_edit->document()->begin(); b.isValid(); b = b.next()) {
    rtf::Paragraph p;
    const Qt::Alignment a = b.blockFormat().alignment();
    p.align = (a & Qt::AlignHCenter) ? rtf::Align::centre : (a & Qt::AlignRight) ? rtf::Align::right : rtf::Align::left;
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment frag = it.fragment();
      if (!frag.isValid()) continue;
      // Whole code points, so that a character Qt stores as a surrogate pair is not split.
      const QList<uint> ucs = frag.text().toUcs4();
      rtf::Run r{std::u32string(ucs.begin(), ucs.end()), rtf_format_of(frag.charFormat(), *Font)};
      // U+2028 is Qt's line break inside a paragraph; it is written as a space, so such a break
      // does not survive saving.
      for (char32_t& ch : r.text)
        if (ch == 0x2028) ch = U' ';
      // Qt can split text over properties that the RTF format does not hold; neighbours that are
      // equal in RTF terms are joined into one run.
      if (!p.runs.empty() && p.runs.back().format == r.format) p.runs.back().text += r.text;
      else p.runs.push_back(std::move(r));
    }
    doc.paragraphs.push_back(std::move(p));
  }
  return rtf::write(doc);
}
