// src/sound/editing/clipboard_edit.cpp: TForm31's copy, cut, delete, paste and the search for
// a sound cut, over the editing kernels in memory or file mode.
#include <algorithm>
#include <memory>
#include <vector>

#include "canvas/form1.h"
#include "platform/file_mapping.h"
#include "platform/forms.h"
#include "platform/menus.h"
#include "platform/streams.h"
#include "platform/sysutils.h"
#include "sound/ask.h"
#include "sound/editing/edit_kernels.h"
#include "sound/editing/working_stream.h"
#include "sound/form31.h"
#include "sound/store/work_files.h"
#include "ui/form12.h"
#include "ui/lg.h"

namespace {
using sound::on_working_stream;
using sound::strip_progress;

void sorted_selection(std::int64_t& ss, std::int64_t& sf) {
  ss = std::min(Unit31::selstart, Unit31::selfinish);
  sf = std::max(Unit31::selstart, Unit31::selfinish);
}
}  // namespace

void TForm31::copysnd1Click(TObject*) {
  // Cut and Crop copy from inside their own operation, which answers for a failure.
  const bool inner = Unit31::cutactive || Unit31::copytoftmp;
  const sound::OperationGuard guard;
  if (!guard.active() && !inner) return;
  if (inner) {
    copy_selection();
    return;
  }
  try {
    copy_selection();
  } catch (const Exception& e) {
    Unit1::MsgBoxStop(sound::clip_file_unwritable_text(e.Reason), ui::gr_text(1000));
  }
}

void TForm31::copy_selection() {
  Unit31::usemem = !(Unit1::Form1 && Unit1::Form1->WubraHDDRAM1 && Unit1::Form1->WubraHDDRAM1->Checked);
  const AnsiString target = sound::work_path(Unit31::copytoftmp ? "cropdata.tmp" : "waveclip.tmp");
  // The clipboard is written beside its file and takes its place when whole: a failure keeps
  // the old one. A new file, never the old one emptied: an undo point may share it.
  const AnsiString side = Unit31::copytoftmp ? target : sound::work_path("waveclip.new");
  DeleteFile(side);
  std::int64_t ss, sf;
  sorted_selection(ss, sf);
  if (Unit31::numchan == 1) Unit31::selchan = 0;
  const int bytes = Unit31::bitspersample / 8;
  const bool pick = Unit31::numchan == 2 && Unit31::selchan != 1;
  musins c = Unit31::waveclip;
  c.discrfreq = Unit31::discrfreq;
  c.bitspersample = Unit31::bitspersample;
  c.numchan = pick || Unit31::numchan == 1 ? 1 : 2;
  try {
    sound::ProgressStrip strip;
    // Read straight from the work file in either mode: a copy changes nothing, so the memory
    // copy of memory mode would only be one more pass over the sound.
    sound::open_work_stream();
    TStream* in = Unit31::ftmpwav;
    if (!in) throw EReadError("Cannot read the work file");
    const std::int64_t frame_in = std::int64_t(bytes) * Unit31::numchan;
    // Mended: a selection past the last frame copies up to the end of the sound data, and the
    // clipboard records the frames actually copied.
    const std::int64_t want = (sf - ss + 1) * std::int64_t(bytes) * c.numchan;
    const std::int64_t size = in->GetSize();
    std::int64_t written = 0;
    if (!pick && !Unit31::copytoftmp && ss == 0 && size % frame_in == 0 && want >= size) {
      // The whole sound: the clipboard shares its file (a second name where the system gives
      // one). Neither is written in place while shared: the sound gets a file of its own first.
      sound::close_work_stream();
      std::string why;
      if (!sound::share_scratch(sound::work_path("wavedata.tmp"), side, &why)) throw EWriteError("Cannot write the clipboard", why);
      written = size;
    } else {
      TFileStream out(side, fmCreate);
      in->Seek(ss * frame_in, soBeginning);
      if (!pick) {
        // Whole frames as they lie: copied by the system, file to file.
        const std::int64_t whole = std::max<std::int64_t>(0, size - in->GetPosition()) / frame_in * frame_in;
        written = sound::copy_blocks(*in, out, std::min(want, whole), &strip);
      } else {
        std::vector<std::uint8_t> buf(1 << 20);
        while (written < want) {
          int got = in->Read(buf.data(), int(buf.size()));
          got -= got % int(frame_in);
          if (got <= 0) break;
          got = sound::pick_channel(buf.data(), got, bytes, Unit31::selchan / 2);
          const int n = int(std::min<std::int64_t>(got, want - written));
          out.WriteBuffer(buf.data(), n);
          written += n;
          try {
            strip.set_every(written, want);
          } catch (...) {
          }
        }
      }
      out.FlushBuffers();   // what lies in the stream's cache fails here, not unseen on closing
    }
    if (side != target) {
      std::string why;
      if (!sound::replace_file(side, target, &why)) throw EWriteError("Cannot write the clipboard", why);
      DeleteFile(side);   // a second name of the very file it replaced stays after the rename
    }
    c.mlength = std::int32_t(written / (bytes * c.numchan));
    c.length = std::int32_t(written);
    c.loopstart = 0;
    c.loopend = c.mlength - 1;
  } catch (...) {
    DeleteFile(side);
    sound::open_work_stream();
    throw;
  }
  Unit31::waveclip = c;
  Unit31::wasclip = true;
  Application->ProcessMessages();
}

void TForm31::cutsnd1Click(TObject* Sender) {
  Unit31::cutactive = true;
  struct Done {
    ~Done() { Unit31::cutactive = false; }
  } done;
  delsnd1Click(Sender);
}

