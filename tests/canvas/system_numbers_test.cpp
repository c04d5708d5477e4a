// Numbers the user reads follow the system's number format; numbers the program stores keep
// ".". The suites run under a pinned locale (C.UTF-8); ctest runs this file once more under
// ru_RU.UTF-8 (MORLINTA_TEST_LOCALE), where both halves show.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "canvas/controls/progress_strip_kernel.h"
#include "canvas/display/draw_support.h"
#include "main_window_fixture.h"
#include "platform/base/ansistring.h"
#include "platform/com_controls.h"
#include "platform/locale_numbers.h"

namespace {

bool russian() {
  const char* l = std::getenv("MORLINTA_TEST_LOCALE");
  return l && std::string(l).rfind("ru_RU", 0) == 0;
}

}  // namespace

TEST(SystemNumbers, TheLocaleAskedForIsActive) {
  const char* numeric = std::setlocale(LC_NUMERIC, nullptr);
  ASSERT_NE(numeric, nullptr);
  // scripts/deps generates ru_RU.UTF-8; without it the C library would stay in "C".
  EXPECT_EQ(std::string(numeric), russian() ? "ru_RU.UTF-8" : "C.UTF-8");
}

TEST(SystemNumbers, GroupsAndDecimalsInTheProgramsCodePage) {
  if (russian()) {
    // The no-break space is byte A0 in code page 1251, not UTF-8's C2 A0.
    EXPECT_EQ(platform::system_number(1234567.25, 1), "1\xA0" "234\xA0" "567,3");
    EXPECT_EQ(platform::system_number(-0.5, 2), "-0,50");
    EXPECT_EQ(canvas::heading_text(2657), "26,6\xB0");
    EXPECT_EQ(canvas::hyper_pass_line({12.5, false, 231}, " clrs"), "12,5 (231 clrs)");
  } else {
    EXPECT_EQ(platform::system_number(1234567.25, 1), "1234567.3");
    EXPECT_EQ(platform::system_number(-0.5, 2), "-0.50");
    EXPECT_EQ(canvas::heading_text(0), "0.0\xB0");
    EXPECT_EQ(canvas::heading_text(2657), "26.6\xB0");
    EXPECT_EQ(canvas::heading_text(35990), "359.9\xB0");
  }
}

TEST(SystemNumbers, StoredNumbersKeepThePoint) {
  char c_library[32];
  std::snprintf(c_library, sizeof c_library, "%.1f", 2.5);
  // The C library follows the locale Qt set up, which is what FloatToStr must not do.
  EXPECT_EQ(std::string(c_library), russian() ? "2,5" : "2.5");
  EXPECT_EQ(FloatToStr(2.5L), "2.5");
  EXPECT_EQ(FloatToStr(-1234.125L), "-1234.125");
  EXPECT_EQ(StrToFloat("2.5"), 2.5L);
}

class SystemNumbersWindow : public MainWindowTest {};

TEST_F(SystemNumbersWindow, StatusBarShowsTheCursorInTheSystemFormat) {
  make_picture(3000, 20);
  Unit1::cx = 2345.5L;
  Unit1::cy = 7.5L;
  form()->RepaintImg();
  const AnsiString shown = form()->StatusBar1->Panels->Items[0]->Text;
  EXPECT_EQ(shown, russian() ? "2\xA0" "345,5:7,5" : "2345.5:7.5");
}
