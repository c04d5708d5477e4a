// Panels and labels: self-drawn controls.
#include "platform/std_controls.h"

#include <QFontMetrics>
#include <QHash>

#include "platform/qt_bridge.h"

namespace {
int qt_alignment(TAlignment a) {
  switch (a) {
    case taRightJustify: return Qt::AlignRight;
    case taCenter: return Qt::AlignHCenter;
    default: return Qt::AlignLeft;
  }
}

void draw_bevel(QPainter& p, QRect& r, TBevelCut cut, int width) {
  if (cut == bvNone) return;
  const QColor light = platform::to_qcolor(clBtnHighlight), dark = platform::to_qcolor(clBtnShadow);
  for (int i = 0; i < width; ++i) {
    if (cut != bvSpace) {
      const QColor& tl = cut == bvRaised ? light : dark;
      const QColor& br = cut == bvRaised ? dark : light;
      p.setPen(tl);
      p.drawLine(r.left(), r.top(), r.right(), r.top());
      p.drawLine(r.left(), r.top(), r.left(), r.bottom());
      p.setPen(br);
      p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
      p.drawLine(r.right(), r.top(), r.right(), r.bottom());
    }
    r.adjust(1, 1, -1, -1);
  }
}
}  // namespace

// ---- TPanel

TPanel::TPanel(TComponent* AOwner) : TWinControl(AOwner) {
  Width.set_quietly(185);
  Height.set_quietly(41);
  auto repaint = [this] { update_widget(); };
  Caption.on_set(repaint);
  Alignment.on_set(repaint);
  BevelOuter.on_set(repaint);
  BevelInner.on_set(repaint);
  BevelWidth.on_set(repaint);
  WordWrap.on_set(repaint);
  CaptionIndent.on_set(repaint);
  auto* w = new platform::Host<QWidget>();
  w->setFocusPolicy(Qt::NoFocus);
  attach(w);
}

TRect TPanel::caption_rect() const {
  const int cuts = (BevelOuter != bvNone) + (BevelInner != bvNone);
  TRect r(cuts * BevelWidth, cuts * BevelWidth, Width - cuts * BevelWidth, Height - cuts * BevelWidth);
  const int inset = 2 * BevelWidth;
  // Mended: a caption on one line took the whole panel, its indent ignored: one that nearly
  // filled the room beside an icon ran up to the icon.
  if (WordWrap || CaptionIndent > 0) {
    r.Left += std::max(inset, int(CaptionIndent));
    r.Right -= inset;
  }
  if (WordWrap) {
    r.Top += inset;
    r.Bottom -= inset;
  }
  return r;
}

void TPanel::paint(QPainter& p) {
  QRect r = m_widget->rect();
  p.fillRect(r, platform::to_qcolor(EffectiveColor()));
  draw_bevel(p, r, BevelOuter, BevelWidth);
  draw_bevel(p, r, BevelInner, BevelWidth);
  if (Caption->IsEmpty()) return;
  p.setFont(m_widget->font());
  p.setPen(platform::to_qcolor(Font->Color));
  const TRect c = caption_rect();
  p.drawText(QRect(c.Left, c.Top, c.Width(), c.Height()),
             qt_alignment(Alignment) | Qt::AlignVCenter | (WordWrap ? Qt::TextWordWrap : Qt::TextSingleLine),
             platform::to_qstring(Caption));
}

// ---- TLabel

TLabel::TLabel(TComponent* AOwner) : TControl(AOwner) {
  Width.set_quietly(31);
  Height.set_quietly(13);
  Caption.on_set([this] { fit(); });
  AutoSize.on_set([this] { fit(); });
  WordWrap.on_set([this] { fit(); });
  ParentColor.set_quietly(true);
  auto repaint = [this] { update_widget(); };
  Transparent.on_set(repaint);
  Alignment.on_set(repaint);
  Layout.on_set(repaint);
  auto* w = new platform::Host<QWidget>();
  w->setFocusPolicy(Qt::NoFocus);
  attach(w);
}

// A label paints its text and background itself, from its font colour and its colour: its
// widget's palette is never read, so none is set up for it (a palette per label was a good part
// of the time windows took to make).
void TLabel::apply_font() {
  if (m_widget) m_widget->setFont(platform::to_qfont(*Font));
  fit();
}

void TLabel::apply_color() { update_widget(); }

// A font change fits the label as well.
void TLabel::apply_held() {
  const bool refit = m_fit_waits && !m_font_waits;
  m_fit_waits = false;
  TControl::apply_held();
  if (refit) fit();
}

namespace {
// The size a text takes in a font, laid out on one line or wrapped at wrap_width (> 0). Labels
// are fitted again and again to the same few fonts and texts (most are still empty when their
// font is set), so measures are kept by font, wrap width and text.
QSize text_extent(const QFont& font, const QString& text, int wrap_width) {
  platform::install_font_substitutions();   // a measure is always of the font that is drawn
  static QHash<QString, QSize> kept;
  QString key = font.key();
  key += QChar(0x1F);
  key += QString::number(wrap_width);
  key += QChar(0x1F);
  key += text;
  if (const auto it = kept.constFind(key); it != kept.constEnd()) return *it;
  const QFontMetrics fm(font);
  const QRect r = wrap_width > 0 ? fm.boundingRect(QRect(0, 0, wrap_width, 100000), Qt::TextWordWrap, text)
                                 : fm.boundingRect(QRect(0, 0, 100000, 100000), Qt::AlignLeft | Qt::AlignTop, text);
  const QSize size(r.width(), std::max(r.height(), fm.height()));
  if (kept.size() >= 4096) kept.clear();
  kept.insert(key, size);
  return size;
}
}  // namespace

