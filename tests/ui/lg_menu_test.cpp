// List-menu texts: catalogue in both languages, run-time parts, requests left unanswered.
#include "ui/lg_menu.h"

#include "ui/main_window_hooks.h"
#include "ui/lg.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace {

// Both language flags, given back at the end of a test.
class LangGuard {
public:
  // The initialisers save both flags before the body overwrites them. Both are set because the two
  // menu tables read their own flag.
  explicit LangGuard(int lang) : m_lg(Lg::CurLang), m_lg2(Lg2::CurLang) {
    Lg::CurLang = lang;
    Lg2::CurLang = lang;
  }
  ~LangGuard() { Lg::CurLang = m_lg; Lg2::CurLang = m_lg2; }
private:
  std::int32_t m_lg, m_lg2;
};

// Puts a global back when the test ends.
template <class T>
class Restore {
public:
  // Keeps a reference and a copy, so the restored variable must outlive the guard. A test may then
  // assign to it freely or clear it.
  explicit Restore(T& v) : m_ref(v), m_old(v) {}
  ~Restore() { m_ref = std::move(m_old); }
private:
  T& m_ref;
  T m_old;
};

// As the list window asks: negative numbers go to the second table with the absolute value.
AnsiString ask(int menu, int sub, int num, const AnsiString& unchanged = "<caller>") {
  // The default marker is a text no menu is expected to return, so getting it back shows that the
  // request went unanswered.
  return menu >= 0 ? Lg::Menu(sub, num, menu, unchanged) : Lg2::Menu(sub, num, -menu, unchanged);
}

// Item number -1 asks for the count, -2 for the title, and 0 upwards for the items. The count
// arrives as decimal text, hence the conversion.
int count_of(int menu) { return ask(menu, 0, -1).ToInt(); }

// Expected texts are written as UTF-8 in the source and must be converted before they can be
// compared with the menu strings.
AnsiString u(const char* utf8) { return AnsiString::FromUtf8(utf8); }

// Menus whose number of items does not depend on run-time lists. Menus 8, 14, 59, 65 and -16 are
// absent because their counts follow such lists; they have tests of their own below.
struct CountRow { int menu, count; };
constexpr CountRow kFixedCounts[] = {
    {-18, 3}, {-17, 3}, {-15, 5}, {-14, 8}, {-13, 9}, {-12, 7}, {-11, 4}, {-10, 4}, {-9, 7},
    {-8, 8}, {-7, 6}, {-6, 22}, {-5, 2}, {-4, 4}, {-3, 4}, {-2, 8}, {-1, 4}, {1, 17}, {2, 12},
    {3, 2}, {4, 16}, {5, 22}, {6, 14}, {7, 5}, {9, 11}, {10, 12}, {11, 12}, {12, 15}, {13, 3},
    {15, 3}, {16, 12}, {17, 3}, {18, 3}, {19, 3}, {20, 3}, {21, 3}, {22, 5}, {23, 5}, {24, 8},
    {25, 3}, {26, 5}, {27, 7}, {28, 4}, {29, 3}, {30, 3}, {31, 3}, {32, 15}, {33, 16}, {34, 3},
    {35, 12}, {37, 9}, {38, 6}, {39, 3}, {40, 8}, {41, 4}, {42, 5}, {43, 27}, {44, 9}, {45, 4},
    {46, 5}, {47, 7}, {48, 2}, {49, 5}, {50, 2}, {51, 5}, {52, 3}, {53, 8}, {54, 13}, {55, 7},
    {56, 2}, {57, 3}, {58, 4}, {60, 6}, {61, 7}, {62, 13}, {63, 6}, {64, 9}, {66, 4}, {67, 6},
    {68, 4}, {69, 3}, {70, 2}, {71, 4}, {72, 3}, {73, 2}, {74, 3}, {75, 3}, {76, 9}, {77, 2},
    {78, 2}, {79, 23}, {80, 9}, {81, 25}, {82, 25}};

}  // namespace