void TForm31::delsnd1Click(TObject*) {
  const sound::OperationGuard guard;
  if (!guard.active()) return;
  std::int64_t ss, sf;
  sorted_selection(ss, sf);
  std::int32_t si = Unit31::lastholi, sp = Unit31::lastholp;
  const int how = sound::ask_menu(50, si, sp);
  if (how < 0) return;
  Unit31::lastholi = si;
  Unit31::lastholp = sp;
  // A cut is one edit: when the delete fails, the clipboard goes back with the sound.
  const bool done = run_edit([&] {
    if (Unit31::cutactive) {
      copysnd1Click(this);
      Unit31::cutactive = false;
    }
    sound::ProgressStrip strip;
    const sound::EditProgress progress = strip_progress(strip);
    on_working_stream(this, [&](auto& s) {
      sound::delete_frames(s, Unit31::datamlen, ss, sf, Unit31::selchan, how == 1, progress);
    });
  });
  if (done && how == 0) {
    Unit31::selstart = Unit31::selfinish = Unit31::curpos = ss;
    Unit31::wassel = false;
  }
  LoadAndShowTempWAV();
}

void TForm31::pastesnd1Click(TObject*) {
  const sound::OperationGuard guard;
  m_pasted = false;
  if (!guard.active() && !Unit31::masspaste) return;
  if (!Unit31::wasclip || !sound::work_exists("waveclip.tmp")) {
    Unit1::MsgBoxStop(ui::gr_text(310), ui::gr_text(311));
    return;
  }
  const bool ask = !Unit31::randpast;
  const int mode = sound::ask_menu(51, Unit31::lastpasi, Unit31::lastpasp, ask);
  if (mode < 0) return;
  sound::PasteParams p;
  p.mode = sound::PasteMode(mode);
  if (mode == 3 && ask) {
    int v = 0;
    if (!sound::ask_number(Unit31::oldvola, 875, 876, 877, "V:", v)) return;
    Unit31::oldvola = v;
  }
  p.volume = Unit31::oldvola;
  if (mode == 4) {
    const int oper = sound::ask_menu(55, Unit31::lastpas3i, Unit31::lastpas3p, ask);
    if (oper < 0) return;
    p.oper = sound::OperMode(oper);
  }
  const musins& c = Unit31::waveclip;
  if (c.numchan == 2 && (Unit31::numchan == 1 || Unit31::curchan != 1)) {
    const int conv = sound::ask_menu(52, Unit31::lastpas2i, Unit31::lastpas2p, ask);
    if (conv < 0) return;
    p.convert = sound::StereoToMono(conv + 1);
  }
  m_pasted = true;
  p.curchan = Unit31::curchan;
  p.curpos = Unit31::curpos;
  p.sound_rate = Unit31::discrfreq;
  p.clip_rate = c.discrfreq;
  p.sound_bits = Unit31::bitspersample;
  p.clip_bits = c.bitspersample;
  p.clip_chans = c.numchan;
  p.clip_frames = c.mlength;
  p.masspaste = Unit31::masspaste;
  p.gridfade = Unit31::gridfade;
  const auto paste = [&] {
    sound::ProgressStrip strip;
    const sound::EditProgress progress = strip_progress(strip);
    // In memory the clipboard is read where it lies in the file cache, not copied first.
    std::unique_ptr<platform::FileMapping> clipmem;
    std::unique_ptr<TFileStream> clipfile;
    ReadMemoryOptions();   // the clipboard's source follows the option as it is now
    if (Unit31::usememinst) clipmem = std::make_unique<platform::FileMapping>(sound::work_path("waveclip.tmp"));
    else clipfile = std::make_unique<TFileStream>(sound::work_path("waveclip.tmp"), fmOpenRead);
    const sound::BlockEdit blocks =
        clipmem ? sound::paste_blocks(sound::BufferSamples(clipmem->data(), clipmem->size(), c.numchan, c.bitspersample / 8), p,
                                      Unit31::datamlen, Unit31::bitspersample / 8, progress)
                : sound::BlockEdit();
    on_working_blocks(this, sound::paste_last(p, Unit31::datamlen), blocks, [&](auto& s) {
      if (!clipfile) {
        const sound::BufferSamples clip(clipmem->data(), clipmem->size(), c.numchan, c.bitspersample / 8);
        sound::paste(s, Unit31::datamlen, clip, p, progress);
      } else {
        const sound::StreamSamples clip(*clipfile, c.numchan, c.bitspersample / 8);
        sound::paste(s, Unit31::datamlen, clip, p, progress);
      }
    });
  };
  // The repeating paste's pastes are one edit of its own, which holds the undo point.
  if (Unit31::masspaste) {
    paste();
    return;
  }
  run_edit(paste);
  LoadAndShowTempWAV();
}

void TForm31::ToNextCut() {
  std::int64_t ss, sf;
  sorted_selection(ss, sf);
  if (Unit31::selstart == Unit31::selfinish) {
    ss = 0;
    sf = Unit31::datamlen - 1;
  }
  sound::CutFound cut;
  {
    sound::ProgressStrip strip;
    const sound::EditProgress progress = strip_progress(strip);
    if (!Unit31::wasloaded) sound::open_work_stream();
    if (Unit31::ftmpwav) {
      try {
        const sound::StreamSamples s(*Unit31::ftmpwav, Unit31::numchan, Unit31::bitspersample / 8);
        cut = sound::find_cut(s, ss, sf, Unit31::selchan, Unit31::bitspersample, progress);
      } catch (const Exception&) {
        cut = sound::CutFound();
      }
    }
  }
  if (!cut.found) {
    Unit1::MsgBoxExcl(ui::gr_text(1090), ui::gr_text(352));
    return;
  }
  Unit31::curchan = cut.channel == 1 ? 0 : 2;
  Unit31::curpos = cut.frame;
  SelectionToCurpos();
  LoadAndShowTempWAV();
}

