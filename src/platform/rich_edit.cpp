// TRichEdit over QTextEdit: the document holds the text and its formats.
#include "platform/rich_edit.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include "platform/qt_bridge.h"

namespace {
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

QString with_lf(const AnsiString& s) {
  std::string out;
  const std::string& in = s.str();
  for (std::size_t i = 0; i < in.size(); ++i) {
    if (in[i] == '\r') {
      out += '\n';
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
    if (d->isEmpty()) return 0;
    return d->blockCount();
  }
  AnsiString Get(int index) const override { return platform::from_qstring(block(index).text()); }
  void Put(int index, const AnsiString& s) override {
    QTextCursor c(block(index));
    c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    c.insertText(platform::to_qstring(s));
  }
  void Insert(int index, const AnsiString& s) override {
    const int n = GetCount();
    if (index < 0 || index > n) throw EStringListError("List index out of bounds (" + IntToStr(index) + ")");
    QTextCursor c(m_edit->document());
    if (n == 0) {
      c.insertText(platform::to_qstring(s));
    } else if (index == n) {
      c.movePosition(QTextCursor::End);
      c.insertText(QStringLiteral("\n") + platform::to_qstring(s));
    } else {
      c.setPosition(block(index).position());
      c.insertText(platform::to_qstring(s) + QStringLiteral("\n"));
    }
  }
  void Delete(int index) override {
    QTextBlock b = block(index);
    QTextCursor c(b);
    c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    if (b.next().isValid()) c.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    else if (b.previous().isValid()) {
      c.setPosition(b.previous().position() + b.previous().length() - 1);
      c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    }
    c.removeSelectedText();
  }
  void Clear() override { m_edit->clear(); }
  AnsiString GetText() const override {
    if (GetCount() == 0) return AnsiString();
    AnsiString t = with_crlf(m_edit->toPlainText());
    t += "\r\n";
    return t;
  }
  void SetText(const AnsiString& text) override {
    AnsiString t = text;
    if (t.Length() >= 2 && t[t.Length() - 1] == '\r' && t[t.Length()] == '\n') t.SetLength(t.Length() - 2);
    else if (t.Length() >= 1 && (t[t.Length()] == '\n' || t[t.Length()] == '\r')) t.SetLength(t.Length() - 1);
    m_edit->setPlainText(with_lf(t));
  }

private:
  QTextBlock block(int index) const {
    if (index < 0 || index >= GetCount()) throw EStringListError("List index out of bounds (" + IntToStr(index) + ")");
    return m_edit->document()->findBlockByNumber(index);
  }
  QTextEdit* m_edit;
};

QTextCharFormat format_at_selection(QTextEdit* e) {
  QTextCursor c = e->textCursor();
  if (c.hasSelection()) {
    QTextCursor first(e->document());
    first.setPosition(c.selectionStart() + 1);
    return first.charFormat();
  }
  return e->currentCharFormat();
}

void merge_into_selection(QTextEdit* e, const QTextCharFormat& f) { e->mergeCurrentCharFormat(f); }
}  // namespace

// ---- TTextAttributes

TColor TTextAttributes::color() const {
  const QTextCharFormat f = format_at_selection(m_owner->editor());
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
  return px > 0 ? -px : int(m_owner->Font->Height);
}
void TTextAttributes::set_height(const int& h) {
  QTextCharFormat f;
  f.setProperty(QTextFormat::FontPixelSize, h < 0 ? -h : h);
  merge_into_selection(m_owner->editor(), f);
}
int TTextAttributes::size() const { return (std::abs(height()) * 72 + 48) / 96; }
void TTextAttributes::set_size(const int& s) { set_height(-(s * 96 + 36) / 72); }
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
  f.setFontWeight(s.Contains(fsBold) ? QFont::Bold : QFont::Normal);
  f.setFontItalic(s.Contains(fsItalic));
  f.setFontUnderline(s.Contains(fsUnderline));
  f.setFontStrikeOut(s.Contains(fsStrikeOut));
  merge_into_selection(m_owner->editor(), f);
}
void TTextAttributes::Assign(const TFont* font) {
  set_name(font->Name);
  set_height(font->Height);
  set_style(font->Style);
  set_color(font->Color);
}