TEST(LgMenu, EveryMenuHasOnePageItsCountAndATextForEachItemInBothLanguages) {
  for (int lang : {0, 1}) {
    LangGuard g(lang);
    for (const CountRow& r : kFixedCounts) {
      SCOPED_TRACE(testing::Message() << "menu " << r.menu << " lang " << lang);
      // Page -1 asks for the number of pages, again as text.
      EXPECT_EQ(ask(r.menu, -1, 0), "1");
      EXPECT_EQ(count_of(r.menu), r.count);
      EXPECT_FALSE(ask(r.menu, 0, -2).IsEmpty());
      for (int i = 0; i < r.count; ++i) {
        // Run-time items (menus 35 and 82) are empty until their feature fills them.
        if (r.menu == 35 || r.menu == 82) break;
        // Checks only that the item was answered; the wording of chosen items is compared in the
        // next test.
        EXPECT_NE(ask(r.menu, 0, i), "<caller>") << "item " << i;
      }
    }
  }
}

TEST(LgMenu, TitlesCountsAndEndItemsInBothLanguages) {
  // The last item is looked up at count - 1, so a row ties the count to the end of the table. Null
  // titles mark a menu whose title holds run-time text, which has its own test.
  struct Row { int menu; const char *title_ru, *title_en; int count;
               const char *first_ru, *first_en, *last_ru, *last_en; };
  const Row rows[] = {
      {1, "Дополнительные эффекты", "Additional effects", 17, "Звезды", "Stars", "Цветная шерсть", "Color wool"},
      {4, "Команды", "Commands", 16, "Прозрачность", "Transparency", "Рисунок<->Буфер", "Picture<->Clipboard"},
      {5, "Расширитель", "Extender", 22, "x2: Сканлайн", "x2: Scanline", "x2: Шахматный сканлайн", "x2: Checkered scanline"},
      {6, "Метки", "Marks", 14, "+ верхнюю горизонтальную метку", "+ top horizontal mark", "- все метки", "- all marks"},
      {7, "Тип линии", "Line type", 5, "Сплошная", "Solid", "Штрих-точка-точка -··-··-··-", "Dash-dot-dot -··-··-··-"},
      // Three question marks before a hyphen, not a trigraph.
      {9, "Загрузить", "Load", 11, "??\?-файл (на рисунок)", "??\?-file (to picture)", "??\?-файл (двоичный режим)", "??\?-file (binary mode)"},
      {12, "Сохранить", "Save", 15, "Рисунок в 8bpp BMP-файл", "Picture to 8bpp BMP-file", "Рисунок в 24bpp PNG-файл", "Picture to 24bpp PNG-file"},
      {23, nullptr, nullptr, 5, "Перезаписать его", "Rewrite it", "Стоп и отмена!", "Stop and cancel!"},
      {28, "Окрас мелодий", "Melody tone", 4, "Грустные", "Minor", "Случайные", "Random"},
      {29, "Вступление", "Intro", 3, "Не нужно", "No", "Случайно", "Random"},
      {33, "Размер", "Time signature", 16, "2/16 (быстрые поп и рок)", "2/16 (fast pop and rock)", "Случайный", "Random"},
      {43, "Добавить команду", "Add command", 27, "N - новый звук", "N - new sound", "Шаблон \"Два инструмента\"", "\"Two instruments\" template"},
      {50, "Что делаем с дырой?", "Hole destiny", 2, "Удалить", "Delete", "Оставить тишину", "Leave silence"},
      {79, "Позиция курсора", "Cursor position", 23, "Ввести координаты", "Input coordinates", "Выд.XY: центр", "Sel.XY: center"},
      {81, "Случайное рисование", "Random drawing", 25, "Загрузить настройки из RNG-файла", "Load settings from RNG-file", "РИСУЙ!", "LET'S DRAW!"},
      {-2, "Добавить команду", "Add command", 8, "N - новая сцена", "N - new scene", "X - завершить выполнение", "X - end execution"},
      {-13, "Меню инструмента \"Текст\"", "\"Text\" tool menu", 9, "Новый пустой текст", "New empty text",
       "Отрисовать текст ПЦ/ЗЦ в буфер Windows и выйти", "Render FC/BC text to Win-clipboard and exit"},
      {-14, "Тип ASCII-арта", "ASCII-art type", 8, "Черно-белый 2-цветный обычный", "Blackwhite 2-color simple",
       "Псевдографика сжатая X/2", "Pseudographical compressed X/2"},
      {-17, "Варьируемая громкость", "Variable volume", 3, "Не нужно", "No", "Случайно", "Random"},
  };
  for (const Row& r : rows) {
    for (int lang : {0, 1}) {
      SCOPED_TRACE(testing::Message() << "menu " << r.menu << " lang " << lang);
      // Made anew on each pass, so the flags are back to their former values before the other
      // language is set.
      LangGuard g(lang);
      if (r.title_en) {
        EXPECT_EQ(ask(r.menu, 0, -2), u(lang == 0 ? r.title_ru : r.title_en));
      }
      EXPECT_EQ(ask(r.menu, 0, -1), IntToStr(r.count));
      EXPECT_EQ(ask(r.menu, 0, 0), u(lang == 0 ? r.first_ru : r.first_en));
      EXPECT_EQ(ask(r.menu, 0, r.count - 1), u(lang == 0 ? r.last_ru : r.last_en));
    }
  }
  // The Russian "create" items start with the Cyrillic letter that looks like C.
  LangGuard g(0);
  EXPECT_EQ(ask(43, 0, 1), u("С - создать инструмент по строке"));
  EXPECT_EQ(ask(-2, 0, 1), u("С - создать камеру"));
}

