// src/sound/files/open_save.cpp: TForm31's Open and Save commands over the sound formats.
#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "canvas/controls/write_failure.h"
#include "platform/clipboard.h"
#include "platform/dialogs.h"
#include "platform/base/file_replace.h"
#include "platform/forms.h"
#include "platform/std_controls.h"
#include "platform/streams.h"
#include "platform/sysutils.h"
#include "sound/ask.h"
#include "sound/files/format_chooser.h"
#include "sound/files/packed_wav.h"
#include "sound/files/sound_formats.h"
#include "sound/form31.h"
#include "sound/store/samples.h"
#include "sound/store/work_files.h"
#include "ui/form12.h"
#include "ui/lg.h"
#include "canvas/form1.h"
#include "platform/menus.h"

namespace {
// Filters match both letter cases of the extension: file names on this system keep theirs.
const char* const kWavFilter = "WAV|*.wav;*.WAV";

bool ask_open(TOpenDialog* d, const char* filter, const char* title, AnsiString& name) {
  d->Filter = filter;
  d->Title = title;
  d->FileName = "";
  if (!d->Execute()) return false;
  name = d->FileName;
  return true;
}

void stop(int text, int caption) { Unit1::MsgBoxStop(ui::gr_text(text), ui::gr_text(caption)); }

// A failed save with its cause after the text, in the system's words (a full disk, say).
void stop_saving(const std::string& why) {
  Unit1::MsgBoxStop(ui::gr_text(825) + (why.empty() ? AnsiString() : ": " + AnsiString::FromUtf8(why)), ui::gr_text(826));
}

// Damaged headers are named for what is wrong, not sent to the packed-file item.
void damaged(const std::string& ru, const std::string& en) {
  Unit1::MsgBoxStop(Lg::CurLang == 0 ? AnsiString::FromUtf8(ru.c_str()) : AnsiString(en), ui::gr_text(800));
}

void damaged_data_size(const sound::WavLayout& w) {
  const std::string n = std::to_string(w.stated_size);
  damaged("Заголовок WAV-файла поврежден: размер данных " + n + " байт больше, чем может быть.",
          "The WAV file's header is damaged: its data size of " + n + " bytes cannot be right.");
}

void damaged_format(const sound::WavLayout& w) {
  const sound::WavFormat& f = w.fmt;
  if (f.channels == 0 && f.bits == 0 && f.rate == 0) {
    damaged("Заголовок формата WAV-файла поврежден: он короче 16 байт.",
            "The WAV file's format header is damaged: it is shorter than 16 bytes.");
    return;
  }
  const std::string v = std::to_string(f.channels) + ", " + std::to_string(f.bits) + ", " + std::to_string(f.rate);
  damaged("Заголовок формата WAV-файла поврежден (каналы, биты, частота: " + v +
              "). Нужны 1 или 2 канала, 8 или 16 бит и частота от 1 Гц.",
          "The WAV file's format header is damaged (channels, bits, rate: " + v +
              "). It needs 1 or 2 channels, 8 or 16 bits and a rate of 1 Hz or more.");
}

// A chunk's name as written, its unprintable bytes as '?'.
std::string chunk_name(const char (&id)[5]) {
  std::string n(id, 4);
  for (char& c : n)
    if (c < 0x20 || c > 0x7E) c = '?';
  return n;
}

// Shows the program's message for a chunk walk that did not reach the sound; false when it did.
bool refused(sound::WavStatus st, const sound::WavLayout& w) {
  const std::string id = chunk_name(w.bad_chunk);
  switch (st) {
    case sound::WavStatus::Ok: return false;
    case sound::WavStatus::NoRiff: stop(801, 800); break;
    case sound::WavStatus::NoWave: stop(802, 800); break;
    case sound::WavStatus::FloatData: stop(1023, 800); break;
    case sound::WavStatus::Packed: stop(842, 800); break;
    case sound::WavStatus::BadFormat: damaged_format(w); break;
    case sound::WavStatus::BadDataSize: damaged_data_size(w); break;
    // Mended: these were read errors that reached the crash window.
    case sound::WavStatus::Truncated:
      damaged("WAV-файл поврежден: он обрывается внутри своих заголовков.", "The WAV file is damaged: it ends inside its headers.");
      break;
    case sound::WavStatus::ChunkPastEnd:
      damaged("WAV-файл поврежден: его блок \"" + id + "\" выходит за конец файла.",
              "The WAV file is damaged: its \"" + id + "\" chunk runs past the end of the file.");
      break;
    case sound::WavStatus::NoData:
      damaged("В WAV-файле нет звука: в нем нет блока \"data\".", "The WAV file holds no sound: it has no \"data\" chunk.");
      break;
    case sound::WavStatus::BadChunkSize: {
      const std::string n = std::to_string(w.stated_size);
      damaged("Заголовок WAV-файла поврежден: размер его блока \"" + id + "\" (" + n + " байт) больше, чем может быть.",
              "The WAV file's header is damaged: its \"" + id + "\" chunk's size of " + n + " bytes cannot be right.");
      break;
    }
  }
  return true;
}

// The user's file could not be opened or read: its name and the system's words.
void cannot_open(const AnsiString& name, const std::string& why) {
  const AnsiString text = Lg::CurLang == 0 ? "Не удалось открыть файл "_a : AnsiString("Cannot open the file ");
  Unit1::MsgBoxStop(text + name + (why.empty() ? AnsiString() : ": " + AnsiString::FromUtf8(why)), ui::gr_text(800));
}

// The user's file open for reading, or nullptr after the message.
std::unique_ptr<TFileStream> open_user_file(const AnsiString& name, int mode = fmOpenRead) {
  try {
    return std::make_unique<TFileStream>(name, mode);
  } catch (const Exception& e) {
    cannot_open(name, e.Reason);
    return nullptr;
  }
}

// Runs read; a failure to read the user's file (EReadError: the work files are only written
// here) is that file's, said with its name. False then.
template <class Read>
bool read_user_file(const AnsiString& name, Read&& read) {
  try {
    read();
    return true;
  } catch (const EReadError& e) {
    cannot_open(name, e.Reason);
    return false;
  }
}

// The chosen file's name in the file line while it is read, the sound's caption again however
// the open ends: the name becomes the sound's (curfil) only with its sound.
class NameWhileRead {
public:
  NameWhileRead(TForm31* form, const AnsiString& name) : m_form(form) {
    form->Label1->Caption = name;
    Application->ProcessMessages();
  }
  ~NameWhileRead() { m_form->Label1->Caption = m_form->SoundCaption(); }
  NameWhileRead(const NameWhileRead&) = delete;
  NameWhileRead& operator=(const NameWhileRead&) = delete;

private:
  TForm31* m_form;
};

// The text of an INS file, false after the message when it cannot be read or is damaged.
bool read_ins(const AnsiString& name, sound::InsFile& ins) {
  const std::unique_ptr<TFileStream> f = open_user_file(name);
  if (!f) return false;
  // An INS file is three short lines: anything large is no INS file, and is not read whole.
  constexpr std::int64_t kMaxIns = 1 << 20;
  std::string text(std::size_t(std::min(f->GetSize(), kMaxIns)), '\0');
  try {
    if (f->GetSize() <= kMaxIns) f->ReadBuffer(text.data(), int(text.size()));
  } catch (const Exception& e) {
    cannot_open(name, e.Reason);
    return false;
  }
  if (f->GetSize() <= kMaxIns) ins = sound::parse_ins(text);
  if (!ins.ok) {
    // Mended: a file without its loop lines reached the crash window.
    damaged("INS-файл поврежден: в нем должны быть три строки: имя WAV-файла, начало и конец петли целыми числами.",
            "The INS file is damaged: it needs three lines, the WAV file's name and the loop's start and end as whole "
            "numbers.");
    return false;
  }
  return true;
}

// The largest whole number of frames that the store's 32-bit lengths hold.
std::int64_t fit_store(std::int64_t bytes, int frame) {
  const std::int64_t limit = (std::int64_t(INT32_MAX) / frame) * frame;
  return std::min(bytes / frame * frame, limit);
}

void set_sound_format(int chans, int rate, int bits, std::int64_t bytes) {
  Unit31::numchan = chans;
  Unit31::discrfreq = rate;
  Unit31::bitspersample = bits;
  Unit31::datalen = std::int32_t(bytes);
  Unit31::datamlen = std::int32_t(bytes / (bits / 8 * chans));
}

void reset_view() {
  Unit31::curpos = 0;
  Unit31::curstart = 0;
  Unit31::zoom1 = 1;
  Unit31::zoom2 = 1;
}
}  // namespace

