// The border and title bar buttons of each window, as its description gives them: they decide
// what the window manager is told (a dialog's type, minimise and maximise), while every window
// shown modally belongs to the one that showed it (tests/platform/x11_window_test.cpp).
#include <gtest/gtest.h>

#include <functional>

#include "app/create_forms.h"
#include "app/form19.h"
#include "canvas/cursor/form24.h"
#include "net/form30.h"
#include "net/form34.h"
#include "platform/forms.h"
#include "sound/form31.h"
#include "sound/form38.h"
#include "sound/store/unit31.h"
#include "soundsrc/form39.h"
#include "soundsrc/form40.h"
#include "support/main_form.h"
#include "tools/form41.h"
#include "ui/form12.h"
#include "ui/form14.h"
#include "ui/form15.h"
#include "ui/form16.h"
#include "ui/form18.h"
#include "ui/form20.h"
#include "ui/form29.h"
#include "ui/form5.h"
#include "ui/form6.h"
#include "ui/form7.h"
#include "ui/form9.h"

namespace {
// Builds the main form afresh and creates the program's forms, then walks a table that pairs each
// window with the border style and title bar icons it must have. Each row fetches its form through
// a small function, and the loop compares the form's two properties with the row. Creation has to
// come first, since the rows read global form pointers.
TEST(WindowBorders, EachWindowHasTheBorderAndButtonsItsDescriptionGives) {
  support::fresh_main_form();
  app::create_forms();
  const TBorderIcons system_menu = TBorderIcons() << biSystemMenu;
  // Each << adds one icon to the set, so this holds three, while the download window's row builds
  // a set of two, without maximise.
  const TBorderIcons all = TBorderIcons() << biSystemMenu << biMinimize << biMaximize;
  const struct {
    const char* window;
    // Called in the loop, not while the table is built; the cast to TForm* lets forms of different
    // classes share one column.
    std::function<TForm*()> form;
    TFormBorderStyle border;
    TBorderIcons icons;
  } rows[] = {
      {"tool picker", [] { return (TForm*)Unit5::Form5; }, bsSingle, system_menu},
      {"two-way choice", [] { return (TForm*)Unit6::Form6; }, bsSingle, system_menu},
      {"effect force", [] { return (TForm*)Unit7::Form7; }, bsSingle, system_menu},
      {"list menu", [] { return (TForm*)Unit9::Form9; }, bsSingle, system_menu},
      {"message box", [] { return (TForm*)Unit12::Form12; }, bsSingle, system_menu},
      {"three sliders", [] { return (TForm*)Unit14::Form14; }, bsSingle, system_menu},
      {"shadow offset", [] { return (TForm*)Unit15::Form15; }, bsSingle, system_menu},
      {"channel exchange", [] { return (TForm*)Unit16::Form16; }, bsSingle, system_menu},
      {"About", [] { return (TForm*)Unit18::Form18; }, bsSingle, system_menu},
      {"crash window", [] { return (TForm*)Unit19::Form19; }, bsSingle, TBorderIcons()},
      {"rotation", [] { return (TForm*)Unit20::Form20; }, bsSingle, system_menu},
      {"cursor panel", [] { return (TForm*)Unit24::Form24; }, bsSingle, TBorderIcons()},
      {"quick course", [] { return (TForm*)Unit29::Form29; }, bsSingle, system_menu},
      {"IRC settings", [] { return (TForm*)Unit30::Form30; }, bsSingle, system_menu},
      {"sound editor", [] { return (TForm*)Unit31::Form31; }, bsSingle, all},
      {"download", [] { return (TForm*)Unit34::Form34; }, bsSingle, TBorderIcons() << biSystemMenu << biMinimize},
      {"recording", [] { return (TForm*)Unit38::Form38; }, bsSingle, system_menu},
      {"note input", [] { return (TForm*)Unit39::Form39; }, bsSingle, all},
      {"movement editor", [] { return (TForm*)Unit40::Form40; }, bsSingle, all},
      {"Rondu", [] { return (TForm*)Unit41::Form41; }, bsSingle, all},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.window);
    TForm* f = r.form();
    // A null form ends the whole test here, leaving later rows unchecked, because the lines below
    // dereference it; the EXPECT checks let the loop go on.
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->BorderStyle.get(), r.border);
    // The sets must be equal, so an extra icon fails as surely as a missing one: the crash window,
    // with an empty set, may not have even biSystemMenu.
    EXPECT_TRUE(f->BorderIcons.get() == r.icons);
  }
}
}  // namespace