int platform::caption_text_width(const TControl* c, const AnsiString& text) {
  return text_extent(platform::to_qfont(*c->Font), platform::to_qstring(text, c->Font->Charset), 0).width();
}

void TLabel::fit() {
  if (updates_held()) {
    m_fit_waits = true;
    return;
  }
  if (m_widget && AutoSize) {
    const QSize size = text_extent(platform::to_qfont(*Font), platform::to_qstring(Caption, Font->Charset),
                                   WordWrap ? std::max(1, int(Width)) : 0);
    if (!WordWrap) {
      // A right-aligned label keeps its right edge and grows to the left, towards free room,
      // rather than over what stands to its right.
      if (Alignment == taRightJustify) Left.set_quietly(Left + Width - size.width());
      Width.set_quietly(size.width());
    }
    Height.set_quietly(size.height());
    apply_bounds();
  }
  update_widget();
}

void TLabel::paint(QPainter& p) {
  const QRect r = m_widget->rect();
  if (!Transparent) p.fillRect(r, platform::to_qcolor(EffectiveColor()));
  int flags = qt_alignment(Alignment);
  flags |= Layout == tlCenter ? Qt::AlignVCenter : Layout == tlBottom ? Qt::AlignBottom : Qt::AlignTop;
  if (WordWrap) flags |= Qt::TextWordWrap;
  p.setFont(m_widget->font());
  p.setPen(platform::to_qcolor(Font->Color));
  // A carriage return alone breaks the line, as in the class library's labels.
  QString text = platform::to_qstring(Caption, Font->Charset);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  p.drawText(r, flags, text);
}

// ---- TShape

TShape::TShape(TComponent* AOwner) : TControl(AOwner), Pen(new TControlPen()), Brush(new TControlBrush()) {
  Width.set_quietly(65);
  Height.set_quietly(65);
  Pen->OnChange = [this] { update_widget(); };
  Brush->OnChange = [this] { update_widget(); };
  Shape.on_set([this] { update_widget(); });
  auto* w = new platform::Host<QWidget>();
  w->setFocusPolicy(Qt::NoFocus);
  attach(w);
}

TShape::~TShape() {
  delete Pen;
  delete Brush;
}

void TShape::paint(QPainter& p) {
  const int pw = Pen->Style == psClear ? 0 : std::max(1, int(Pen->Width));
  QRectF r(0, 0, Width, Height);
  if (Shape == stSquare || Shape == stRoundSquare || Shape == stCircle) {
    const double side = std::min(r.width(), r.height());
    r = QRectF((r.width() - side) / 2, (r.height() - side) / 2, side, side);
  }
  r.adjust(pw / 2.0, pw / 2.0, -pw / 2.0, -pw / 2.0);
  if (pw > 0) {
    QPen pen(platform::to_qcolor(Pen->Color), pw);
    pen.setJoinStyle(Qt::MiterJoin);
    switch (Pen->Style.get()) {
      case psDash: pen.setStyle(Qt::DashLine); break;
      case psDot: pen.setStyle(Qt::DotLine); break;
      case psDashDot: pen.setStyle(Qt::DashDotLine); break;
      case psDashDotDot: pen.setStyle(Qt::DashDotDotLine); break;
      default: break;
    }
    p.setPen(pen);
  } else {
    p.setPen(Qt::NoPen);
  }
  p.setBrush(Brush->Style == bsClear ? QBrush(Qt::NoBrush) : QBrush(platform::to_qcolor(Brush->Color)));
  switch (Shape.get()) {
    case stEllipse: case stCircle: p.setRenderHint(QPainter::Antialiasing); p.drawEllipse(r); break;
    case stRoundRect: case stRoundSquare: {
      const double rad = std::min(r.width(), r.height()) / 4;
      p.drawRoundedRect(r, rad, rad);
      break;
    }
    default: p.drawRect(r); break;
  }
}

// ---- TGroupBox

TGroupBox::TGroupBox(TComponent* AOwner) : TWinControl(AOwner) {
  ParentColor.set_quietly(true);
  Width.set_quietly(185);
  Height.set_quietly(105);
  Caption.on_set([this] { update_widget(); });
  auto* w = new platform::Host<QWidget>();
  w->setFocusPolicy(Qt::NoFocus);
  attach(w);
}

void TGroupBox::paint(QPainter& p) {
  const QColor back = platform::to_qcolor(EffectiveColor());
  p.fillRect(m_widget->rect(), back);
  const QFontMetrics fm(m_widget->font());
  const int top = fm.height() / 2;
  p.setPen(platform::to_qcolor(clBtnShadow));
  p.drawRect(QRect(0, top, Width - 1, Height - top - 1));
  const QString text = platform::to_qstring(Caption);
  if (text.isEmpty()) return;
  const QRect tr(8, 0, fm.horizontalAdvance(text) + 4, fm.height());
  p.fillRect(tr, back);
  p.setPen(platform::to_qcolor(Font->Color));
  p.setFont(m_widget->font());
  p.drawText(tr, Qt::AlignCenter, text);
}
