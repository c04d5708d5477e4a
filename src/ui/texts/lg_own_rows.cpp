// src/ui/texts/lg_own_rows.cpp: rows of the program's own added texts (ui::own_text), by ui::OwnText id.
#include "ui/text_table.h"

namespace ui {
namespace {

// {id, Russian, English}, in id order.
constexpr TextRow kRows[] = {
  {0, "Мелодии еще нет: сначала нажмите \"Генерация\". Ничего не записано.", "There is no song yet: press \"Генерация\" first. Nothing was written."},
  {1, "Результаты будут записаны поверх исходных кадров %1. Заменить их?", "The results would be written over the source frames %1. Replace them?"},
  {2, "Камера не найдена", "No camera was found"},
};

}  // namespace

std::span<const TextRow> own_rows() { return kRows; }

}  // namespace ui
