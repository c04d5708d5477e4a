// TCanvas text: Qt's font engine renders aliased glyphs, which are copied into the bitmap.
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <cstring>

#include "platform/bitmap.h"
#include "platform/canvas.h"
#include "platform/base/code_pages.h"
#include "platform/base/cp1251.h"
#include "platform/qt_bridge.h"
#include "platform/whole_pixel_text.h"


namespace {

thread_local bool whole_pixels = false;

QFont qfont_of(const TFont* f) {
  if (!QGuiApplication::instance()) throw EInvalidGraphicOperation("Text needs the application object");
  QFont q;
  q.setFamilies({platform::font_family_of(f->Name), QStringLiteral("DejaVu Sans")});
  const int h = f->Height;
  q.setPixelSize(std::max(1, h < 0 ? -h : h));
  q.setBold(f->Style.Contains(fsBold));
  q.setItalic(f->Style.Contains(fsItalic));
  q.setUnderline(f->Style.Contains(fsUnderline));
  q.setStrikeOut(f->Style.Contains(fsStrikeOut));
  q.setKerning(false);
  q.setHintingPreference(whole_pixels ? QFont::PreferFullHinting : QFont::PreferVerticalHinting);
  q.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::NoSubpixelAntialias));
  return q;
}

// The bytes of a text in the code page of the font's character set.
QString qtext(const AnsiString& s, int charset) {
  const int page = code_pages::code_page_of_charset(charset);
  if (page == 1251) return QString::fromUtf8(cp1251::to_utf8(s.str()));
  std::u32string u;
  for (const char c : s.str()) u += code_pages::to_unicode(page, static_cast<unsigned char>(c));
  return QString::fromUcs4(u.data(), qsizetype(u.size()));
}

// The character pixels of a text whose cell has its top-left at (0, 0): a mask image and
// its offset from the cell's corner.
struct Glyphs {
  QImage mask;
  int left = 0, top = 0;
  int width = 0, height = 0;   // the cell
};

Glyphs render(const TFont* font, const AnsiString& text) {
  Glyphs g;
  const QFont q = qfont_of(font);
  const QFontMetrics fm(q);
  const QString s = qtext(text, font->Charset);
  g.width = fm.horizontalAdvance(s);
  g.height = fm.height();
  if (s.isEmpty()) return g;
  // Ink may reach past the cell (italic overhang, negative bearings): render the union. A text
  // without ink (a soft hyphen alone) has an empty rectangle far to the right: the cell alone.
  QRect ink = fm.boundingRect(s).translated(0, fm.ascent());
  if (ink.isEmpty()) ink = QRect(0, 0, g.width, g.height);
  g.left = std::min(0, ink.left()) - 1;
  g.top = std::min(0, ink.top()) - 1;
  const int right = std::max(g.width, ink.right() + 1) + 1, bottom = std::max(g.height, ink.bottom() + 1) + 1;
  g.mask = QImage(right - g.left, bottom - g.top, QImage::Format_RGB32);
  g.mask.fill(Qt::black);
  QPainter p(&g.mask);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setRenderHint(QPainter::TextAntialiasing, false);
  p.setFont(q);
  p.setPen(Qt::white);
  p.drawText(-g.left, fm.ascent() - g.top, s);
  p.end();
  return g;
}

// Copies the character pixels in the font colour, limited to clip.
void put_glyphs(TBitmap* bmp, const Glyphs& g, int x, int y, TColor colour, const TRect& clip) {
  const std::uint32_t v = platform::pixel_of_colour(colour);
  const int w = g.mask.width(), h = g.mask.height();   // out-of-line calls: asked once
  for (int j = 0; j < h; ++j) {
    const int ty = y + g.top + j;
    if (ty < clip.Top || ty >= clip.Bottom) continue;
    const auto* line = reinterpret_cast<const QRgb*>(g.mask.constScanLine(j));
    std::uint32_t* row = bmp->row32(ty);
    for (int i = 0; i < w; ++i) {
      const int tx = x + g.left + i;
      if (tx < clip.Left || tx >= clip.Right || (line[i] & 0xFFFFFFu) == 0) continue;
      row[tx] = v;
    }
  }
}

TRect intersect(const TRect& a, const TRect& b) {
  return TRect(std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
               std::min(a.Bottom, b.Bottom));
}

}  // namespace

platform::WholePixelText::WholePixelText() : m_before(whole_pixels) { whole_pixels = true; }
platform::WholePixelText::~WholePixelText() { whole_pixels = m_before; }

int TCanvas::TextWidth(const AnsiString& text) { return QFontMetrics(qfont_of(Font)).horizontalAdvance(qtext(text, Font->Charset)); }

int TCanvas::TextHeight(const AnsiString& text) { return QFontMetrics(qfont_of(Font)).height(); }

void TCanvas::TextOut(int x, int y, const AnsiString& text) {
  const Glyphs g = render(Font, text);
  const TRect clip = ClipRect;
  if (Brush->Style != bsClear) {
    const TRect cell = intersect(TRect(x, y, x + g.width, y + g.height), clip);
    const std::uint32_t v = platform::pixel_of_colour(Brush->Color);
    for (int ty = cell.Top; ty < cell.Bottom; ++ty)
      if (cell.Right > cell.Left) std::fill_n(m_bitmap->row32(ty) + cell.Left, cell.Right - cell.Left, v);
  }
  if (!g.mask.isNull()) put_glyphs(m_bitmap, g, x, y, Font->Color, clip);
  PenPos = Point(x + g.width, y);
  m_bitmap->changed();
}

void TCanvas::TextRect(const TRect& r, int x, int y, const AnsiString& text) {
  const TRect area = intersect(r, ClipRect);
  if (area.Right <= area.Left || area.Bottom <= area.Top) return;
  if (Brush->Style != bsClear) {
    const std::uint32_t v = platform::pixel_of_colour(Brush->Color);
    for (int ty = area.Top; ty < area.Bottom; ++ty) std::fill_n(m_bitmap->row32(ty) + area.Left, area.Width(), v);
  }
  const Glyphs g = render(Font, text);
  if (!g.mask.isNull()) put_glyphs(m_bitmap, g, x, y, Font->Color, area);
  m_bitmap->changed();
}
