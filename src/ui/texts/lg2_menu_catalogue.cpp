// src/ui/texts/lg2_menu_catalogue.cpp: fixed texts of list menus 1..18 of the second table, items in
// index order.
#include "ui/texts/lg_menu_catalogue.h"

#include <iterator>

namespace ui {
namespace {

// Each tone count is one more than a power of two, (1 << index) + 1: index 0 gives 2, index 3
// gives 9.
constexpr MenuText kItems1[] = {
    {"2 тона", "2 tones"},
    {"3 тона", "3 tones"},
    {"5 тонов", "5 tones"},
    {"9 тонов", "9 tones"},
};
// The letters before the dash are part of the shown text; no separate field holds the command. G
// is 6 and X is 7 here, the reverse of their order in the sound command list, menu 43 of the first
// table.
constexpr MenuText kItems2[] = {
    {"N - новая сцена", "N - new scene"},
    {"С - создать камеру", "C - create camera"},
    {"SC - установить просмотр с камеры", "SC - set view camera"},
    {"D - добавить точку", "D - add dot"},
    {"T - собрать треугольник из трех точек", "T - create triangle using three dots"},
    {"O - собрать объект из треугольников", "O - create object using triangles"},
    {"G - переход на строку", "G - jump to string"},
    {"X - завершить выполнение", "X - end execution"},
};
// Same wave order as the LS, LR, LT and LN items of the first table's menu 43, which stand at 4 to
// 7: triangle is 2 here and 6 there.
constexpr MenuText kItems3[] = {
    {"Синус", "Sin"},
    {"Прямоугольник", "Rectangle"},
    {"Треугольник", "Triangle"},
    {"Случайный шум", "Random noise"},
};
// Two choices packed in the index: +2 for PNG instead of L+R, +1 for the alpha-clipboard too. PNG
// with alpha is 2 + 1 = 3.
constexpr MenuText kItems4[] = {
    {"Из L+R на рисунок", "From L+R to picture"},
    {"Из L+R на рисунок/в альфа-буфер", "From L+R to picture/alpha-clipboard"},
    {"Из PNG на рисунок", "From PNG to picture"},
    {"Из PNG на рисунок/в альфа-буфер", "From PNG to picture/alpha-clipboard"},
};
// Sources keep the order of menu 4, L+R before PNG, but each has one item, so PNG is 1 here.
constexpr MenuText kItems5[] = {
    {"Из L+R в левый и правый кадры", "From L+R to left and right frames"},
    {"Из PNG в левый и правый кадры", "From PNG to left and right frames"},
};
// Division comes first and addition third, so the index does not follow the usual + - * / order.
constexpr MenuText kItems6[] = {
    {"Разделить на ...", "Divide by ..."},
    {"Умножить на ...", "Multiply by ..."},
    {"Прибавить ...", "Add ..."},
    {"Вычесть ...", "Subtract ..."},
};
// The size halves at each step, 256 >> index: index 3 gives 32 colors. A size put between two
// others would break that relation.
constexpr MenuText kItems7[] = {
    {"256 цветов (полная)", "256 colors (full)"},
    {"128 цветов", "128 colors"},
    {"64 цвета", "64 colors"},
    {"32 цвета", "32 colors"},
    {"16 цветов", "16 colors"},
    {"8 цветов", "8 colors"},
};
// Colors per pixel are index / 2 + 1: index 5 gives 3. From index 2 on, even means absolute and
// odd relative. The same eight methods stand at 4 to 11 in menu 2 of the first table.
constexpr MenuText kItems8[] = {
    {"1 цвет на пиксель, равный или нулевой", "1 color per pixel, equal or zero"},
    {"1 цвет на пиксель, ближайший", "1 color per pixel, nearest"},
    {"2 цвета на пиксель, абсолютно", "2 colors per pixel, absolute"},
    {"2 цвета на пиксель, относительно", "2 colors per pixel, relative"},
    {"3 цвета на пиксель, абсолютно", "3 colors per pixel, absolute"},
    {"3 цвета на пиксель, относительно", "3 colors per pixel, relative"},
    {"4 цвета на пиксель, абсолютно", "4 colors per pixel, absolute"},
    {"4 цвета на пиксель, относительно", "4 colors per pixel, relative"},
};
// Several entries have the same color count, so only the index tells them apart.
constexpr MenuText kItems9[] = {
    {"CGA (4 цвета)", "CGA (4 colors)"},
    {"CGA (16 цветов)", "CGA (16 colors)"},
    {"NTSC CGA (16 цветов)", "NTSC CGA (16 colors)"},
    {"MS VGA (16 цветов)", "MS VGA (16 colors)"},
    {"ZX Spectrum (16 цветов)", "ZX Spectrum (16 colors)"},
    {"Commodore 64 (16 цветов)", "Commodore 64 (16 colors)"},
    {"VGA (256 цветов)", "VGA (256 colors)"},
};
// Opposite conversions are neighbours: 0 and 1 swap alphabets, 2 and 3 swap case.
constexpr MenuText kItems10[] = {
    {"Русские в английские", "Russian to english"},
    {"Английские в русские", "English to russian"},
    {"Заглавные в строчные", "Uppercase to lowercase"},
    {"Строчные в заглавные", "Lowercase to uppercase"},
};
// The index reads as two bits, 1 for the picture and 2 for the clipboard: index 3 is both, index 0
// neither.
constexpr MenuText kItems11[] = {
    {"Ничего (только вращать цвета палитры)", "Nothing (only rotate palette colors)"},
    {"Сдвинуть также цвета рисунка", "Shift picture colors also"},
    {"Сдвинуть также цвета буфера", "Shift clipboard colors also"},
    {"Сдвинуть также цвета рисунка/буфера", "Shift picture/clipboard colors also"},
};
// Items 0 and 1 are each other's reverse; 5 mirrors whatever order is there, and 6 has no fixed
// result.
constexpr MenuText kItems12[] = {
    {"От темных к светлым", "From dark to light"},
    {"От светлых к темным", "From light to dark"},
    {"По спектру (серые + радуга)", "By spectrum (gray + rainbow)"},
    {"По насыщенности (от серых к насыщенным)", "By saturation (from gray to saturated)"},
    {"Вращение (циклический сдвиг)", "Rotation (cyclic shift)"},
    {"Зеркально (от последнего к первому)", "Mirror (from last to first)"},
    {"Случайная смесь", "Random mix"},
};
// New texts, inserting, loading and saving share one list, so neighbours differ in whether they
// replace, extend or write out the text.
constexpr MenuText kItems13[] = {
    {"Новый пустой текст", "New empty text"},
    {"Новый текст с таблицей Unicode 0020-FFFF", "New text with Unicode table 0020-FFFF"},
    {"Новый ASCII-арт", "New ASCII-art"},
    {"Вставить таблицу ASCII Windows 20-FF", "Insert Windows ASCII table 20-FF"},
    {"Загрузить текст из DOS TXT (CP866)", "Load text from DOS TXT (CP866)"},
    {"Загрузить текст из RTF/TXT", "Load text from RTF/TXT"},
    {"Сохранить текст в RTF", "Save text to RTF"},
    {"Сделать ASCII-арт из рисунка MLN", "Generate ASCII-art from MLN image"},
    {"Отрисовать текст ПЦ/ЗЦ в буфер Windows и выйти", "Render FC/BC text to Win-clipboard and exit"},
};
constexpr MenuText kItems14[] = {
    {"Черно-белый 2-цветный обычный", "Blackwhite 2-color simple"},
    {"Черно-белый 2-цветный точный", "Blackwhite 2-color super"},
    {"Дизеринг 5-цветный обычный", "Dithered 5-color simple"},
    {"Дизеринг 5-цветный точный", "Dithered 5-color super"},
    {"Дизеринг 5-цветный точный (полупиксели)", "Dithered 5-color super (halfpixels)"},
    {"Черно-белый + дизеринг 5-цветный", "Blackwhite + Dithered 5-color"},
    {"Символьный \"-\\|/+x\" сжатый X/2", "Symbolic \"-\\|/+x\" compressed X/2"},
    {"Псевдографика сжатая X/2", "Pseudographical compressed X/2"},
};
// Random closes the list at 4; a genre added after it would leave Random in the middle, one added
// before it moves Random to 5.
constexpr MenuText kItems15[] = {
    {"Рок", "Rock"},
    {"Поп", "Pop"},
    {"Хип-хоп", "Hip-hop"},
    {"Регги", "Reggae"},
    {"Случайный", "Random"},
};
// No is 0, Yes 1 and Random 2, so the index is not a plain boolean: 2 leaves the answer to chance.
constexpr MenuText kItems17[] = {
    {"Не нужно", "No"},
    {"Нужно", "Yes"},
    {"Случайно", "Random"},
};
// Equal to kItems17 today but held apart, so the wording for accompaniment can change without
// touching volume.
constexpr MenuText kItems18[] = {
    {"Не нужно", "No"},
    {"Нужно", "Yes"},
    {"Случайно", "Random"},
};

// Joins each number to its title, item array and length. std::size takes the length from the
// array, so a new item needs no change here. Menu 16 has a title but no array, hence the null
// pointer with a written 0: test the count before reading items.
constexpr MenuDef kMenus[] = {
    {1, {"Количество тонов", "Amount of tones"}, kItems1, int(std::size(kItems1))},
    {2, {"Добавить команду", "Add command"}, kItems2, int(std::size(kItems2))},
    {3, {"Форма волны", "Wave law"}, kItems3, int(std::size(kItems3))},
    {4, {"Альфа-вставка из файла", "Alphapaste from file"}, kItems4, int(std::size(kItems4))},
    {5, {"3D альфа-вставка из файла", "3D alphapaste from file"}, kItems5, int(std::size(kItems5))},
    {6, {"Математика", "Math"}, kItems6, int(std::size(kItems6))},
    {7, {"Размер UNI-палитры", "UNI-palette size"}, kItems7, int(std::size(kItems7))},
    {8, {"Внедрение палитры", "Palette injecting"}, kItems8, int(std::size(kItems8))},
    {9, {"Другие палитры", "Other palettes"}, kItems9, int(std::size(kItems9))},
    {10, {"Копировать BMP-символы", "Copy BMP chars"}, kItems10, int(std::size(kItems10))},
    {11, {"Что делаем с рисунком и буфером?", "What to do with picture and clipboard?"}, kItems11, int(std::size(kItems11))},
    {12, {"Изменить порядок выделенных цветов", "Change selected colors order"}, kItems12, int(std::size(kItems12))},
    {13, {"Меню инструмента \"Текст\"", "\"Text\" tool menu"}, kItems13, int(std::size(kItems13))},
    {14, {"Тип ASCII-арта", "ASCII-art type"}, kItems14, int(std::size(kItems14))},
    {15, {"Жанр", "Genre"}, kItems15, int(std::size(kItems15))},
    {16, {"MIDI-выход", "MIDI-output"}, nullptr, 0},
    {17, {"Варьируемая громкость", "Variable volume"}, kItems17, int(std::size(kItems17))},
    {18, {"Варьируемый аккомпанемент", "Variable accompaniment"}, kItems18, int(std::size(kItems18))},
};
}  // namespace

// Finds a menu by its stored number, not by its position in the table. The result points into
// constant data that lives as long as the program, so the caller must not free it.
const MenuDef* lg2_menu_def(int number) {
  // The reference matters: the address of m is returned, and with a copy it would point at a loop
  // variable that is gone.
  for (const MenuDef& m : kMenus)
    if (m.number == number) return &m;
  // Numbers outside 1..18 end here, so callers have to check for null. Menu 16 does not: it yields
  // a row with no items.
  return nullptr;
}

}  // namespace ui