void TForm31::Panel5Click(TObject*) {
  const sound::OperationGuard guard;
  // A preset open comes from a running operation (a bank sample, a recording) that hands its
  // sound over.
  if (!guard.active() && !Unit31::preopn) return;
  int item = 0;
  if (!Unit31::preopn) {
    item = sound::ask_menu(40, Unit31::lastopni, Unit31::lastopnp);
    if (item < 0) return;
  }
  // An open is an edit: a new sound that cannot be written leaves everything as it was.
  run_edit([&] {
    switch (item) {
      case 0: case 1: case 5: open_wav(item); break;
      case 2: open_packed(); break;
      case 3: open_sound_array(); break;
      case 4: open_raw(); break;
      case 6: OpenDLS(); break;
      case 7: OpenSF2(); break;
      default: break;
    }
  });
  if (Unit31::numchan == 1) {
    Unit31::curchan = 0;
    Unit31::selchan = 0;
  }
}

void TForm31::open_wav(int item) {
  AnsiString file;
  if (Unit31::preopn) {
    file = Unit31::preopnfil;
  } else if (!ask_open(OpenDialog1, item == 5 ? "INS|*.ins;*.INS" : kWavFilter, item == 5 ? "<= INS" : "<= WAV", file)) {
    return;
  }
  // Mended: a refused file (damaged, missing, a folder) took the place of the undo point and
  // stayed named in the file line as though it were shown. A refusal now changes nothing.
  sound::InsFile ins;
  if (item == 5) {
    if (!read_ins(file, ins)) {
      restore_before_edit();
      return;
    }
    file = AnsiString(sound::resolve_ins_wav(ins.wav, ExtractFilePath(file).str()));
  }
  std::optional<NameWhileRead> shown;
  if (item != 1) shown.emplace(this, Unit31::preopn ? AnsiString() : file);
  // Mended: a file that cannot be opened (an INS whose WAV was moved away, say) reached the
  // crash window.
  const std::unique_ptr<TFileStream> in = open_user_file(file);
  if (!in) {
    restore_before_edit();
    return;
  }
  sound::WavLayout wav;
  sound::WavStatus st = sound::WavStatus::Ok;
  const bool walked = read_user_file(file, [&] {
    st = sound::walk_wav(
        [&in](std::uint64_t offset, std::uint8_t* buf, std::size_t n) {
          in->Seek(std::int64_t(offset), soBeginning);
          return in->Read(buf, int(n)) == int(n);
        },
        std::uint64_t(in->GetSize()), wav);
  });
  if (!walked || refused(st, wav)) {
    restore_before_edit();
    return;
  }
  const int chans = wav.has_fmt ? wav.fmt.channels : Unit31::numchan;
  const int rate = wav.has_fmt ? wav.fmt.rate : Unit31::discrfreq;
  const int bits = wav.has_fmt ? wav.fmt.bits : Unit31::bitspersample;
  const int frame = bits / 8 * chans;
  const std::int64_t want = fit_store(std::int64_t(wav.data_size), frame);
  std::int64_t copied = 0;
  const auto copy = [&](TFileStream& out) {
    if (!wav.has_data) return;
    sound::ProgressStrip strip;
    in->Seek(std::int64_t(wav.data_offset), soBeginning);
    copied = sound::share_or_copy_blocks(*in, out, want, &strip);
  };
  bool read = false;
  try {
    read = read_user_file(file, [&] { take_opened(item == 1, copy); });
  } catch (const Exception& e) {
    if (item != 1) throw;   // the work file's: run_edit says so
    // Mended: the open's undo point took the place of the one before, though nothing changed.
    restore_before_edit();
    Unit1::MsgBoxStop(sound::clip_file_unwritable_text(e.Reason), ui::gr_text(1000));
    LoadAndShowTempWAV();
    return;
  }
  if (!read) {
    restore_before_edit();
    return;
  }
  copied = copied / frame * frame;
  Unit31::dataloc = wav.has_data ? std::int64_t(wav.data_offset) : -1;
  Unit31::tmplen = std::int32_t(copied);
  if (wav.has_fmt) {
    Unit31::formt = wav.fmt.tag;
    Unit31::byterate = wav.fmt.byterate;
    Unit31::blockalign = wav.fmt.blockalign;
  }
  if (item == 1) {
    Unit31::waveclip.discrfreq = rate;
    Unit31::waveclip.bitspersample = bits;
    Unit31::waveclip.numchan = chans;
    Unit31::waveclip.length = std::int32_t(copied);
    Unit31::waveclip.mlength = std::int32_t(copied / frame);
    Unit31::waveclip.loopstart = 0;
    Unit31::waveclip.loopend = Unit31::waveclip.mlength - 1;
    Unit31::wasclip = true;
  } else {
    Unit31::curfil = Unit31::preopn ? AnsiString() : file;
    set_sound_format(chans, rate, bits, copied);
    reset_view();
  }
  Label1->Caption = SoundCaption();
  // Mended: the loop is checked against the sound; a loop line past it no longer becomes a
  // selection that the next edit walks through for ever.
  std::int64_t loop_first = 0, loop_last = 0;
  if (item == 5 && sound::ins_selection(ins, Unit31::datamlen, loop_first, loop_last)) {
    Unit31::wassel = true;
    Unit31::selchan = Unit31::numchan == 2 ? 1 : 0;
    Unit31::selstart = loop_first;
    Unit31::selfinish = loop_last;
  } else if (item == 5 || !Unit31::preopn) {
    Unit31::wassel = false;
    Unit31::selchan = Unit31::numchan == 2 ? 1 : 0;
    Unit31::selstart = Unit31::selfinish = Unit31::curpos;
  }
  LoadAndShowTempWAV();
}

