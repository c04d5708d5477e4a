// src/ui/own_texts.h: messages this program adds beside its inherited text tables, in both languages.
#pragma once
#include "platform/base/ansistring.h"

#include <cstdint>

namespace ui {

// Row ids of texts/lg_own_rows.cpp.
enum class OwnText : std::int32_t {
  NoSongYet = 0,             // the generator's Save MID/WBR before any "Генерация"
  ReplaceSourceFrames = 1,   // a 2D frame batch whose results would land on its frames; %1: their range
  NoCameraFound = 2,         // the webcam window's view when the system has no capture device
};

// The text in the current language (Lg::CurLang), with "%1" replaced by arg.
AnsiString own_text(OwnText id, const AnsiString& arg = AnsiString());

}  // namespace ui
