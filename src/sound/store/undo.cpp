// src/sound/store/undo.cpp: the one-level undo of the sound and the clipboard, and the working
// stream of bulk edits.
#include "canvas/form1.h"
#include "platform/menus.h"
#include "platform/std_controls.h"
#include "platform/streams.h"
#include "platform/sysutils.h"
#include "sound/form31.h"
#include "sound/store/work_files.h"
#include "ui/lg_helpers.h"

namespace {
void take_format(musins& to, const musins& from) {
  to.discrfreq = from.discrfreq;
  to.bitspersample = from.bitspersample;
  to.numchan = from.numchan;
  to.length = from.length;
  to.mlength = from.mlength;
}

musins current_format() {
  musins m;
  m.discrfreq = Unit31::discrfreq;
  m.bitspersample = Unit31::bitspersample;
  m.numchan = Unit31::numchan;
  m.length = Unit31::datalen;
  m.mlength = Unit31::datamlen;
  return m;
}

void set_current_format(const musins& m) {
  Unit31::discrfreq = m.discrfreq;
  Unit31::bitspersample = m.bitspersample;
  Unit31::numchan = m.numchan;
  Unit31::datalen = m.length;
  Unit31::datamlen = m.mlength;
}

// Exchanges two work files through a transient third name; false (both untouched) when a
// rename fails.
bool swap_files(const char* a, const char* b, const char* transient) {
  const AnsiString fa = sound::work_path(a), fb = sound::work_path(b), ft = sound::work_path(transient);
  if (!FileExists(fa) || !FileExists(fb)) return false;
  DeleteFile(ft);
  if (!RenameFile(fa, ft)) return false;
  if (!RenameFile(fb, fa)) {
    RenameFile(ft, fa);
    return false;
  }
  if (!RenameFile(ft, fb)) {
    RenameFile(fa, fb);
    RenameFile(ft, fa);
    return false;
  }
  return true;
}
}  // namespace

void TForm31::WriteUndo() {
  const bool was = Unit31::wasloaded;
  sound::close_work_stream();
  // The new point is copied beside the old one and replaces it only when every copy
  // succeeded: a failed copy keeps the old point whole, files and format fields together.
  const AnsiString data_new = sound::work_path("undodata.new"), clip_new = sound::work_path("undoclip.new");
  bool ok = sound::copy_file(sound::work_path("wavedata.tmp"), data_new);
  if (ok && Unit31::wasclip) ok = sound::copy_file(sound::work_path("waveclip.tmp"), clip_new);
  if (ok) {
    DeleteFile(sound::work_path("undodata.tmp"));
    ok = RenameFile(data_new, sound::work_path("undodata.tmp"));
  }
  if (ok) {
    Unit31::waveundo = current_format();
    DeleteFile(sound::work_path("undoclip.tmp"));
    if (Unit31::wasclip) {
      RenameFile(clip_new, sound::work_path("undoclip.tmp"));
      take_format(Unit31::waveclipundo, Unit31::waveclip);
    }
    Unit31::curfilundo = Unit31::curfil;
  }
  DeleteFile(data_new);
  DeleteFile(clip_new);
  if (was) sound::open_work_stream();
}

void TForm31::DoUndo() {
  const bool was = Unit31::wasloaded;
  sound::close_work_stream();
  if (swap_files("wavedata.tmp", "undodata.tmp", "wavedato.tmp")) {
    Unit31::wavecliptmp2 = current_format();
    set_current_format(Unit31::waveundo);
    take_format(Unit31::waveundo, Unit31::wavecliptmp2);
  }
  if (Unit31::wasclip && swap_files("waveclip.tmp", "undoclip.tmp", "waveclio.tmp")) {
    take_format(Unit31::wavecliptmp2, Unit31::waveclip);
    take_format(Unit31::waveclip, Unit31::waveclipundo);
    take_format(Unit31::waveclipundo, Unit31::wavecliptmp2);
  }
  if (was) sound::open_work_stream();
  std::swap(Unit31::curfil, Unit31::curfilundo);
  Label1->Caption = SoundCaption();
  LoadAndShowTempWAV();
}

void TForm31::ReadMemoryOptions() {
  Unit31::usemem = !(Unit1::Form1 && Unit1::Form1->WubraHDDRAM1 && Unit1::Form1->WubraHDDRAM1->Checked);
  Unit31::usememinst = !(Unit1::Form1 && Unit1::Form1->HDDRAM1 && Unit1::Form1->HDDRAM1->Checked);
}

void TForm31::PrepareUsemem(TMemoryStream*& mems, TStream*& cmns) {
  ReadMemoryOptions();
  sound::close_work_stream();
  mems = nullptr;
  cmns = nullptr;
  if (Unit31::usemem) {
    // The memory copy is the working stream; ftmpwav stays closed (and wasloaded false) until
    // DoneUsemem, so nothing reads a stream that is not there.
    mems = new TMemoryStream;
    try {
      mems->LoadFromFile(sound::work_path("wavedata.tmp"));
    } catch (...) {
      delete mems;
      mems = nullptr;
      throw;
    }
    cmns = mems;
  } else {
    if (!sound::open_work_stream()) throw EFOpenError("Cannot open the work file");
    cmns = Unit31::ftmpwav;
  }
}

void TForm31::DoneUsemem(TMemoryStream*& mems, TStream*& cmns) {
  if (mems) {
    sound::close_work_stream();   // a redraw may have opened it meanwhile
    // Written beside the sound and put in its place only when whole: a full disk keeps the
    // sound from before the edit instead of a cut-off one.
    try {
      mems->SaveToFile(sound::work_path("wavedata.new"));
      if (!sound::replace_file(sound::work_path("wavedata.new"), sound::work_path("wavedata.tmp")))
        throw EWriteError("Cannot replace the work file");
    } catch (...) {
      DeleteFile(sound::work_path("wavedata.new"));
      delete mems;
      mems = nullptr;
      cmns = nullptr;
      sound::open_work_stream();
      throw;
    }
    delete mems;
    mems = nullptr;
  } else {
    sound::close_work_stream();
  }
  cmns = nullptr;
  sound::open_work_stream();
}