void TForm31::open_sound_array() {
  const auto refuse = [this] {
    stop(829, 828);
    restore_before_edit();
  };
  AnsiString text;
  bool read = true;
  try {
    text = Clipboard()->AsText;
  } catch (...) {
    read = false;
  }
  if (!read || text.Pos(",") == 0) {
    refuse();
    return;
  }
  const sound::SoundArray a = sound::parse_sound_array(text.str());
  // Mended: a header outside the store's formats is refused before anything changes.
  if (!a.header_ok || !a.supported) {
    refuse();
    return;
  }
  const int frame = a.bits / 8 * a.chans;
  // Mended: the sound takes whole frames only, and a refused text without one whole frame before
  // its bad pair changes nothing (it made a sound of half a frame).
  const std::size_t whole = a.bytes.size() / std::size_t(frame) * std::size_t(frame);
  if (a.bad_pair && whole == 0) {
    refuse();
    return;
  }
  take_opened(false, [&](TFileStream& out) {
    sound::ProgressStrip strip;
    constexpr std::size_t kBlock = 102400;
    for (std::size_t done = 0; done < whole; done += kBlock) {
      const std::size_t n = std::min(kBlock, whole - done);
      out.WriteBuffer(a.bytes.data() + done, int(n));
      strip.set(std::int64_t(done + n), std::int64_t(whole));
    }
  });
  set_sound_format(a.chans, a.rate, a.bits, std::int64_t(whole));
  Unit31::curpos = 0;
  Unit31::curfil = "";
  Label1->Caption = SoundCaption();
  if (a.bad_pair) stop(829, 828);
  LoadAndShowTempWAV();
}

