// src/ui/own_texts.h: messages this program adds beside its inherited text tables, in both languages.
#pragma once
#include "platform/base/ansistring.h"

#include <cstdint>

namespace ui {

// Row ids of texts/lg_own_rows.cpp.
enum class OwnText : std::int32_t {
  NoSongYet = 0,             // the generator's Save MID/WBR before any "Генерация"
  ReplaceExistingFiles = 1,  // a 2D frame batch whose results would replace files; %1: their names
  IrcServerFlooded = 2,      // the chat log, as the chat disconnects from a server that floods it
  IrcServerNotReading = 3,   // the same for a server that reads nothing of what the chat sends
  DownloadTooManyRedirects = 4,   // the download window's causes of a failed download
  DownloadNoAnswer = 5,
  DownloadCut = 6,
  DownloadMalformed = 7,
  WbrReasons = 8,   // why a WBR line failed, after "Error at line N": rows 8.. in wbr::Why order from Stopped
  NoCameraFound = 29,        // the webcam window's view when the system has no capture device
  ClockNotSet = 30,          // time synchronisation: a server answered, the clock stayed; %1 the offset
  ReadFailed = 31,           // a file that could not be read; %1 its name (the cause may follow)
  BankHoldsNoSample = 32,    // an SF2 or DLS bank whose lists gave no sample
  WindowNotShown = 33,       // a modal window the window system never showed; %1 its caption
  ChatLogNotWritten = 34,    // the chat, once, when its log file takes no more; %1 the cause
};

// The text in the current language (Lg::CurLang), with "%1" replaced by arg.
AnsiString own_text(OwnText id, const AnsiString& arg = AnsiString());

}  // namespace ui
