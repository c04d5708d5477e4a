// src/sound/store/undo.cpp: the one-level undo of the sound and the clipboard, and the working
// stream of bulk edits.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>

#include "canvas/form1.h"
#include "platform/base/file_read.h"
#include "platform/menus.h"
#include "platform/std_controls.h"
#include "platform/streams.h"
#include "platform/sysutils.h"
#include "sound/editing/block_edit.h"
#include "sound/form31.h"
#include "sound/store/work_files.h"
#include "ui/form12.h"
#include "ui/lg.h"
#include "ui/lg_helpers.h"

namespace {
void take_format(musins& to, const musins& from) {
  to.discrfreq = from.discrfreq;
  to.bitspersample = from.bitspersample;
  to.numchan = from.numchan;
  to.length = from.length;
  to.mlength = from.mlength;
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

musins TForm31::sound_format() {
  musins m;
  m.discrfreq = Unit31::discrfreq;
  m.bitspersample = Unit31::bitspersample;
  m.numchan = Unit31::numchan;
  m.length = Unit31::datalen;
  m.mlength = Unit31::datamlen;
  return m;
}

void TForm31::put_sound_format(const musins& m) {
  Unit31::discrfreq = m.discrfreq;
  Unit31::bitspersample = m.bitspersample;
  Unit31::numchan = m.numchan;
  Unit31::datalen = m.length;
  Unit31::datamlen = m.mlength;
}

void TForm31::WriteUndo() { write_undo(false); }
void TForm31::WriteUndoBeforeEdit() { write_undo(true); }

bool TForm31::begin_edit() {
  try {
    WriteUndoBeforeEdit();
  } catch (const Exception& e) {
    Unit1::MsgBoxStop(sound::work_file_unwritable_text(e.Reason), ui::gr_text(1000));
    return false;
  }
  return true;
}

// The new point is made beside the old one and replaces it only when every share succeeded: a
// failed one keeps the old point whole, files and format fields together. A pending point stays
// beside the old one until its edit is done.
void TForm31::write_undo(bool pending) {
  SettleUndo();
  const bool was = Unit31::wasloaded;
  sound::close_work_stream();
  if (pending) ReadMemoryOptions();   // the mode the edit will run in
  const AnsiString data = sound::work_path("wavedata.tmp");
  const AnsiString data_new = sound::work_path("undodata.new"), clip_new = sound::work_path("undoclip.new");
  m_undo = PendingUndo();
  m_undo.data_format = sound_format();
  m_undo.file = Unit31::curfil;
  m_undo.clip = Unit31::wasclip;
  m_undo.clip_format = Unit31::waveclip;
  // The point shares the files instead of copying them: the clipboard's is never changed in
  // place (a copy or open into it makes a new file), and the sound gets a file of its own
  // before anything writes it in place. A memory mode edit gives the sound's file itself to
  // the point as its result takes the place (put_fresh_work_file).
  std::string why;
  bool ok = !m_undo.clip || sound::share_scratch(sound::work_path("waveclip.tmp"), clip_new, &why);
  if (ok && !(pending && Unit31::usemem) && FileExists(data)) {
    ok = sound::share_scratch(data, data_new, &why);
    m_undo.data = ok;
  }
  m_undo.active = ok;
  if (!ok) {
    DeleteFile(clip_new);
    DeleteFile(data_new);
  } else if (!pending) {
    SettleUndo();
  }
  if (was) sound::open_work_stream();
  // Without a point the edit could not be undone, nor put back when it fails: it does not run.
  if (!ok && pending) throw EWriteError("Cannot write the undo point", why);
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
  m_undo.data = false;
  return ok;
}

void TForm31::SettleUndo() {
  if (!m_undo.active) return;
  const bool was = Unit31::wasloaded;
  sound::close_work_stream();
  const AnsiString data_new = sound::work_path("undodata.new");
  if (m_undo.data || sound::share_scratch(sound::work_path("wavedata.tmp"), data_new)) commit_undo(data_new);
  m_undo.active = false;
  m_undo.data = false;
  DeleteFile(sound::work_path("undoclip.new"));
  DeleteFile(data_new);
  if (was) sound::open_work_stream();
}

void TForm31::restore_before_edit() {
  if (!m_undo.active) return;
  sound::close_work_stream();
  const AnsiString data_new = sound::work_path("undodata.new"), clip_new = sound::work_path("undoclip.new");
  // Renames, which need no room on the disk; a name of the very file it replaces changes nothing.
  if (m_undo.data) sound::replace_file(data_new, sound::work_path("wavedata.tmp"));
  if (m_undo.clip) sound::replace_file(clip_new, sound::work_path("waveclip.tmp"));
  DeleteFile(data_new);
  DeleteFile(clip_new);
  put_sound_format(m_undo.data_format);
  Unit31::curfil = m_undo.file;
  Unit31::wasclip = m_undo.clip;
  Unit31::waveclip = m_undo.clip_format;
  m_undo.active = false;
  m_undo.data = false;
  sound::open_work_stream();
  Label1->Caption = SoundCaption();
}

bool TForm31::run_edit(const std::function<void()>& edit) {
  try {
    WriteUndoBeforeEdit();
    edit();
  } catch (const Exception& e) {
    restore_before_edit();
    Unit1::MsgBoxStop(sound::work_file_unwritable_text(e.Reason), ui::gr_text(1000));
    LoadAndShowTempWAV();
    return false;
  }
  SettleUndo();
  return true;
}

void TForm31::hold_undo_data() {
  const AnsiString data = sound::work_path("wavedata.tmp");
  if (!m_undo.active || m_undo.data || !FileExists(data)) return;
  sound::close_work_stream();
  std::string why;
  if (!sound::share_scratch(data, sound::work_path("undodata.new"), &why)) {
    sound::open_work_stream();
    throw EWriteError("Cannot write the undo point", why);
  }
  m_undo.data = true;
}

void TForm31::DoUndo() {
  SettleUndo();
  const bool was = Unit31::wasloaded;
  sound::close_work_stream();
  if (swap_files("wavedata.tmp", "undodata.tmp", "wavedato.tmp")) {
    Unit31::wavecliptmp2 = sound_format();
    put_sound_format(Unit31::waveundo);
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
    auto copy = std::make_unique<TMemoryStream>();
    try {
      copy->LoadFromFile(sound::work_path("wavedata.tmp"));
    } catch (...) {
      sound::open_work_stream();
      throw;
    }
    mems = copy.release();
    cmns = mems;
  } else {
    // The edit writes in place, into a file of the sound's own: a pending undo point keeps the
    // sound from before it under its own name.
    std::string why;
    hold_undo_data();
    if (!sound::open_work_stream_to_write(&why)) {
      sound::open_work_stream();
      throw EWriteError("Cannot write the work file", why);
    }
    cmns = Unit31::ftmpwav;
  }
}

void TForm31::DoneUsemem(TMemoryStream*& mems, TStream*& cmns) {
  cmns = nullptr;
  if (mems) {
    const std::unique_ptr<TMemoryStream> copy(mems);
    mems = nullptr;
    sound::close_work_stream();   // a redraw may have opened it meanwhile
    // Written beside the sound and put in its place only when whole: a full disk keeps the
    // sound from before the edit instead of a cut-off one.
    // The work files do not outlive the session, so nothing waits for the disk here.
    const AnsiString fresh = sound::work_path("wavedata.new");
    try {
      {
        TFileStream out(fresh, fmCreate);
        const std::uint8_t* p = copy->Memory();
        for (std::int64_t left = copy->GetSize(); left > 0;) {
          const int n = int(std::min<std::int64_t>(left, 1 << 30));
          out.WriteBuffer(p, n);
          p += n;
          left -= n;
        }
        out.FlushBuffers();   // a short sound lies in the stream's cache until here
      }
      put_fresh_work_file(fresh);
    } catch (...) {
      DeleteFile(fresh);
      sound::open_work_stream();
      throw;
    }
  } else if (Unit31::wasloaded && Unit31::ftmpwav) {
    // The edit's last changes reach the file here: a failure is said, not lost on closing.
    std::string why;
    bool written = true;
    try {
      Unit31::ftmpwav->FlushBuffers();
    } catch (const Exception& e) {
      written = false;
      why = e.Reason;
    }
    sound::close_work_stream();
    if (!written) {
      sound::open_work_stream();
      throw EWriteError("Cannot write the work file", why);
    }
  }
  sound::open_work_stream();
}

void TForm31::abandon_working_stream(TMemoryStream*& mems, TStream*& cmns) {
  delete mems;
  mems = nullptr;
  cmns = nullptr;
  sound::close_work_stream();
  sound::open_work_stream();
}

// The edit's result in fresh takes the work file's place; a pending undo point takes the work
// file itself (its name moves to the point). EWriteError when the result cannot be put there:
// the sound's own file is then the point's, and restore_before_edit puts it back.
void TForm31::put_fresh_work_file(const AnsiString& fresh) {
  const AnsiString data = sound::work_path("wavedata.tmp"), kept = sound::work_path("undodata.new");
  std::string why;
  if (m_undo.active && !m_undo.data && FileExists(data)) {
    DeleteFile(kept);
    if (!sound::replace_file(data, kept, &why)) throw EWriteError("Cannot replace the work file", why);
    m_undo.data = true;
  }
  if (!sound::replace_file(fresh, data, &why)) throw EWriteError("Cannot replace the work file", why);
}

bool TForm31::EditInBlocks(std::int64_t last, const std::function<void(sound::BufferSamples&, sound::BlockSource&)>& edit) {
  ReadMemoryOptions();
  if (!Unit31::usemem) return false;
  const int frame = Unit31::numchan * (Unit31::bitspersample / 8);
  std::string refused;   // a pipe under the name too: the edit then goes through memory
  std::uint64_t size = 0;
  int in = platform::open_file(sound::work_path("wavedata.tmp").ToUtf8(), O_RDONLY, platform::FileKinds::Regular,
                               refused, &size);
  if (in < 0 || frame <= 0 || std::int64_t(size) / frame <= last) {
    if (in >= 0) ::close(in);
    return false;   // the whole sound in memory, as PrepareUsemem has it
  }
  sound::close_work_stream();
  const AnsiString fresh = sound::work_path("wavedata.new");
  try {
    // Mended: the result's file was opened by name unlooked at, and a pipe put there froze the
    // editor for good; it is refused at once, and the edit says so. A device is written as the
    // file streams write one.
    std::string why;
    const int out = platform::open_file(fresh.ToUtf8(), O_WRONLY | O_CREAT | O_TRUNC, platform::FileKinds::NoPipes, why);
    if (out < 0) throw EFCreateError("Cannot create the work file", why);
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
    sound::open_work_stream();
    throw;
  }
  sound::open_work_stream();
  return true;
}