void TForm31::open_raw() {
  AnsiString file;
  if (!ask_open(OpenDialog1, "*|*", "<= ???", file)) return;
  const NameWhileRead shown(this, file);
  int rate = 0;
  if (!sound::ask_rate(Unit31::discrfreq, rate)) return;
  std::int32_t fsi = 0, fsp = 0;
  const int format = sound::ask_menu(45, fsi, fsp);
  if (format < 0) return;
  const int chans = format % 2 == 0 ? 1 : 2;
  const int bits = format < 2 ? 8 : 16;
  int offset = 0;
  if (!sound::ask_number(0, 854, 855, 856, "#", offset)) return;
  offset = std::max(offset, 0);
  const std::unique_ptr<TFileStream> in = open_user_file(file);
  if (!in) {
    restore_before_edit();
    return;
  }
  const int frame = bits / 8 * chans;
  const std::int64_t avail = std::max<std::int64_t>(0, in->GetSize() - offset);
  const std::int64_t want = fit_store(avail, frame);
  // Mended: a file with no whole frame from the offset on (an empty one, say) opened as an empty
  // sound whose cursor and selection read -1 and -125 microseconds.
  if (want == 0) {
    const std::string at = std::to_string(offset);
    damaged("В файле нет звуковых данных: начиная с байта " + at + " в нем нет ни одного целого отсчета выбранного формата.",
            "The file holds no sound data: from byte " + at + " on it has not one whole sample of the chosen format.");
    restore_before_edit();
    return;
  }
  std::int64_t copied = 0;
  const bool read = read_user_file(file, [&] {
    take_opened(false, [&](TFileStream& out) {
      sound::ProgressStrip strip;
      in->Seek(offset, soBeginning);
      copied = sound::share_or_copy_blocks(*in, out, want, &strip);
    });
  });
  if (!read) {
    restore_before_edit();
    return;
  }
  Unit31::curfil = file;
  Unit31::dataloc = offset;
  Unit31::tmploc = 0;
  set_sound_format(chans, rate, bits, copied / frame * frame);
  reset_view();
  Label1->Caption = SoundCaption();
  LoadAndShowTempWAV();
}

