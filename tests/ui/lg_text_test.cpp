// The bilingual text tables: lookup rule, language flags, row coverage and spot checks; the
// program's own added texts.
#include "ui/lg.h"
#include "ui/own_texts.h"
#include "ui/text_table.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <stdexcept>
#include <vector>

namespace {

using Table = void (*)(std::int32_t, AnsiString&);

// Sets both language flags for the test's scope and gives the old values back.
class LangGuard {
public:
  // The member initialisers run before the body, so the old flags are saved before either one is
  // overwritten. Both units have their own flag, and both must be saved.
  LangGuard(std::int32_t lg, std::int32_t lg2) : m_lg(Lg::CurLang), m_lg2(Lg2::CurLang) {
    Lg::CurLang = lg;
    Lg2::CurLang = lg2;
  }
  // Runs on every way out of the scope, including the early return of a failed ASSERT, so a
  // failing test doesn't hand its language on to the next one. Nested guards unwind in reverse
  // order, each giving back what it found.
  ~LangGuard() {
    Lg::CurLang = m_lg;
    Lg2::CurLang = m_lg2;
  }

private:
  // The flags as they stood before the guard, for Lg and Lg2 in that order.
  std::int32_t m_lg, m_lg2;
};

// Reads one text with both flags set to the same language, so the caller needn't know which unit
// the table belongs to. The start value is what the table finds in the string: if it comes back as
// it was, the table had no row for that id. Callers pick a start value that no real row would
// answer.
AnsiString fetch(Table t, std::int32_t id, std::int32_t lang, const AnsiString& start = "unchanged") {
  LangGuard g(lang, lang);
  AnsiString s = start;
  t(id, s);
  return s;
}

// Ids within 0..1102 for which Lg::GR must leave the string alone. The check works in both
// directions: giving one of these ids a row, or dropping a row elsewhere, fails the test until
// this set agrees.
const std::set<int> kMainGaps = {28,  54,  97,  98,  99,  201, 234, 241, 258, 259, 260,
                                 261, 487, 489, 490, 626, 627, 838, 934, 969, 999, 1091};
// The same for Lg2::GR within 0..105.
const std::set<int> kSecondGaps = {39, 46};

// Ids with a row and both languages fetched: every row must answer a non-empty text in each.
void expect_dense(Table t, int first, int last, const std::set<int>& gaps, const char* name) {
  for (int id = first; id <= last; ++id) {
    SCOPED_TRACE(testing::Message() << name << " " << id);
    for (int lang : {0, 1}) {
      const AnsiString s = fetch(t, id, lang);
      // A listed gap has to leave the marker in place in both languages, so an id that has since
      // gained a row is reported here too.
      if (gaps.count(id)) {
        EXPECT_EQ(s, "unchanged");
      } else {
        // Two separate failures: a row that answers an empty text, and an id that isn't handled at
        // all, which shows as the untouched marker.
        EXPECT_FALSE(s.IsEmpty());
        EXPECT_NE(s, "unchanged");
      }
    }
  }
}

// Collects, in ascending order, the ids whose text is the same in both languages. Both fetches
// start from an empty string, so an id without a row comes back empty and is skipped. With the
// usual marker as the start value, each gap would read "unchanged" twice and count as an equal
// row.
std::vector<int> equal_rows(Table t, int first, int last) {
  std::vector<int> ids;
  for (int id = first; id <= last; ++id) {
    const AnsiString ru = fetch(t, id, 0, "");
    if (!ru.IsEmpty() && ru == fetch(t, id, 1, "")) ids.push_back(id);
  }
  return ids;
}

}  // namespace

// Both ends are inclusive: 1102 is the last row, and 1103 is checked as an outside id further
// down.
TEST(LgText, MainTableHasEveryListedRowAndOnlyThose) {
  expect_dense(Lg::GR, 0, 1102, kMainGaps, "Lg::GR");
}

TEST(LgText, SecondTableHasEveryListedRowAndOnlyThose) {
  expect_dense(Lg2::GR, 0, 105, kSecondGaps, "Lg2::GR");
}

