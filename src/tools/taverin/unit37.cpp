// src/tools/taverin/unit37.cpp: the one definition of each scripted painting global.
#include "tools/taverin/unit37.h"

#include "platform/late_form.h"

namespace Unit37 {
// Holds the storage behind the script window's globals and the reserved word table that syntax
// passes to the colouring; the strings start empty and live until the process ends.
platform::LateForm<TForm37> Form37;
AnsiString curfil;
AnsiString lastfind;
std::uint32_t startim = 0;
// The size is repeated in the header and in syntax below, so adding a word means changing all
// three; a bound larger than the list would leave null pointers at its end.
const char* const Reswords[55] = {
    "abstract", "boolean",   "break",     "byte",       "case",      "catch",     "char",         "class",
    "const",    "continue",  "default",   "delete",     "do",        "double",    "else",         "extends",
    "false",    "final",     "finally",   "float",      "for",       "function",  "goto",         "if",
    "implements", "import",  "in",        "instanceof", "int",       "interface", "long",         "native",
    "new",      "null",      "package",   "private",    "protected", "public",    "return",       "short",
    "static",   "super",     "switch",    "synchronized", "this",    "throw",     "throws",       "transient",
    "true",     "try",       "typeof",    "var",        "void",      "while",     "with"};
const ui::SyntaxOptions syntax{Reswords, 55, false, true};
}  // namespace Unit37
