// The program's folders: the user's own (settings, session and work files, everything the program
// writes) and the read-only ones it ships with (help pages, late-loaded modules, the crash map).
#pragma once
#include <span>
#include <string>

namespace platform {
// The user's folder: $MORLINTA_HOME when set, else $XDG_DATA_HOME/morlinta, else
// ~/.local/share/morlinta (beside the executable only when no home folder is known). It does not
// depend on where the executable lies, so a rebuilt or reinstalled program finds the same
// settings. Ends with '/'. UTF-8 path.
std::string program_folder();
// Where the shipped read-only files lie: <prefix>/share/morlinta/ for an installed program, else
// (a run from the build tree) the executable's folder. Ends with '/'.
std::string shipped_folder();
// Where the shipped architecture-dependent files lie (modules/, the crash map):
// <prefix>/lib/morlinta/ for an installed program, else the executable's folder. Ends with '/'.
std::string shipped_library_folder();
// Makes the user's folder (mode 0700) when it is missing. When it holds none of old_files and
// they lie beside the executable (where earlier versions kept them), copies them over; the old
// ones stay. Does nothing when MORLINTA_HOME or a test names the folder. A folder that cannot be
// made is left to the saves that follow, which say so.
void prepare_program_folder(std::span<const char* const> old_files);
// The system's words for why the user's folder cannot take the program's files (it could not be
// made: "Not a directory" for a file in its place, "Read-only file system"; or it cannot be
// written); empty when it is a folder the program can write.
std::string program_folder_problem();
// Folder of the executable itself, whatever MORLINTA_HOME says; ends with '/'. UTF-8 path.
std::string executable_folder();
// Full path of the executable itself (empty when the system does not tell). UTF-8 path.
std::string executable_path();
// The executable's file name without its folder (the program's user agent on the web).
std::string executable_name();
// Tests point the program folder elsewhere; an empty path returns to the default rule.
void set_program_folder_for_test(const std::string& folder);
// Tests: executable_path() and the folders found from it answer path ("" = the real one again).
void set_executable_path_for_test(const std::string& path);
}  // namespace platform