TEST(LgMenu, AnyNonZeroFlagIsEnglishAndTheMiddleDotIsCodePage1251) {
  // Only 0 selects Russian; the flag is not limited to 0 and 1.
  for (int lang : {1, 2, -1}) {
    LangGuard g(lang);
    EXPECT_EQ(Lg::Menu(0, -2, 7), "Line type");
  }
  LangGuard g(1);
  const AnsiString dashdot = Lg::Menu(0, 3, 7);
  // Compared as a raw byte, not through UTF-8, to pin the code page of the stored text. Each hex
  // escape ends at the hyphen, which is not a hex digit.
  EXPECT_EQ(dashdot, AnsiString("Dash-dot -\xB7-\xB7-\xB7-\xB7-\xB7"));
}

TEST(LgMenu, UnknownRequestsLeaveTheCallersString) {
  LangGuard g(1);
  // Menu 7 has five items and menu -1 has four, so 5 and 4 are the first numbers past their ends.
  // Number -3 lies below the title request, the lowest one in use.
  struct Row { int menu, sub, num; };
  const Row rows[] = {
      {0, 0, -2}, {36, 0, -2}, {83, -1, 0}, {-19, 0, -2},  // no such menu
      {7, 1, 0}, {7, 2, -2}, {7, -2, 0},                                // pages other than 0 and -1
      {7, 0, 5}, {7, 0, -3}, {-1, 0, 4},                                // items past either end
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.menu << " " << r.sub << " " << r.num);
    // Passing a known text shows that an unanswered request returns it unchanged instead of an
    // empty string.
    EXPECT_EQ(ask(r.menu, r.sub, r.num, "keep"), "keep");
  }
  EXPECT_EQ(Lg::Menu(0, 9, 7), "");   // the default caller's string is empty
}

