// The system clipboard through Qt; pictures through the bitmap bridge.
#include "platform/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "platform/bitmap.h"
#include "platform/qt_bridge.h"

// Text goes through Qt's clipboard, asked for anew by each call, and pictures go through the
// bitmap bridge, so the one shared object, made at the first call, holds no copy of the contents.
// Text is converted on its way in and out. Without a Qt clipboard, text reads empty, HasFormat()
// answers false, and set_text() and Clear() do nothing.
TClipboard* Clipboard() {
  static TClipboard clipboard;
  return &clipboard;
}

AnsiString TClipboard::text() const {
  QClipboard* c = QGuiApplication::clipboard();
  return c ? platform::from_qstring(c->text()) : AnsiString();
}

void TClipboard::set_text(const AnsiString& t) {
  if (QClipboard* c = QGuiApplication::clipboard()) c->setText(platform::to_qstring(t));
}

bool TClipboard::HasFormat(int format) const {
  QClipboard* c = QGuiApplication::clipboard();
  const QMimeData* data = c ? c->mimeData() : nullptr;
  if (!data) return false;
  if (format == CF_TEXT) return data->hasText();
  if (format == CF_BITMAP) return data->hasImage();
  return false;
}

void TClipboard::Assign(const TBitmap* bitmap) {
  if (bitmap) platform::put_clipboard_bitmap(*bitmap);
}

bool TClipboard::GetBitmap(TBitmap& bitmap) const { return platform::get_clipboard_bitmap(bitmap); }

void TClipboard::Clear() {
  if (QClipboard* c = QGuiApplication::clipboard()) c->clear();
}
