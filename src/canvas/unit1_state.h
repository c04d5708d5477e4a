// src/canvas/unit1_state.h: every Unit1 global with its start value, in one table. The
// definitions are made from it (unit1_globals.cpp), and so is anything that must put the whole
// unit state back to how a fresh process has it; a global missing here does not link.
//   VALUE(type, name, start value)   ARRAY(element type, name, length), value-initialised
//   BITMAP(name): a TBitmap* the unit owns, none at the start
#pragma once
#include "canvas/unit1_globals.h"

// Lists the unit's globals once and leaves their meaning to the three macros passed in, so one
// table can serve several expansions. With unit1_globals.cpp's macros, VALUE(int, BC, 0xFFFFFF)
// becomes int BC = 0xFFFFFF; and BITMAP(bm) becomes a null pointer. Entries have no separators, so
// each macro supplies its own semicolon. A start value must not hold a comma outside parentheses,
// which would split the argument. Every entry ends in a backslash, and the closing comment takes
// up the last one. Notes inside need the block form, since a line comment would swallow all
// entries after it.
#define UNIT1_STATE(VALUE, ARRAY, BITMAP) \
  BITMAP(bm) \
  BITMAP(bm256) \
  BITMAP(cbm) \
  BITMAP(cbm256) \
  VALUE(bool, wascb, false) \
  BITMAP(imbm) \
  VALUE(bool, OldMode, false) \
  VALUE(int, FC, 0) \
  VALUE(int, BC, 0xFFFFFF) \
  VALUE(int, SelX, 0) \
  VALUE(int, SelY, 0) \
  VALUE(int, SelW, 0) \
  VALUE(int, SelH, 0) \
  VALUE(long double, cx, 0.5L) \
  VALUE(long double, cy, 0.5L) \
  VALUE(long double, ocx, -1) \
  VALUE(long double, ocy, -1) \
  VALUE(core::Palette768, Palette, core::Palette768{}) \
  VALUE(core::Palette768, uPalette, core::Palette768{}) \
  VALUE(int, unipalcc, 0) \
  VALUE(bool, blockundo, false) \
  VALUE(bool, undo_has_cb, false) \
  VALUE(std::intptr_t, firstbm, -1) \
  VALUE(std::intptr_t, deltbm, 0) \
  VALUE(std::intptr_t, firstbm256, -1) \
  VALUE(std::intptr_t, deltbm256, 0) \
  VALUE(TBitmap*, oldtbi, nullptr) \
  VALUE(int, oldyc, -1) \
  VALUE(std::uint8_t*, oldpba, nullptr) \
  VALUE(int, nfwi, 1) \
  VALUE(int, nfhi, 1) \
  VALUE(bool, wasn2canc, true) \
  VALUE(int, curgifdelay, 0) \
  VALUE(int, curgifclr, 2) \
  VALUE(AnsiString, curopndfile, AnsiString{}) \
  VALUE(int, step, 0) \
  VALUE(bool, kist, false) \
  VALUE(bool, kist2, false) \
  VALUE(bool, preopn, false) \
  VALUE(AnsiString, preopnfil, AnsiString{}) \
  VALUE(bool, notopen, false) \
  VALUE(int, lastpngsi, 0) \
  VALUE(int, lastpngsp, 0) \
  VALUE(TShape*, lastshape, nullptr) \
  VALUE(bool, needinject, false) \
  VALUE(bool, needinject2, false) \
  VALUE(bool, needinject3, false) \
  VALUE(bool, needinject4, false) \
  VALUE(int, needinjectmet, 0) \
  VALUE(bool, needshowpal, false) \
  VALUE(int, SkipRecreate, 0) \
  VALUE(int, SkipAdapt, 0) \
  VALUE(int, lastadaptsi, 0) \
  VALUE(int, lastadaptsp, 0) \
  VALUE(int, lastadapt2si, 0) \
  VALUE(int, lastadapt2sp, 0) \
  VALUE(AnsiString, addst, AnsiString{}) \
  VALUE(bool, respb, false) \
  VALUE(bool, pbperc, false) \
  VALUE(int, oldpbpos, 0) \
  VALUE(int, TCV, 0) \
  VALUE(bool, lockd, false) \
  VALUE(bool, userexcept, false) \
  /* Placeholders: the user enters the time servers of their choice. */ \
  VALUE(AnsiString, lastntp, "time1.example.org|time2.example.org") \
  VALUE(AnsiString, lasturl, AnsiString{}) \
  VALUE(AnsiString, lastfilt, AnsiString{}) \
  VALUE(AnsiString, helppath, AnsiString{}) \
  VALUE(bool, undo_mode, false) \
  VALUE(int, undo_fc, 0) \
  VALUE(int, undo_bc, 0xFFFFFF) \
  ARRAY(Metka, metkas, 1000) \
  VALUE(int, metkacount, 0) \
  VALUE(int, pka, 100000) \
  BITMAP(compbm) \
  BITMAP(zoompic) \
  VALUE(long double, zcx, 0.5L) \
  VALUE(long double, zcy, 0.5L) \
  VALUE(bool, beamcur, false) \
  VALUE(long double, beamx, 0) \
  VALUE(long double, beamy, 0) \
  VALUE(bool, repfull, false) \
  VALUE(int, layoutnum, 0) \
  VALUE(int, bugangle, 0) \
  VALUE(int, Instr, 0) \
  VALUE(int, bpx1, 0) \
  VALUE(int, bpy1, 0) \
  VALUE(int, bpx2, 0) \
  VALUE(int, bpy2, 0) \
  VALUE(long double, lkcx, -1) \
  VALUE(long double, lkcy, -1) \
  VALUE(long double, lmx, -10000) \
  VALUE(long double, lmy, -10000) \
  VALUE(bool, ld, false) \
  VALUE(int, pstyl, 0) \
  VALUE(int, roundval, 0) \
  VALUE(int, transopt, 0) \
  VALUE(int, z3d, 0) \
  VALUE(int, beamlen, 0) \
  VALUE(int, lasttool, 0) \
  VALUE(int, lastsel, 0) \
  VALUE(bool, istc, false) \
  BITMAP(alphacomp) \
  VALUE(int, curapaste, 0) \
  VALUE(int, cur3dapaste, 0) \
  VALUE(int, rotmet, 0) \
  VALUE(int, twimet, 0) \
  VALUE(int, gpvc, 0) \
  VALUE(int, resmet, 0) \
  VALUE(int, popx, 0) \
  VALUE(int, popy, 0) \
  VALUE(int, Pushwait, 0) \
  VALUE(bool, oldspace, false) \
  VALUE(bool, brka, false) \
  VALUE(AnsiString, restr1, AnsiString{}) \
  VALUE(AnsiString, restr2, AnsiString{}) \
  VALUE(AnsiString, restr3, AnsiString{}) \
  ARRAY(TControl*, vkobj, 19) \
  ARRAY(int, vkl, 19) \
  ARRAY(int, vkt, 19) \
  ARRAY(int, vkw, 19) \
  ARRAY(int, vkh, 19) \
  VALUE(int, lastgosi, 0) \
  VALUE(int, lastgosp, 0) \
  VALUE(int, Aint1, 0) \
  VALUE(int, Aint2, 0) \
  VALUE(int, lastbw, 0) \
  VALUE(int, lasteff, 0) \
  VALUE(bool, press, false) \
  VALUE(int, oldval1, 0) \
  VALUE(int, oldcur1, 0) \
  VALUE(int, oldcur2, 0) \
  VALUE(int, oldcur3, 0) \
  VALUE(int, aesi, 0) \
  VALUE(int, aesp, 0) \
  VALUE(int, wfc, 0) \
  VALUE(int, wbc, 0) \
  VALUE(int, lastextsi, 0) \
  VALUE(int, lastextsp, 0) \
  VALUE(int, ras2, 0) \
  VALUE(int, ras3, 0) \
  VALUE(int, ras4, 0) \
  VALUE(int, ras5, 0) \
  VALUE(int, ras6, 0) \
  VALUE(int, ras7, 0) \
  VALUE(bool, extran, false) \
  VALUE(bool, firstrun, true) \
  VALUE(bool, quitting, false) \
  VALUE(AnsiString, versa, AnsiString{}) \
  VALUE(AnsiString, tim7str, AnsiString{}) \
  VALUE(bool, fontsmooth, false) \
  VALUE(bool, ninvmark, true) \
  VALUE(double, kforce, 0) \
  VALUE(AnsiString, lastkforce, "0") \
  ARRAY(Area, areas, 100) \
  VALUE(int, areacount, 0) \
  VALUE(int, lastcomsi, 0) \
  VALUE(int, lastcomsp, 0) \
  VALUE(int, lastmetsi, 0) \
  VALUE(int, lastmetsp, 0) \
  VALUE(int, lastareasi, 0) \
  VALUE(int, lastareasp, 0) \
  VALUE(int, crf, 0) \
  VALUE(int, cgf, 0) \
  VALUE(int, cbf, 0) \
  VALUE(int, l0left, 0) \
  VALUE(int, l0top, 0) \
  VALUE(int, l0wid, 0) \
  VALUE(int, l0hei, 0) \
  VALUE(bool, lastmenushow, false) \
  VALUE(bool, frmactive, false) \
  VALUE(int, htmtx, 1) \
  VALUE(int, htmty, 1) \
  VALUE(int, impbin, 0) \
  VALUE(int, offbin, 0) \
  /* end */
