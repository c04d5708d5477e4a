// src/ui/text_table.cpp: building a dense text table once and answering lookups from it.
#include "ui/text_table.h"

#include <stdexcept>
#include <string>

namespace ui {

TextTable::TextTable(std::int32_t first, std::int32_t last,
                     std::initializer_list<std::span<const TextRow>> parts)
    : m_first(first), m_entries(std::size_t(std::int64_t{last} - first + 1)) {
  for (const std::span<const TextRow> part : parts) {
    for (const TextRow& row : part) {
      // A row outside the range or given twice is a mistake in the source tables.
      if (row.id < first || row.id > last || row.ru == nullptr)
        throw std::logic_error("text table row out of range: " + std::to_string(row.id));
      Entry& e = m_entries[std::size_t(row.id - first)];
      if (e.present) throw std::logic_error("text table row given twice: " + std::to_string(row.id));
      e.present = true;
      e.ru = AnsiString::FromUtf8(row.ru);
      e.en = row.en ? AnsiString::FromUtf8(row.en) : e.ru;
    }
  }
}

bool TextTable::has(std::int32_t num) const {
  const std::int64_t i = std::int64_t{num} - m_first;
  return i >= 0 && i < std::int64_t(m_entries.size()) && m_entries[std::size_t(i)].present;
}

void TextTable::get(std::int32_t num, std::int32_t lang, AnsiString& s) const {
  if (!has(num)) return;
  const Entry& e = m_entries[std::size_t(std::int64_t{num} - m_first)];
  s = lang == 0 ? e.ru : e.en;
}

}  // namespace ui
