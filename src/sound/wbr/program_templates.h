// src/sound/wbr/program_templates.h: the lines that the template menu of the program pane
// inserts (pure).
#pragma once
#include <string>
#include <vector>

#include "platform/base/ansistring.h"

namespace sound {

// Template item 1..24 or 26 (comment: the text of the procedure block's comment line); empty
// for the items that ask first (0 and 25) and for unknown items.
std::vector<AnsiString> command_template(int item, const AnsiString& comment);
// Item 0 after menu 41: kind 0..3 is mono 8, stereo 8, mono 16, stereo 16 bits.
std::vector<AnsiString> new_sound_template(int kind);
// Item 25: nine noise drums numbered from first, bits 8 or 16, between the two comment lines.
std::vector<AnsiString> drumset_template(int first, int bits, const AnsiString& head, const AnsiString& tail);

// The program file name: ".wbr" appended unless the extension already is ".wbr" in any case.
std::string wbr_file_name(const std::string& chosen);

}  // namespace sound
