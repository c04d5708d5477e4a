// The window-system stand-in's pure rules: off the screens, the work-area fit, accelerators.
#include <gtest/gtest.h>

#include <vector>

#include "platform/base/ansistring.h"
#include "platform/base/window_rules.h"

using platform::Box;
using platform::FrameMargins;

TEST(WhollyOffScreens, OnePixelOnAnyScreenIsOn) {
  const std::vector<Box> two = {{0, 0, 1366, 768}, {1366, 0, 1024, 768}};
  struct Row {
    Box window;
    bool off;
  };
  const Row rows[] = {
      {{-1226, 0, 1216, 798}, true},    // Left = -Width - 10
      {{-1216, 0, 1216, 798}, true},    // its right edge just touches the screen's left
      {{-1215, 0, 1216, 798}, false},   // one column on screen
      {{100, 768, 300, 200}, true},     // below the screens
      {{2389, 100, 300, 200}, false},   // on the second screen
      {{2390, 100, 300, 200}, true},    // right of it
      {{-50, -50, 0, 0}, true},         // an empty window counts as one pixel
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.window.x << "," << r.window.y << " " << r.window.w << "x" << r.window.h);
    EXPECT_EQ(platform::wholly_off_screens(r.window, two), r.off);
  }
  EXPECT_FALSE(platform::wholly_off_screens({-5000, 0, 10, 10}, {}));   // no screen: nothing is off
}

TEST(FitInArea, MovedFirstThenShrunkByWhatDoesNotFit) {
  const Box area{0, 0, 1366, 768};
  const FrameMargins titled{1, 24, 1, 4}, none{};
  struct Row {
    Box inner;
    FrameMargins frame;
    Box fitted;
  };
  const Row rows[] = {
      {{0, 0, 1216, 798}, none, {0, 0, 1216, 768}},            // borderless, too tall
      {{1, 24, 1200, 759}, titled, {1, 24, 1200, 740}},        // a title bar: the frame counts
      {{300, 200, 1200, 500}, titled, {165, 200, 1200, 500}},  // fits once moved left
      {{200, 400, 600, 500}, titled, {200, 264, 600, 500}},    // fits once moved up
      {{-40, -30, 600, 500}, titled, {1, 24, 600, 500}},       // pulled in from the top left
      {{100, 100, 2000, 1000}, titled, {1, 24, 1364, 740}},    // both sides shrink
      {{10, 30, 800, 600}, titled, {10, 30, 800, 600}},        // fits: unchanged
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.inner.x << "," << r.inner.y << " " << r.inner.w << "x" << r.inner.h);
    EXPECT_EQ(platform::fit_in_area(r.inner, r.frame, area), r.fitted);
  }
  // A work area that starts past a panel, and one smaller than the frame.
  EXPECT_EQ(platform::fit_in_area({0, 0, 800, 900}, none, {0, 30, 1366, 738}), (Box{0, 30, 800, 738}));
  EXPECT_EQ(platform::fit_in_area({0, 0, 80, 90}, FrameMargins{50, 50, 50, 50}, {0, 0, 60, 60}), (Box{50, 50, 1, 1}));
}

TEST(MnemonicKey, TheMarkedCharactersKey) {
  struct Row {
    AnsiString caption;
    int key;
  };
  const Row rows[] = {
      {"&File", 'F'},          {"E&xit", 'X'},        {"s&ave", 'A'},   {"Page &2", '2'},
      {"Tom && Jerry", 0},     {"A&&B &C", 'C'},      {"File", 0},      {"End &", 0},
      {"&Файл"_a, 'A'},        {"&правка"_a, 'G'},    {"&Ёлка"_a, 0xC0}, {"&Жук"_a, 0xBA},
      {"&Хвост"_a, 0xDB},      {"&Юг"_a, 0xBE},       {"&-", 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.caption.ToUtf8());
    EXPECT_EQ(platform::mnemonic_key(r.caption.str()), r.key);
  }
}