TEST(LgMenu, FrameAndSoundBankListsTakeTheirItemsAndNumberFromMenn) {
  Restore<std::vector<AnsiString>> keep(Lg::menn);
  Lg::menn = {"1.gif", "2.gif", u("кадр 3")};
  {
    LangGuard g(1);
    AnsiString frames, pcs;
    // The title of the frame list is assembled from two catalogue texts with the count between
    // them, so the expected value is built from the same texts and not spelled out.
    Lg::GR(324, frames);
    Lg::GR(325, pcs);
    EXPECT_EQ(Lg::Menu(0, -2, 8), frames + "3" + pcs);
    EXPECT_EQ(Lg::Menu(0, -2, 59), "DLS-sounds (3 pcs)");
    EXPECT_EQ(Lg::Menu(0, -2, 65), "SF2-sounds (3 pcs)");
    for (int m : {8, 59, 65}) {
      SCOPED_TRACE(m);
      EXPECT_EQ(Lg::Menu(0, -1, m), "3");
      EXPECT_EQ(Lg::Menu(0, 0, m), "1.gif");
      EXPECT_EQ(Lg::Menu(0, 2, m), u("кадр 3"));
      // Three entries occupy numbers 0 to 2, so number 3 must leave the caller's text.
      EXPECT_EQ(Lg::Menu(0, 3, m, "keep"), "keep");
    }
  }
  LangGuard g(0);
  EXPECT_EQ(Lg::Menu(0, -2, 59), u("DLS-звуки (3 шт)"));
  EXPECT_EQ(Lg::Menu(0, -2, 65), u("SF2-звуки (3 шт)"));
  // Emptying the list changes the next answers at once: the menu reads it on each request and
  // needs no rebuild.
  Lg::menn.clear();
  EXPECT_EQ(Lg::Menu(0, -1, 8), "0");
  EXPECT_EQ(Lg::Menu(0, -2, 65), u("SF2-звуки (0 шт)"));
}

// Entries of menn start at item 3, after the fixed ones, so the count is 3 + 3 = 6 and item 5 is
// menn[2]. With an empty list the three fixed items remain.
TEST(LgMenu, AreasFollowTheThreeFixedItems) {
  Restore<std::vector<AnsiString>> keep(Lg::menn);
  Lg::menn = {"1) 0:0-9:9 (10x10)", "2) 5:5-6:6 (2x2)", "3) 1:1-1:1 (1x1)"};
  LangGuard g(0);
  EXPECT_EQ(Lg::Menu(0, -2, 14), u("Области (3 шт)"));
  EXPECT_EQ(Lg::Menu(0, -1, 14), "6");
  EXPECT_EQ(Lg::Menu(0, 0, 14), u("- все области"));
  EXPECT_EQ(Lg::Menu(0, 2, 14), u("+ выделенную область"));
  EXPECT_EQ(Lg::Menu(0, 3, 14), "1) 0:0-9:9 (10x10)");
  EXPECT_EQ(Lg::Menu(0, 5, 14), "3) 1:1-1:1 (1x1)");
  Lg::menn.clear();
  EXPECT_EQ(Lg::Menu(0, -1, 14), "3");
  // Only the first table's flag is switched, which is enough for menu 14. The guard still restores
  // the value it saved at the start.
  Lg::CurLang = 1;
  EXPECT_EQ(Lg::Menu(0, -2, 14), "Areas (0 pcs)");
}

// The title is composed when asked for, so the name must be set before the request; switching the
// language afterwards keeps the same name in the other wording.
TEST(LgMenu, ExistingFileTitleCarriesTheName) {
  Restore<AnsiString> keep(Lg::rewrit);
  Lg::rewrit = "12.bmp";
  LangGuard g(0);
  EXPECT_EQ(Lg::Menu(0, -2, 23), u("Файл 12.bmp уже существует!"));
  Lg::CurLang = 1;
  EXPECT_EQ(Lg::Menu(0, -2, 23), "File 12.bmp exists already!");
}

TEST(LgMenu, UniSizeSuffixFollowsTheFirstTwoAdaptationItems) {
  Restore<std::function<int()>> keep(ui::main_window::uni_size_code);
  int size_code = 2;   // the main window's UNI palette size, as the menus ask it
  // Captures size_code by reference, so the later assignment of 0 changes the answer without
  // installing another hook. Code 2 gives 64 colors and code 0 gives 256.
  ui::main_window::uni_size_code = [&size_code] { return size_code; };
  LangGuard g(1);
  EXPECT_EQ(Lg::Menu(0, 0, 3), "UNI-palette:Simple (64 colors)");
  EXPECT_EQ(Lg::Menu(0, 1, 3), "UNI-palette:Super (64 colors)");
  EXPECT_EQ(Lg::Menu(0, 0, 2), "UNI-palette: Simple (64 colors)");
  // The third item keeps its own number of colors and does not follow the hook, which still
  // answers 2 here.
  EXPECT_EQ(Lg::Menu(0, 2, 2), "Hyperpalette: Simple (250 colors)");
  Lg::CurLang = Lg2::CurLang = 0;
  size_code = 0;
  EXPECT_EQ(Lg::Menu(0, 1, 2), u("UNI-палитра: Точная (256 цветов)"));
}

