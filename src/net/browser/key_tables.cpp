// The on-screen keyboard's tables and the texts made from them.
#include "net/browser/key_tables.h"

namespace net {
// Turns key codes, languages and load times into short texts, using nothing but the arguments and
// fixed tables. key_table picks one of four tables, any lang other than 1 giving English;
// char_of_code finds the code's cell in kKeyCodes and takes the character at the matching place of
// that table.
const KeyTable& key_table(int lang, bool shifted) {
  static const KeyTable kEnglish{{"qwertyuiop[]\\", "asdfghjkl;'", " zxcvbnm,./", "`", "1234567890-="}};
  static const KeyTable kEnglishShifted{{"QWERTYUIOP{}|", "ASDFGHJKL:\"", " ZXCVBNM<>?", "~", "!@#$%^&*()_+"}};
  static const KeyTable kRussian{{"йцукенгшщзхъ\\"_a, "фывапролджэ"_a, " ячсмитьбю."_a, "ё"_a, "1234567890-="}};
  static const KeyTable kRussianShifted{{"ЙЦУКЕНГШЩЗХЪ/"_a, "ФЫВАПРОЛДЖЭ"_a, " ЯЧСМИТЬБЮ,"_a, "Ё"_a, "!\"№;%:?*()_+"_a}};
  if (lang == 1) return shifted ? kRussianShifted : kRussian;
  return shifted ? kEnglishShifted : kEnglish;
}

AnsiString char_of_code(int code, int lang, bool shifted) {
  if (code == 32) return " ";
  if (code == 8 || code == 13 || code == 0) return "";
  const KeyTable& t = key_table(lang, shifted);
  for (int k = 0; k <= 12; ++k)
    if (kKeyCodes[0][k] == code) return t.rows[0].SubString(k + 1, 1);
  for (int k = 0; k <= 10; ++k)
    if (kKeyCodes[1][k] == code) return t.rows[1].SubString(k + 1, 1);
  // The row string starts with the blank for Shift, so cell 0 reads character 2: code 90 gives z.
  for (int k = 0; k <= 9; ++k)
    if (kKeyCodes[2][k] == code) return t.rows[2].SubString(k + 2, 1);
  if (kKeyCodes[2][10] == code) return t.rows[3];
  for (int p = 0; p <= 13; ++p) {
    if (p == 5 || p == 6 || kKeyCodes[3][p] != code) continue;
    // Cells 5 and 6 are Space and have no character in the string, so later cells move back by
    // two: code 54 in cell 7 reads character 6.
    return t.rows[4].SubString(p < 5 ? p + 1 : p - 1, 1);
  }
  return "";
}

AnsiString special_key_name(SpecialKey key, int ui_lang, int lang) {
  const bool english = ui_lang != 0;
  switch (key) {
    case SpecialKey::Backspace: return english ? AnsiString("Bsp") : "Забой"_a;
    case SpecialKey::Enter: return english ? AnsiString("Enter") : "Ввод"_a;
    case SpecialKey::Language:
      if (english) return lang == 1 ? "Eng" : "Rus";
      return lang == 1 ? "Лат"_a : "Рус"_a;
  }
  return "";
}

AnsiString load_time_text(long long ms) {
  if (ms < 0) ms = 0;
  // Digits are cut off, not rounded, and taken singly so that zeros stay: 2045 gives 2.04 s.
  return IntToStr(ms / 1000) + "." + IntToStr(ms / 100 % 10) + IntToStr(ms / 10 % 10) + " s";
}
}  // namespace net
