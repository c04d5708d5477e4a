// src/sound/store/unit31.cpp: the one definition of each sound editor global, with its start value.
#include "sound/store/unit31.h"

namespace Unit31 {
// Holds the storage and start values of the state that the sound editor's methods share. The
// values describe an editor with no sound, clipboard or selection, and they have to agree with
// each other where one is derived from another. Loading, editing, undo and drawing communicate
// through these variables, so a changed start value can reach code far from here.
platform::LateForm<TForm31> Form31;

std::int32_t numchan = 1;
std::int32_t discrfreq = 44100;
std::int32_t bitspersample = 8;
std::int32_t datalen = 0;
std::int32_t datamlen = 0;
std::int32_t formt = 1;
std::int32_t byterate = 0;
std::int32_t blockalign = 0;
// 0 is a valid offset, so -1 marks that there is none.
std::int64_t dataloc = -1;
std::int64_t tmploc = 0;
std::int32_t tmplen = 0;
AnsiString curfil;

// Null here and false below belong together: the stream is usable only while wasloaded is true.
TFileStream* ftmpwav = nullptr;
bool wasloaded = false;
// Only a starting value: ReadMemoryOptions sets both modes again from the menu checks before a
// bulk edit.
bool usemem = true;
bool usememinst = true;

musins waveclip;
bool wasclip = false;
musins waveundo;
musins waveclipundo;
AnsiString curfilundo;
// DoUndo parks the outgoing format here while the current and undo formats trade places, first for
// the sound and then for the clipboard.
musins wavecliptmp2;
musins wavecliptmp;

std::int64_t curpos = 0;
std::int64_t curstart = 0;
// Equal zooms mean one frame per pixel, which is why pstep, zoom2 / zoom1, starts at 1.
std::int64_t zoom1 = 1, zoom2 = 1;
std::int64_t mlen = 0;
double pstep = 1;
std::int32_t midy = 0;
// Matches the 8-bit start format: 2^(8 - 1) = 128.
std::int32_t maxvol = 128;
std::int64_t selstart = 0, selfinish = 0;
bool wassel = false;
std::int32_t curchan = 0;
std::int32_t selchan = 0;
std::int32_t dividesel = 1;
bool firstshow = true;
bool posfirst = false;

bool offtoppb = false;
bool runother = false;
AnsiString wbrscript;
std::int32_t lastini = 0, lastinp = 0;
bool playstatus = false;
std::int32_t playloop = 0;
std::int32_t lastplai = 0, lastplap = 0;

bool copytoftmp = false;
bool cutactive = false;
bool randpast = false;
bool masspaste = false;
// 100 percent leaves pasted values unscaled.
std::int32_t gridfade = 100;
std::int32_t oldvola = 100;
std::int32_t lastholi = 0, lastholp = 0, lastpasi = 0, lastpasp = 0, lastpas2i = 0, lastpas2p = 0,
             lastpas3i = 0, lastpas3p = 0;
std::int32_t lastgopos = 0;
std::int32_t lastopni = 0, lastopnp = 0, lastsavi = 0, lastsavp = 0;

std::int32_t oldvola2 = 100, oldvola3 = 100, vola2 = 100, vola3 = 100;
std::int32_t blrtypei = 0, blrtypep = 0;
std::int32_t blrcore = 2, blrforce = 50, blrrpt = 1;
std::int32_t oldnoiselvl = 0, noiserpt = 1;
std::int32_t randrpt = 1, gridrpt = 1;
std::int32_t gridstepofi = 0, gridstepofp = 0;
std::int32_t gridstep = 0, gridperc = 0;
std::int32_t lasteffi = 0, lasteffp = 0, lastmati = 0, lastmatp = 0;

std::int32_t oldtranspose = 0;
std::int32_t lastcomi = 0, lastcomp = 0, lastconvi = 0, lastconvp = 0, lastconv2i = 0, lastconv2p = 0;
std::int32_t lastreci = 0, lastrecp = 0;
std::int32_t recerr = 0;

bool preopn = false;
AnsiString preopnfil;
bool preopnraw = false;
bool presav = false;
AnsiString presavfil;
platform::CaptureWindow* hWndC = nullptr;
}  // namespace Unit31
