// src/canvas/unit1_globals.h: the main window's unit state: the picture being edited and the
// globals its routines share. Each is declared here once and defined in unit1_globals.cpp.
#pragma once
#include <cstdint>

#include "canvas/commands/marks_kernel.h"
#include "core/uni_palette.h"
#include "platform/base/ansistring.h"

class TBitmap;
class TControl;
class TShape;

namespace Unit1 {

// ---- the picture (see TForm1's picture routines)
extern TBitmap* bm;          // the picture; true colours in both modes
extern TBitmap* bm256;       // index plane (red byte = palette index); meaningful in 8-bit mode
extern TBitmap* cbm;         // internal clipboard picture; exists exactly while wascb
extern TBitmap* cbm256;      // its index plane (8-bit mode)
extern bool wascb;           // the internal clipboard holds a picture
extern TBitmap* imbm;        // display composition, the picture's size
extern bool OldMode;         // true: 8-bit palette mode; false: 24-bit mode
extern int FC, BC;           // foreground and background colour as mode values
extern int SelX, SelY, SelW, SelH;   // selection rectangle
extern long double cx, cy;   // cursor; pixel centres at n + 0.5
extern long double ocx, ocy; // previous point of a freehand stroke; -1 when none
extern core::Palette768 Palette;    // 256 entries of red, green, blue (0..255 each)
extern core::Palette768 uPalette;   // undo copy of Palette
extern int unipalcc;         // UNI palette size code 0..5 = 256..8 colours
extern bool blockundo;       // while set, WriteUndo does nothing
extern bool undo_has_cb;     // the undo point holds clipboard planes (UCimg, UC256)

// ---- pixel caches; -1 (or oldtbi none) marks a cache stale
extern std::intptr_t firstbm, deltbm;        // address of row 0 of bm and its row stride
extern std::intptr_t firstbm256, deltbm256;  // the same for bm256
extern TBitmap* oldtbi;                      // last bitmap of GetPixelz/SetPixelz
extern int oldyc;                            // its last row
extern std::uint8_t* oldpba;                 // that row's address

// ---- new pictures
extern int nfwi, nfhi;       // size preset for a new picture without dialog
extern bool wasn2canc;       // the last new-picture dialog was cancelled
extern int curgifdelay, curgifclr;   // delay and disposal of the current GIF frame
extern AnsiString curopndfile;       // path of the open file, shown in the title
extern int step;             // click state of the shape tools
extern bool kist, kist2;     // brush and invertor "down" flags

// ---- preset open
extern bool preopn;          // the next open takes preopnfil instead of asking
extern AnsiString preopnfil; // a file name, or "/r" / "/rs" for the session
extern bool notopen;         // the next GetOpnDialog takes the open dialog's file name as chosen
extern int lastpngsi, lastpngsp;   // first visible and cursor row of the PNG alpha question

// ---- palette model, colour matching, progress strip and colour picks
extern TShape* lastshape;    // colour cell the minipalette serves (Shape2 or Shape3)
extern bool needinject, needinject2, needinject3, needinject4;   // palette window: inject with 1..4 candidates
extern int needinjectmet;    // that injection's method: 0 exact or absolute, 1 nearest or relative
extern bool needshowpal;     // palette window: open it again after it closes
extern int SkipRecreate;     // 1: the next RecreateandPaintBM only resets it to 0
extern int SkipAdapt;        // method question: 0 ask, 1 ask the UNI-only menu, 2 take the checked method
extern int lastadaptsi, lastadaptsp;     // first visible and cursor row of the method menu
extern int lastadapt2si, lastadapt2sp;   // the same for the UNI-only menu
extern AnsiString addst;     // batch position shown behind every progress title
extern bool respb;           // the next SetProgressBar moves and pumps even to the same position
extern bool pbperc;          // the strip shows a percentage, else position/maximum
extern int oldpbpos;         // position at the last redraw of the strip
extern int TCV;              // value of the last colour pick: colour integer or palette index
extern AnsiString lastntp;   // time servers last entered, separated by "|"; for the process only
extern AnsiString lasturl;   // download address last entered; for the process only
extern AnsiString lastfilt;  // access-log filter last confirmed; for the process only
extern AnsiString helppath;  // the shipped files' folder, ending in "/": the help pages lie below it
extern bool userexcept;      // the address-lookup test raised the exception: report the typed address
extern bool lockd;           // a long operation runs: the picture ignores mouse and keys
extern bool undo_mode;       // mode of the undo point; another mode than now after a conversion
extern int undo_fc, undo_bc; // colours of that point, given back with its mode

// ---- display (display.cpp) and drawing tools (drawing_tools.cpp, shapes.cpp)
extern Metka metkas[1000];   // guide marks in the order added
extern int metkacount;       // valid marks, 0..1000
extern int pka;              // divisor of the proportional marks (kinds 5 and 6)
extern TBitmap* compbm;      // comparator overlay, already see-through; none until first set
extern TBitmap* zoompic;     // the 111 by 111 lens picture
extern long double zcx, zcy; // centre of the lens and of the focus lines
extern bool beamcur;         // a beam was just drawn: the next repaint centres the lens on its end
extern long double beamx, beamy;  // end of the last beam
extern bool repfull;         // the next repaint composes fully even during a freehand stroke
extern int layoutnum;        // window layout: 0 normal, 1 and 2 canvas only (no lens)
extern int bugangle;         // heading of the keyboard cursor, hundredths of a degree
extern int Instr;            // current tool 0..14, 15 the selection tool
extern int bpx1, bpy1;       // first point of a shape or selection
extern int bpx2, bpy2;       // second point of a triangle
extern long double lkcx, lkcy;   // start of the last segment drawn; -1 after a first point
extern long double lmx, lmy;     // last pointer pixel centre over the canvas; -10000: none yet
extern bool ld;              // a dialog just closed: swallow the next left mouse-up on the canvas
extern int pstyl;            // pen style of shapes 0..4
extern int roundval;         // corner diameter of the frame tools, 0..1000
extern int transopt;         // transparency of shapes and text, percent 0..100
extern int z3d;              // parallax of 3D drawing
extern int beamlen;          // beam length: 0 a ray, above 0 a line, below 0 only the end dot
extern int lasttool;         // index last chosen in the tool picker
extern int lastsel;          // selection command last chosen in the picker
extern bool istc;            // colour mask on: TCV is the transparent (or the only target) colour
extern TBitmap* alphacomp;   // opacity mask of the special paste (grey level), or none
extern int curapaste, cur3dapaste;   // cursor rows of the two choosers of "Alphapaste from file"
extern int rotmet;           // rotation method last chosen: 0 simple, 1 smart, 2 universal
extern int twimet;           // twist last chosen, 0..8
extern int gpvc;             // palette index of the corner the last nearest-corner sample chose
extern int resmet;           // raster scaling method: 0 simple, 1 smart, 2 universal
extern int popx, popy;       // canvas point of the last right-click

// ---- keyboard cursor engine (cursor_engine.cpp) and on-screen keypad (keypad.cpp)
extern int Pushwait;         // ticks the arrows have been held; 0 once the last one is up
extern bool oldspace;        // Space was held at the previous tick
extern bool brka;            // the cursor hit an edge with Loop off: no move until all is released
extern AnsiString restr1, restr2, restr3;   // rotation, speed, spiral saved by the spiral preset, each + 10
extern TControl* vkobj[19];  // the keypad: its frame Shape15, then the 18 pads
extern int vkl[19], vkt[19], vkw[19], vkh[19];   // their design rectangles
extern int lastgosi, lastgosp;   // first visible and cursor row of the cursor-position menu

// ---- effects: the dispatcher (imaging/effects_dispatcher.cpp) and the kernels' own choices
extern int Aint1;            // gradient type: 0 normal, 1 flat
extern int Aint2;            // gradient direction: 0 left to right, 1 top to bottom
extern int lastbw;           // Blackwhite: the tone count row last chosen
extern int lasteff;          // effect last chosen in the picker, kept also when it was cancelled
extern bool press;           // replay: effects 4 to 8 and 10 take their stored values, no dialog
extern int oldval1;          // last answer of the dialog of effects 4 to 8 (its cancel value too)
extern int oldcur1, oldcur2, oldcur3;   // the three sliders of the last applied effect 4 or 7
extern int aesi, aesp;       // first visible and cursor row of the additional-effects list
extern int wfc, wbc;         // Extender: FC and BC as the command started (the pixel buffer reads them)
extern int lastextsi, lastextsp;   // Extender list: first visible and cursor row of the last choice
extern int ras2, ras3, ras4, ras5, ras6, ras7;   // Extender answers that a replay takes instead
extern bool extran;          // the last Extender command was confirmed and ran (a frame batch reads it)

// ---- program life and the main settings file
extern bool firstrun;        // the main window has not been shown yet
extern bool quitting;        // the exit routine has started
extern AnsiString versa;     // version text "major.minor.release.build"
extern AnsiString tim7str;   // main window title with the start-up tip
extern bool fontsmooth;      // the desktop smooths screen fonts
extern bool ninvmark;        // effects act only on the defined colour (inverse of N113)
extern double kforce;        // on-screen keypad scale; 0 fits automatically
extern AnsiString lastkforce;   // kforce as it was read, in text

// ---- Commands menu, stored areas and pixel search (commands.cpp, marks_menu.cpp, find_pixel.cpp)
extern Area areas[100];      // stored areas in the order added
extern int areacount;        // valid areas, 0..100
extern int lastcomsi, lastcomsp;     // first visible and cursor row of the Commands menu
extern int lastmetsi, lastmetsp;     // the same for the marks menu
extern int lastareasi, lastareasp;   // the same for the areas menu
extern int crf, cgf, cbf;    // colour sought: 8-bit mode crf is the index; 24-bit red, green, blue

// ---- the window shell (window_shell.cpp)
extern int l0left, l0top, l0wid, l0hei;   // ScrollBox1 in the normal layout, kept while another one shows
extern bool lastmenushow;    // the menu bar was on when the normal layout was left
extern bool frmactive;       // the main window's frame is active

// ---- HTML export and raw import (formats/html_raw_commands.cpp)
extern int htmtx, htmty;     // CSS pixels per picture pixel in the HTML export, kept for the run
extern int impbin;           // the raw layout last chosen, 0..8
extern int offbin;           // the raw offset last entered, in bytes

}  // namespace Unit1
