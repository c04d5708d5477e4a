// src/formats/avi_globals.h: the Unit1 state of the video commands: the video open for frame
// reading, the builder's presets and the results of the last stream lookup.
#pragma once
#include <cstdint>

#include "platform/base/ansistring.h"

namespace formats::avi { class VideoReader; }

namespace Unit1 {
extern bool isaviopened;            // a video is open for frame reading
extern formats::avi::VideoReader* AVIStream;   // the open video's reader; valid while isaviopened
extern int fr1;                     // stream position of the first frame
extern int fr2;                     // one past the last frame
extern AnsiString openedavifps;     // frame rate as text, "0" when unknown
extern double openedavicfps;        // seconds per frame, 0 when unknown
extern AnsiString openedaviname;    // the file chosen in the frame viewer
extern std::int32_t Error;          // the last result of opening a video
extern AnsiString sError;           // the message made from it
extern AnsiString fsfps;            // frame rate last chosen for a build, "10" at start
extern double fscfps;               // seconds per frame of that rate, 1 / fsfps
extern AnsiString lastaviname;      // the last video built
extern bool av_prefile;             // the builder takes av_prefilename instead of asking
extern AnsiString av_prefilename;
extern std::int32_t serr1, serr2, serr3;   // the steps of the last GetStream
}  // namespace Unit1
