// The program folder: where settings, session and work files live.
#pragma once
#include <string>

namespace platform {
// Folder of the executable, or $MORLINTA_HOME when set; ends with '/'. UTF-8 path.
std::string program_folder();
// Folder of the executable itself, whatever MORLINTA_HOME says; ends with '/'. UTF-8 path.
std::string executable_folder();
// Tests point the program folder elsewhere; an empty path returns to the default rule.
void set_program_folder_for_test(const std::string& folder);
}  // namespace platform
