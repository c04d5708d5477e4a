// src/ui/text_table.h: storage and lookup shared by every bilingual text table.
#pragma once
#include "platform/base/ansistring.h"

#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

namespace ui {

// One row as written in the source: UTF-8 texts; en == nullptr means one text for both languages.
struct TextRow {
  std::int32_t id;
  const char* ru;
  const char* en;
};

// A dense table of ids first..last built once from rows (in any number of parts) and converted
// to code page 1251 at construction; ids without a row stay absent.
class TextTable {
public:
  TextTable(std::int32_t first, std::int32_t last, std::initializer_list<std::span<const TextRow>> parts);

  // Stores the text of num for lang (0 Russian, other English) into s; absent ids leave s as is.
  void get(std::int32_t num, std::int32_t lang, AnsiString& s) const;
  bool has(std::int32_t num) const;

private:
  struct Entry {
    bool present = false;
    AnsiString ru;
    AnsiString en;
  };
  std::int32_t m_first;
  std::vector<Entry> m_entries;
};

// Row parts of the two long tables, split by id range across source files.
std::span<const TextRow> main_rows_0();     // Lg::GR 0..399
std::span<const TextRow> main_rows_1();     // Lg::GR 400..799
std::span<const TextRow> main_rows_2();     // Lg::GR 800..1102
std::span<const TextRow> second_rows();     // Lg2::GR 0..105

// Rows of the program's own added texts (own_texts.h).
std::span<const TextRow> own_rows();

}  // namespace ui
