// AnsiString: code page 1251 round trips and the class library's 1-based string rules.
#include "platform/base/ansistring.h"
#include "platform/base/cp1251.h"

#include <gtest/gtest.h>

TEST(Cp1251, CyrillicRoundTrip) {
  const std::string utf8 = "Отменено: Ёж ёлка №5 «да» — €";
  const std::string bytes = cp1251::from_utf8(utf8);
  EXPECT_EQ(bytes.size(), 29u);   // one byte per character
  EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0xCE);   // О
  EXPECT_EQ(cp1251::to_utf8(bytes), utf8);
}

TEST(Cp1251, UnmappableBecomesQuestionMark) {
  EXPECT_EQ(cp1251::from_utf8("a\xE4\xB8\xAD" "b"), "a?b");   // a CJK character
  EXPECT_EQ(cp1251::from_utf8("\xD0"), "?");                  // truncated sequence
}

// File names keep every letter: what code page 1251 lacks rides behind its unassigned byte.
TEST(Cp1251, FileNamesRoundTripWhateverTheirLetters) {
  const char* names[] = {"рисунок.png", "ünïcødé 名前.png", "/tmp/Ёж/😀 a.bmp", "\xFF\xFE" "bad\x80.gif",
                         "end\xE4\xB8", "x\x98y"};
  for (const char* n : names) {
    SCOPED_TRACE(n);
    EXPECT_EQ(cp1251::to_utf8(cp1251::name_from_utf8(n)), n);
  }
  // Letters the code page has stay single bytes, so the program counts them as characters.
  EXPECT_EQ(cp1251::name_from_utf8("рис.png"), cp1251::from_utf8("рис.png"));
  // No slash or dot is ever hidden inside a kept character.
  EXPECT_EQ(AnsiString(cp1251::name_from_utf8("名前/図.png")).Pos("/"), 9);
}

TEST(AnsiString, OneBasedSubstringAndPos) {
  const AnsiString s = "Hello world";
  EXPECT_EQ(s.SubString(1, 5), "Hello");
  EXPECT_EQ(s.SubString(7, 100), "world");
  EXPECT_EQ(s.SubString(20, 2), "");
  EXPECT_EQ(s.Pos("world"), 7);
  EXPECT_EQ(s.Pos("xyz"), 0);
  EXPECT_EQ(s[1], 'H');
}

TEST(AnsiString, UpperCaseCoversCyrillic) {
  EXPECT_EQ("photo.jpg ёж"_a.UpperCase(), "PHOTO.JPG ЁЖ"_a);
}

TEST(AnsiString, NumberConversions) {
  struct Row { const char* in; bool ok; int value; };
  const Row rows[] = {{"42", true, 42}, {" -7 ", true, -7}, {"$FF", true, 255}, {"", false, 0},
                      {"12a", false, 0}, {"2147483648", false, 0}, {"-2147483648", true, INT32_MIN}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.in);
    EXPECT_EQ(AnsiString(r.in).ToIntDef(-999), r.ok ? r.value : -999);
    if (!r.ok) { EXPECT_THROW(AnsiString(r.in).ToInt(), EConvertError); }
  }
  EXPECT_EQ(FloatToStr(2.5L), "2.5");
  EXPECT_EQ(FloatToStr(-0.125L), "-0.125");
  EXPECT_DOUBLE_EQ(double(StrToFloat("3,75")), 3.75);
  EXPECT_THROW(StrToFloat("x"), EConvertError);
  EXPECT_EQ(IntToHex(255, 4), "00FF");
}
