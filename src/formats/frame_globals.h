// src/formats/frame_globals.h: the presets of shift/copy and freeze frame, through which the
// frame sequence window hands its choices to the main window's commands. A menu use clears them.
#pragma once
#include "platform/base/ansistring.h"

namespace Unit1 {
extern bool sh_prefile;             // shift/copy takes sh_prefilename instead of asking for a file
extern AnsiString sh_prefilename;
extern bool sh_prevals;             // shift/copy takes its four values instead of asking
extern int sh_preval1;              // first frame
extern int sh_preval2;              // last frame
extern int sh_preval3;              // new number of the first frame
extern int sh_preval4;              // 0 shift, 1 copy
extern bool stf_prefile;            // freeze frame takes stf_prefilename instead of asking
extern AnsiString stf_prefilename;
extern bool stf_prevals;            // freeze frame takes stf_preval1 as the range's end
extern int stf_preval1;
extern bool pan40wait;              // a step of the frame animation panel runs: another is ignored
}  // namespace Unit1
