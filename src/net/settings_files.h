// src/net/settings_files.h: the browser's bookmark file (oxa.ini) and the chat's settings file
// (chat.ini) in the program folder. The start-up window's routines of the same names call these.
#pragma once
#include "platform/base/ansistring.h"

namespace net {
void check_oxa_ini();   // writes the two default bookmarks when there is no file
void append_to_oxa_ini(const AnsiString& nama, const AnsiString& adra);
void check_chat_ini();  // writes the chat window's values when there is no file
void save_chat_ini();
// save_chat_ini with the program's message, naming the file and the cause, when it fails.
void save_chat_ini_or_report();
void load_chat_ini();
}  // namespace net
