// src/ui/texts/lg_short_tables.cpp: the eleven short text tables of units Lg and Lg2.
#include "ui/lg.h"

#include "ui/text_table.h"

namespace {

using ui::TextRow;

// Tips: -2 the title prefix, -1 the tip count, 0..35 the tips shown at start-up.
constexpr TextRow kTODRows[] = {
  {-2, "Совет: ", "Tip: "},
  {-1, "36", nullptr},
  {0, "Проблемы с рисованием? Читай руководство по F1 или задавай вопросы на support@example.org", "For problems with drawing read the manual by F1 or send your questions to support@example.org"},
  {1, "Пришли свой ник, название рисунка и сам рисунок на gallery@example.org и увидишь его в онлайн-галерее https://www.example.org/gallery", "Send your nickname, picture name and picture file to gallery@example.org to see it in online gallery https://www.example.org/gallery"},
  {2, "Нажми F3 для предпросмотра рисунка", "Press F3 for picture preview"},
  {3, "Нажми F5 для съёмки фото с веб-камеры", "Press F5 for photo-shot using your webcam"},
  {4, "Нажми 0 для показа/скрытия горизонтального главного меню", "Press 0 for main menu showing/hiding"},
  {5, "Курсор-жук(Shift+B) рисует луч вместо линии если ее начало и конец в одной точке", "Bug-Cursor(Shift+B) draws beam instead of line when start and end points are equal"},
  {6, "Удерживай Q для быстрого перемещения курсора по рисунку", "Hold Q for fast cursor movement"},
  {7, "Жми Ctrl+O и Ctrl+S чтобы открывать и сохранять файлы", "Press Ctrl+O and Ctrl+S for file opening and saving"},
  {8, "В предпросмотре по F3 жми Пробел чтобы убрать с экрана мешающие просмотру кнопки", "While previewing by F3 - press Spacebar for button-hiding"},
  {9, "Нашлась ошибка в программе? Пиши о ней на support@example.org", "Reports of errors are welcome at support@example.org"},
  {10, "В 8-битном режиме(Ctrl+M) можно рисовать 256-цветные рисунки и сохранять их в GIF", "In 8bpp mode(Ctrl+M) you can draw 256-color pictures and save it to GIF"},
  {11, "Надоело рисовать? Нажми 0 и найди в меню Экстра другие развлечения", "Drawing is boring? Press 0 and find another fun-content in Extra menu"},
  {12, "Ты можешь нарисовать и использовать свой собственный шрифт! Подробнее см.помощь по F1", "You can create your own fonts! See details in Help by F1"},
  {13, "Больше MLF-шрифтов можно скачать на https://www.example.org/fonts", "More MLF fonts can be downloaded at https://www.example.org/fonts"},
  {14, "Рисуй Звезды, Жару, Снег, Пламя через меню Эффекты-Доп.эффекты (Alt+Запятая)", "Draw Stars, Hot air, Snow, Flame via Effects-Add.effects menu(Alt+Comma)"},
  {15, "Для сенсорного экрана: ты можешь увеличить флажки курсора кликом по значку Глаза", "For touchscreens: you can zoom cursor settings clicking on Eye icon"},
  {16, "Рисуя с клавиатуры, можно использовать Полилинию (Ctrl+Точка) для рисования любых кривых", "Keyboard-drawing: you can draw any curves using Polyline tool (Ctrl+Dot)"},
  {17, "Включи Фокус(Shift+F) чтобы увидеть опорную горизонталь и вертикаль курсора", "Enable Focus(Shift+F) to see horizontal and vertical anchor lines"},
  {18, "Инструментом Линия можно измерять расстояния (см.нижнюю панель при рисовании)", "Line tool can help you to measure distance (see bottom bar while drawing)"},
  {19, "Наводи мышку на разные кнопки - читай всплывающие подсказки о горячих клавишах", "Move mouse cursor to buttons and checkboxes - read about hotkeys in tooltips"},
  {20, "Надоело рисовать - нажми Ctrl+B для вызова мини-браузера Oxa", "Drawing is boring? Press Ctrl+B to call Oxa mini-browser"},
  {21, "Для обрыва текущей полилинии выбери Полилинию в меню Инструментов", "If you want to break current polyline - select Polyline in Tools menu"},
  {22, "Удерживай R для обратного отсчета координат курсора (от правого нижнего угла рисунка)", "Hold R to reverse measurement of cursor coordinates (from right-bottom edge)"},
  {23, "Удерживай Q для вращения жука с шагом 15 градусов или E для вращения по осям 2:1", "Hold Q to rotate bug by 15 degrees or E to rotate bug on 2:1 axes"},
  {24, "Инструменты перестали рисовать? Сними выделение в меню Выделения (Alt+.)", "Cannot draw with tools? Deselect current selection in Selection menu (Alt+.)"},
  {25, "Работа с BMP-кадрами видео происходит гораздо быстрее, чем с JPG", "Work with BMP-frames in animation is faster than with JPG"},
  {26, "Нажми Ctrl+J для вызова окна просмотра очереди BMP/JPG кадров и видеомонтажа", "Press Ctrl+J to show BMP/JPG frame sequence window"},
  {27, "Разобрать AVI на BMP/JPG кадры можно с помощью команды в меню Утилиты", "You can extract BMP/JPG frames from AVI using Utilities menu"},
  {28, "Нажми Ctrl+Y для вызова окна редактора мозаики", "Press Ctrl+Y to show Tile editor window"},
  {29, "Нажми Ctrl+P для запуска генератора музыки Vrib (Ctrl+Shift+P - настройки)", "Press Ctrl+P to run Vrib music generator (Ctrl+Shift+P - settings)"},
  {30, "Сохраняй проигрываемые (Ctrl+P) мелодии по нажатию Alt+P", "Save playing (Ctrl+P) melodies using Alt+P"},
  {31, "Нажми Shift+P для автосочинения и сохранения от 1 до 100 MID/WBR-мелодий", "Press Shift+P for autocomposing and saving of 1-100 MID/WBR-melodies"},
  {32, "Нажми Ctrl+E и напиши свой скрипт рисования или анимации в Taverin", "Press Ctrl+E and write your script for picture or animation drawing in Taverin"},
  {33, "Нажми Ctrl+Q для открытия редактора звуков и музыки Wubra", "Press Ctrl+Q to open Wubra sound and music editor"},
  {34, "Добавь к AVI созданную WAV-озвучку в меню Утилиты-Обработка AVI видео", "Use \"Utilities\"-\"AVI-video processing\" menu for adding WAV-sound to AVI"},
  {35, "Нажми Ctrl+Shift+V для вставки полупрозрачной картинки из PNG файла", "Press Ctrl+Shift+V for semitransparent image pasting from PNG file"},
};

// The quick-course window's texts.
constexpr TextRow kKKORows[] = {
  {0, "Краткий курс обучения", "Short training"},
  {1, "Управление", "Controls"},
  {2, "Основные сочетания клавиш", "Keys and combinations"},
  {3, "Меню", "Menu"},
  {4, "Создать", "New"},
  {5, "Открыть/ Сохранить", "Open file/ Save file"},
  {6, "Палитра", "Palette"},
  {7, "Инструменты", "Tools"},
  {8, "Эффекты", "Effects"},
  {9, "Выделение и буфер", "Selection and clipboard"},
  {10, "Отменить", "Undo"},
  {11, "Меню команд", "Commands menu"},
  {12, "Пипетка", "Eyedropper"},
  {13, "Обмен ПЦ/ЗЦ", "FC<>BC"},
  {14, "Хорошо (ENTER)", "Okaaay (ENTER)"},
  {15, "Обучение", "Training"},
  {16, "Для скорости - удерживай Q", "Hold Q for speedup"},
  {17, "Пробел", "Spacebar"},
  {18, "- действие", "- action"},
};

// Hints shown after a drawing tool is chosen: ellipses, brush and invertor, frames.
constexpr TextRow kPTRows[] = {
  {0, "Удерживай на клаве P чтобы нарисовать окружность", "Hold P button to draw equisized ellipse"},
  {1, "Жми Пробел для включения/выключения инструмента", "Push Spacebar to switch on/off this tool"},
  {2, "Удерживай на клаве P чтобы нарисовать квадрат", "Hold P button to draw equisized shape"},
};

// Drawing-tool names, by tool number.
constexpr TextRow kTLRows[] = {
  {0, "Карандаш", "Pen"},
  {1, "Кисть", "Brush"},
  {2, "Инвертор", "Invertor"},
  {3, "Заливка", "Fill"},
  {4, "Заливка 2", "Fill 2"},
  {5, "Линия", "Line"},
  {6, "Эллипс", "Circle"},
  {7, "Круг", "Fill circle"},
  {8, "Эллипс 2", "Circle 2"},
  {9, "Круг 2", "Fill circle 2"},
  {10, "Рамка", "Frame"},
  {11, "Кывадрат", "Fill frame"},
  {12, "Полилиния", "Polyline"},
  {13, "Треугольник", "Triangle"},
  {14, "Текст", "Text"},
};

// Selection-command names, by item of the tool picker.
constexpr TextRow kSLRows[] = {
  {0, "Выделить", "Select"},
  {1, "Снять выделение", "Deselect"},
  {2, "Вырезать", "Cut"},
  {3, "Копировать", "Copy"},
  {4, "Вставить", "Paste"},
  {5, "Очистить", "Clear selection"},
  {6, "Закрасить", "Fill selection"},
  {7, "Обратить всё", "Invert all"},
  {8, "Обратить", "Invert"},
  {9, "Спецвставка", "SuperPaste"},
  {10, "Сдвиг", "Shift"},
  {11, "Дубликат", "Duplicate"},
  {12, "Мозаика", "Tile"},
  {13, "Отразить", "Mirror"},
  {14, "Повернуть", "Rotate"},
};

// Effect-group names, by item of the tool picker.
constexpr TextRow kEFRows[] = {
  {0, "UNI-палитра", "Uni-palette"},
  {1, "Сглаживание", "Blur"},
  {2, "Огранка", "Bevel"},
  {3, "Градиент", "Gradient"},
  {4, "Цветность", "Colorizer"},
  {5, "Контраст", "Contrast"},
  {6, "Яркость", "Brightness"},
  {7, "Цвет", "Color"},
  {8, "Гамма", "Gamma"},
  {9, "Дополнительные эффекты", "Additional effects"},
  {10, "Расширитель", "Extender"},
  {11, "3D", "3D"},
  {12, "Обрисовка", "Stroke"},
  {13, "Тень", "Shadow"},
  {14, "Свечение", "Glow"},
};

// Stop-message texts and captions.
constexpr TextRow kERTRows[] = {
  {0, "Необходима UNI-палитра для этой операции", "UNI-palette required!"},
  {1, "Палитра не ЮНИ!", "Palette is not UNI!"},
  {2, "Спектр не доступен =(", "Spectral is not available =("},
  {3, "Облом", "No no no!"},
  {4, "Морлинтовский буфер пуст! Нечего вставлять =(", "Morlinta clipboard is empty! Nothing to paste =("},
  {5, "Ага, хрен там", "I'm Fail! Big Fail!"},
  {6, "Ошибка при открытии рисунка!", "Image opening error!"},
  {7, "Морлинтовский буфер пуст! Нечего сохранять =(", "Morlinta clipboard is empty! Nothing to save =("},
};

// Choice words of the effect parameters; 10 and 11 are byte-count units.
constexpr TextRow kFNSRows[] = {
  {0, "Градиент", "Gradient"},
  {1, "Тип градиента", "Gradient type"},
  {2, "Обычный", "Normal"},
  {3, "Плоский", "Flat"},
  {4, "Направление", "Direction"},
  {5, "Слева-Направо", "Left2Right"},
  {6, "Сверху-Вниз", "Up2Down"},
  {7, "Куды льём?", "Where fill?"},
  {8, "Везде", "Anywhere"},
  {9, "Указать цвет", "Define color"},
  {10, " байт", " bytes"},
  {11, " Кбайт", " Kbytes"},
};

// Page paths inside the help file, in the folder of the current language.
constexpr TextRow kHLPRows[] = {
  {0, "/ru/index.htm", "/en/index.htm"},
  {1, "/ru/welcome.htm", "/en/welcome.htm"},
  {2, "/ru/extrascript.htm", "/en/extrascript.htm"},
  {3, "/ru/extrawubra.htm", "/en/extrawubra.htm"},
};

// Channel-exchange sources: -1 the count, 0..7 the sources; the same in both languages.
constexpr TextRow kExchaRows[] = {
  {-1, "8", nullptr},
  {0, "R", nullptr},
  {1, "G", nullptr},
  {2, "B", nullptr},
  {3, "0", nullptr},
  {4, "255", nullptr},
  {5, "255-R", nullptr},
  {6, "255-G", nullptr},
  {7, "255-B", nullptr},
};

// Suffixes of the six UNI palette sizes, 256 down to 8 colours.
constexpr TextRow kUPCCRows[] = {
  {0, " (256 цветов)", " (256 colors)"},
  {1, " (128 цветов)", " (128 colors)"},
  {2, " (64 цвета)", " (64 colors)"},
  {3, " (32 цвета)", " (32 colors)"},
  {4, " (16 цветов)", " (16 colors)"},
  {5, " (8 цветов)", " (8 colors)"},
};

}  // namespace

