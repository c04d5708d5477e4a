// src/net/browser/key_tables.h: the on-screen keyboard's tables: the characters of each key in
// both languages, plain and shifted, the key codes of the grid and the names of the special
// keys. Pure: no Qt, no forms.
#pragma once
#include <cstdint>

#include "platform/base/ansistring.h"

namespace net {
// Five string rows: 0 grid row 0, 1 grid row 1, 2 grid row 2 (its first character, a blank,
// stands for Shift), 3 the single key at row 2 position 11, 4 grid row 3.
struct KeyTable {
  AnsiString rows[5];
};
// lang 0 English, 1 Russian; shifted the upper-case table.
const KeyTable& key_table(int lang, bool shifted);

// Virtual key codes of grid rows 0..3 by position (row 2 by position - 1); row 4 zeros.
inline constexpr int kKeyCodes[5][14] = {
    {81, 87, 69, 82, 84, 89, 85, 73, 79, 80, 219, 221, 220, 8},
    {65, 83, 68, 70, 71, 72, 74, 75, 76, 186, 222, 13, 13, 13},
    {90, 88, 67, 86, 66, 78, 77, 188, 190, 191, 192, 0, 0, 0},
    {49, 50, 51, 52, 53, 32, 32, 54, 55, 56, 57, 48, 189, 187},
    {},
};

// The character the key with this code types in the table of lang and shift, as its caption
// shows it (code page 1251); a blank for Space, empty for Backspace, Enter and unknown codes.
AnsiString char_of_code(int code, int lang, bool shifted);

enum class SpecialKey { Backspace, Enter, Language };
// Captions in the interface language (ui_lang 0 Russian); the language key names the layout
// it switches to from keyboard language lang.
AnsiString special_key_name(SpecialKey key, int ui_lang, int lang);

// A load time in milliseconds as the panel writes it: 2345 gives "2.34 s".
AnsiString load_time_text(long long ms);
}  // namespace net
