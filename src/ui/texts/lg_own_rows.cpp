// src/ui/texts/lg_own_rows.cpp: rows of the program's own added texts (ui::own_text), by ui::OwnText id.
#include "ui/text_table.h"

namespace ui {
namespace {

// {id, Russian, English}, in id order.
constexpr TextRow kRows[] = {
  {0, "Мелодии еще нет: сначала нажмите \"Генерация\". Ничего не записано.", "There is no song yet: press \"Генерация\" first. Nothing was written."},
  {1, "Результаты будут записаны поверх уже имеющихся файлов: %1. Заменить их?", "The results would be written over files already there: %1. Replace them?"},
  {2, "сервер присылает больше, чем чат успевает принять; соединение разорвано", "the server sends more than the chat can take in; disconnected"},
  {3, "сервер не читает то, что посылает ему чат; соединение разорвано", "the server reads nothing of what the chat sends; disconnected"},
  {4, "слишком много перенаправлений", "too many redirects"},
  {5, "сервер перестал отвечать", "the server stopped answering"},
  {6, "соединение оборвалось раньше конца данных", "the connection ended before the data did"},
  {7, "ответ сервера не по правилам HTTP", "the server's answer is not valid HTTP"},
  // Reasons of a failed WBR line, in wbr::Why order; %1 the value, label, file or system's words.
  {8, "остановлено пользователем", "stopped by the user"},
  {9, "неверное число: %1", "not a valid number: %1"},
  {10, "неизвестная команда", "unknown command"},
  {11, "нет метки %1", "no label %1"},
  {12, "RET без CALL", "RET without CALL"},
  {13, "слишком глубокая вложенность CALL", "CALL nested too deep"},
  {14, "G должна переходить вперед", "G must jump forward"},
  {15, "значение вне допустимых пределов", "a value out of range"},
  {16, "скорость должна быть больше 0", "the speed must be above 0"},
  {17, "нужно время в секундах с S", "a time in seconds with S is needed"},
  {18, "формат вне 8/16 бит, 1/2 каналов, частоты от 1", "a format outside 8/16 bits, 1/2 channels, rate 1 or more"},
  {19, "длина не может быть отрицательной", "the length must not be negative"},
  {20, "длиннее, чем может вместить звук", "longer than a sound can hold"},
  {21, "инструмент %1 не загружен", "instrument %1 is not loaded"},
  {22, "номера инструментов от 1 до %1", "instrument numbers run from 1 to %1"},
  {23, "файл не является WAV в формате PCM", "the file is not a PCM WAV"},
  {24, "WAV-файл поврежден", "the WAV file is damaged"},
  {25, "не удается открыть %1", "cannot open %1"},
  {26, "INS-файл поврежден", "the INS file is damaged"},
  {27, "недостаточно памяти", "out of memory"},
  {28, "%1", "%1"},
  {29, "Камера не найдена", "No camera was found"},
  {30, "%1 с; системные часы установить не удалось (нет прав).", "%1 s; the system clock could not be set (no permission)."},
  {31, "Не удалось прочитать файл %1", "Cannot read the file %1"},
  {32, "В банке не нашлось ни одного сэмпла: файл поврежден или пуст.", "No sample could be read from the bank: the file is damaged or empty."},
  {33, "Окно \"%1\" не удалось показать на экране, поэтому оно закрыто.", "The window \"%1\" could not be shown on the screen, so it was closed."},
  {34, "Не удается записать журнал чата chat.htm: %1", "Cannot write the chat log chat.htm: %1"},
};

}  // namespace

// Hands out a view of the whole table, 35 rows with ids 0 to 34; the span takes its length from
// the array, so a row added to kRows is included with no count to change here. The rows are
// constants with static storage, so the view stays valid for the whole run and the caller frees
// nothing. Rows from 8 on follow the order of wbr::Why, so a row put in among them would shift the
// reasons after it. A %1 has to stay in both languages of a row; row 28 is nothing but %1, so its
// argument becomes the whole message.
std::span<const TextRow> own_rows() { return kRows; }

}  // namespace ui
