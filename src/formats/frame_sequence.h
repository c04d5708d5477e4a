// src/formats/frame_sequence.h: the naming rule every frame tool follows. Frame n of a sequence in
// folder F with extension E is F + n + E, n in decimal from 1 without sign or leading zeros.
// Pure: names are UTF-8 or code-page bytes alike, '/' separated; no file system here except
// through the caller's exists function.
#pragma once
#include <functional>
#include <string>
#include <string_view>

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

}  // namespace formats
