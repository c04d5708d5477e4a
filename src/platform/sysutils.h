// Operating-system services the program calls by their class-library names: files and
// folders (names in code page 1251, '/' separated), tick count, random numbers, shell open.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/base/ansistring.h"

bool FileExists(const AnsiString& name);        // a file, not a folder
bool DirectoryExists(const AnsiString& name);
bool DeleteFile(const AnsiString& name);        // false when it could not be deleted
// Renames; fails (false) when the new name exists already, which callers rely on: the check and
// the rename are one step of the file system, so a file that appears meanwhile is not replaced.
bool RenameFile(const AnsiString& old_name, const AnsiString& new_name);
// Copies a file's bytes; with fail_if_exists an existing target fails (false), otherwise it is
// replaced. A copy onto itself fails.
bool CopyFile(const AnsiString& from, const AnsiString& to, bool fail_if_exists);
bool CreateDir(const AnsiString& name);
bool ForceDirectories(const AnsiString& name);  // with every missing parent
AnsiString ExtractFilePath(const AnsiString& name);   // up to and with the last '/'
AnsiString ExtractFileDir(const AnsiString& name);    // the same without the last '/'
AnsiString ExtractFileName(const AnsiString& name);
AnsiString ExtractFileExt(const AnsiString& name);    // ".bmp", or empty
AnsiString ChangeFileExt(const AnsiString& name, const AnsiString& ext);
AnsiString IncludeTrailingPathDelimiter(const AnsiString& name);

// Milliseconds since an arbitrary start, wrapping at 2^32 like the system counter.
std::uint32_t GetTickCount();

// The process-wide pseudo-random generator: Random(n) uniform in 0..n-1 (0 when n <= 0),
// Random() uniform in [0, 1). Randomize seeds it from the clock.
int Random(int n);
double Random();
void Randomize();

// The desktop's short warning sound.
void Beep();

namespace platform {
void seed_random_for_test(std::uint64_t seed);
// Replaces the tick count by a test clock; an empty function restores the system's.
void set_tick_count_for_test(std::function<std::uint32_t()> clock);
// The name as it exists on disk when only the letter case differs (folder by folder), else
// the name unchanged: the program builds names in another case than the files have.
AnsiString resolve_case(const AnsiString& name);
// The names (no folder) of the files in a folder, sub-folders left out, sorted by name with
// letter case ignored (then byte order): what a file list box shows. Empty when unreadable.
std::vector<AnsiString> folder_file_names(const AnsiString& folder);
// Opens a document, folder or web address with the desktop's handler (xdg-open); false when
// none could be started.
bool shell_open(const AnsiString& target);
// As shell_open, but tells whether the desktop could show it: failed runs later, on the
// interface thread, when no opener was found (xdg-open missing or ending with an error, as it
// does when the desktop has no handler for the kind of document).
void shell_open_or(const AnsiString& target, std::function<void()> failed);
// Tests see what would be opened instead of starting the desktop's handler; an empty function
// gives back the real one.
void set_shell_open_for_test(std::function<bool(const AnsiString&)> opener);
// The C library's texts (the system's reason for a failed call, which the program's messages
// quote) in the interface language, whatever the desktop's: 0 Russian, from the system's ru_RU
// locale, in UTF-8; otherwise English. False when Russian was asked for and the system has no
// Russian locale (the texts stay as they were). LANGUAGE, when the user set it, still comes first
// for Russian, as gettext reads it. The reasons the file services word themselves
// (platform::file_reason) follow lang in any case.
bool set_system_texts_language(int lang);
}  // namespace platform
