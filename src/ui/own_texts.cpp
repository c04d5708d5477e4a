// src/ui/own_texts.cpp: lookup of the program's own added texts.
#include "ui/own_texts.h"

#include "ui/lg.h"
#include "ui/text_table.h"

namespace ui {

AnsiString own_text(OwnText id, const AnsiString& arg) {
  // Rows are numbered from 0 without a gap, so the table ends with the last row.
  static const TextTable table(0, std::int32_t(own_rows().size()) - 1, {own_rows()});
  AnsiString s;
  table.get(std::int32_t(id), Lg::CurLang, s);
  if (const int at = s.Pos("%1"); at > 0) s.Delete(at, 2).Insert(arg, at);
  return s;
}

}  // namespace ui
