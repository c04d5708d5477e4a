// libFuzzer target: the note input window's play-style files (WPS, WGS, WDS) on any bytes; every
// value read lies in the window's ranges, and what a reading gives writes back to a file that
// reads the same.
#include "soundsrc/play_style_kernel.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// Gives the same text to three readers in turn, each with its own rule on what must hold when
// bad_line is 0. The first and third results also go through an Instrument into text and are read
// again; the second is checked for range and count only.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const noteinput::WpsRead wps = noteinput::read_wps(text);
  noteinput::Instrument piano;
  int last = -1;
  for (int n : wps.notes) {
    if (n < 0 || n >= noteinput::kNotes) __builtin_trap();
    piano.pushed.pressed[std::size_t(n)] = true;
    last = n > last ? n : last;
  }
  if (wps.bad_line == 1) __builtin_trap();
  // A note above this piano's maxnote passes the reader's range check but skips the round trip.
  // With no notes last stays -1, so the style is still written and compared.
  if (wps.bad_line == 0 && last <= piano.maxnote) {
    const noteinput::WpsRead again = noteinput::read_wps(noteinput::wps_text(wps.style, piano));
    if (again.bad_line != 0 || again.style != wps.style) __builtin_trap();
  }

  const noteinput::WgsRead wgs = noteinput::read_wgs(text);
  if (wgs.frets.size() > std::size_t(noteinput::kStrings)) __builtin_trap();
  // Holds both ways: a full set of frets with a bad line traps, and so does a short set without
  // one.
  if ((wgs.bad_line == 0) != (wgs.frets.size() == std::size_t(noteinput::kStrings))) __builtin_trap();
  for (int f : wgs.frets)
    if (f < -1 || f > 20) __builtin_trap();

  const noteinput::WdsRead wds = noteinput::read_wds(text);
  if (wds.size1 && (*wds.size1 < 1 || *wds.size1 > noteinput::kSizeAMax)) __builtin_trap();
  if (wds.size2 && (*wds.size2 < 1 || *wds.size2 > noteinput::kSizeBMax)) __builtin_trap();
  if (wds.rows_read != (wds.bad_line == 0)) __builtin_trap();
  if (wds.rows_read) {
    // Bits from size1 up must be clear in each row: for a size1 of 1, bits 1 to 255.
    for (const noteinput::uint256& row : wds.rows)
      for (int i = *wds.size1; i < 256; ++i)
        if (noteinput::GetBit(row, i)) __builtin_trap();
    noteinput::Instrument drums;
    drums.drumpushed = wds.rows;
    const noteinput::WdsRead again = noteinput::read_wds(noteinput::wds_text(wds.style, drums, *wds.size1, *wds.size2));
    if (again.bad_line != 0 || again.style != wds.style || again.size1 != wds.size1 || again.size2 != wds.size2 ||
        again.rows != wds.rows)
      __builtin_trap();
  }
  return 0;
}
