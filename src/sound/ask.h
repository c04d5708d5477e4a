// src/sound/ask.h: the sound editor's small shared pieces of dialogue: a list menu that
// remembers its rows, a number question, the progress strip of single operations, and the
// block copy that every Open and Save uses.
#pragma once
#include <chrono>
#include <cstdint>

#include "platform/base/ansistring.h"

class TFileStream;
class TStream;

namespace sound {

// Shows list menu numer with its rows restored from si/sp (stored back on OK). With show
// false the menu is prepared but not shown (the repeating paste). The chosen item, or -1.
int ask_menu(int numer, std::int32_t& si, std::int32_t& sp, bool show = true);
// Number question of the main window's number dialog: text ids of title and lines, the field
// label; false on cancel, else value holds the number.
bool ask_number(int start, int title_id, int line1_id, int line2_id, const AnsiString& label, int& value);

// The rate question: menu 46 on the row of current (8000, 11025, 22050, 44100 Hz, else
// "Manual input", which asks the number); false on cancel or a manual rate below 1.
bool ask_rate(int current, int& rate);

// The strip pb1 of single operations: shown (unless a program runs) from construction until
// destruction; set() moves it to done/total of 1000 and lets messages run when the twentieth
// part changed, set_every() at most every 50 ms and at the end.
class ProgressStrip {
public:
  ProgressStrip();
  ~ProgressStrip();
  ProgressStrip(const ProgressStrip&) = delete;
  ProgressStrip& operator=(const ProgressStrip&) = delete;
  void set(std::int64_t done, std::int64_t total);
  void set_every(std::int64_t done, std::int64_t total);   // repaint at most every 50 ms and at the end
private:
  int m_twentieth = -1;
  bool m_drawn = false;
  std::chrono::steady_clock::time_point m_last;
};

// Copies count bytes from in (from its position) to out in blocks of 102 400 bytes (file to
// file: by the system, in steps of 16 MiB), moving the strip and letting messages run after each
// block; stops early at a short read. The bytes copied. Exceptions of the streams pass.
std::int64_t copy_blocks(TStream& in, TStream& out, std::int64_t count, ProgressStrip* strip);
// The same for an open's new work file: what the disk can share between the two files (a
// reflink: in's position and out's on a block boundary of its file system) is shared, the rest
// copied. out stays a file of its own either way.
std::int64_t share_or_copy_blocks(TFileStream& in, TFileStream& out, std::int64_t count, ProgressStrip* strip);

}  // namespace sound
