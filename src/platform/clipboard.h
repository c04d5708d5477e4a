// TClipboard: the system clipboard's text (code page 1251) and pictures.
#pragma once
#include "platform/base/ansistring.h"
#include "platform/property.h"

class TBitmap;

constexpr int CF_TEXT = 1, CF_BITMAP = 2;

class TClipboard {
  AnsiString text() const;
  void set_text(const AnsiString& t);

public:
  TClipboard() = default;
  TClipboard(const TClipboard&) = delete;
  platform::Property<TClipboard, AnsiString, &TClipboard::text, &TClipboard::set_text> AsText{this};
  bool HasFormat(int format) const;
  void Assign(const TBitmap* bitmap);   // puts a picture
  bool GetBitmap(TBitmap& bitmap) const;   // false (unchanged) without a picture
  void Clear();
};

TClipboard* Clipboard();
