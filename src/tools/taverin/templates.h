// src/tools/taverin/templates.h: the built-in scripts of the scripted painting tool: the four
// painting pages (a DIV drawing library, the command function req, the code markers, samples)
// and the two sound-generation pages (a sample library that renders sound array text).
#pragma once
#include <string>
#include <vector>

namespace taverin {

// Lines of painting template typ (0 empty, 1 picture sample, 2 animation sample, 3 picture
// sample for old browsers). done_text is the alert of the animation, in code page 1251; it is
// written inside single quotes as it stands. typ outside 0..3 gives no lines.
std::vector<std::string> div_script(int typ, const std::string& done_text);

// Lines of sound template typ (0 mono, 1 stereo); done_text ends the page, code page 1251.
std::vector<std::string> wubra_script(int typ, const std::string& done_text);

}  // namespace taverin