// ---- TRichEdit

namespace {
QTextEdit* make_text_edit() {
  auto* w = new platform::Host<QTextEdit>();
  w->pass_mouse_to_qt = true;
  w->setAcceptRichText(false);
  return w;
}
}  // namespace

TRichEdit::TRichEdit(TComponent* AOwner)
    : TWinControl(AOwner),
      m_edit(make_text_edit()),
      Lines(new RichLines(m_edit)),
      SelAttributes(new TTextAttributes(this)) {
  Width.set_quietly(185);
  Height.set_quietly(89);
  Color.set_quietly(clWindow);
  TabStop.set_quietly(true);
  ReadOnly.on_set([this] { m_edit->setReadOnly(ReadOnly); });
  WordWrap.on_set([this] { m_edit->setLineWrapMode(WordWrap ? QTextEdit::WidgetWidth : QTextEdit::NoWrap); });
  ScrollBars.on_set([this] {
    const bool h = ScrollBars == ssHorizontal || ScrollBars == ssBoth;
    const bool v = ScrollBars == ssVertical || ScrollBars == ssBoth;
    m_edit->setHorizontalScrollBarPolicy(h ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    m_edit->setVerticalScrollBarPolicy(v ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  });
  QObject::connect(m_edit, &QTextEdit::textChanged, [this] {
    if (MaxLength > 0 && m_edit->document()->characterCount() - 1 > MaxLength) {
      QTextCursor c(m_edit->document());
      c.setPosition(MaxLength);
      c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
      c.removeSelectedText();
      return;
    }
    platform::fire(OnChange, this);
  });
  QObject::connect(m_edit, &QTextEdit::selectionChanged, [this] { platform::fire(OnSelectionChange, this); });
  QObject::connect(m_edit, &QTextEdit::cursorPositionChanged, [this] {
    if (!m_edit->textCursor().hasSelection()) platform::fire(OnSelectionChange, this);
  });
  attach(m_edit);
  m_edit->setLineWrapMode(QTextEdit::WidgetWidth);
}

TRichEdit::~TRichEdit() {
  delete SelAttributes;
  delete Lines;
}

void TRichEdit::apply_font() {
  TWinControl::apply_font();
  m_edit->document()->setDefaultFont(platform::to_qfont(*Font));
  QTextCharFormat f;
  f.setForeground(platform::to_qcolor(Font->Color));
  f.setFont(platform::to_qfont(*Font));
  QTextCursor c(m_edit->document());
  c.select(QTextCursor::Document);
  c.mergeCharFormat(f);
  m_edit->setCurrentCharFormat(f);
}

void TRichEdit::apply_color() {
  QPalette pal = m_edit->palette();
  pal.setColor(QPalette::Base, platform::to_qcolor(Color));
  m_edit->setPalette(pal);
}

AnsiString TRichEdit::text() const { return with_crlf(m_edit->toPlainText()); }
void TRichEdit::set_text(const AnsiString& t) { m_edit->setPlainText(with_lf(t)); }

int TRichEdit::sel_start() const { return m_edit->textCursor().selectionStart(); }
void TRichEdit::set_sel_start(const int& v) {
  QTextCursor c = m_edit->textCursor();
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
  c.setPosition(start);
  c.setPosition(std::clamp(start + v, 0, m_edit->document()->characterCount() - 1), QTextCursor::KeepAnchor);
  m_edit->setTextCursor(c);
}
AnsiString TRichEdit::sel_text() const {
  QString s = m_edit->textCursor().selectedText();
  s.replace(QChar::ParagraphSeparator, QChar('\n'));
  return with_crlf(s);
}
void TRichEdit::set_sel_text(const AnsiString& t) { m_edit->textCursor().insertText(with_lf(t)); }

void TRichEdit::Clear() { m_edit->clear(); }
void TRichEdit::SelectAll() { m_edit->selectAll(); }
void TRichEdit::CopyToClipboard() { m_edit->copy(); }
void TRichEdit::CutToClipboard() { m_edit->cut(); }
void TRichEdit::PasteFromClipboard() { m_edit->paste(); }
void TRichEdit::Undo() { m_edit->undo(); }
