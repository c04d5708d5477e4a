// src/sound/store/unit31.h: the globals of the sound editor (unit Unit31): the current sound's
// format, its work-file stream, the sound clipboard, the undo point, the view state and the
// operation flags. Defined once in unit31.cpp with their start values.
//
// The rules every user of the store keeps:
// - The samples of the current sound are the whole of "wavedata.tmp" in the program folder
//   (sound::work_path), raw interleaved frames, 8-bit unsigned (silence 128) or 16-bit signed
//   little-endian. datalen is its size in bytes, datamlen its length in frames.
// - ftmpwav is the stream on that file exactly while wasloaded is true; nobody touches ftmpwav
//   while wasloaded is false. Whoever renames, replaces or copies the work file closes the
//   stream first (sound::close_work_stream) and reopens it afterwards (sound::open_work_stream);
//   the redraw reopens it when it finds it closed.
// - The clipboard and the undo point may share the sound's file (second names of it), so the
//   stream is read-only while the file is shared. What writes the sound in place opens it with
//   sound::open_work_stream_to_write (or calls sound::own_work_file first); what writes the
//   sound anew deletes the old name first instead of emptying the file.
// - Bulk edits go through TForm31::PrepareUsemem / DoneUsemem (form31.h).
// - Every change of the sound makes its undo point first (TForm31::WriteUndo); an edit does it
//   through TForm31::run_edit, which puts sound, clipboard and undo point back when a work file
//   cannot be written.
#pragma once
#include <cstdint>

#include "platform/base/ansistring.h"
#include "platform/late_form.h"

class TFileStream;
class TForm31;
namespace platform {
class CaptureWindow;
}

// Format and length of an instrument or of a sound held in a work file. The clipboard and the
// undo copies use the fields up to loopend; the instrument slots of programs use all.
struct musins {
  std::int32_t discrfreq = 0;       // frames per second
  std::int32_t bitspersample = 0;   // 8 or 16
  std::int32_t numchan = 0;         // 1 or 2
  std::int32_t length = 0;          // bytes
  std::int32_t mlength = 0;         // frames
  std::int32_t loopstart = 0, loopend = 0;
  double amplitude = 0, autotrans = 0, autotransint = 0, autofade1 = 0, autofade2 = 0;
  std::int32_t fading = 0, repeats = 0, echooffs = 0, echoanch = 0, humtime = 0;
  double humtone = 0, humamp = 0, panleft = 0, panright = 0;
  std::int32_t xpos = 0, ypos = 0, usepos = 0;
};

