// The release notes shown in the About box. Each release: a date line (day.month.year), a
// version line ("v" and four numbers), the notes under the headings of interface, new features and
// errors fixed (the first release has no fixes), each note "- ...";
// an empty line between releases, newest first.
#include "ui/version_history.h"

#include <string>

namespace {
constexpr const char* kRussian = R"(14.12.2026
v0.1.0.1
Интерфейс:
- Меню главного окна целиком, русский и английский язык с переключением на лету
- Окно сообщений, ввод чисел и текста, списочные меню и окна параметров
- Окно "О программе" с историей версий и краткий курс обучения
Новые возможности:
- Рисунки в 24 бит и в 8 бит с палитрой, переход между режимами через UNI-палитры
- Перо, кисть, инвертор, заливки, линии, окружности, рамки и клавиатурный курсор
- Выделение, внутренний буфер, отмена на один шаг, сессия между запусками
- Открытие и сохранение BMP, GIF, PNG, JPEG, ICO и WBMP
- Проверка обновлений: только сравнивает версии и предлагает скачать)";

constexpr const char* kEnglish = R"(14.12.2026
v0.1.0.1
Interface:
- The whole main menu, Russian and English with switching at run time
- Message box, number and text input, list menus and parameter dialogs
- About box with the version history, and the short training sheet
New features:
- 24-bit pictures and 8-bit pictures with a palette, mode change through UNI palettes
- Pen, brush, invertor, fills, lines, circles, frames and the keyboard cursor
- Selection, internal clipboard, one-step undo, session kept between runs
- Opening and saving BMP, GIF, PNG, JPEG, ICO and WBMP
- Update check: it only compares versions and offers the download)";

AnsiString with_crlf(const char* utf8) {
  std::string out;
  for (const char* p = utf8; *p; ++p) {
    if (*p == '\n') out += '\r';
    out += *p;
  }
  return AnsiString::FromUtf8(out);
}
}  // namespace

namespace ui {

AnsiString history_resource(const AnsiString& name) {
  const AnsiString n = name.UpperCase();
  if (n == "HISTRU") return with_crlf(kRussian);
  if (n == "HISTEN") return with_crlf(kEnglish);
  return AnsiString();
}

}  // namespace ui
