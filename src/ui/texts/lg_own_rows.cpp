// src/ui/texts/lg_own_rows.cpp: rows of the program's own added texts (ui::own_text), by ui::OwnText id.
#include "ui/text_table.h"

namespace ui {
namespace {

// {id, Russian, English}, in id order.
constexpr TextRow kRows[] = {
  {0, "Мелодии еще нет: сначала нажмите \"Генерация\". Ничего не записано.", "There is no song yet: press \"Генерация\" first. Nothing was written."},
  {1, "Результаты будут записаны поверх исходных кадров %1. Заменить их?", "The results would be written over the source frames %1. Replace them?"},
  {2, "сервер присылает больше, чем чат успевает принять; соединение разорвано", "the server sends more than the chat can take in; disconnected"},
  {3, "сервер не читает то, что посылает ему чат; соединение разорвано", "the server reads nothing of what the chat sends; disconnected"},
  {4, "слишком много перенаправлений", "too many redirects"},
  {5, "сервер перестал отвечать", "the server stopped answering"},
  {6, "соединение оборвалось раньше конца данных", "the connection ended before the data did"},
  {7, "ответ сервера не по правилам HTTP", "the server's answer is not valid HTTP"},
};

}  // namespace

std::span<const TextRow> own_rows() { return kRows; }

}  // namespace ui
