// src/formats/frame_files.h: frame files as they lie on disk: the naming rule of frame_sequence.h
// with the case-insensitive lookup, for the main window's frame commands.
#pragma once
#include "platform/base/ansistring.h"

namespace formats {
// Frame n as it lies on disk: the built name, or the file whose name differs only in case.
AnsiString frame_name(const AnsiString& folder, long long n, const AnsiString& ext);
bool frame_exists(const AnsiString& folder, long long n, const AnsiString& ext);
// Frames 1, 2, ... up to the first missing number.
int frame_count(const AnsiString& folder, const AnsiString& ext);
}  // namespace formats
