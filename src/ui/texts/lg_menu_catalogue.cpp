// src/ui/texts/lg_menu_catalogue.cpp: fixed texts of list menus 1..82 of the first table, items in
// index order (features act on item indexes, so the order is part of each feature's contract).
#include "ui/texts/lg_menu_catalogue.h"

#include <iterator>

namespace ui {
namespace {

// Seventeen effects, indexes 0 to 16. The two languages are not word for word the same (item 8
// speaks of relief in Russian and stone in English), so an effect is better identified by index
// than by its text.
constexpr MenuText kItems1[] = {
    {"Звезды", "Stars"},
    {"Жара", "Hot air"},
    {"Снег", "Snow"},
    {"Пламя", "Flame"},
    {"Адское пламя", "HellFire"},
    {"Горение", "Combustion"},
    {"Сепия", "Sepia"},
    {"Оттенки серого", "Grays"},
    {"Рельеф", "Stone"},
    {"Резкость", "Sharpness"},
    {"Глюки", "Visions"},
    {"Спрей", "Spray"},
    {"Термо", "Thermo"},
    {"Смена цветов", "Colorswitch"},
    {"Обмен каналов", "Ex-channel"},
    {"Черно-белый", "Blackwhite"},
    {"Цветная шерсть", "Color wool"},
};
// Three groups in one list: 0 and 1 UNI-palette, 2 and 3 hyperpalette, 4 to 11 current palette.
// The last group repeats the eight methods of the second table's menu 8 in the same order, shifted
// by 4: three colors absolute is 8 here and 4 there.
constexpr MenuText kItems2[] = {
    {"UNI-палитра: Обычная", "UNI-palette: Simple"},
    {"UNI-палитра: Точная", "UNI-palette: Super"},
    {"Гиперпалитра: Обычная (250 цветов)", "Hyperpalette: Simple (250 colors)"},
    {"Гиперпалитра: Точная (256 цветов)", "Hyperpalette: Super (256 colors)"},
    {"Текущая палитра, 1 равный/нулевой цвет", "Current palette, 1 equal/zero color"},
    {"Текущая палитра, 1 ближайший цвет", "Current palette, 1 nearest color"},
    {"Текущая палитра, 2 цвета, абсолютно", "Current palette, 2 colors, absolute"},
    {"Текущая палитра, 2 цвета, относительно", "Current palette, 2 colors, relative"},
    {"Текущая палитра, 3 цвета, абсолютно", "Current palette, 3 colors, absolute"},
    {"Текущая палитра, 3 цвета, относительно", "Current palette, 3 colors, relative"},
    {"Текущая палитра, 4 цвета, абсолютно", "Current palette, 4 colors, absolute"},
    {"Текущая палитра, 4 цвета, относительно", "Current palette, 4 colors, relative"},
};
// The two UNI-palette choices keep the indexes they have in kItems2, 0 and 1. Their texts lack the
// blank after the colon, so comparing strings between the two lists would fail.
constexpr MenuText kItems3[] = {
    {"UNI-палитра:Обычная", "UNI-palette:Simple"},
    {"UNI-палитра:Точная", "UNI-palette:Super"},
};
// Some items read like the titles of other menus, such as 3 (marks, menu 6) and 11 (line type,
// menu 7). The row holds no link between them, so renaming one leaves the other as it was.
constexpr MenuText kItems4[] = {
    {"Прозрачность", "Transparency"},
    {"Скругление", "Rounding"},
    {"Адаптация/Подбор цвета", "Adaptation/Interpolation"},
    {"Метки", "Marks"},
    {"Области", "Areas"},
    {"Фрагмент", "Crop"},
    {"Исключить цвета", "Exclude colors"},
    {"Уменьшить Б/Т", "Decrease BPP"},
    {"Оптимизировать палитру", "Optimize palette"},
    {"Слить оттенки", "Merge tones"},
    {"В компаратор", "Put-in comparator"},
    {"Тип линии", "Line type"},
    {"Длина луча", "Beam length"},
    {"Размер холста", "Canvas size"},
    {"Размер растра", "Raster size"},
    {"Рисунок<->Буфер", "Picture<->Clipboard"},
};
// The factor before the colon is only text and the items are not sorted by it: x2 appears at 0 to
// 4 and again at 7, 14, 15, 19 and 21. Combined methods multiply their factors: item 9 is 2 * 2 =
// 4 and item 10 is 3 * 3 = 9.
constexpr MenuText kItems5[] = {
    {"x2: Сканлайн", "x2: Scanline"},
    {"x2: Блюрзум", "x2: Blurzoom"},
    {"x2: Табло", "x2: Lampz"},
    {"x2: Четкий", "x2: Sharp"},
    {"x2: Простой", "x2: Simple"},
    {"x4: Простой + Четкий", "x4: Simple + Sharp"},
    {"x3: Суперчеткий", "x3: Supersharp"},
    {"x2: AdvMAME2x", "x2: AdvMAME2x"},
    {"x3: AdvMAME3x", "x3: AdvMAME3x"},
    {"x4: AdvMAME2x + AdvMAME2x", "x4: AdvMAME2x + AdvMAME2x"},
    {"x9: AdvMAME3x + AdvMAME3x", "x9: AdvMAME3x + AdvMAME3x"},
    {"x1: Ручная отрисовка x2", "x1: Manual drawing x2"},
    {"x1: Ручная отрисовка x3", "x1: Manual drawing x3"},
    {"x1: Ручная отрисовка x4", "x1: Manual drawing x4"},
    {"x2: Точки в черном", "x2: Pixels in black"},
    {"x2: Случайное заполнение", "x2: Random fill"},
    {"xN: Пиксельбуфер", "xN: Pixelbuffer"},
    {"x1: Пиксель-блюр x2", "x1: Pixel-blur x2"},
    {"x1: Пиксель-блюр x3", "x1: Pixel-blur x3"},
    {"x2: Хекс-сканлайн", "x2: Hex-scanline"},
    {"x3: Хекс-сканлайн", "x3: Hex-scanline"},
    {"x2: Шахматный сканлайн", "x2: Checkered scanline"},
};
// Items 0 to 9 add marks and 10 to 13 remove them. The adding items come in threes, two edges and
// then a part mark: 0 to 2 horizontal, 3 to 5 vertical, 6 to 8 cross, with the grid at 9.
constexpr MenuText kItems6[] = {
    {"+ верхнюю горизонтальную метку", "+ top horizontal mark"},
    {"+ нижнюю горизонтальную метку", "+ bottom horizontal mark"},
    {"+ метку горизонтальной доли", "+ horizontal-part mark"},
    {"+ левую вертикальную метку", "+ left vertical mark"},
    {"+ правую вертикальную метку", "+ right vertical mark"},
    {"+ метку вертикальной доли", "+ vertical-part mark"},
    {"+ лево-верхнюю крестовую метку", "+ top-left cross mark"},
    {"+ право-нижнюю крестовую метку", "+ bottom-right cross mark"},
    {"+ долевую крестовую метку", "+ cross-part mark"},
    {"+ сетку меток", "+ mark grid"},
    {"- последнюю метку", "- last mark"},
    {"- все метки на горизонтали", "- all marks on horizontal"},
    {"- все метки на вертикали", "- all marks on vertical"},
    {"- все метки", "- all marks"},
};
// The order matches the Windows pen styles, from PS_SOLID = 0 to PS_DASHDOTDOT = 4. The samples
// use a middle dot, which is not ASCII, so even the English texts here need a proper encoding.
constexpr MenuText kItems7[] = {
    {"Сплошная", "Solid"},
    {"Штрих ----------", "Dash ----------"},
    {"Точки ··········", "Dots ··········"},
    {"Штрих-точка -·-·-·-·-·", "Dash-dot -·-·-·-·-·"},
    {"Штрих-точка-точка -··-··-··-", "Dash-dot-dot -··-··-··-"},
};
constexpr MenuText kItems9[] = {
    {"??\?-файл (на рисунок)", "??\?-file (to picture)"},
    {"??\?-файл (во внутренний буфер)", "??\?-file (to internal clipboard)"},
    {"??\?-файл (в компаратор)", "??\?-file (to comparator)"},
    {"Буфер Windows (на рисунок)", "Windows-clipboard (to picture)"},
    {"Буфер Windows (во внутренний буфер)", "Windows-clipboard (to internal clipboard)"},
    {"MPO-стереофайл (на рисунок/внутр.буфер)", "MPO-stereofile (to picture/int.clipboard)"},
    {"JPS-стереофайл (на рисунок/внутр.буфер)", "JPS-stereofile (to picture/int.clipboard)"},
    {"??? L и R кадры (на рисунок/внутр.буфер)", "??? L and R frames (to picture/int.clipboard)"},
    {"PAL-файл (в палитру)", "PAL-file (to palette)"},
    {"AVI-файл (извлечение кадров)", "AVI-file (extracting frames)"},
    {"??\?-файл (двоичный режим)", "??\?-file (binary mode)"},
};
// Not the same indexes as kItems9: two 8bpp sources come first, so the shared entries move by 2.
// The comparator is 2 there and 4 here, the PAL-file 8 there and 10 here. Binary mode, 10 there,
// has no entry here.
constexpr MenuText kItems10[] = {
    {"8bpp BMP-файл (на рисунок)", "8bpp BMP-file (to picture)"},
    {"GIF-файл (на рисунок)", "GIF-file (to picture)"},
    {"??\?-файл (на рисунок как 8bpp)", "??\?-file (to picture as 8bpp)"},
    {"??\?-файл (во внутренний буфер как 8bpp)", "??\?-file (to internal clipboard as 8bpp)"},
    {"??\?-файл (в компаратор)", "??\?-file (to comparator)"},
    {"Буфер Windows (на рисунок как 8bpp)", "Windows-clipboard (to picture as 8bpp)"},
    {"Буфер Windows (во внутренний буфер как 8bpp)", "Windows-clipboard (to internal clipboard as 8bpp)"},
    {"MPO-стереофайл (на рисунок/внутр.буфер как 8bpp)", "MPO-stereofile (to picture/int.clipboard as 8bpp)"},
    {"JPS-стереофайл (на рисунок/внутр.буфер как 8bpp)", "JPS-stereofile (to picture/int.clipboard as 8bpp)"},
    {"??? L и R кадры (на рисунок/внутр.буфер как 8bpp)", "??? L and R frames (to picture/int.clipboard as 8bpp)"},
    {"PAL-файл (в палитру)", "PAL-file (to palette)"},
    {"AVI-файл (извлечение кадров)", "AVI-file (extracting frames)"},
};
// Indexes 4 to 7 write picture and clipboard together, 0 and 1 one of them each. Item 8 saves the
// palette and not an image, so it does not fit a rule that every entry needs a picture.
constexpr MenuText kItems11[] = {
    {"Рисунок в 24bpp BMP-файл", "Picture to 24bpp BMP-file"},
    {"Внутренний буфер в 24bpp BMP-файл", "Internal clipboard to 24bpp BMP-file"},
    {"Рисунок в 24bpp ICO-файл", "Picture to 24bpp ICO-file"},
    {"Рисунок в 24bpp JPG-файл", "Picture to 24bpp JPG-file"},
    {"Рисунок и буфер в 24bpp MPO-стереофайл", "Picture and clipboard to 24bpp MPO-stereofile"},
    {"Рисунок и буфер в 24bpp JPS-стереофайл", "Picture and clipboard to 24bpp JPS-stereofile"},
    {"Рисунок и буфер в 24bpp L и R BMP-файлы", "Picture and clipboard to 24bpp L and R BMPs"},
    {"Рисунок и буфер в 24bpp L и R JPG-файлы", "Picture and clipboard to 24bpp L and R JPGs"},
    {"Палитру в PAL-файл", "Palette to PAL-file"},
    {"Рисунок в HTM-страницу", "Picture to HTM-page"},
    {"Рисунок в 1bpp WBMP-файл", "Picture to 1bpp WBMP-file"},
    {"Рисунок в 24bpp PNG-файл", "Picture to 24bpp PNG-file"},
};
// Shares most targets with kItems11 but at other indexes. The two 24bpp BMP entries move from 0
// and 1 to 4 and 5; from JPG on the shift is 3, so JPG goes from 3 to 6 and PNG from 11 to 14. The
// icon here is 8bpp, at 3.
constexpr MenuText kItems12[] = {
    {"Рисунок в 8bpp BMP-файл", "Picture to 8bpp BMP-file"},
    {"Рисунок в GIF-файл", "Picture to GIF-file"},
    {"Рисунок в GIF-кадр (с доп.параметрами)", "Picture to GIF-frame (with add.parameters)"},
    {"Рисунок в 8bpp ICO-файл", "Picture to 8bpp ICO-file"},
    {"Рисунок в 24bpp BMP-файл", "Picture to 24bpp BMP-file"},
    {"Внутренний буфер в 24bpp BMP-файл", "Internal clipboard to 24bpp BMP-file"},
    {"Рисунок в 24bpp JPG-файл", "Picture to 24bpp JPG-file"},
    {"Рисунок и буфер в 24bpp MPO-стереофайл", "Picture and clipboard to 24bpp MPO-stereofile"},
    {"Рисунок и буфер в 24bpp JPS-стереофайл", "Picture and clipboard to 24bpp JPS-stereofile"},
    {"Рисунок и буфер в 24bpp L и R BMP-файлы", "Picture and clipboard to 24bpp L and R BMPs"},
    {"Рисунок и буфер в 24bpp L и R JPG-файлы", "Picture and clipboard to 24bpp L and R JPGs"},
    {"Палитру в PAL-файл", "Palette to PAL-file"},
    {"Рисунок в HTM-страницу", "Picture to HTM-page"},
    {"Рисунок в 1bpp WBMP-файл", "Picture to 1bpp WBMP-file"},
    {"Рисунок в 24bpp PNG-файл", "Picture to 24bpp PNG-file"},
};
// The choices differ in what happens to the shown frame before the next one: 0 leaves it, 1 clears
// its area, 2 brings back what was there earlier.
constexpr MenuText kItems13[] = {
    {"Просто перейти", "Simple jump"},
    {"Очистить область и перейти", "Clear area and jump"},
    {"Восстановить прежний кадр и перейти", "Restore previous frame and jump"},
};
// Removal comes first and adding last, the other way round from the marks in kItems6. The widest
// action, removing all areas, is index 0, so a default of 0 would select it. Row 14 of kMenus
// gives this list no title.
constexpr MenuText kItems14[] = {
    {"- все области", "- all areas"},
    {"- последнюю добавленную", "- last added area"},
    {"+ выделенную область", "+ selected area"},
};
// Both directions is 0, horizontal 1 and vertical 2. The index is therefore not a bit mask: both
// is not 1 + 2.
constexpr MenuText kItems15[] = {
    {"Оба направления", "Both directions"},
    {"По горизонтали", "Horizontal"},
    {"По вертикали", "Vertical"},
};
// Removing is adding plus 4, side by side: columns at left are added by 2 and removed by 6. Items
// 8 to 11 change the characters as a whole and fall outside that rule.
constexpr MenuText kItems16[] = {
    {"+ строки сверху", "+ rows at top"},
    {"+ строки снизу", "+ rows at bottom"},
    {"+ столбцы слева", "+ columns at left"},
    {"+ столбцы справа", "+ columns at right"},
    {"- строки сверху", "- rows at top"},
    {"- строки снизу", "- rows at bottom"},
    {"- столбцы слева", "- columns at left"},
    {"- столбцы справа", "- columns at right"},
    {"Увеличить", "Zoom in"},
    {"Уменьшить", "Zoom out"},
    {"Отразить", "Mirror"},
    {"Рассеять", "Disperse"},
};
// Same texts and order as kItems15, kept as an array of its own so that zooming can gain a choice
// without changing blur.
constexpr MenuText kItems17[] = {
    {"Оба направления", "Both directions"},
    {"По горизонтали", "Horizontal"},
    {"По вертикали", "Vertical"},
};
// For mirroring, index 0 flips both ways, which gives the same picture as a half turn; 1 and 2
// flip one way each.
constexpr MenuText kItems18[] = {
    {"Оба направления", "Both directions"},
    {"По горизонтали", "Horizontal"},
    {"По вертикали", "Vertical"},
};
// The fourth list with these three directions, after 15, 17 and 18. A change of wording has to be
// made in each of them to stay uniform.
constexpr MenuText kItems19[] = {
    {"Оба направления", "Both directions"},
    {"По горизонтали", "Horizontal"},
    {"По вертикали", "Vertical"},
};
// Agrees with the GIF list, menu 39, on 0 (none) and 1 (a color). Index 2 differs: here the
// clipboard is the alpha-channel, there a pixel position is asked for.
constexpr MenuText kItems20[] = {
    {"Нет", "No"},
    {"Указать цвет", "Define color"},
    {"Использовать буфер как альфа-канал", "Use clipboard as alpha-channel"},
};
// Item 2 is the one choice that keeps both parts, image and alpha, and the one that names the
// clipboard as a target; 0 and 1 bring in one part each.
constexpr MenuText kItems21[] = {
    {"Картинку на рисунок", "Image to picture"},
    {"Альфа-канал на рисунок", "Alpha-channel to picture"},
    {"Картинку на рисунок, альфу в буфер", "Image to picture, alpha to clipboard"},
};
// Items 0 and 1 are fixed colors, while 2 and 3 name FC and BC. Item 4 is a grid and not a single
// color, so the index cannot be turned into a color for every entry.
constexpr MenuText kItems22[] = {
    {"Черный", "Black"},
    {"Белый", "White"},
    {"ПЦ", "FC"},
    {"ЗЦ", "BC"},
    {"Сетка", "Grid"},
};
// The choice for all conflicts is the single one plus 2: rewrite is 0 and 2, skip is 1 and 3.
// Stopping is an ordinary item with index 4. The list has no title of its own in kMenus.
constexpr MenuText kItems23[] = {
    {"Перезаписать его", "Rewrite it"},
    {"Пропустить его", "Skip it"},
    {"Перезаписать все конфликты", "Rewrite'em all"},
    {"Пропустить все конфликты", "Skip'em all"},
    {"Стоп и отмена!", "Stop and cancel!"},
};
// Eight frame effects, 0 to 7. Freezing has two entries side by side, 1 for one frame and 2 for
// several, so an index slip of one there gives a similar but different effect.
constexpr MenuText kItems24[] = {
    {"Сдвиг/копия", "Shift/copy"},
    {"Стоп-кадр", "Freeze-frame"},
    {"Мультистоп-кадр", "Multifreeze-frame"},
    {"Реверс", "Reverse"},
    {"Повтор", "Repeat"},
    {"Случайная смесь", "Random mix"},
    {"Ускорить/замедлить", "Speedup/slowdown"},
    {"Вставить пустой промежуток", "Insert empty interval"},
};
// Item 0 leaves a gap where the frames were and item 1 closes it: with frames 3 and 4 of 10
// deleted, old frame 5 becomes 3. Cancel is a list item like the others, so it has its own index,
// 2.
constexpr MenuText kItems25[] = {
    {"Удалить", "Delete"},
    {"Удалить и сдвинуть остальные назад", "Delete and shift frames backward"},
    {"Отмена", "Cancel"},
};
// Item 0 needs a number from the user; the other four find their target themselves. Items 1 and 2
// are relative to the current frame, 3 and 4 to the ends of the animation.
constexpr MenuText kItems26[] = {
    {"Ввести номер кадра", "Input frame number"},
    {"Назад до пустого кадра", "Backward until empty frame"},
    {"Вперед до пустого кадра", "Forward until empty frame"},
    {"На первый кадр анимации", "To animation first frame"},
    {"На последний кадр анимации", "To animation last frame"},
};
// The three fills are not together: picture and number are 0 and 1, rising numbers are 6, after
// copy, paste and the mirrors. A range test on the index would not catch them all.
constexpr MenuText kItems27[] = {
    {"Заполнить выделение рисунком", "Fill selection with picture"},
    {"Заполнить выделение номером", "Fill selection with number"},
    {"Копировать выделение", "Copy selection"},
    {"Вставить", "Paste"},
    {"Отразить выделение по горизонтали", "Horizontal selection mirror"},
    {"Отразить выделение по вертикали", "Vertical selection mirror"},
    {"Заполнить выделение растущими номерами", "Fill selection with rising numbers"},
};
// Ordered from minor to major with normal in the middle at 1. Random, at 3, is outside that scale,
// so the index may be read as a degree only up to 2.
constexpr MenuText kItems28[] = {
    {"Грустные", "Minor"},
    {"Нормальные", "Normal"},
    {"Веселые", "Major"},
    {"Случайные", "Random"},
};
// The answers run no, yes, random as 0, 1, 2. Testing the index for non-zero would count random as
// yes.
constexpr MenuText kItems29[] = {
    {"Не нужно", "No"},
    {"Нужно", "Yes"},
    {"Случайно", "Random"},
};
// Refrains use the answers of kItems29 in the same order, so the same reading of 0, 1 and 2 fits
// both.
constexpr MenuText kItems30[] = {
    {"Не нужно", "No"},
    {"Нужно", "Yes"},
    {"Случайно", "Random"},
};
// Intro, refrains and ending have one array each, although the texts are equal; kMenus points each
// title at its own.
constexpr MenuText kItems31[] = {
    {"Не нужно", "No"},
    {"Нужно", "Yes"},
    {"Случайно", "Random"},
};
// The first fourteen follow the program groups of General MIDI, eight programs to a group: guitar,
// index 3, covers programs 24 to 31 counted from 0. Random takes index 14, where the standard goes
// on with percussive sounds, so 14 must not be multiplied by 8 like the rest.
constexpr MenuText kItems32[] = {
    {"Фортепиано", "Piano"},
    {"Хроматическая перкуссия", "Chromatic Percussion"},
    {"Орган", "Organ"},
    {"Гитара", "Guitar"},
    {"Бас", "Bass"},
    {"Струнные", "Strings"},
    {"Групповые и хоровые", "Ensemble"},
    {"Медные духовые", "Brass"},
    {"Язычковые духовые", "Reed"},
    {"Флейты", "Pipe"},
    {"Синтезатор: соло", "Synth Lead"},
    {"Синтезатор: фон", "Synth Pad"},
    {"Синтезатор: эффекты", "Synth Effects"},
    {"Этнические", "Ethnic"},
    {"Случайные", "Random"},
};
// The upper number of the time signature is index + 2: index 4 is 6/16 and index 14 is 16/16.
// Random, at 15, would give 17 by that rule and has to be handled first. The words in brackets are
// hints and carry no setting.
constexpr MenuText kItems33[] = {
    {"2/16 (быстрые поп и рок)", "2/16 (fast pop and rock)"},
    {"3/16 (быстрый вальс)", "3/16 (fast waltz)"},
    {"4/16 (поп и рок)", "4/16 (pop and rock)"},
    {"5/16", "5/16"},
    {"6/16 (вальс)", "6/16 (waltz)"},
    {"7/16", "7/16"},
    {"8/16 (протяжные поп и рок)", "8/16 (long pop and rock)"},
    {"9/16", "9/16"},
    {"10/16", "10/16"},
    {"11/16", "11/16"},
    {"12/16 (протяжный вальс)", "12/16 (long waltz)"},
    {"13/16", "13/16"},
    {"14/16", "14/16"},
    {"15/16", "15/16"},
    {"16/16 (рок, поп, хип-хоп, регги)", "16/16 (rock, pop, hip-hop, reggae)"},
    {"Случайный", "Random"},
};
// Drums too have a random answer at 2, beside no at 0 and yes at 1.
constexpr MenuText kItems34[] = {
    {"Не нужно", "No"},
    {"Нужно", "Yes"},
    {"Случайно", "Random"},
};
// Items 5 and 6 are a pair, export and import through the Windows clipboard, while item 3 speaks
// of the clipboard color without naming Windows. Trailing dots on item 2 are part of its text.
constexpr MenuText kItems37[] = {
    {"Очистить все цвета", "Clear all colors"},
    {"Установить UNI-палитру", "Set UNI-palette"},
    {"Установить другую палитру...", "Set other palette..."},
    {"Залить выделение цветом буфера", "Fill selection with clipboard color"},
    {"Залить выделение градиентом ПЦ->ЗЦ", "Fill selection with FC->BC gradient"},
    {"Экспорт палитры в буфер Windows", "Export palette to Windows clipboard"},
    {"Импорт палитры из буфера Windows", "Import palette from Windows clipboard"},
    {"Внедрить палитру в 24bpp рисунок", "Inject palette to 24bpp image"},
    {"Порядок выделенных цветов", "Selected colors order"},
};
// Items 0 to 3 are page samples and 4 and 5 sound generators. The mono sample is before the stereo
// one, as in the format lists 41 and 45.
constexpr MenuText kItems38[] = {
    {"DIV (пустой)", "DIV (empty)"},
    {"DIV (пример картинки)", "DIV (picture sample)"},
    {"DIV (пример анимации)", "DIV (animation sample)"},
    {"DIV (пример картинки для старого IE)", "DIV (picture sample for old IE)"},
    {"Генерация монозвука (для Wubra)", "Monosound generation (for Wubra)"},
    {"Генерация стереозвука (для Wubra)", "Stereosound generation (for Wubra)"},
};
// Index 2 asks for a position, so the transparent color depends on the picture at that point;
// index 1 asks for the color itself.
constexpr MenuText kItems39[] = {
    {"Нет", "No"},
    {"Указать цвет", "Define color"},
    {"Указать позицию прозрачного пикселя по X:Y", "Define transparent pixel position by X:Y"},
};
// Items 0 and 1 read the same kind of file and differ only in the target, the sound or CB. The
// last two are banks, which can hold many sounds, unlike a WAV file.
constexpr MenuText kItems40[] = {
    {"PCM WAV файл", "PCM WAV file"},
    {"PCM WAV файл (загрузить в буфер)", "PCM WAV file (load to CB)"},
    {"Сжатый WAV-файл", "Packed WAV file"},
    {"Буфер Windows (из Taverin)", "Windows clipboard (from Taverin)"},
    {"Сырые звуковые данные", "Raw sound data"},
    {"INS+WAV инструмент (и выделить цикл)", "INS+WAV instrument (and select loop)"},
    {"DLS банк звуков", "DLS sound bank"},
    {"SF2 банк звуков", "SF2 sound bank"},
};
// The index holds two bits: +1 for stereo, +2 for 16 bits. Mono at 16 bits is 2, stereo at 16 bits
// 3. Putting a format between these would break the split.
constexpr MenuText kItems41[] = {
    {"Монозвук 8 бит", "Monosound 8 bits"},
    {"Стереозвук 8 бит", "Stereosound 8 bits"},
    {"Монозвук 16 бит", "Monosound 16 bits"},
    {"Стереозвук 16 бит", "Stereosound 16 bits"},
};
// Formats shared with the open list, menu 40, have other indexes here: packed WAV is 1 and not 2,
// raw data 2 and not 4, INS+WAV 3 and not 5. Only PCM WAV is 0 in both.
constexpr MenuText kItems42[] = {
    {"PCM WAV файл", "PCM WAV file"},
    {"Сжатый WAV-файл", "Packed WAV file"},
    {"Сырые звуковые данные", "Raw sound data"},
    {"INS+WAV инструмент (цикл по выделению)", "INS+WAV instrument (selection loop)"},
    {"TXT столбец значений", "TXT column of values"},
};
// The longest list of this table, indexes 0 to 26. Items 0 to 24 each name one command, with its
// letters in front; 25 and 26 name a drumset and a template. The letters overlap (L, LW, LS, LR,
// LT, LN; P, PL, PR), so a match by prefix has to try the longer ones first.
constexpr MenuText kItems43[] = {
    {"N - новый звук", "N - new sound"},
    {"С - создать инструмент по строке", "C - create instrument from string"},
    {"L - загрузить инструмент+цикл из INS файла", "L - load instrument+loop from INS file"},
    {"LW - загрузить инструмент из WAV файла", "LW - load instrument from WAV file"},
    {"LS - загрузить синусоиду как инструмент", "LS - load sin-wave to instrument"},
    {"LR - загрузить прямоуг.волну как инструмент", "LR - load rectangle-wave to instrument"},
    {"LT - загрузить треуг.волну как инструмент", "LT - load triangle-wave to instrument"},
    {"LN - загрузить шум как инструмент", "LN - load noise to instrument"},
    {"SL - установить цикл для инструмента", "SL - set loop for instrument"},
    {"SA - установить громкость инструмента", "SA - set volume value for instrument"},
    {"SP - установить баланс стереоинструмента", "SP - set panning for stereo"},
    {"SO - установить глобальное смещение", "SO - set global offset"},
    {"SS - установить глобальную скорость", "SS - set global play speed"},
    {"ST - установить автотранспозицию инструмента", "ST - set instrument autotransposition value"},
    {"SF - установить длительность атаки/затухания", "SF - set fadein/fadeout length"},
    {"SE - установить параметры эхо инструмента", "SE - set echo instrument params"},
    {"SH - установить параметры случ.разброса", "SH - set params for random-shifting"},
    {"IP - поместить инструмент в X:Y точку", "IP - place instrument at X:Y point"},
    {"P - запись инструмента по смещению", "P - write instrument by offset"},
    {"PL - запись инструмента по смещению+длине", "PL - write instrument by offset+length"},
    {"PR - запись инструмента по смещению+повторам", "PR - write instrument by offset+repeats"},
    {"X - завершить выполнение", "X - end execution"},
    {"G - переход на строку по номеру", "G - jump to string by number"},
    {"CALL - вызов процедуры по имени строки", "CALL - jump to procedure by string name"},
    {"RET - возврат из процедуры", "RET - return from procedure"},
    {"Набор барабанов на шумах (9 шт.)", "Noise based drumset (9 drums)"},
    {"Шаблон \"Два инструмента\"", "\"Two instruments\" template"},
};
// The targets in the selection are those in the whole sound plus 3: first is 2 and 5, last 3 and
// 6, random 4 and 7. Items 0 and 1 need a value from the user, in samples or in milliseconds: at
// 44100 Hz, 10 ms is sample 441.
constexpr MenuText kItems44[] = {
    {"Ввести номер отсчета", "Input sample number"},
    {"Ввести смещение в мс", "Input ms offset"},
    {"На первый отсчет", "To first sample"},
    {"На последний отсчет", "To last sample"},
    {"На случайный отсчет", "To random sample"},
    {"На первый отсчет выделения", "To first selection sample"},
    {"На последний отсчет выделения", "To last selection sample"},
    {"На случайный отсчет выделения", "To random selection sample"},
    {"На срез звука", "To sound cut"},
};
// Same order as kItems41 with shorter texts: index & 1 is stereo and index >> 1 is 16 bits, so
// index 1 is stereo at 8 bits.
constexpr MenuText kItems45[] = {
    {"Моно 8 бит", "Mono 8 bit"},
    {"Стерео 8 бит", "Stereo 8 bit"},
    {"Моно 16 бит", "Mono 16 bit"},
    {"Стерео 16 бит", "Stereo 16 bit"},
};
// The rate is only in the text; no number is stored beside it. Indexes 0 to 3 are fixed rates and
// 4 asks for one, so a new fixed rate placed in order would push manual input to 5.
constexpr MenuText kItems46[] = {
    {"8000 Гц", "8000 Hz"},
    {"11025 Гц", "11025 Hz"},
    {"22050 Гц", "22050 Hz"},
    {"44100 Гц", "44100 Hz"},
    {"Указать вручную", "Manual input"},
};
// The prefix splits the list: 0 and 1 are WIN, 2 to 6 WBR. The short and long loop versions are
// neighbours, 5 loops at 2 and 4, 100 loops at 3 and 5.
constexpr MenuText kItems47[] = {
    {"WIN: Текущий звуковой поток", "WIN: Current sound data"},
    {"WIN: Последний сохраненный WAV файл", "WIN: Last saved WAV file"},
    {"WBR: Выделение в цикле (5 циклов)", "WBR: Selection loop (5 loops)"},
    {"WBR: Выделение в цикле (100 циклов)", "WBR: Selection loop (100 loops)"},
    {"WBR: Инструмент (начало+5 циклов+конец)", "WBR: Instrument (start+5 loops+end)"},
    {"WBR: Инструмент (начало+100 циклов+конец)", "WBR: Instrument (start+100 loops+end)"},
    {"WBR: Звуковой поток с начала", "WBR: Current sound data from start"},
};
// The two units give different numbers for one length: half a second is 500 in milliseconds and
// 11025 in samples at 22050 Hz.
constexpr MenuText kItems48[] = {
    {"В отсчетах", "Length in samples"},
    {"В миллисекундах", "Length in milliseconds"},
};
// Within the first four, an odd index adds the metronome: 1 is the microphone with it, 3 the
// webcam or tuner with it. Item 4 is speech synthesis and has no such pair.
constexpr MenuText kItems49[] = {
    {"Микрофон/Встроенная веб-камера", "Microphone/Integrated webcam"},
    {"Микрофон/Встроенная веб-камера + метроном", "Microphone/Integrated webcam + metronome"},
    {"Веб-камера/ТВ-тюнер", "Webcam/TV-tuner"},
    {"Веб-камера/ТВ-тюнер + метроном", "Webcam/TV-tuner + metronome"},
    {"Синтезатор речи Text-To-Speech", "Text-To-Speech voice synthesizer"},
};
// Deleting closes the hole and shortens the sound; silence keeps the length, so whatever follows
// stays at its old offset.
constexpr MenuText kItems50[] = {
    {"Удалить", "Delete"},
    {"Оставить тишину", "Leave silence"},
};
// Shift-paste moves the later sound on, while replace and mix write over what is there. Items 2
// and 3 are one operation, with the volume fixed at 100% or asked for. The signs in item 4 hint at
// the operations of menu 55.
constexpr MenuText kItems51[] = {
    {"Сдвиг-вставка", "Shift-paste"},
    {"Замена-вставка", "Replace-paste"},
    {"Микс-вставка (100% громкость)", "Mix-paste (100% volume)"},
    {"Микс-вставка (указать громкость)", "Mix-paste (set volume)"},
    {"Опер-вставка (+,-,*,/)", "Oper-paste (+,-,*,/)"},
};
// Index 0 is the first channel and 1 the second, so they match a channel number counted from 0.
// The mix, at 2, is not a channel and needs its own case.
constexpr MenuText kItems52[] = {
    {"Только первый канал", "1st channel only"},
    {"Только второй канал", "2nd channel only"},
    {"Смесь каналов", "Channel mix"},
};
// Filter at 1 and math at 5 carry the words that are the titles of menus 57 and 66. Nothing in
// this table connects them; a translation changed here should be changed there as well to keep the
// words alike.
constexpr MenuText kItems53[] = {
    {"Громкость/Градиент", "Amplify/Fade"},
    {"Фильтр", "Filter"},
    {"Подавление шума", "Noise cut"},
    {"Случайная вставка (по выделению)", "Random paste (to selection)"},
    {"Вставка с повтором/эхо", "Repeating/echo paste"},
    {"Математика", "Math"},
    {"Реверс выделения", "Reverse selection"},
    {"Перемещение источника звука", "Sound-source movement"},
};
// Mixes editing the selection (1 to 6) with changes to the sound as a whole. Array length, 10, and
// sound length, 11, are separate entries, so the two lengths must not be taken for one value.
constexpr MenuText kItems54[] = {
    {"Править значение отсчета", "Edit sample value"},
    {"Выделить все", "Select all"},
    {"Ввести границы выделения", "Input selection start/end"},
    {"Сменить канал выделения", "Change selection channel"},
    {"Двигать начало выделения", "Move selection start"},
    {"Двигать конец выделения", "Move selection end"},
    {"Разбить выделение", "Divide selection"},
    {"Фрагмент", "Crop"},
    {"Звук<->Буфер", "Sound<->Clipboard"},
    {"Конвертировать формат", "Convert format"},
    {"Длина массива", "Array length"},
    {"Длина звука", "Sound length"},
    {"Транспонирование звука", "Transpose sound"},
};
// Subtraction and division appear twice because the order of operands counts: with sound 10 and
// buffer 4, item 1 gives 6 and item 2 gives -6. Sum and product need one entry each; only the
// product has a normalized form, next to it at 4.
constexpr MenuText kItems55[] = {
    {"Звук + Буфер", "Sound + CB"},
    {"Звук - Буфер", "Sound - CB"},
    {"Буфер - Звук", "CB - Sound"},
    {"Звук x Буфер", "Sound x CB"},
    {"Нормированное (Звук x Буфер)", "Normalized (Sound x CB)"},
    {"Звук / Буфер", "Sound / CB"},
    {"Буфер / Звук", "CB / Sound"},
};
// Index 0 converts without touching the level. Index 1 normalizes as well, so relative loudness
// between separately converted sounds can change.
constexpr MenuText kItems56[] = {
    {"Ничего не делать", "Do nothing"},
    {"Нормировать амплитуду", "Normalize amplitude"},
};
// Items 0 and 1 raise one end of the spectrum; item 2 removes the constant offset, so a wave
// running from 10 to 30 would then swing around zero, from -10 to 10.
constexpr MenuText kItems57[] = {
    {"Усилить НЧ", "Amplify low-freq"},
    {"Усилить ВЧ", "Amplify hi-freq"},
    {"Убрать постоянную составляющую", "Cut DC component"},
};
// Two choices in the index: +1 counts from the end of the buffer, +2 uses milliseconds.
// Milliseconds from the end is 2 + 1 = 3.
constexpr MenuText kItems58[] = {
    {"В отсчетах от начала буфера", "In samples from CB start"},
    {"В отсчетах от конца буфера", "In samples from CB end"},
    {"В миллисекундах от начала буфера", "In milliseconds from CB start"},
    {"В миллисекундах от конца буфера", "In milliseconds from CB end"},
};
// From 2 on, an even index extracts one entry and the odd one after it extracts all of them: WAV
// is 2 and 3, INS 4 and 5.
constexpr MenuText kItems60[] = {
    {"Проиграть", "Play"},
    {"Загрузить в Wubra", "Load in Wubra"},
    {"Извлечь как WAV", "Extract as WAV"},
    {"Извлечь все как WAV", "Extract all as WAV"},
    {"Извлечь как INS", "Extract as INS"},
    {"Извлечь все как INS", "Extract all as INS"},
};
// The underscores show where the parts of the file name join. Formats 3 to 5 leave out the number,
// so two sounds of the same name can ask for the same file: with 5 both would be just the name,
// with 2 the number keeps them apart.
constexpr MenuText kItems61[] = {
    {"Номер_Транспозиция_Подстройка_Имя", "Number_Transposition_Finetune_Name"},
    {"Номер_Транспозиция_Имя", "Number_Transposition_Name"},
    {"Номер_Имя", "Number_Name"},
    {"Имя_Транспозиция_Подстройка", "Name_Transposition_Finetune"},
    {"Имя_Транспозиция", "Name_Transposition"},
    {"Имя", "Name"},
    {"Номер", "Number"},
};
// Items 0 to 2 edit, load and save; the ready-made styles start at 3, so a style's own place is
// index - 3. Those at 11 and 12 are in 3/4 and last one and a half steps, written with a comma in
// Russian and a point in English.
constexpr MenuText kItems62[] = {
    {"Ввести вручную", "Manual edit"},
    {"Загрузить стиль/аккорд из WGS-файла", "Load from WGS file"},
    {"Сохранить стиль/аккорд в WGS-файл", "Save to WGS file"},
    {"Вниз (1 шаг)", "Strum down (1 step)"},
    {"Вниз-вверх (1 шаг)", "Strum down-up (1 step)"},
    {"4/4: Простой бой (2 шага)", "4/4: Simple strum-beat (2 steps)"},
    {"4/4: Щипки (1 шаг)", "4/4: Pluck (1 step)"},
    {"4/4: Перебор (2 шага)", "4/4: Riff (2 steps)"},
    {"4/4: Перебор 2 (2 шага)", "4/4: Riff 2 (2 steps)"},
    {"4/4: Перебор 3 (2 шага)", "4/4: Riff 3 (2 steps)"},
    {"4/4: Перебор 4 (2 шага)", "4/4: Riff 4 (2 steps)"},
    {"3/4: Щипки (1,5 шага)", "3/4: Pluck (1.5 steps)"},
    {"3/4: Перебор (1,5 шага)", "3/4: Riff (1.5 steps)"},
};
// Opens with the same three actions as the guitar list, and its styles start at 3 too, but there
// are only three of them, 3 to 5.
constexpr MenuText kItems63[] = {
    {"Ввести вручную", "Manual edit"},
    {"Загрузить стиль/аккорд из WPS-файла", "Load from WPS file"},
    {"Сохранить стиль/аккорд в WPS-файл", "Save to WPS file"},
    {"Играть все", "Play all"},
    {"4/4: Пары (1 шаг)", "4/4: Pairs (1 step)"},
    {"4/4: Перебор (2 шага)", "4/4: Riff (2 steps)"},
};
// Loading and saving cover style, grid and size together, so loading can change more than the
// pattern. Presets run from 3 to 8 and their lengths differ: item 4 takes 4 steps, the others 2.
constexpr MenuText kItems64[] = {
    {"Ввести вручную", "Manual edit"},
    {"Загрузить стиль/сетку/размер из WDS-файла", "Load style/grid/size from WDS file"},
    {"Сохранить стиль/сетку/размер в WDS-файл", "Save style/grid/size to WDS file"},
    {"4/4: Рок (2 шага)", "4/4: Rock (2 steps)"},
    {"4/4: Рок 2 (4 шага)", "4/4: Rock 2 (4 steps)"},
    {"4/4: Хип-хоп (2 шага)", "4/4: Hip hop (2 steps)"},
    {"4/4: Хип-хоп 2 (2 шага)", "4/4: Hip hop 2 (2 steps)"},
    {"4/4: Хип-хоп 3 (2 шага)", "4/4: Hip hop 3 (2 steps)"},
    {"3/4: Вальс (2 шага)", "3/4: Waltz (2 steps)"},
};
// These need no operand from the user, unlike the second table's math menu, which divides,
// multiplies, adds and subtracts a given value. Squaring makes negative samples positive, as
// absolute does, so items 0 and 2 both lose the sign.
constexpr MenuText kItems66[] = {
    {"Нормированный квадрат", "Normalized square"},
    {"Нормированный кв.корень", "Normalized square root"},
    {"Модуль", "Absolute"},
    {"Инверсия", "Inverse"},
};
// The list mixes two kinds of target: 0 and 4 act on a part of the path, 1 and 5 on a point, 2 and
// 3 on the timing of the whole path. By length, parts of 10 and 30 share 4 seconds as 1 and 3; by
// count, as 2 and 2.
constexpr MenuText kItems67[] = {
    {"Изменить задержку T на отрезке", "Edit part time T"},
    {"Изменить координаты X:Y точки", "Edit point coordinates X:Y"},
    {"Распределить время по длине пути", "Auto-timing using path length"},
    {"Распределить время по числу отрезков", "Auto-timing using part count"},
    {"Задать отрезку неиспользованное время", "Set unused time to part"},
    {"Удалить точку", "Delete point"},
};
// Item 1 adds to the current point where item 0 replaces it: from 5:5, entering 2:3 leads to 7:8
// or to 2:3. The center is 0:0, so coordinates on one side of it are negative.
constexpr MenuText kItems68[] = {
    {"Указать X:Y", "Define X:Y"},
    {"Указать относительные X:Y", "Define relative X:Y"},
    {"В центральную точку 0:0", "To central point 0:0"},
    {"В случайную точку", "To random point"},
};
// Both channels sits in the middle, at 1, and right is 2. The index is a position from left to
// right and not a channel number.
constexpr MenuText kItems69[] = {
    {"Левый канал", "Left channel"},
    {"Оба канала", "Both channels"},
    {"Правый канал", "Right channel"},
};
// Bits per sample are 8 << index, so 0 gives 8 and 1 gives 16. The title is the one menu 45 has,
// but there the index also tells mono from stereo.
constexpr MenuText kItems70[] = {
    {"8 бит", "8 bit"},
    {"16 бит", "16 bit"},
};
// Item 2 does the work of 0 and 1 together, so its failure can leave one file written and the
// other not. Item 3 names no file.
constexpr MenuText kItems71[] = {
    {"Сохранить в MID файл", "Save to MID file"},
    {"Сохранить в WBR файл", "Save to WBR file"},
    {"Сохранить в MID файл и в WBR файл", "Save to MID file and to WBR file"},
    {"Загрузить в Wubra", "Load in Wubra"},
};
// The plural form of kItems71 with the same meaning for 0 to 2. There is no fourth entry, so code
// shared by both must not expect an index of 3 here.
constexpr MenuText kItems72[] = {
    {"Сохранить в MID файлы", "Save to MID files"},
    {"Сохранить в WBR файлы", "Save to WBR files"},
    {"Сохранить в MID файлы и в WBR файлы", "Save to MID files and to WBR files"},
};
// The index works as a yes or no for the preview: 0 without, 1 with. Unlike the intro and drum
// lists, there is no random answer to exclude.
constexpr MenuText kItems73[] = {
    {"Без предпросмотра", "Without preview"},
    {"С окном предпросмотра", "With preview window"},
};
// Only item 2 smooths. Items 0 and 1 do without antialiasing, which suits pictures with a limited
// palette, since smoothing brings in colors between the existing ones.
constexpr MenuText kItems74[] = {
    {"Простой (без сглаживания)", "Simple (w/o antialiasing)"},
    {"Умный (без сглаживания)", "Smart (w/o antialiasing)"},
    {"Универсальный (со сглаживанием)", "Universal (with antialiasing)"},
};
// Matches kItems74 index for index; only the wording of item 1 differs, naming the rotation.
constexpr MenuText kItems75[] = {
    {"Простой (без сглаживания)", "Simple (w/o antialiasing)"},
    {"Умный поворот (без сглаживания)", "Smart rotation (w/o antialiasing)"},
    {"Универсальный (со сглаживанием)", "Universal (with antialiasing)"},
};
// After 0, no twist, the index is built from three choices: 1, plus 4 for Gaussian, plus 2 for
// two-sided, plus 1 for the loop. Two-sided Gaussian with a loop is 1 + 4 + 2 + 1 = 8. A new curve
// fits the scheme only as a further block of four at the end.
constexpr MenuText kItems76[] = {
    {"Нет (простой поворот)", "No (simple rotation)"},
    {"Линейная", "Linear"},
    {"Линейная (петля)", "Linear (loop)"},
    {"Линейная двусторонняя", "Linear two-sided"},
    {"Линейная двусторонняя (петля)", "Linear two-sided (loop)"},
    {"Гауссова", "Gaussian"},
    {"Гауссова (петля)", "Gaussian (loop)"},
    {"Гауссова двусторонняя", "Gaussian two-sided"},
    {"Гауссова двусторонняя (петля)", "Gaussian two-sided (loop)"},
};
// The choice is about how much is exported: all of the speech at 0 or one string at 1.
constexpr MenuText kItems77[] = {
    {"Вся речь", "Whole speech"},
    {"Текущая строка", "Current string"},
};
// Both items export everything and differ in the number of files: ten strings make one file with 0
// and up to ten with 1. Index 1 thus means something else than in menu 77.
constexpr MenuText kItems78[] = {
    {"Вся речь в один WAV файл", "Whole speech to single WAV file"},
    {"Построчно в WAV файлы", "Strings to WAV files"},
};
// After manual input at 0 come eleven picture positions, 1 to 11, and the same eleven for the
// selection, 12 to 22, so the selection item is the picture item plus 11: center is 11 and 22. In
// each block the first three set X alone, the next three Y alone and the last five both. An entry
// added to one block has to be added to the other at the same place.
constexpr MenuText kItems79[] = {
    {"Ввести координаты", "Input coordinates"},
    {"Рис.X: левая граница", "Img.X: left border"},
    {"Рис.X: центр по горизонтали", "Img.X: horizontal center"},
    {"Рис.X: правая граница", "Img.X: right border"},
    {"Рис.Y: верхняя граница", "Img.Y: top border"},
    {"Рис.Y: центр по вертикали", "Img.Y: vertical center"},
    {"Рис.Y: нижняя граница", "Img.Y: bottom border"},
    {"Рис.XY: левый верхний угол", "Img.XY: left top corner"},
    {"Рис.XY: правый верхний угол", "Img.XY: right top corner"},
    {"Рис.XY: левый нижний угол", "Img.XY: left bottom corner"},
    {"Рис.XY: правый нижний угол", "Img.XY: right bottom corner"},
    {"Рис.XY: центр", "Img.XY: center"},
    {"Выд.X: левая граница", "Sel.X: left border"},
    {"Выд.X: центр по горизонтали", "Sel.X: horizontal center"},
    {"Выд.X: правая граница", "Sel.X: right border"},
    {"Выд.Y: верхняя граница", "Sel.Y: top border"},
    {"Выд.Y: центр по вертикали", "Sel.Y: vertical center"},
    {"Выд.Y: нижняя граница", "Sel.Y: bottom border"},
    {"Выд.XY: левый верхний угол", "Sel.XY: left top corner"},
    {"Выд.XY: правый верхний угол", "Sel.XY: right top corner"},
    {"Выд.XY: левый нижний угол", "Sel.XY: left bottom corner"},
    {"Выд.XY: правый нижний угол", "Sel.XY: right bottom corner"},
    {"Выд.XY: центр", "Sel.XY: center"},
};
// The index is not the pixel size: 0 and 1 both take 1 bit, 2 and 3 take 4, 5 and 6 take 16. They
// differ in bit order, or in how the value becomes a color. RGB 565 is 5 + 6 + 5 = 16 bits; at 1
// bit, eight pixels share a byte, so a row of 20 pixels needs at least 3 bytes.
constexpr MenuText kItems80[] = {
    {"1 бит на пиксель (ч/б)", "1 bit per pixel (b/w)"},
    {"1 бит на пиксель справа налево (ч/б)", "1 bit per pixel right-to-left (b/w)"},
    {"4 бита на пиксель (16 оттенков серого)", "4 bit per pixel (16 gray tones)"},
    {"4 бита на пиксель (16 цветов)", "4 bit per pixel (16 colors)"},
    {"1 байт на пиксель (256 оттенков серого)", "1 byte per pixel (256 gray tones)"},
    {"2 байта на пиксель (RG)", "2 bytes per pixel (RG)"},
    {"2 байта на пиксель (RGB 565)", "2 bytes per pixel (RGB 565)"},
    {"3 байта на пиксель (RGB)", "3 bytes per pixel (RGB)"},
    {"4 байта на пиксель (RGBA)", "4 bytes per pixel (RGBA)"},
};
// The dashed lines at 19 and 22 are items with indexes of their own, so taking one out moves all
// that follow: without 19, the last item drops from 24 to 23. Items 4 to 18 are settings and
// shapes; the commands stand at both ends, 0 to 3 and 23 to 24. For ellipses and rectangles the
// filled version follows the plain one.
constexpr MenuText kItems81[] = {
    {"Загрузить настройки из RNG-файла", "Load settings from RNG-file"},
    {"Сохранить настройки в RNG-файл", "Save settings to RNG-file"},
    {"Выделить всё", "Select all"},
    {"Снять все", "Deselect all"},
    {"ПЦ", "FC"},
    {"ЗЦ", "BC"},
    {"Заливка", "Fill"},
    {"Заливка 2", "Fill 2"},
    {"Толщина линии", "Line weight"},
    {"Линия", "Line"},
    {"Эллипс", "Ellipse"},
    {"Эллипс с заливкой", "Ellipse with fill"},
    {"Эллипс от центра", "Ellipse centered"},
    {"Эллипс от центра с заливкой", "Ellipse centered with fill"},
    {"Прямоугольник", "Rectangle"},
    {"Прямоугольник с заливкой", "Rectangle with fill"},
    {"Полилиния", "Polyline"},
    {"Треугольник", "Triangle"},
    {"Выделение", "Selection"},
    {"------------", "------------"},
    {"Диапазон толщины", "Weight range"},
    {"Звенья полилинии", "Polyline elements"},
    {"------------", "------------"},
    {"Выполнить (раз)", "Execute (times)"},
    {"РИСУЙ!", "LET'S DRAW!"},
};

// The number in each row is the key, since positions do not match it throughout: there is no row
// 36, so from 37 on a row stands one place earlier than its number would suggest. Rows may lack
// parts. 14 and 23 have items but no title, 35 and 82 a title but no items, and 8, 59 and 65
// neither. Test title pointers and the count before use. Lengths come from std::size and follow
// the arrays by themselves; the array name is written twice in a row, so change both together.
constexpr MenuDef kMenus[] = {
    {1, {"Дополнительные эффекты", "Additional effects"}, kItems1, int(std::size(kItems1))},
    {2, {"Адаптация и Подбор", "Adaptation & Interpolation"}, kItems2, int(std::size(kItems2))},
    {3, {"Адаптация", "Adaptation"}, kItems3, int(std::size(kItems3))},
    {4, {"Команды", "Commands"}, kItems4, int(std::size(kItems4))},
    {5, {"Расширитель", "Extender"}, kItems5, int(std::size(kItems5))},
    {6, {"Метки", "Marks"}, kItems6, int(std::size(kItems6))},
    {7, {"Тип линии", "Line type"}, kItems7, int(std::size(kItems7))},
    {8, {nullptr, nullptr}, nullptr, 0},
    {9, {"Загрузить", "Load"}, kItems9, int(std::size(kItems9))},
    {10, {"Загрузить", "Load"}, kItems10, int(std::size(kItems10))},
    {11, {"Сохранить", "Save"}, kItems11, int(std::size(kItems11))},
    {12, {"Сохранить", "Save"}, kItems12, int(std::size(kItems12))},
    {13, {"После показа кадра и задержки", "After frame-showing and delay"}, kItems13, int(std::size(kItems13))},
    {14, {nullptr, nullptr}, kItems14, int(std::size(kItems14))},
    {15, {"Направление сглаживания", "Blur direction"}, kItems15, int(std::size(kItems15))},
    {16, {"Обработка BMP-символов", "Processing BMP chars"}, kItems16, int(std::size(kItems16))},
    {17, {"Направление масштабирования", "Zoom direction"}, kItems17, int(std::size(kItems17))},
    {18, {"Направление отражения", "Mirror direction"}, kItems18, int(std::size(kItems18))},
    {19, {"Направление рассеивания", "Dispersion direction"}, kItems19, int(std::size(kItems19))},
    {20, {"Прозрачность PNG", "PNG transparency"}, kItems20, int(std::size(kItems20))},
    {21, {"Есть альфа-канал прозрачности. Грузим:", "There is transparency alpha-channel. Load:"}, kItems21, int(std::size(kItems21))},
    {22, {"Цвет фона будет:", "Back color will be:"}, kItems22, int(std::size(kItems22))},
    {23, {nullptr, nullptr}, kItems23, int(std::size(kItems23))},
    {24, {"Эффекты для выделенных кадров", "Effects for selected frames"}, kItems24, int(std::size(kItems24))},
    {25, {"Удалить выделенные кадры", "Delete selected frames"}, kItems25, int(std::size(kItems25))},
    {26, {"Перейти к кадру", "Go to frame"}, kItems26, int(std::size(kItems26))},
    {27, {"Эффекты мозаики", "Tile effects"}, kItems27, int(std::size(kItems27))},
    {28, {"Окрас мелодий", "Melody tone"}, kItems28, int(std::size(kItems28))},
    {29, {"Вступление", "Intro"}, kItems29, int(std::size(kItems29))},
    {30, {"Припевы", "Refrains"}, kItems30, int(std::size(kItems30))},
    {31, {"Заключение", "Ending"}, kItems31, int(std::size(kItems31))},
    {32, {"Инструменты", "Instruments"}, kItems32, int(std::size(kItems32))},
    {33, {"Размер", "Time signature"}, kItems33, int(std::size(kItems33))},
    {34, {"Барабаны", "Drums"}, kItems34, int(std::size(kItems34))},
    {35, {"Настройки Vrib", "Vrib Settings"}, nullptr, 0},
    {37, {"Эффекты палитры", "Palette effects"}, kItems37, int(std::size(kItems37))},
    {38, {"Новый скрипт", "New script"}, kItems38, int(std::size(kItems38))},
    {39, {"Прозрачность GIF", "GIF transparency"}, kItems39, int(std::size(kItems39))},
    {40, {"Открыть", "Open"}, kItems40, int(std::size(kItems40))},
    {41, {"N - новый звук", "N - new sound"}, kItems41, int(std::size(kItems41))},
    {42, {"Сохранить", "Save"}, kItems42, int(std::size(kItems42))},
    {43, {"Добавить команду", "Add command"}, kItems43, int(std::size(kItems43))},
    {44, {"Перейти к отсчету", "Go to sample"}, kItems44, int(std::size(kItems44))},
    {45, {"Выберите формат", "Select format"}, kItems45, int(std::size(kItems45))},
    {46, {"Выберите частоту дискретизации", "Select sampling frequency"}, kItems46, int(std::size(kItems46))},
    {47, {"Где и что?", "Where and what?"}, kItems47, int(std::size(kItems47))},
    {48, {"Как задать длительность?", "How to define length?"}, kItems48, int(std::size(kItems48))},
    {49, {"Тип записи", "Record type"}, kItems49, int(std::size(kItems49))},
    {50, {"Что делаем с дырой?", "Hole destiny"}, kItems50, int(std::size(kItems50))},
    {51, {"Вставка звука", "Paste sound"}, kItems51, int(std::size(kItems51))},
    {52, {"Стерео в моно", "Stereo to mono"}, kItems52, int(std::size(kItems52))},
    {53, {"Эффекты", "Effects"}, kItems53, int(std::size(kItems53))},
    {54, {"Команды", "Commands"}, kItems54, int(std::size(kItems54))},
    {55, {"Опер-вставка", "Oper-paste"}, kItems55, int(std::size(kItems55))},
    {56, {"8 бит <-> 16 бит", "8 bit <-> 16 bit"}, kItems56, int(std::size(kItems56))},
    {57, {"Фильтр", "Filter"}, kItems57, int(std::size(kItems57))},
    {58, {"Как задать смещение шага?", "How to define step offset?"}, kItems58, int(std::size(kItems58))},
    {59, {nullptr, nullptr}, nullptr, 0},
    {60, {"Действия", "Actions"}, kItems60, int(std::size(kItems60))},
    {61, {"Формат имен файлов", "Filename format"}, kItems61, int(std::size(kItems61))},
    {62, {"Стиль гитары", "Guitar style"}, kItems62, int(std::size(kItems62))},
    {63, {"Стиль фортепиано", "Piano style"}, kItems63, int(std::size(kItems63))},
    {64, {"Стиль ударных", "Drums style"}, kItems64, int(std::size(kItems64))},
    {65, {nullptr, nullptr}, nullptr, 0},
    {66, {"Математика", "Math"}, kItems66, int(std::size(kItems66))},
    {67, {"Параметры точки/отрезка", "Point/path parameters"}, kItems67, int(std::size(kItems67))},
    {68, {"Перейти в точку", "Go to point"}, kItems68, int(std::size(kItems68))},
    {69, {"Сменить канал выделения", "Change selection channel"}, kItems69, int(std::size(kItems69))},
    {70, {"Выберите формат", "Select format"}, kItems70, int(std::size(kItems70))},
    {71, {"Сохранить проигрываемую мелодию", "Save current melody"}, kItems71, int(std::size(kItems71))},
    {72, {"Сохранить сочиненные мелодии", "Save composed melodies"}, kItems72, int(std::size(kItems72))},
    {73, {"Запись AVI видео со звуком", "Record AVI video with sound"}, kItems73, int(std::size(kItems73))},
    {74, {"Метод масштабирования растра", "Raster scaling method"}, kItems74, int(std::size(kItems74))},
    {75, {"Метод поворота растра", "Raster rotation method"}, kItems75, int(std::size(kItems75))},
    {76, {"Закрутка", "Twist"}, kItems76, int(std::size(kItems76))},
    {77, {"Экспорт речи в Wubra", "Export speech to Wubra"}, kItems77, int(std::size(kItems77))},
    {78, {"Экспорт речи в WAV-файл", "Export speech to WAV file"}, kItems78, int(std::size(kItems78))},
    {79, {"Позиция курсора", "Cursor position"}, kItems79, int(std::size(kItems79))},
    {80, {"Бит/байт на пиксель", "Bits/bytes per pixel"}, kItems80, int(std::size(kItems80))},
    {81, {"Случайное рисование", "Random drawing"}, kItems81, int(std::size(kItems81))},
    {82, {"Случайное рисование", "Random drawing"}, nullptr, 0},
};
}  // namespace

// Returns the row whose number matches, as a pointer into constant data that stays valid for the
// whole run. Finding a row does not mean there is something to show: 8 gives a valid pointer with
// null title texts and no items, while 36 gives null. The second table's lookup uses overlapping
// numbers, so 1 means different menus in the two.
const MenuDef* lg_menu_def(int number) {
  // Compares row by row and stops at the first match, so a number entered twice would make the
  // later row unreachable. The rows are taken by reference because the address handed out must be
  // that of the table's own row.
  for (const MenuDef& m : kMenus)
    if (m.number == number) return &m;
  // Reached for 36, for 0 and negative numbers, and for anything above 82.
  return nullptr;
}

}  // namespace ui