// Takes ids just past the ends of the tables, such as -3 and 36 for Lg::TOD, whose rows run from
// -2 to 35, and the extreme integers for Lg::GR, where arithmetic on the id could overflow.
TEST(LgText, IdsOutsideEveryTableLeaveTheStringAlone) {
  struct Row { Table t; std::int32_t id; };
  const Row rows[] = {
      {Lg::GR, 1103},   {Lg::GR, 5000},   {Lg::GR, -1},    {Lg::GR, INT_MIN}, {Lg::GR, INT_MAX},
      {Lg2::GR, 106},   {Lg2::GR, -1},    {Lg::TOD, -3},   {Lg::TOD, 36},     {Lg::excha, -2},
      {Lg::excha, 8},   {Lg::KKO, -1},    {Lg::KKO, 19},   {Lg::PT, 3},       {Lg::TL, 15},
      {Lg::SL, -1},     {Lg::EF, 15},     {Lg::ERT, 8},    {Lg::FNS, 12},     {Lg::HLP, 4},
      {Lg2::UPCC, -1},  {Lg2::UPCC, 6},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "id " << r.id);
    for (int lang : {0, 1}) {
      // A text already in the string must survive, which rules out clearing it or putting a
      // default there.
      EXPECT_EQ(fetch(r.t, r.id, lang, "keep me"), "keep me");
      // An empty string must stay empty, so no fallback text may appear either.
      EXPECT_EQ(fetch(r.t, r.id, lang, ""), "");
    }
  }
}

// The flag is tested as zero or not zero. Values such as 2, -1 and INT_MIN would catch a
// comparison with 1 or a test for a positive number. One table from each unit is read, because
// each has a flag of its own.
TEST(LgText, AnyNonZeroFlagMeansEnglish) {
  for (std::int32_t lang : {1, 2, -1, INT_MIN, INT_MAX}) {
    SCOPED_TRACE(lang);
    EXPECT_EQ(fetch(Lg::GR, 16, lang), "Cancel (ESC)");
    EXPECT_EQ(fetch(Lg2::UPCC, 2, lang), " (64 colors)");
  }
  EXPECT_EQ(fetch(Lg::GR, 16, 0), "Отмена (ESC)"_a);
}

// Sets the flags to opposite values, Russian for Lg and English for Lg2, so a unit that read the
// other's flag would answer in the wrong language. fetch can't show this, as it sets both alike.
TEST(LgText, EachUnitReadsItsOwnFlag) {
  LangGuard g(0, 1);
  AnsiString main, second, suffix;
  Lg::GR(2, main);
  Lg2::GR(73, second);
  Lg2::UPCC(0, suffix);
  EXPECT_EQ(main, "Открыть"_a);
  EXPECT_EQ(second, "Error");
  EXPECT_EQ(suffix, " (256 colors)");
}

TEST(LgText, TextsAreCodePage1251) {
  const AnsiString s = fetch(Lg::GR, 0, 0);
  // Stops the test if the length is wrong, since the next check indexes into the string. In UTF-8
  // the same word would take 8 bytes.
  ASSERT_EQ(s.Length(), 4);   // "Файл": one byte per letter
  // AnsiString counts from 1, so s[1] is the first letter, Ф, which is 0xD4 in code page 1251. The
  // cast matters where char is signed: the byte would otherwise be negative and never equal 0xD4.
  EXPECT_EQ(static_cast<unsigned char>(s[1]), 0xD4);
}

// One expected row: the table, the id and its text in each language.
struct Spot {
  Table t;
  std::int32_t id;
  const char* ru;   // UTF-8 source; compared after conversion to 1251
  const char* en;
};

