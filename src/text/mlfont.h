// mlfont: the one loaded MLF bitmap font of the program, its measuring and drawing, and the
// mapping between Windows-1251 text and the font's CP866 glyph codes.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/base/ansistring.h"
#include "platform/types.h"
#include "text/mlf_render.h"

class TBitmap;

namespace mlfont {
extern bool FontLoaded;             // a font is loaded
extern std::vector<std::uint8_t> ffb;   // the whole file image of the loaded font
extern std::int32_t fs;             // size of the file image in bytes
extern std::int32_t fsh;            // glyph height of the loaded font; kept when it is unloaded
extern std::int32_t horint;         // horizontal interval: minus the font's extra width
extern text::MlfGlyphIndex ffp;     // record offset for each low byte of a code; 0: no glyph

// Loads a font file, replacing the loaded one; FontLoaded tells whether it worked. A missing,
// unreadable or damaged file leaves no font loaded; the caller shows the message.
void LoadMLF(const AnsiString& fname);
void UnloadMLF();
int Gheight();
int GetHorInt();
// Width of the first line of ss as Print2G draws it; 0 without a font. tm: ss is Windows text.
int Glen(const AnsiString& ss, bool bold, bool tm, int db, int gspace);
// Draws captt into the 32-bit bitmap tbi with its top left at (x, yy) in colr (written as it is:
// a colour integer, or a palette index for an index plane). Nothing without a font.
void Print2G(TBitmap* tbi, const AnsiString& captt, int x, int yy, bool bold, int gspace, int vspace,
             int db, bool tm, TColor colr);

AnsiString DStr(const AnsiString& s);   // Windows Cyrillic to CP866 glyph codes
AnsiString WStr(const AnsiString& s);   // CP866 glyph codes back to Windows Cyrillic
AnsiString FStr(int cursym);            // printable Windows text of a glyph code, or empty
int GetAsc(const AnsiString& s);        // code 0..255 of the first character (0 for empty text)
bool GetBit(int chislo, int n);         // bit n (0..31) of chislo
int ReCirc(int b);                      // a signed byte as 0..255

// The loaded font as the drawing kernel sees it.
text::MlfFontView font_view();
}  // namespace mlfont
