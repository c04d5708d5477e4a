// src/ui/lg.cpp: the language flags and the two long text tables.
#include "ui/lg.h"

#include "ui/text_table.h"

namespace Lg {
std::int32_t CurLang = 0;

void GR(std::int32_t num, AnsiString& s) {
  static const ui::TextTable table(0, 1102, {ui::main_rows_0(), ui::main_rows_1(), ui::main_rows_2()});
  table.get(num, CurLang, s);
}
}  // namespace Lg

namespace Lg2 {
std::int32_t CurLang = 0;

void GR(std::int32_t num, AnsiString& s) {
  static const ui::TextTable table(0, 105, {ui::second_rows()});
  table.get(num, CurLang, s);
}
}  // namespace Lg2
