// src/sound/store/undo.cpp: the one-level undo of the sound and the clipboard, and the working
// stream of bulk edits.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "canvas/form1.h"
#include "platform/menus.h"
#include "platform/std_controls.h"
#include "platform/streams.h"
#include "platform/sysutils.h"
#include "sound/editing/block_edit.h"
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

void TForm31::WriteUndo() { write_undo(false); }
void TForm31::WriteUndoBeforeEdit() { write_undo(true); }

// The new point is made beside the old one and replaces it only when every copy succeeded: a
// failed copy keeps the old point whole, files and format fields together.
void TForm31::write_undo(bool data_later) {
  SettleUndo();
  const bool was = Unit31::wasloaded;
  sound::close_work_stream();
  if (data_later) ReadMemoryOptions();   // the mode the edit will run in
  const AnsiString data_new = sound::work_path("undodata.new"), clip_new = sound::work_path("undoclip.new");
  m_undo.data_format = current_format();
  m_undo.file = Unit31::curfil;
  m_undo.clip = Unit31::wasclip;
  if (m_undo.clip) take_format(m_undo.clip_format, Unit31::waveclip);
  // The point shares the files instead of copying them: the clipboard's is never changed in
  // place (a copy or open into it makes a new file), and the sound gets a file of its own
  // before anything writes it in place.
  m_undo.active = !m_undo.clip || sound::share_scratch(sound::work_path("waveclip.tmp"), clip_new);
  if (m_undo.active && !(data_later && Unit31::usemem)) {
    if (sound::share_scratch(sound::work_path("wavedata.tmp"), data_new)) commit_undo(data_new);
    m_undo.active = false;
  }
  if (!m_undo.active) DeleteFile(clip_new);
  DeleteFile(data_new);
  if (was) sound::open_work_stream();
}

// Puts the pending point in place with data_file (moved) as its sound data; false (the old
// point kept, the pending one dropped) when the move failed.
bool TForm31::commit_undo(const AnsiString& data_file) {
  const AnsiString clip_new = sound::work_path("undoclip.new");
  DeleteFile(sound::work_path("undodata.tmp"));
  const bool ok = RenameFile(data_file, sound::work_path("undodata.tmp"));
  if (ok) {
    Unit31::waveundo = m_undo.data_format;
    DeleteFile(sound::work_path("undoclip.tmp"));
    if (m_undo.clip) {
      RenameFile(clip_new, sound::work_path("undoclip.tmp"));
      take_format(Unit31::waveclipundo, m_undo.clip_format);
    }
    Unit31::curfilundo = m_undo.file;
  }
  DeleteFile(clip_new);
  m_undo.active = false;
  return ok;
}

void TForm31::SettleUndo() {
  if (!m_undo.active) return;
  const bool was = Unit31::wasloaded;
  sound::close_work_stream();
  const AnsiString data_new = sound::work_path("undodata.new");
  if (sound::share_scratch(sound::work_path("wavedata.tmp"), data_new)) commit_undo(data_new);
  m_undo.active = false;
  DeleteFile(sound::work_path("undoclip.new"));
  DeleteFile(data_new);
  if (was) sound::open_work_stream();
}

void TForm31::DoUndo() {
  SettleUndo();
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
  if (!Unit31::usemem) SettleUndo();   // the edit writes in place
  if (Unit31::usemem) {
    // The memory copy is the working stream; ftmpwav stays closed (and wasloaded false) until
    // DoneUsemem, so nothing reads a stream that is not there.
    mems = new TMemoryStream;
    try {
      mems->LoadFromFile(sound::work_path("wavedata.tmp"));
    } catch (...) {
      delete mems;
      mems = nullptr;
      SettleUndo();
      throw;
    }
    cmns = mems;
  } else {
    if (!sound::open_work_stream_to_write()) throw EWriteError("Cannot write the work file");
    cmns = Unit31::ftmpwav;
  }
}

void TForm31::DoneUsemem(TMemoryStream*& mems, TStream*& cmns) {
  if (mems) {
    sound::close_work_stream();   // a redraw may have opened it meanwhile
    // Written beside the sound and put in its place only when whole: a full disk keeps the
    // sound from before the edit instead of a cut-off one.
    // The work files do not outlive the session, so nothing waits for the disk here. A pending
    // undo point takes the sound's file itself as the result replaces it.
    const AnsiString fresh = sound::work_path("wavedata.new");
    try {
      {
        TFileStream out(fresh, fmCreate);
        const std::uint8_t* p = mems->Memory();
        for (std::int64_t left = mems->GetSize(); left > 0;) {
          const int n = int(std::min<std::int64_t>(left, 1 << 30));
          out.WriteBuffer(p, n);
          p += n;
          left -= n;
        }
      }
      put_fresh_work_file(fresh);
    } catch (...) {
      DeleteFile(fresh);
      delete mems;
      mems = nullptr;
      cmns = nullptr;
      SettleUndo();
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

// The edit's result in fresh takes the work file's place; a pending undo point takes the work
// file itself. EWriteError (the sound as before the edit) when the result cannot be put there.
void TForm31::put_fresh_work_file(const AnsiString& fresh) {
  const AnsiString data = sound::work_path("wavedata.tmp");
  const bool moved = m_undo.active && commit_undo(data);
  if (!sound::replace_file(fresh, data)) {
    if (moved) sound::copy_scratch(sound::work_path("undodata.tmp"), data);
    throw EWriteError("Cannot replace the work file");
  }
}

bool TForm31::EditInBlocks(std::int64_t last, const std::function<void(sound::BufferSamples&, sound::BlockSource&)>& edit) {
  ReadMemoryOptions();
  if (!Unit31::usemem) return false;
  const int frame = Unit31::numchan * (Unit31::bitspersample / 8);
  int in = ::open(sound::work_path("wavedata.tmp").ToUtf8().c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st {};
  if (in < 0 || frame <= 0 || ::fstat(in, &st) != 0 || st.st_size / frame <= last) {
    if (in >= 0) ::close(in);
    return false;   // the whole sound in memory, as PrepareUsemem has it
  }
  sound::close_work_stream();
  const AnsiString fresh = sound::work_path("wavedata.new");
  try {
    const int out = ::open(fresh.ToUtf8().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out < 0) {
      const std::string why = std::strerror(errno);
      throw EFCreateError("Cannot create the work file", why);
    }
    try {
      sound::edit_in_blocks(in, out, Unit31::numchan, Unit31::bitspersample / 8, sound::kEditBlockFrames, edit);
    } catch (...) {
      ::close(out);
      throw;
    }
    if (::close(out) != 0) throw EWriteError("Stream write error", std::strerror(errno));
    ::close(in);
    in = -1;
    sound::close_work_stream();   // a redraw may have opened it meanwhile
    put_fresh_work_file(fresh);
  } catch (...) {
    if (in >= 0) ::close(in);
    DeleteFile(fresh);
    SettleUndo();
    sound::open_work_stream();
    throw;
  }
  sound::open_work_stream();
  return true;
}