void TForm31::Panel6Click(TObject*) {
  const sound::OperationGuard guard;
  // A preset save comes from a running command (the player's hand-over to the desktop) that
  // saves the sound for it.
  if (!guard.active() && !Unit31::presav) return;
  int item = 0;
  if (!Unit31::presav) {
    item = sound::ask_menu(42, Unit31::lastsavi, Unit31::lastsavp);
    if (item < 0) return;
  }
  switch (item) {
    case 0: case 3: save_wav(item); break;
    case 1: save_packed(); break;
    case 2: save_raw(); break;
    case 4: save_txt(); break;
    default: break;
  }
}

void TForm31::sav1Click(TObject* Sender) { Panel6Click(Sender); }

void TForm31::save_wav(int item) {
  AnsiString name;
  if (Unit31::presav) {
    name = Unit31::presavfil;
  } else {
    SaveDialog1->Filter = kWavFilter;
    SaveDialog1->Title = "WAV =>";
    SaveDialog1->FileName = "";
    if (!SaveDialog1->Execute()) return;
    name = SaveDialog1->FileName;
  }
  name = AnsiString(sound::with_extension(name.str(), ".wav"));
  // Mended: the INS file was written first and stayed when the WAV failed, naming a file that
  // was not there. It is written beside its place first and takes it only after the WAV.
  std::unique_ptr<platform::FileReplacement> ins;
  if (item == 3) {
    const AnsiString ins_name = name.SubString(1, name.Length() - 4) + ".ins";
    const std::int64_t a = Unit31::selstart, b = Unit31::selfinish;
    const std::string text = sound::write_ins(ExtractFileName(name).str(), Unit31::wassel, a, b);
    ins = std::make_unique<platform::FileReplacement>(ins_name.ToUtf8());
    if (!ins->ok() || !ins->write(text.data(), text.size())) {
      stop_saving(ins->error());
      return;
    }
  }
  sound::close_work_stream();
  bool ok = true;
  std::string why;
  try {
    TFileStream in(sound::work_path("wavedata.tmp"), fmOpenRead);
    // Mended: the old file was emptied first, so a failed save lost it; now it is replaced only
    // by a complete file, and a failure leaves it as it was.
    platform::save_whole_file(name, [&in](TFileStream& out) {
      const std::int64_t size = in.GetSize();
      const auto header = sound::pcm_wav_header(Unit31::numchan, Unit31::discrfreq, Unit31::bitspersample, std::uint32_t(size));
      out.WriteBuffer(header.data(), int(header.size()));
      sound::ProgressStrip strip;
      if (sound::copy_blocks(in, out, size, &strip) != size) throw EWriteError("Stream write error");
    });
  } catch (const Exception& e) {
    ok = false;
    why = e.Reason;
  }
  if (ok && ins && !ins->commit()) {
    ok = false;
    why = ins->error();
  }
  if (!ok) {
    sound::open_work_stream();
    stop_saving(why);
    return;
  }
  if (!Unit31::presav) Unit31::curfil = name;
  Label1->Caption = SoundCaption();
  sound::open_work_stream();
}

