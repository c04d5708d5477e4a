// src/ui/lg_menu.cpp: the two list-menu lookups and their run-time lists.
#include "ui/lg_menu.h"

#include "ui/lg.h"
#include "ui/texts/lg_menu_catalogue.h"
#include "ui/main_window_hooks.h"

#include <iterator>

namespace Lg {
// Answers the list menus' questions about titles, counts and items by joining fixed definitions
// with lists filled at run time. Each Menu finds the definition by its number and hands it to
// lookup, which decides what was asked and calls that table's count, item or title function. The
// lists are plain globals, so a count and the items fetched after it agree only while the list
// stays unchanged in between.
std::vector<AnsiString> menn;
AnsiString rewrit;
std::array<AnsiString, 12> vribmenu;
std::array<AnsiString, 25> rngmenu;
}  // namespace Lg

namespace Lg2 {
std::vector<AnsiString> midimenu;
// Runs parallel to kCalcPrefixes: entry i is appended to prefix i, so both must keep the same
// length and order.
std::array<AnsiString, 18> calcstrs;
}  // namespace Lg2

namespace {

using ui::MenuDef;
using ui::MenuText;

// Prefixes of the one-step operations of the Math menu (second table, items 4..21).
constexpr const char* kCalcPrefixes[18] = {"/10", "/9", "/8", "/7", "/6", "/5", "/4", "/3", "/2",
                                           "x2",  "x3", "x4", "x5", "x6", "x7", "x8", "x9", "x10"};

AnsiString pick(const MenuText& t, std::int32_t lang) {
  return AnsiString::FromUtf8(lang == 0 ? t.ru : t.en);
}

AnsiString pick(const char* ru, const char* en, std::int32_t lang) {
  return AnsiString::FromUtf8(lang == 0 ? ru : en);
}

int menn_count() { return int(Lg::menn.size()); }

// Title of a first-table menu whose title carries run-time parts.
AnsiString composed_title(int menu, std::int32_t lang) {
  const AnsiString n = IntToStr(menn_count());
  switch (menu) {
    // Lg::GR reads Lg::CurLang by itself, which matches lang because Lg::Menu passes that same
    // flag.
    case 8: {
      AnsiString a, b;
      Lg::GR(324, a);
      Lg::GR(325, b);
      return a + n + b;
    }
    case 14: return pick("Области (", "Areas (", lang) + n + pick(" шт)", " pcs)", lang);
    case 23:
      return pick("Файл ", "File ", lang) + Lg::rewrit +
             pick(" уже существует!", " exists already!", lang);
    case 59: return pick("DLS-звуки (", "DLS-sounds (", lang) + n + pick(" шт)", " pcs)", lang);
    case 65: return pick("SF2-звуки (", "SF2-sounds (", lang) + n + pick(" шт)", " pcs)", lang);
  }
  // A menu with neither a fixed title nor a case above gets an empty title, not the caller's
  // string.
  return AnsiString();
}

int lg_item_count(const MenuDef& m) {
  switch (m.number) {
    case 8: case 59: case 65: return menn_count();
    // The fixed items come first and the run-time ones follow: with 3 fixed items and 5 in menn
    // the count is 8, and item 4 is menn[1].
    case 14: return m.count + menn_count();
    case 35: return int(Lg::vribmenu.size());
    case 82: return int(Lg::rngmenu.size());
  }
  return m.count;
}

AnsiString lg_item(const MenuDef& m, int i, std::int32_t lang) {
  switch (m.number) {
    case 8: case 59: case 65: return Lg::menn[std::size_t(i)];
    case 14: return i < m.count ? pick(m.items[i], lang) : Lg::menn[std::size_t(i - m.count)];
    case 35: return Lg::vribmenu[std::size_t(i)];
    case 82: return Lg::rngmenu[std::size_t(i)];
    case 2: case 3:
      if (i < 2) {
        AnsiString suffix;
        // An empty std::function throws when called, so size code 0 stands in until the hook is
        // installed.
        Lg2::UPCC(ui::main_window::uni_size_code ? ui::main_window::uni_size_code() : 0, suffix);
        return pick(m.items[i], lang) + suffix;
      }
      break;
  }
  return pick(m.items[i], lang);
}

int lg2_item_count(const MenuDef& m) {
  switch (m.number) {
    case 6: return m.count + int(std::size(kCalcPrefixes));
    case 16: return int(Lg2::midimenu.size());
  }
  return m.count;
}

AnsiString lg2_item(const MenuDef& m, int i, std::int32_t lang) {
  switch (m.number) {
    case 6:
      // With the 4 fixed items, item 4 becomes "/10" plus calcstrs[0] and item 21 becomes "x10"
      // plus calcstrs[17].
      if (i >= m.count) return AnsiString(kCalcPrefixes[i - m.count]) + Lg2::calcstrs[std::size_t(i - m.count)];
      break;
    case 16: return Lg2::midimenu[std::size_t(i)];
  }
  return pick(m.items[i], lang);
}

// The lookup rule shared by both tables.
template <class CountFn, class ItemFn, class TitleFn>
AnsiString lookup(const MenuDef* m, std::int32_t sub, std::int32_t num, const AnsiString& unchanged,
                  CountFn count, ItemFn item, TitleFn title) {
  if (!m) return unchanged;
  // Every known menu has exactly one page, so this answer ignores num, and any page other than 0
  // is refused below.
  if (sub == -1) return AnsiString("1");
  if (sub != 0) return unchanged;
  if (num == -2) return title(*m);
  const int n = count(*m);
  if (num == -1) return IntToStr(n);
  // This bound is what keeps the item functions inside their arrays and vectors, since they index
  // without checking. It must use the same count function that num -1 reports.
  if (num >= 0 && num < n) return item(*m, num);
  return unchanged;
}

}  // namespace

AnsiString Lg::Menu(std::int32_t sub, std::int32_t num, std::int32_t mennum,
                    const AnsiString& unchanged) {
  const std::int32_t lang = Lg::CurLang;
  return lookup(
      ui::lg_menu_def(mennum), sub, num, unchanged, lg_item_count,
      [lang](const MenuDef& m, int i) { return lg_item(m, i, lang); },
      [lang](const MenuDef& m) {
        // A null English title marks a menu whose title is put together at run time.
        return m.title.en ? pick(m.title, lang) : composed_title(m.number, lang);
      });
}

AnsiString Lg2::Menu(std::int32_t sub, std::int32_t num, std::int32_t mennum,
                     const AnsiString& unchanged) {
  const std::int32_t lang = Lg2::CurLang;
  return lookup(
      ui::lg2_menu_def(mennum), sub, num, unchanged, lg2_item_count,
      [lang](const MenuDef& m, int i) { return lg2_item(m, i, lang); },
      [lang](const MenuDef& m) { return pick(m.title, lang); });
}
