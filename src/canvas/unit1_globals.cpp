// src/canvas/unit1_globals.cpp: the one definition of each Unit1 global, with its start value.
#include "canvas/unit1_globals.h"

namespace Unit1 {

TBitmap* bm = nullptr;
TBitmap* bm256 = nullptr;
TBitmap* cbm = nullptr;
TBitmap* cbm256 = nullptr;
bool wascb = false;
TBitmap* imbm = nullptr;
bool OldMode = false;
int FC = 0, BC = 0xFFFFFF;
int SelX = 0, SelY = 0, SelW = 0, SelH = 0;
long double cx = 0.5L, cy = 0.5L;
long double ocx = -1, ocy = -1;
core::Palette768 Palette{};
core::Palette768 uPalette{};
int unipalcc = 0;
bool blockundo = false;
bool undo_has_cb = false;

std::intptr_t firstbm = -1, deltbm = 0;
std::intptr_t firstbm256 = -1, deltbm256 = 0;
TBitmap* oldtbi = nullptr;
int oldyc = -1;
std::uint8_t* oldpba = nullptr;

int nfwi = 1, nfhi = 1;
bool wasn2canc = true;
int curgifdelay = 0, curgifclr = 2;
AnsiString curopndfile;
int step = 0;
bool kist = false, kist2 = false;

bool preopn = false;
AnsiString preopnfil;

TShape* lastshape = nullptr;
bool needinject = false, needinject2 = false, needinject3 = false, needinject4 = false;
int needinjectmet = 0;
bool needshowpal = false;
int SkipRecreate = 0;
int SkipAdapt = 0;
int lastadaptsi = 0, lastadaptsp = 0;
int lastadapt2si = 0, lastadapt2sp = 0;
AnsiString addst;
bool respb = false;
bool pbperc = false;
int oldpbpos = 0;
int TCV = 0;
bool lockd = false;
bool userexcept = false;
// Placeholders: the user enters the time servers of their choice.
AnsiString lastntp = "time1.example.org|time2.example.org";
AnsiString lasturl;
AnsiString lastfilt;
AnsiString helppath;
bool undo_mode = false;
int undo_fc = 0, undo_bc = 0xFFFFFF;

Metka metkas[1000] = {};
int metkacount = 0;
int pka = 100000;
TBitmap* compbm = nullptr;
TBitmap* zoompic = nullptr;
long double zcx = 0.5L, zcy = 0.5L;
bool beamcur = false;
long double beamx = 0, beamy = 0;
bool repfull = false;
int layoutnum = 0;
int bugangle = 0;
int Instr = 0;
int bpx1 = 0, bpy1 = 0;
int bpx2 = 0, bpy2 = 0;
long double lkcx = -1, lkcy = -1;
long double lmx = -10000, lmy = -10000;
bool ld = false;
int pstyl = 0;
int roundval = 0;
int transopt = 0;
int z3d = 0;
int beamlen = 0;
int lasttool = 0;
int lastsel = 0;
bool istc = false;
TBitmap* alphacomp = nullptr;
int rotmet = 0;
int twimet = 0;
int gpvc = 0;
int resmet = 0;
int popx = 0, popy = 0;

int Pushwait = 0;
bool oldspace = false;
bool brka = false;
AnsiString restr1, restr2, restr3;
TControl* vkobj[19] = {};
int vkl[19] = {}, vkt[19] = {}, vkw[19] = {}, vkh[19] = {};
int lastgosi = 0, lastgosp = 0;

int Aint1 = 0;
int Aint2 = 0;
int lastbw = 0;
int lasteff = 0;
bool press = false;
int oldval1 = 0;
int oldcur1 = 0, oldcur2 = 0, oldcur3 = 0;
int aesi = 0, aesp = 0;
int wfc = 0, wbc = 0;
int lastextsi = 0, lastextsp = 0;
int ras2 = 0, ras3 = 0, ras4 = 0, ras5 = 0, ras6 = 0, ras7 = 0;
bool extran = false;

bool firstrun = true;
bool quitting = false;
AnsiString versa;
AnsiString tim7str;
bool fontsmooth = false;
bool ninvmark = true;
double kforce = 0;
AnsiString lastkforce = "0";

Area areas[100] = {};
int areacount = 0;
int lastcomsi = 0, lastcomsp = 0;
int lastmetsi = 0, lastmetsp = 0;
int lastareasi = 0, lastareasp = 0;
int crf = 0, cgf = 0, cbf = 0;

int l0left = 0, l0top = 0, l0wid = 0, l0hei = 0;
bool lastmenushow = false;
bool frmactive = false;

int htmtx = 1, htmty = 1;
int impbin = 0;
int offbin = 0;

}  // namespace Unit1
