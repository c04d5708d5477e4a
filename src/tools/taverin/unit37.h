// src/tools/taverin/unit37.h: the scripted painting tool's unit globals (unit Unit37); the
// script, its file and the last search live for the whole process.
#pragma once
#include <cstdint>

#include "platform/base/ansistring.h"
#include "ui/syntax_colour.h"

class TForm37;

namespace Unit37 {
extern AnsiString curfil;               // full path of the current script; empty until first shown
extern AnsiString lastfind;             // last search text, preset in the next search
extern std::uint32_t startim;           // tick count of the last run
extern const char* const Reswords[55];  // the words the colouring makes bold, in table order
extern const ui::SyntaxOptions syntax;  // the colouring's table and its script openers
}  // namespace Unit37