namespace Unit31 {
extern platform::LateForm<TForm31> Form31;   // the one instance, made on first use, alive until exit

// ---- the current sound
extern std::int32_t numchan;         // channels, 1 or 2
extern std::int32_t discrfreq;       // frames per second, 1 or more
extern std::int32_t bitspersample;   // 8 or 16
extern std::int32_t datalen;         // bytes of sample data = size of "wavedata.tmp"
extern std::int32_t datamlen;        // frames: datalen div (bitspersample div 8 * numchan)
extern std::int32_t formt;           // format tag of the last WAV "fmt " chunk read (1 PCM)
extern std::int32_t byterate;        // bytes per second of the last WAV read
extern std::int32_t blockalign;      // bytes per frame of the last WAV read
extern std::int64_t dataloc;         // offset of the data in the last opened file, -1: none
extern std::int64_t tmploc;          // offset of frame 0 in the work-file stream; always 0
extern std::int32_t tmplen;          // bytes copied into the work file by the last open
extern AnsiString curfil;            // file name of the current sound; empty when it has none

// ---- the work-file stream and memory mode
extern TFileStream* ftmpwav;         // stream on "wavedata.tmp", valid while wasloaded
extern bool wasloaded;               // ftmpwav is open
extern bool usemem;                  // bulk edits work on a memory copy of the sound
extern bool usememinst;              // instruments and the clipboard are read into memory

// ---- the sound clipboard ("waveclip.tmp") and the undo point
extern musins waveclip;              // clipboard format (fields up to loopend)
extern bool wasclip;                 // the clipboard holds a sound
extern musins waveundo;              // format of "undodata.tmp" (first five fields)
extern musins waveclipundo;          // format of "undoclip.tmp" (first five fields)
extern AnsiString curfilundo;        // file name at the undo point
extern musins wavecliptmp2;          // scratch of the undo swaps
extern musins wavecliptmp;           // scratch record of the commands

// ---- the view
extern std::int64_t curpos;          // cursor frame
extern std::int64_t curstart;        // first frame at the view's left edge
extern std::int64_t zoom1, zoom2;    // zoom1 / zoom2 frames per pixel, powers of two
extern std::int64_t mlen;            // frames across the view: width * zoom1 div zoom2
extern double pstep;                 // pixels per frame: zoom2 / zoom1
extern std::int32_t midy;            // half a channel lane: height div (2 * channels)
extern std::int32_t maxvol;          // 2^(bits - 1)
extern std::int64_t selstart, selfinish;   // selection ends, inclusive, either order
extern bool wassel;                  // a finished selection exists
extern std::int32_t curchan;         // cursor channel: 0 first, 1 both, 2 second
extern std::int32_t selchan;         // selection channel, same coding
extern std::int32_t dividesel;       // parts marked in the selection; 1: no marks
extern bool firstshow;               // the window has not been shown yet
extern bool posfirst;                // put the program caret at its start on show

// ---- programs and progress
extern bool offtoppb;                // a program runs: single operations hide their strip
extern bool runother;                // run the hidden program pane RichEdit2
extern AnsiString wbrscript;         // file name of the program
extern std::int32_t lastini, lastinp;   // rows of the template menu

// ---- the player
extern bool playstatus;              // a playback runs; clearing it stops the playback
extern std::int32_t playloop;        // mode: 0 from the cursor, 1/3 selection x5/x100, 2/4 instrument x5/x100
extern std::int32_t lastplai, lastplap;   // rows of the player menu

// ---- flags and remembered answers of the editing commands
extern bool copytoftmp;              // the next copy goes to "cropdata.tmp"
extern bool cutactive;               // the next delete copies the selection first
extern bool randpast;                // paste repeats its last choices without asking
extern bool masspaste;               // paste makes no undo point and scales by gridfade
extern std::int32_t gridfade;        // percent applied to pasted values while masspaste
extern std::int32_t oldvola;         // last volume of "Mix-paste (set volume)", percent
extern std::int32_t lastholi, lastholp, lastpasi, lastpasp, lastpas2i, lastpas2p, lastpas3i, lastpas3p;
extern std::int32_t lastgopos;       // cursor row of the Go to menu
extern std::int32_t lastopni, lastopnp, lastsavi, lastsavp;   // rows of the Open and Save menus

// ---- remembered answers of the effects (for the run of the program)
extern std::int32_t oldvola2, oldvola3, vola2, vola3;   // Amplify/Fade start and end, percent
extern std::int32_t blrtypei, blrtypep;                 // rows of the Filter menu
extern std::int32_t blrcore, blrforce, blrrpt;          // filter kernel N, force %, passes
extern std::int32_t oldnoiselvl, noiserpt;              // noise level and passes
extern std::int32_t randrpt, gridrpt;                   // random and echo paste counts
extern std::int32_t gridstepofi, gridstepofp;           // rows of the step-offset menu
extern std::int32_t gridstep, gridperc;                 // echo step in frames, fading %
extern std::int32_t lasteffi, lasteffp, lastmati, lastmatp;   // rows of the Effects and Math menus

// ---- remembered answers of the commands
extern std::int32_t oldtranspose;                       // last transposition, 1/100 semitone
extern std::int32_t lastcomi, lastcomp, lastconvi, lastconvp, lastconv2i, lastconv2p;   // menu rows
extern std::int32_t lastreci, lastrecp;                 // rows of the Record menu
extern std::int32_t recerr;                             // a step of the microphone recording failed

// ---- hand-overs to Open and Save
extern bool preopn;                  // Open reads preopnfil as PCM WAV, no menu or dialog
extern AnsiString preopnfil;
extern bool preopnraw;               // with preopn: read raw data instead of WAV
extern bool presav;                  // Save writes a PCM WAV to presavfil, no menu or dialog
extern AnsiString presavfil;

// ---- webcam recordings
extern platform::CaptureWindow* hWndC;   // the capture window of the running webcam recording
}  // namespace Unit31
using Unit31::Form31;