void TForm31::save_raw() {
  SaveDialog1->Filter = "RAW|*.raw;*.RAW";
  SaveDialog1->Title = "RAW =>";
  SaveDialog1->FileName = "";
  if (!SaveDialog1->Execute()) return;
  sound::close_work_stream();
  const AnsiString name = AnsiString(sound::with_extension(AnsiString(SaveDialog1->FileName).str(), ".raw"));
  const bool ok = sound::copy_file(sound::work_path("wavedata.tmp"), name);
  sound::open_work_stream();
  if (!ok) {
    stop(858, 857);
    return;
  }
  Unit31::curfil = name;
  Label1->Caption = SoundCaption();
}

void TForm31::save_txt() {
  SaveDialog1->Filter = "TXT|*.txt;*.TXT";
  SaveDialog1->Title = "TXT =>";
  SaveDialog1->FileName = "";
  if (!SaveDialog1->Execute()) return;
  const AnsiString name = AnsiString(sound::with_extension(AnsiString(SaveDialog1->FileName).str(), ".txt"));
  if (!Unit31::wasloaded) sound::open_work_stream();
  TStream* f = Unit31::ftmpwav;
  const int bytes = Unit31::bitspersample / 8;
  try {
    platform::save_whole_file(name, [&](TFileStream& out) {
      std::string lines;
      for (int ch = 1; ch <= Unit31::numchan; ++ch) {
        for (std::int64_t n = 0; n < Unit31::datamlen; ++n) {
          lines += std::to_string(f ? sound::get_sample(*f, Unit31::numchan, ch, bytes, 0, n) : 0);
          lines += "\r\n";
          if (lines.size() >= 65536) {
            out.WriteBuffer(lines.data(), int(lines.size()));
            lines.clear();
          }
        }
      }
      out.WriteBuffer(lines.data(), int(lines.size()));
    });
  } catch (const Exception& e) {
    // Mended: a failed write escaped as an uncaught stream error; the old file stays whole.
    canvas::report_write_failure(name, e.Reason);
  }
}

void TForm31::take_opened(bool clipboard, const std::function<void(TFileStream&)>& write) {
  const AnsiString fresh = sound::work_path(clipboard ? "waveclip.new" : "wavedata.new");
  DeleteFile(fresh);
  try {
    {
      TFileStream out(fresh, fmCreate);
      write(out);
      out.FlushBuffers();   // what lies in the stream's cache fails here, not unseen on closing
    }
    if (clipboard) {
      std::string why;
      if (!sound::replace_file(fresh, sound::work_path("waveclip.tmp"), &why)) throw EWriteError("Cannot replace the clipboard", why);
    } else {
      sound::close_work_stream();
      put_fresh_work_file(fresh);
    }
  } catch (...) {
    DeleteFile(fresh);
    throw;
  }
}

void TForm31::ShowSndErr(std::uint32_t ress, const AnsiString& s) {
  Unit1::MsgBoxStop(ui::gr_text(835) + s + ":" + IntToStr(std::int64_t(ress)) + ":" +
                        AnsiString(formats::codec_error_name(ress)),
                    ui::gr_text(836));
}

namespace {
TCodecChooser* chooser(TForm31* f) {
  if (!f->CodecChooser) f->CodecChooser = new TCodecChooser(f);
  return f->CodecChooser;
}
bool all_codecs() { return Form1 && Form1->WubraAllCodecs1 && Form1->WubraAllCodecs1->Checked; }
}  // namespace