TEST(LgText, SpotChecksInBothLanguages) {
  const Spot spots[] = {
      {Lg::GR, 0, "Файл", "File"},
      {Lg::GR, 6, "Ты хочешь выйти ОТСЮДА?", "Do You wanT tO eXit?"},
      {Lg::GR, 18, "Ок (ENTER)", "Ok (ENTER)"},
      {Lg::GR, 55, "Номер ПЦ: ", "FC number: "},
      {Lg::GR, 127, "Старт/Стоп (ПРОБЕЛ) ", "Start/Stop (SPACE) "},
      {Lg::GR, 167, "Помощь", "Help"},
      {Lg::GR, 168, "Справка", "Help"},
      {Lg::GR, 207, "Неожиданная ошибка ", "Unexpected error "},
      {Lg::GR, 325, " шт", " pcs"},
      {Lg::GR, 369, " кадр: не могу задать индекс прозрачного цвета, все 256 индексов заняты точками! "
                    "Кадр будет сохранен без прозрачности =(",
                    " frame: I cant set transparent color index, all 256 indexes are used by pixels! "
                    "Frame will be saved without transparency =("},
      {Lg::GR, 377, "Для сохранения прозрачного ICO-файла нужен ЧЕРНЫЙ цвет с RGB=(0,0,0)! Сделай его "
                    "командой \"Оптимизировать палитру\" в Меню команд или вручную",
                    "Transparent ICO-file saving requires BLACK color with RGB=(0,0,0)! Make it with "
                    "\"Optimize palette\" command in Commands Menu or manually"},
      {Lg::GR, 409, "Ужасный", "Horrible"},
      {Lg::GR, 414, "Супер", "Super"},
      {Lg::GR, 477, "Язык/Language", "Язык/Language"},
      {Lg::GR, 478, "Русский", "Русский"},
      {Lg::GR, 479, "English", "English"},
      {Lg::GR, 482, "Ошибка при загрузке MAP файла: не найдено ", "MAP loading error: module not found"},
      {Lg::GR, 579, "на который пойдем", "please"},
      {Lg::GR, 696, "Введите набор строк через | (\"myfile.zip|10/jul\")",
                    "Input set of strings separated by | (\"myfile.zip|10/jul\")"},
      {Lg::GR, 724, " байт/c", " bytes/sec"},
      {Lg::GR, 743, "января", "jan"},
      {Lg::GR, 754, "декабря", "dec"},
      {Lg::GR, 786, "Taverin", "Taverin"},
      {Lg::GR, 790, " (время выполнения ", " (running time "},
      {Lg::GR, 792, ",", "."},
      {Lg::GR, 808, "Моно", "Mono"},
      {Lg::GR, 809, "Стерео", "Stereo"},
      {Lg::GR, 974, "DLS-файл не имеет \"DLS \" типа =(", "DLS file has not \"DLS \" type =("},
      {Lg::GR, 1046, "Русский (ENTER)", "Русский (ENTER)"},
      {Lg::GR, 1047, "English (ESC)", "English (ESC)"},
      {Lg::GR, 1054, "/проигрыш-вступление", "/fill-intro"},
      {Lg::GR, 1057, "/окончание-проигрыш", "/fill-outro"},
      {Lg::GR, 1058, "/окончание-доп.припев", "/outro-add.refrain"},
      {Lg::GR, 1063, "//размер ", "//size "},
      {Lg::GR, 1102, "Случайное рисование", "Random drawing"},
      {Lg2::GR, 0, "Диапазон толщины", "Weight range"},
      {Lg2::GR, 41, "Скачать новую БЕТА-версию?", "Download it?"},
      {Lg2::GR, 74, "Число цветов: ", "Сolor count: "},   // the English row starts with a Cyrillic С
      {Lg2::GR, 88, " до ", " to "},
      {Lg2::GR, 97, "Форум Морлинты ", "Morlinta Forum "},
      {Lg2::GR, 105, "Непонятно", "Unclear"},
      {Lg::TOD, -2, "Совет: ", "Tip: "},
      {Lg::TOD, -1, "36", "36"},
      {Lg::TOD, 35, "Нажми Ctrl+Shift+V для вставки полупрозрачной картинки из PNG файла",
                    "Press Ctrl+Shift+V for semitransparent image pasting from PNG file"},
      {Lg::TOD, 34, "Добавь к AVI созданную WAV-озвучку в меню Утилиты-Обработка AVI видео",
                    "Use \"Utilities\"-\"AVI-video processing\" menu for adding WAV-sound to AVI"},
      {Lg::KKO, 14, "Хорошо (ENTER)", "Okaaay (ENTER)"},
      {Lg::KKO, 18, "- действие", "- action"},
      {Lg::PT, 2, "Удерживай на клаве P чтобы нарисовать квадрат", "Hold P button to draw equisized shape"},
      {Lg::TL, 11, "Кывадрат", "Fill frame"},
      {Lg::SL, 0, "Выделить", "Select"},
      {Lg::EF, 14, "Свечение", "Glow"},
      {Lg::ERT, 4, "Морлинтовский буфер пуст! Нечего вставлять =(", "Morlinta clipboard is empty! Nothing to paste =("},
      {Lg::ERT, 7, "Морлинтовский буфер пуст! Нечего сохранять =(", "Morlinta clipboard is empty! Nothing to save =("},
      {Lg::FNS, 7, "Куды льём?", "Where fill?"},
      {Lg::FNS, 11, " Кбайт", " Kbytes"},
      {Lg::HLP, 2, "/ru/extrascript.htm", "/en/extrascript.htm"},
      {Lg::excha, -1, "8", "8"},
      {Lg::excha, 5, "255-R", "255-R"},
      {Lg2::UPCC, 3, " (32 цвета)", " (32 colors)"},
      {Lg2::UPCC, 5, " (8 цветов)", " (8 colors)"},
  };
  for (const Spot& s : spots) {
    SCOPED_TRACE(testing::Message() << "id " << s.id << " " << s.en);
    // Both columns are converted, as the English one holds Cyrillic too, for instance in row 478.
    EXPECT_EQ(fetch(s.t, s.id, 0), AnsiString::FromUtf8(s.ru));
    EXPECT_EQ(fetch(s.t, s.id, 1), AnsiString::FromUtf8(s.en));
  }
}

