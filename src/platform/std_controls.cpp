// Panels and labels: self-drawn controls.
#include "platform/std_controls.h"

#include <QFontMetrics>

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

TColor effective_color(const TControl* c) {
  if (auto* l = dynamic_cast<const TLabel*>(c); l && l->ParentColor && l->Parent.get()) {
    return effective_color(l->Parent.get());
  }
  return c->Color;
}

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
  auto* w = new platform::Host<QWidget>();
  w->setFocusPolicy(Qt::NoFocus);
  attach(w);
}

void TPanel::paint(QPainter& p) {
  QRect r = m_widget->rect();
  p.fillRect(r, platform::to_qcolor(Color));
  draw_bevel(p, r, BevelOuter, BevelWidth);
  draw_bevel(p, r, BevelInner, BevelWidth);
  if (Caption->IsEmpty()) return;
  p.setFont(m_widget->font());
  p.setPen(platform::to_qcolor(Font->Color));
  p.drawText(r, qt_alignment(Alignment) | Qt::AlignVCenter | Qt::TextSingleLine, platform::to_qstring(Caption));
}

// ---- TLabel

TLabel::TLabel(TComponent* AOwner) : TControl(AOwner) {
  Width.set_quietly(31);
  Height.set_quietly(13);
  Caption.on_set([this] { fit(); });
  AutoSize.on_set([this] { fit(); });
  WordWrap.on_set([this] { fit(); });
  Color.on_set([this] {
    ParentColor.set_quietly(false);
    update_widget();
  });
  auto repaint = [this] { update_widget(); };
  Transparent.on_set(repaint);
  ParentColor.on_set(repaint);
  Alignment.on_set(repaint);
  Layout.on_set(repaint);
  auto* w = new platform::Host<QWidget>();
  w->setFocusPolicy(Qt::NoFocus);
  attach(w);
}

void TLabel::apply_font() {
  TControl::apply_font();
  fit();
}

void TLabel::fit() {
  if (m_widget && AutoSize) {
    const QFontMetrics fm(platform::to_qfont(*Font));
    const QString text = platform::to_qstring(Caption);
    QRect r = WordWrap ? fm.boundingRect(QRect(0, 0, std::max(1, int(Width)), 100000), Qt::TextWordWrap, text)
                       : fm.boundingRect(QRect(0, 0, 100000, 100000), Qt::AlignLeft | Qt::AlignTop, text);
    if (!WordWrap) Width.set_quietly(r.width());
    Height.set_quietly(std::max(r.height(), fm.height()));
    apply_bounds();
  }
  update_widget();
}

void TLabel::paint(QPainter& p) {
  const QRect r = m_widget->rect();
  if (!Transparent) p.fillRect(r, platform::to_qcolor(effective_color(this)));
  int flags = qt_alignment(Alignment);
  flags |= Layout == tlCenter ? Qt::AlignVCenter : Layout == tlBottom ? Qt::AlignBottom : Qt::AlignTop;
  if (WordWrap) flags |= Qt::TextWordWrap;
  p.setFont(m_widget->font());
  p.setPen(platform::to_qcolor(Font->Color));
  p.drawText(r, flags, platform::to_qstring(Caption));
}
