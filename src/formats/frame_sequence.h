// src/formats/frame_sequence.h: the naming rule every frame tool follows. Frame n of a sequence in
// folder F with extension E is F + n + E, n in decimal from 1 without sign or leading zeros.
// Pure: names are UTF-8 or code-page bytes alike, '/' separated; no file system here except
// through the caller's exists function.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace formats {

// Folder part of a file name, up to and with the last '/'; "" for a bare name.
std::string frame_folder(std::string_view path);

// Extension of a file name with its dot (from the last '.' after the last '/'), "" for none.
std::string frame_extension(std::string_view path);

// F + n + E. folder ends with '/' (or is empty), ext holds its dot.
std::string frame_file_name(std::string_view folder, long long n, std::string_view ext);

// The frame number of a chosen file: its name without folder and extension read as a decimal
// integer; 1 when that text is not a number (or does not fit an int).
int frame_number_of(std::string_view path);

// How many frames the sequence holds when walked from 1 up to the first missing number.
int count_frames(std::string_view folder, std::string_view ext,
                 const std::function<bool(const std::string&)>& exists);

// The extension the batch commands build frame names with: the chosen name's, lower-cased, when
// that is ".bmp" or ".jpg"; "" for any other.
std::string batch_extension(std::string_view path);

// Sources of a shift or copy of frames a..b so that a lands on t, in the order that never
// overwrites a source before it has moved: ascending when t < a, descending when t > a. Empty
// when t == a or b < a.
std::vector<int> shift_sources(int a, int b, int t);

// Rename list "rename.rnl": for every renamed file its old name, then its new name, one line
// each, CR LF, no folder.
struct RenamePair {
  std::string old_name;
  std::string new_name;
};
std::string rename_list_text(const std::vector<RenamePair>& pairs);
// Pairs until the end of the text (lines end in LF, a CR before it dropped); a last line
// without partner pairs with an empty new name.
std::vector<RenamePair> read_rename_list(std::string_view text);
// A name the rename list may rename inside its own folder: not empty, not "." or "..", and
// without a path separator. The list is outside input: anything else would reach other folders.
// A line break cannot stand in the list either, so such a name is not plain.
bool plain_file_name(std::string_view name);

}  // namespace formats