// The comparison is exact, so a row that becomes the same in both languages, or stops being so,
// fails until the list is changed. The list must stay in ascending order, as equal_rows returns
// it.
TEST(LgText, OnlyTheLanguageFreeRowsReadTheSameInBothLanguages) {
  // The language name rows, the language question's buttons and the script window's title.
  EXPECT_EQ(equal_rows(Lg::GR, 0, 1102), (std::vector<int>{477, 478, 479, 786, 1046, 1047}));
  EXPECT_EQ(equal_rows(Lg2::GR, 0, 105), (std::vector<int>{}));
}

// Covers the tables that have no gaps. The bounds are inclusive and must move together with the
// outside ids tested above: a new row 19 in Lg::KKO needs changes in both places.
TEST(LgText, ShortTablesAnswerEveryIdInBothLanguages) {
  struct Range { Table t; int first, last; const char* name; };
  const Range ranges[] = {
      {Lg::TOD, -2, 35, "TOD"}, {Lg::KKO, 0, 18, "KKO"},  {Lg::PT, 0, 2, "PT"},
      {Lg::TL, 0, 14, "TL"},    {Lg::SL, 0, 14, "SL"},    {Lg::EF, 0, 14, "EF"},
      {Lg::ERT, 0, 7, "ERT"},   {Lg::FNS, 0, 11, "FNS"},  {Lg::HLP, 0, 3, "HLP"},
      {Lg::excha, -1, 7, "excha"}, {Lg2::UPCC, 0, 5, "UPCC"},
  };
  // The empty set means no gap is allowed, so each id in the range must answer a text in both
  // languages.
  for (const Range& r : ranges) expect_dense(r.t, r.first, r.last, {}, r.name);
  // Channel sources and the tip count are language-free.
  for (int id = -1; id <= 7; ++id) EXPECT_EQ(fetch(Lg::excha, id, 0), fetch(Lg::excha, id, 1));
  // Id -1 answers the number of tips as text. The tips have ids 0 to 35, which makes 36, so adding
  // a tip changes this number, the range above and the spot check of row -1.
  EXPECT_EQ(fetch(Lg::TOD, -1, 0).ToInt(), 36);
}

// The constructor itself must throw: once for id 1 given twice, even though the texts differ, and
// once for id 5 in a table that runs from 0 to 3.
TEST(TextTable, RejectsRowsOutOfRangeOrTwice) {
  const ui::TextRow twice[] = {{1, "a", "b"}, {1, "c", "d"}};
  const ui::TextRow outside[] = {{5, "a", "b"}};
  EXPECT_THROW(ui::TextTable(0, 3, {twice}), std::logic_error);
  EXPECT_THROW(ui::TextTable(0, 3, {outside}), std::logic_error);
}

// The program's own texts: each in both languages, an argument put where the text holds %1.
TEST(OwnText, BothLanguagesWithTheArgumentInPlace) {
  // arg is left empty for the texts that have no place for an argument.
  struct Row { ui::OwnText id; const char* arg; const char* ru; const char* en; };
  const Row rows[] = {
      {ui::OwnText::NoSongYet, "", "Мелодии еще нет: сначала нажмите \"Генерация\". Ничего не записано.",
       "There is no song yet: press \"Генерация\" first. Nothing was written."},
      {ui::OwnText::ReplaceExistingFiles, "1.jpg ... 5.jpg",
       "Результаты будут записаны поверх уже имеющихся файлов: 1.jpg ... 5.jpg. Заменить их?",
       "The results would be written over files already there: 1.jpg ... 5.jpg. Replace them?"},
      {ui::OwnText::NoCameraFound, "", "Камера не найдена", "No camera was found"},
      {ui::OwnText::ReadFailed, "/home/a/b.rdu", "Не удалось прочитать файл /home/a/b.rdu",
       "Cannot read the file /home/a/b.rdu"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.en);
    for (int lang : {0, 1}) {
      // Sets both flags, so the check holds whichever of the two own_text reads.
      LangGuard g(lang, lang);
      EXPECT_EQ(ui::own_text(r.id, r.arg), AnsiString::FromUtf8(lang == 0 ? r.ru : r.en));
    }
  }
}