// Both lists are fixed arrays returned slot by slot without translation. The counts are the array
// sizes, 12 and 25, although the test writes just two slots of each.
TEST(LgMenu, SettingsListsAreShownAsTheirWritersLeftThem) {
  Restore<std::array<AnsiString, 12>> keep1(Lg::vribmenu);
  Restore<std::array<AnsiString, 25>> keep2(Lg::rngmenu);
  LangGuard g(1);
  Lg::vribmenu[0] = "Genre: Rock";
  Lg::vribmenu[11] = "MIDI-output: 0: Synth";
  Lg::rngmenu[4] = "X FC";
  Lg::rngmenu[24] = "LET'S DRAW!";
  EXPECT_EQ(Lg::Menu(0, -1, 35), "12");
  EXPECT_EQ(Lg::Menu(0, 0, 35), "Genre: Rock");
  EXPECT_EQ(Lg::Menu(0, 11, 35), "MIDI-output: 0: Synth");
  EXPECT_EQ(Lg::Menu(0, -1, 82), "25");
  EXPECT_EQ(Lg::Menu(0, 4, 82), "X FC");
  EXPECT_EQ(Lg::Menu(0, 24, 82), "LET'S DRAW!");
  EXPECT_EQ(Lg::Menu(0, 12, 35, "keep"), "keep");
}

TEST(LgMenu, MathMenuJoinsPrefixesAndPreviews) {
  Restore<std::array<AnsiString, 18>> keep(Lg2::calcstrs);
  // Each preview carries its own index, so a text shows which slot it came from: slot 8 holds 108.
  for (int i = 0; i < 18; ++i) Lg2::calcstrs[std::size_t(i)] = " (" + IntToStr(100 + i) + ")";
  for (int lang : {0, 1}) {
    LangGuard g(lang);
    EXPECT_EQ(Lg2::Menu(0, -1, 6), "22");
    // Items 4 to 21 join a fixed prefix with calcstrs[item - 4]: item 12 is "/2" with slot 8, item
    // 21 is "x10" with slot 17. The slots run in the same order as the operations of
    // ui::math_preview.
    EXPECT_EQ(Lg2::Menu(0, 4, 6), "/10 (100)");
    EXPECT_EQ(Lg2::Menu(0, 12, 6), "/2 (108)");
    EXPECT_EQ(Lg2::Menu(0, 13, 6), "x2 (109)");
    EXPECT_EQ(Lg2::Menu(0, 21, 6), "x10 (117)");
  }
  LangGuard g(0);
  // The first four items ask for an operand, so they carry no preview.
  EXPECT_EQ(Lg2::Menu(0, 0, 6), u("Разделить на ..."));
  EXPECT_EQ(Lg2::Menu(0, 3, 6), u("Вычесть ..."));
}

// This is menu -16 in the numbering of ask, called directly in the second table. Its count and
// items come from midimenu alone, so with no devices it still answers, with a count of 0.
TEST(LgMenu, MidiOutputsComeFromTheDeviceList) {
  Restore<std::vector<AnsiString>> keep(Lg2::midimenu);
  Lg2::midimenu = {"0: Synth A", "1: Synth B"};
  LangGuard g(0);
  EXPECT_EQ(Lg2::Menu(0, -2, 16), u("MIDI-выход"));
  EXPECT_EQ(Lg2::Menu(0, -1, 16), "2");
  EXPECT_EQ(Lg2::Menu(0, 1, 16), "1: Synth B");
  EXPECT_EQ(Lg2::Menu(0, 2, 16, "keep"), "keep");
  Lg2::midimenu.clear();
  EXPECT_EQ(Lg2::Menu(0, -1, 16), "0");
}