namespace Lg {

// Besides the tips, this answers two service rows through the same num: -2 is the prefix to put
// before a tip and -1 is the number of tips, given as text, so a caller that wants to count with
// it has to convert it first. Valid tips run from 0 to that number less one, here 0 to 35.
void TOD(std::int32_t num, AnsiString& s) {
  // The range starts at -2 to take in the prefix and the count. A new tip needs three changes that
  // must agree: a row with id 36, the text of row -1 raised from "36" to "37", and the upper bound
  // here raised from 35 to 36.
  static const ui::TextTable table(-2, 35, {kTODRows});
  // The result goes into the caller's string. For a num outside the range s keeps its old text, so
  // a caller that reuses one string for several lookups would show the previous text again.
  table.get(num, CurLang, s);
}

// Each call fetches one piece of the window's text, so the caller asks for the pieces one by one.
// Rows 17 and 18 are two halves of one line: "Spacebar" and "- action", the second bringing its
// own dash.
void KKO(std::int32_t num, AnsiString& s) {
  // As a function-local static the table is built when first asked for, which also makes the
  // lookup usable from the start-up code of another source file: the rows themselves are
  // compile-time constants and need no set-up order.
  static const ui::TextTable table(0, 18, {kKKORows});
  table.get(num, CurLang, s);
}

// Here num is a hint number and not a tool number as in TL, so the caller has to map one to the
// other. Frame, for example, is tool 10 in TL, but its hint about holding P is row 2; Brush and
// Invertor, tools 1 and 2, share row 1.
void PT(std::int32_t num, AnsiString& s) {
  static const ui::TextTable table(0, 2, {kPTRows});
  table.get(num, CurLang, s);
}

// The row ids are the tool numbers themselves, so the order is fixed by the code that numbers the
// tools. A new tool goes at the end as 15, with the upper bound raised to match; a row put in the
// middle would give every later tool the name of its neighbour.
void TL(std::int32_t num, AnsiString& s) {
  static const ui::TextTable table(0, 14, {kTLRows});
  table.get(num, CurLang, s);
}

// SL, TL and EF share the range 0..14 but not the meaning of a number: 12 is Tile here, Polyline
// in TL and Stroke in EF. The caller must therefore choose the function by the kind of item before
// it passes the item's number, since a wrong choice still gives a valid name and goes unnoticed.
void SL(std::int32_t num, AnsiString& s) {
  static const ui::TextTable table(0, 14, {kSLRows});
  table.get(num, CurLang, s);
}

// The ids follow the items of the picker, so reordering the effect groups there means reordering
// kEFRows as well. Item 9 names a collection of further effects and still takes one ordinary row.
void EF(std::int32_t num, AnsiString& s) {
  static const ui::TextTable table(0, 14, {kEFRows});
  table.get(num, CurLang, s);
}

// Message texts and captions lie in one range, and a call returns one string, so a message box
// with its own caption takes two calls with two numbers. Rows 4 and 7 both report an empty
// clipboard and differ in the action that failed: 4 is for pasting, 7 for saving.
void ERT(std::int32_t num, AnsiString& s) {
  static const ui::TextTable table(0, 7, {kERTRows});
  table.get(num, CurLang, s);
}

// Rows 10 and 11 begin with a space so that they can be appended straight to a number: "512" and
// row 10 give "512 bytes". Trimming them would run the number and the unit together. The other
// rows stand alone as labels or choices.
void FNS(std::int32_t num, AnsiString& s) {
  static const ui::TextTable table(0, 11, {kFNSRows});
  table.get(num, CurLang, s);
}

// The strings are paths and not text to show. The language picks the folder while num picks the
// page, so row 2 is /ru/extrascript.htm or /en/extrascript.htm. A page needs the same file name in
// both folders, and each path already begins with a slash, so the caller adds none.
void HLP(std::int32_t num, AnsiString& s) {
  static const ui::TextTable table(0, 3, {kHLPRows});
  table.get(num, CurLang, s);
}

// Row -1 gives the number of sources as text, "8", so a list can be filled by asking for 0 up to
// 7. The inverted channels stand five places after the plain ones: R is 0 and 255-R is 5, which
// turns a red value of 200 into 55.
void excha(std::int32_t num, AnsiString& s) {
  // The lower bound is -1 because of the count row. The rows have no English text, as the formulas
  // read the same in both languages, and the Russian column serves for both. Another source means
  // a new row, a new count in row -1 and a new upper bound.
  static const ui::TextTable table(-1, 7, {kExchaRows});
  table.get(num, CurLang, s);
}

}  // namespace Lg

namespace Lg2 {

// Each step of num halves the palette: the size is 256 shifted right by num, so 0 is 256 colours,
// 3 is 32 and 5 is 8. The leading space lets the suffix follow a palette name directly.
void UPCC(std::int32_t num, AnsiString& s) {
  // A seventh size would need the id 6 and an upper bound of 6; with the bound left at 5, asking
  // for it would leave s unchanged.
  static const ui::TextTable table(0, 5, {kUPCCRows});
  table.get(num, CurLang, s);
}

}  // namespace Lg2
