// Built-in palettes: spot values of each table and rule, black tails, lookup by name.
#include "core/builtin_palettes.h"

#include <gtest/gtest.h>

namespace {
// Pins the built-in palettes to known values through the lookup by name and the full list. A
// palette's data is 768 channel values, three per entry in the order red, green, blue, and its
// colour count tells how many entries are in use.
struct Spot { const char* name; int entry; int r, g, b; };
}

TEST(BuiltinPalettes, SpotValues) {
  // Entries 247 and 248 of palvga256 straddle the end of its 248 colours: the last used one and
  // the first black one.
  const Spot spots[] = {
      {"palzxs16", 1, 0x00, 0x00, 0xE0},     {"palzxs16", 8, 0x00, 0x00, 0x00},
      {"palzxs16", 10, 0xFF, 0x00, 0x00},    {"palcga4", 1, 0x00, 0xFF, 0xFF},
      {"palcga4", 3, 0xFF, 0xFF, 0xFF},      {"palcga16", 6, 0xAA, 0x55, 0x00},
      {"palcga16ntsc", 13, 0xDC, 0x75, 0xFF}, {"palmsvga16", 7, 0xC0, 0xC0, 0xC0},
      {"palcommo16", 2, 0x9F, 0x4E, 0x44},   {"palcommo16", 15, 0xAD, 0xAD, 0xAD},
      {"palvga256", 6, 0xA8, 0x57, 0x00},    {"palvga256", 17, 0x17, 0x17, 0x17},
      {"palvga256", 31, 0xFF, 0xFF, 0xFF},   {"palvga256", 32, 0x00, 0x00, 0xFF},
      {"palvga256", 36, 0xFF, 0x00, 0xFF},   {"palvga256", 44, 0xFF, 0xFF, 0x00},
      {"palvga256", 53, 0x00, 0xBF, 0xFF},   {"palvga256", 80, 0xB7, 0xB7, 0xFF},
      {"palvga256", 104, 0x00, 0x00, 0x70},
      {"palvga256", 247, 0x2F, 0x30, 0x40},  {"palvga256", 248, 0, 0, 0},
      {"paluni256", 109, 109, 109, 85},      {"paluni128", 127, 255, 255, 255},
      {"paluni16", 6, 0, 255, 0},            {"paluni8", 4, 255, 0, 0},
      {"palempty256", 255, 0, 0, 0}};
  for (const Spot& s : spots) {
    SCOPED_TRACE(testing::Message() << s.name << " entry " << s.entry);
    const core::BuiltinPalette* p = core::find_builtin_palette(s.name);
    // A failed lookup ends the whole test here, because the next line dereferences the result.
    ASSERT_NE(p, nullptr);
    const core::Rgb768& d = *p->data;
    EXPECT_EQ(int(d[3 * s.entry]), s.r);
    EXPECT_EQ(int(d[3 * s.entry + 1]), s.g);
    EXPECT_EQ(int(d[3 * s.entry + 2]), s.b);
  }
}

TEST(BuiltinPalettes, EntriesPastTheColourCountAreBlack) {
  ASSERT_EQ(core::builtin_palettes().size(), 14u);
  for (const core::BuiltinPalette& p : core::builtin_palettes()) {
    SCOPED_TRACE(std::string(p.name));
    // For palvga256 the tail starts at 3 * 248 = 744, so 24 values are checked.
    for (int i = 3 * p.colours; i < 768; ++i) ASSERT_EQ(int((*p.data)[i]), 0) << i;
    // A count of 0 would make last -1 and index before the data.
    if (p.colours > 0) {   // the last used entry is not black in any of them
      const int last = p.colours - 1;
      // With the loop above this fixes the count from both sides: one too small leaves colour in
      // the tail, one too large ends on black.
      EXPECT_NE((*p.data)[3 * last] + (*p.data)[3 * last + 1] + (*p.data)[3 * last + 2], 0);
    }
  }
}

TEST(BuiltinPalettes, LookupIgnoresCaseAndRefusesUnknownNames) {
  const core::BuiltinPalette* p = core::find_builtin_palette("PALCGA16NTSC");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->name, "palcga16ntsc");
  EXPECT_EQ(p->uni_size_code, 4);
  EXPECT_EQ(core::find_builtin_palette("PalCga4")->uni_size_code, 5);
  EXPECT_EQ(core::find_builtin_palette("palvga256")->colours, 248);
  // A mere prefix of palcga4 and palcga16 must not match.
  EXPECT_EQ(core::find_builtin_palette("palcga"), nullptr);
  EXPECT_EQ(core::find_builtin_palette(""), nullptr);
}
