// The Fonts menu's state, and letter files: one picture per glyph code, black ink.
#pragma once
#include <optional>
#include <string>

#include "platform/base/ansistring.h"

namespace Unit1 {
extern AnsiString mlfloaded;   // path of the loaded MLF font
extern int dupsi, dupsp;       // rows last used in the letter-copy list
}  // namespace Unit1

namespace text {
struct Letter;
// <folder><code>.bmp
AnsiString letter_path(const AnsiString& folder, int code);
// A letter file read as a picture: ink where the colour is exactly 0; empty when it is missing
// or not a picture.
std::optional<Letter> read_letter(const AnsiString& path);
// Written as a 32-bit picture, black on white; false (the system's words in *why when given)
// when it cannot be written.
bool write_letter(const AnsiString& path, const Letter& l, std::string* why = nullptr);
}  // namespace text