void TForm31::open_packed() {
  AnsiString file;
  if (!ask_open(OpenDialog1, kWavFilter, "<= WAV", file)) return;
  const NameWhileRead shown(this, file);
  const std::unique_ptr<TFileStream> in = open_user_file(file, fmOpenRead | fmShareDenyWrite);
  if (!in) {
    restore_before_edit();
    return;
  }
  sound::PackedSource src;
  const bool walked = read_user_file(file, [&] {
    src = sound::read_packed_source(
        [&in](std::uint64_t offset, std::uint8_t* buf, std::size_t n) {
          in->Seek(std::int64_t(offset), soBeginning);
          return in->Read(buf, int(n)) == int(n);
        },
        std::uint64_t(in->GetSize()));
  });
  // A short "fmt " goes on to the codec, which takes no format from it.
  if (!walked || (src.status != sound::WavStatus::BadFormat && refused(src.status, src.layout))) {
    restore_before_edit();
    return;
  }
  // A missing or short "fmt " leaves the source empty: no codec takes it.
  const formats::WaveFormat source = src.format_ok ? src.format : formats::WaveFormat();
  const std::uint64_t data_offset = src.layout.has_data ? src.layout.data_offset : 0;
  const std::uint64_t data_size = src.layout.has_data ? src.layout.data_size : 0;
  // Data shorter than one block of a format the codecs take decode to nothing: say so instead of
  // opening an empty sound (a block align of 65535 in a small file, for one). Formats no codec
  // takes keep the codec's own error below.
  std::unique_ptr<formats::CodecStream> probe;
  if (data_size > 0 && src.format_ok && data_size < std::uint64_t(src.format.blockalign) &&
      formats::open_codec_stream(src.format, formats::make_format(formats::kTagPcm, src.format.channels, src.format.rate, 16),
                                 probe) == 0) {
    const std::string d = std::to_string(data_size), b = std::to_string(src.format.blockalign);
    damaged("Заголовок WAV-файла поврежден: данные (" + d + " байт) короче одного блока его формата (" + b + " байт).",
            "The WAV file's header is damaged: its data (" + d + " bytes) are shorter than one block of its format (" +
                b + " bytes).");
    restore_before_edit();
    return;
  }
  sound::close_work_stream();
  const struct Reopen {
    ~Reopen() { sound::open_work_stream(); }
  } reopen;
  sound::ProgressStrip strip;
  formats::WaveFormat dest = formats::make_format(formats::kTagPcm, source.channels, source.rate, 16);
  for (;;) {
    formats::WaveFormat chosen;
    if (chooser(this)->Choose(ui::gr_text(839), all_codecs() ? nullptr : &source, &dest, chosen) != 0) break;
    dest = chosen;
    if (chosen.tag == formats::kTagPcm) break;
    Unit1::MsgBoxExcl(ui::gr_text(840), ui::gr_text(841));
  }
  // Mended: the store holds only PCM; closing the chooser on another format ends with the sound
  // unchanged, and a proposal the store cannot hold (a crafted channel count) is no way either.
  if (dest.tag != formats::kTagPcm) return;
  std::unique_ptr<formats::CodecStream> stream;
  std::uint32_t opened = formats::open_codec_stream(source, dest, stream);
  if (opened == 0 && !sound::format_supported(dest.channels, dest.bits, dest.rate)) opened = formats::kCodecNotPossible;
  if (opened != 0) {
    ShowSndErr(opened, "acmStreamOpen");
    restore_before_edit();
    return;
  }
  const int frame = dest.bits / 8 * dest.channels;
  const std::int64_t limit = fit_store(std::numeric_limits<std::int64_t>::max(), frame);
  sound::ConversionResult r;
  std::int64_t kept = 0;
  const auto convert = [&](TFileStream& out) {
    r = sound::run_conversion(
        *stream,
        [&in](std::uint64_t offset, std::uint8_t* buf, std::size_t n) {
          in->Seek(std::int64_t(offset), soBeginning);
          return std::size_t(std::max(0, in->Read(buf, int(n))));
        },
        data_offset, data_size,
        [&](const std::uint8_t* buf, std::size_t n) {
          // The store's lengths are 32-bit: what lies past them is not kept.
          const std::int64_t k = std::min<std::int64_t>(std::int64_t(n), limit - kept);
          if (k > 0) out.WriteBuffer(buf, int(k));
          kept += std::max<std::int64_t>(k, 0);
        },
        [&strip](int permille) {
          strip.set(permille, 1000);
          Application->ProcessMessages();
        },
        true);
  };
  const bool read = read_user_file(file, [&] { take_opened(false, convert); });
  if (!read) {
    restore_before_edit();
    return;
  }
  if (r.error != 0) ShowSndErr(r.error, "acmStreamConvert");
  kept = kept / frame * frame;
  Unit31::dataloc = std::int64_t(data_offset);
  Unit31::tmplen = std::int32_t(kept);
  Unit31::curfil = file;
  Unit31::formt = dest.tag;
  Unit31::byterate = dest.byterate;
  Unit31::blockalign = dest.blockalign;
  set_sound_format(dest.channels, dest.rate, dest.bits, kept);
  reset_view();
  Label1->Caption = SoundCaption();
  LoadAndShowTempWAV();
}

