// The program folder: where settings, session and work files live.
#pragma once
#include <string>

namespace platform {
// Folder of the executable, or $MORLINTA_HOME when set; ends with '/'. UTF-8 path.
std::string program_folder();
// Folder of the executable itself, whatever MORLINTA_HOME says; ends with '/'. UTF-8 path.
std::string executable_folder();
// Full path of the executable itself (empty when the system does not tell). UTF-8 path.
std::string executable_path();
// The executable's file name without its folder (the program's user agent on the web).
std::string executable_name();
// Tests point the program folder elsewhere; an empty path returns to the default rule.
void set_program_folder_for_test(const std::string& folder);
// Tests: executable_path() answers path ("" = the real one again).
void set_executable_path_for_test(const std::string& path);
}  // namespace platform
