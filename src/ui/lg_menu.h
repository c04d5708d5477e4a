// src/ui/lg_menu.h: texts of the list menus (titles, item counts, items) in both languages, and
// the run-time lists that the features fill just before they open such a menu.
#pragma once
#include "platform/base/ansistring.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Lg {
// Menus 1..82 (36 is none). sub -1 asks the page count; for page 0, num -2 the title, num -1 the
// item count (decimal text), num >= 0 an item. Any request the table does not know answers
// `unchanged`, the caller's string. Reads Lg::CurLang (0 Russian, otherwise English).
AnsiString Menu(std::int32_t sub, std::int32_t num, std::int32_t mennum,
                const AnsiString& unchanged = AnsiString());

// Run-time lists: each is written by the feature that opens the menu, right before it opens it.
extern std::vector<AnsiString> menn;        // items of menus 8, 59, 65; items 3.. of menu 14
extern AnsiString rewrit;                   // file name in the title of menu 23
extern std::array<AnsiString, 12> vribmenu; // items of menu 35 (music generator settings)
extern std::array<AnsiString, 25> rngmenu;  // items of menu 82 (random drawing settings)
}  // namespace Lg

namespace Lg2 {
// Menus 1..18 of the second table (the list window reaches them as -1..-18); same contract as
// Lg::Menu, reading Lg2::CurLang.
AnsiString Menu(std::int32_t sub, std::int32_t num, std::int32_t mennum,
                const AnsiString& unchanged = AnsiString());

extern std::vector<AnsiString> midimenu;    // items of menu 16: "<n>: <device name>"
extern std::array<AnsiString, 18> calcstrs; // suffixes of items 4..21 of menu 6 (previews)
}  // namespace Lg2