void TForm31::save_packed() {
  SaveDialog1->Filter = kWavFilter;
  SaveDialog1->Title = "WAV =>";
  SaveDialog1->FileName = "";
  if (!SaveDialog1->Execute()) return;
  const AnsiString name = AnsiString(sound::with_extension(AnsiString(SaveDialog1->FileName).str(), ".wav"));
  const formats::WaveFormat source =
      formats::make_format(formats::kTagPcm, Unit31::numchan, Unit31::discrfreq, Unit31::bitspersample);
  formats::WaveFormat chosen;
  const bool all = all_codecs();
  if (const std::uint32_t e = chooser(this)->Choose(ui::gr_text(837), all ? nullptr : &source, all ? nullptr : &source, chosen);
      e != 0) {
    // Mended: closing the chooser is the user's cancel, not a codec error: it ends quietly.
    if (e != formats::kCodecCanceled) ShowSndErr(e, "acmFormatChooseA");
    return;
  }
  std::unique_ptr<formats::CodecStream> stream;
  if (const std::uint32_t e = formats::open_codec_stream(source, chosen, stream); e != 0) {
    ShowSndErr(e, "acmStreamOpen");
    return;
  }
  sound::close_work_stream();
  bool written = false;
  std::string why;
  {
    sound::ProgressStrip strip;
    try {
      TFileStream in(sound::work_path("wavedata.tmp"), fmOpenRead | fmShareDenyWrite);
      // Mended: a target that cannot be created is reported, not converted into nothing, and
      // the old file is replaced only by a complete one.
      platform::save_whole_file(name, [&](TFileStream& out) {
        sound::PackedHeader h = sound::packed_wav_header(chosen, std::uint32_t(Unit31::datamlen));
        out.WriteBuffer(h.bytes.data(), int(h.bytes.size()));
        const sound::ConversionResult r = sound::run_conversion(
            *stream,
            [&in](std::uint64_t offset, std::uint8_t* buf, std::size_t n) {
              in.Seek(std::int64_t(offset), soBeginning);
              return std::size_t(std::max(0, in.Read(buf, int(n))));
            },
            0, std::uint64_t(in.GetSize()),
            [&out](const std::uint8_t* buf, std::size_t n) { out.WriteBuffer(buf, int(n)); },
            [&strip](int permille) {
              strip.set(permille, 1000);
              Application->ProcessMessages();
            },
            false);
        if (r.error != 0) ShowSndErr(r.error, "acmStreamConvert");
        sound::patch_packed_sizes(h, std::uint32_t(r.produced));
        out.Seek(0, soBeginning);
        out.WriteBuffer(h.bytes.data(), int(h.bytes.size()));
      });
      written = true;
    } catch (const Exception& e) {
      written = false;
      why = e.Reason;
    }
  }
  if (!written) {
    // Mended: no half-written file stays behind, and the failure is said with its cause.
    sound::open_work_stream();
    stop_saving(why);
    return;
  }
  // Mended: the name becomes the sound's only once its file was written.
  Unit31::curfil = name;
  sound::open_work_stream();
  Label1->Caption = SoundCaption();
}
