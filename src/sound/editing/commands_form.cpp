// src/sound/editing/commands_form.cpp: TForm31's Commands menu (54): sample value, selection
// commands, Crop, Sound<->Clipboard, Convert format and the three length commands.
#include <algorithm>
#include <cmath>
#include <string>

#include "canvas/form1.h"
#include "platform/edits.h"
#include "platform/std_controls.h"
#include "platform/streams.h"
#include "platform/sysutils.h"
#include "sound/ask.h"
#include "sound/editing/length_kernels.h"
#include "sound/editing/working_stream.h"
#include "sound/form31.h"
#include "sound/store/samples.h"
#include "sound/store/work_files.h"
#include "ui/form12.h"
#include "ui/form13.h"
#include "ui/lg.h"
#include "ui/lg_helpers.h"

namespace {
// Carries out the command menu of the sound editor on state shared through Unit31: format,
// lengths, cursor, selection and clipboard record. commands1Click picks the item and changes the
// selection itself, or passes on to the methods for sample values, conversion and length. Crop,
// conversion and length changes do their file work inside run_edit, and a false result from it
// leaves the selection and cursor alone. Where a file takes the place of the sound, the work
// stream is closed first, then reopened, and set_format brings the globals into line with the new
// data.
AnsiString G(int id) { return ui::gr_text(id); }

// Both lengths come from the frame count, so they cannot disagree: 1000 frames of 16-bit stereo
// give datamlen 1000 and datalen 4000. They are stored in 32 bits, so the byte count must fit
// there too.
void set_format(int rate, int bits, int chans, std::int64_t frames) {
  Unit31::discrfreq = rate;
  Unit31::bitspersample = bits;
  Unit31::numchan = chans;
  Unit31::datamlen = std::int32_t(frames);
  Unit31::datalen = std::int32_t(frames * (bits / 8) * chans);
}

// Channel codes are 0 for the first channel, 1 for both and 2 for the second; a mono sound has
// only code 0. Stereo codes are left as they are.
void mono_channels() {
  if (Unit31::numchan == 1) Unit31::curchan = Unit31::selchan = 0;
}
}  // namespace

// Copies frames a..b of the selection channel into "cropdata.tmp" and puts it in the place of
// the sound. The clipboard keeps its contents and format.
void TForm31::crop_to(std::int64_t a, std::int64_t b, int chan) {
  const bool hadclip = Unit31::wasclip;
  const musins keep = Unit31::waveclip;
  const std::int64_t sa = Unit31::selstart, sb = Unit31::selfinish;
  const int sc = Unit31::selchan;
  // The destructor runs on a normal return and on an exception alike. It also puts the old
  // selection back, so a caller that wants a new one must set it after crop_to.
  struct Back {
    bool hadclip;
    musins keep;
    std::int64_t sa, sb;
    int sc;
    ~Back() {
      Unit31::copytoftmp = false;
      Unit31::wasclip = hadclip;
      Unit31::waveclip = keep;
      Unit31::selstart = sa;
      Unit31::selfinish = sb;
      Unit31::selchan = sc;
      DeleteFile(sound::work_path("cropdata.tmp"));
    }
  } back{hadclip, keep, sa, sb, sc};
  Unit31::selstart = a;
  Unit31::selfinish = b;
  Unit31::selchan = chan;
  // The copy command takes its range and channel from the globals, so they and this flag have to
  // be set before the call.
  Unit31::copytoftmp = true;
  copysnd1Click(this);
  // Taken before Back restores waveclip, because it describes the copy and not the old clipboard.
  // Frames 100..199 in 16-bit stereo must give 100 * 2 * 2 = 400 bytes to count as whole.
  const musins got = Unit31::waveclip;
  // Mended: the sound is replaced only by a whole copy; otherwise it stays as it was.
  if (!sound::work_exists("cropdata.tmp") || got.length != (b - a + 1) * got.numchan * (got.bitspersample / 8))
    throw EWriteError("Cannot write the work file");
  sound::close_work_stream();
  put_fresh_work_file(sound::work_path("cropdata.tmp"));
  sound::open_work_stream();
  // The format is the copy's own: one channel picked from a stereo sound makes the result mono.
  set_format(got.discrfreq, got.bitspersample, got.numchan, got.mlength);
}

void TForm31::commands1Click(TObject*) {
  const sound::OperationGuard guard;
  if (!guard.active()) return;
  const int item = sound::ask_menu(54, Unit31::lastcomi, Unit31::lastcomp);
  // A selection may run backwards, so a..b is its ordered form.
  const std::int64_t a = std::min(Unit31::selstart, Unit31::selfinish);
  const std::int64_t b = std::max(Unit31::selstart, Unit31::selfinish);
  switch (item) {
    case 0: edit_sample_value(); return;
    case 1:
      mono_channels();
      Unit31::selchan = Unit31::curchan;
      Unit31::selstart = 0;
      Unit31::selfinish = Unit31::datamlen - 1;
      Unit31::wassel = true;
      break;
    case 2: {
      mono_channels();
      if (!Unit1::Form1->InputNumbers(int(a), int(b), G(878), G(879), G(880), G(881), G(882))) return;
      std::int64_t x = Form13->SpinEdit1->Value, y = Form13->SpinEdit2->Value;
      // The two numbers may come in either order. In a sound of 1000 frames, 2000 and -5 become
      // 0..999.
      if (x > y) std::swap(x, y);
      x = std::max<std::int64_t>(x, 0);
      y = std::min<std::int64_t>(y, Unit31::datamlen - 1);
      if (x == y) return;
      Unit31::selstart = x;
      Unit31::selfinish = y;
      Unit31::wassel = true;
      break;
    }
    case 3: {
      if (!Unit31::wassel) {
        Unit1::MsgBoxStop(G(1021), G(1000));
        return;
      }
      if (Unit31::numchan == 1) {
        Unit1::MsgBoxStop(G(1022), G(1000));
        return;
      }
      std::int32_t si = 0, sp = Unit31::selchan;
      const int c = sound::ask_menu(69, si, sp);
      if (c < 0) return;
      Unit31::selchan = c;
      break;
    }
    case 4:
    case 5:
      mono_channels();
      Unit31::curchan = Unit31::selchan;
      Panel14->Color = Lg::flagon;
      Unit31::wassel = false;
      // The cursor goes to selfinish: for a selection 100..200, item 4 puts it on 100 and item 5
      // on 200, with the other end kept in selstart.
      Unit31::selstart = item == 4 ? b : a;
      Unit31::selfinish = item == 4 ? a : b;
      Unit31::curpos = Unit31::selfinish;
      CenterCursor();
      break;
    case 6: {
      int n = 1;
      if (!sound::ask_number(Unit31::dividesel, 1041, 1042, 1043, "N:", n)) return;
      Unit31::dividesel = n < 1 ? 1 : n;
      break;
    }
    case 7: {
      mono_channels();
      // Worked out before the crop, which changes numchan. Any code but 1 copies a single channel,
      // and the result then needs code 0.
      const bool stereo_to_mono = Unit31::numchan == 2 && Unit31::selchan != 1;
      if (!run_edit([&] { crop_to(a, b, Unit31::selchan); })) return;
      // Frame a becomes frame 0, so the cursor stays on the same sample: 150 becomes 50 after a
      // crop from 100.
      Unit31::curpos -= a;
      if (stereo_to_mono) Unit31::selchan = Unit31::curchan = 0;
      Unit31::selstart = 0;
      Unit31::selfinish = b - a;
      Unit31::wassel = true;
      break;
    }
    case 8: {
      if (!Unit31::wasclip || !sound::work_exists("waveclip.tmp")) {
        Unit1::MsgBoxStop(G(310), G(311));
        return;
      }
      sound::close_work_stream();
      // The files change places through a third name, and && stops at the first rename that fails.
      // The stream is closed around this and opened again whatever the outcome.
      const bool swapped = RenameFile(sound::work_path("wavedata.tmp"), sound::work_path("waveda.tmp")) &&
                           RenameFile(sound::work_path("waveclip.tmp"), sound::work_path("wavedata.tmp")) &&
                           RenameFile(sound::work_path("waveda.tmp"), sound::work_path("waveclip.tmp"));
      sound::open_work_stream();
      if (!swapped) return;
      musins& c = Unit31::waveclip;
      // c refers to the clipboard record itself, so its old values must be copied before the
      // sound's format overwrites them; set_format then needs that copy.
      const musins old = c;
      c.discrfreq = Unit31::discrfreq;
      c.numchan = Unit31::numchan;
      c.bitspersample = Unit31::bitspersample;
      c.length = Unit31::datalen;
      c.mlength = Unit31::datamlen;
      set_format(old.discrfreq, old.bitspersample, old.numchan, old.mlength);
      Label1->Caption = SoundCaption();
      Unit31::curchan = Unit31::selchan = 0;
      Unit31::curpos = Unit31::selstart = Unit31::selfinish = 0;
      CenterCursor();
      break;
    }
    case 9: convert_format(); return;
    case 10:
    case 11:
    case 12: change_length(item); return;
    default: return;
  }
  LoadAndShowTempWAV();
}

void TForm31::edit_sample_value() {
  // The value is written in place: a file the clipboard shares becomes the sound's own first.
  std::string why;
  if (!sound::open_work_stream_to_write(&why)) {
    Unit1::MsgBoxStop(sound::work_file_unwritable_text(why), G(1000));
    sound::open_work_stream();
    return;
  }
  TStream* f = Unit31::ftmpwav;
  const bool b16 = Unit31::bitspersample == 16;
  const int lo = b16 ? -32768 : -128, hi = b16 ? 32767 : 127;
  const AnsiString l1 = G(b16 ? 1034 : 1032), l2 = G(b16 ? 1035 : 1033);
  const int bytes = Unit31::bitspersample / 8, n = Unit31::numchan;
  const std::int64_t at = Unit31::curpos;
  auto get = [&](int ch) { return GetSndByte(f, n, ch, bytes, 0, at); };
  auto put = [&](int ch, int v) { SetSndByte(f, n, ch, bytes, 0, at, sound::limit_int(v, lo, hi)); };
  // Both old values are read before anything is written, for the way back if the flush fails.
  const int old1 = get(1), old2 = n == 2 ? get(2) : 0;
  if (n == 2 && Unit31::curchan == 1) {
    if (!Unit1::Form1->InputNumbers(old1, old2, G(1031), l1, l2, "L:", "R:")) return;
    put(1, Form13->SpinEdit1->Value);
    put(2, Form13->SpinEdit2->Value);
  } else {
    const int ch = n == 2 && Unit31::curchan == 2 ? 2 : 1;
    if (!Unit1::Form1->InputNumber(get(ch), G(1031), l1, l2, ch == 2 ? "R:" : "L:")) return;
    put(ch, Form13->SpinEdit1->Value);
  }
  // The value reaches the file now, so a failure is said rather than lost when the stream closes.
  try {
    Unit31::ftmpwav->FlushBuffers();
  } catch (const Exception& e) {
    put(1, old1);
    if (n == 2) put(2, old2);
    Unit1::MsgBoxStop(sound::work_file_unwritable_text(e.Reason), G(1000));
  }
  LoadAndShowTempWAV();
}

void TForm31::convert_format() {
  int rate = 0;
  if (!sound::ask_rate(Unit31::discrfreq, rate)) return;
  // The format code has 2 for 16 bits and 1 for stereo, so 16-bit stereo is 3. The answer is taken
  // apart the same way below: 2 means 16-bit mono.
  std::int32_t fsi = 0, fsp = (Unit31::bitspersample == 16 ? 2 : 0) + (Unit31::numchan == 2 ? 1 : 0);
  const int format = sound::ask_menu(45, fsi, fsp);
  if (format < 0) return;
  sound::ConvertParams p;
  p.old_rate = Unit31::discrfreq;
  p.new_rate = rate;
  p.old_chans = Unit31::numchan;
  p.new_chans = format % 2 == 0 ? 1 : 2;
  p.old_bits = Unit31::bitspersample;
  p.new_bits = format < 2 ? 8 : 16;
  if (p.old_chans == 2 && p.new_chans == 1) {
    const int m = sound::ask_menu(52, Unit31::lastconvi, Unit31::lastconvp);
    if (m < 0) return;
    // Menu items count from 0 but the enum starts with None, so item 0 becomes First.
    p.to_mono = sound::StereoToMono(m + 1);
  }
  if (p.old_bits != p.new_bits) {
    const int m = sound::ask_menu(56, Unit31::lastconv2i, Unit31::lastconv2p);
    if (m < 0) return;
    p.normalize = m == 1;
  }
  // One undo point, before the conversion: undo gives back the sound as it was.
  const std::int64_t frames = sound::converted_frames(Unit31::datamlen, p.old_rate, p.new_rate);
  const AnsiString built = sound::work_path("wavez.tmp");
  const bool done = run_edit([&] {
    // Deletes the built file however the edit ends, also when the conversion throws.
    struct Gone {
      AnsiString name;
      ~Gone() { DeleteFile(name); }
    } gone{built};
    {
      sound::ProgressStrip strip;
      const sound::EditProgress progress = sound::strip_progress(strip);
      if (!Unit31::wasloaded) sound::open_work_stream();
      if (!Unit31::ftmpwav) throw EReadError("Cannot read the work file");
      // The inner block closes this file before it is handed over as the work file.
      TFileStream out(built, fmCreate);
      const sound::StreamSamples src(*Unit31::ftmpwav, p.old_chans, p.old_bits / 8);
      sound::convert_format(src, frames, p, [&](const std::uint8_t* bytes, std::size_t n) { out.WriteBuffer(bytes, int(n)); },
                            progress);
      out.FlushBuffers();
    }
    sound::close_work_stream();
    put_fresh_work_file(built);
    sound::open_work_stream();
    set_format(p.new_rate, p.new_bits, p.new_chans, frames);
  });
  if (!done) return;
  // Old positions count frames at the old rate, so they are dropped.
  Unit31::curchan = Unit31::selchan = 0;
  Unit31::curpos = Unit31::selstart = Unit31::selfinish = 0;
  CenterCursor();
  Label1->Caption = SoundCaption();
  LoadAndShowTempWAV();
}

void TForm31::change_length(int item) {
  const std::int64_t l0 = Unit31::datamlen;
  std::int64_t n = 0;
  int v = 0;
  if (item == 12) {
    if (!sound::ask_number(Unit31::oldtranspose, 1038, 1039, 1040, "N:", v)) return;
    Unit31::oldtranspose = v;
    // v counts hundredths, so 150 passes 1.5 to getnewlen; the result scales the present length.
    n = std::int64_t(std::floor((long double)getnewlen(v / 100.0, 1, 1) * l0));
  } else {
    std::int32_t si = 0, sp = 0;
    const int how = sound::ask_menu(48, si, sp);
    if (how < 0) return;
    if (how == 0) {
      if (!sound::ask_number(int(l0), 859, 860, 861, G(889), v)) return;
      n = v;
    } else {
      // Frames to milliseconds: 22050 frames at 44100 give 500, and the line below turns 500 back
      // into 22050. The max keeps a zero rate from dividing.
      const int start = int(std::floor((long double)l0 / std::max(1, Unit31::discrfreq) * 1000));
      if (!sound::ask_number(start, 859, 860, 862, G(890), v)) return;
      n = std::int64_t(std::floor((long double)v / 1000 * Unit31::discrfreq));
    }
  }
  // Mended: a length below one frame is refused; nothing changes.
  if (n < 1) return;
  // Item 10 only cuts or pads; the others stretch or squeeze the sound to n frames.
  const bool resample = item != 10;
  const std::int64_t sa = Unit31::selstart, sb = Unit31::selfinish;
  const int sc = Unit31::selchan;
  const bool changed = run_edit([&] {
    // Shrinking resamples first and then cuts the tail. Growing pads first, so that the in-place
    // resampling has n frames to write into.
    if (resample && n <= l0) {
      sound::ProgressStrip strip;
      const sound::EditProgress progress = sound::strip_progress(strip);
      sound::on_working_stream(this, [&](auto& s) { sound::resample_in_place(s, l0, n, progress); });
    }
    if (l0 < n) {
      const int frame = Unit31::bitspersample / 8 * Unit31::numchan;
      // Silence is 128 in 8-bit data, which is stored unsigned, and 0 in 16-bit data.
      std::vector<std::uint8_t> silence(0x20000, Unit31::bitspersample == 8 ? 128 : 0);
      {
        sound::ProgressStrip strip;
        const std::int64_t total = (n - l0) * frame;
        // The silence is written in place: the undo point keeps the sound from before it, which
        // a failure puts back.
        hold_undo_data();
        std::string why;
        if (!sound::open_work_stream_to_write(&why)) throw EWriteError("Cannot write the work file", why);
        Unit31::ftmpwav->Seek(0, soEnd);
        for (std::int64_t done = 0; done < total;) {
          const int k = int(std::min<std::int64_t>(total - done, std::int64_t(silence.size())));
          Unit31::ftmpwav->WriteBuffer(silence.data(), k);
          done += k;
          strip.set(done, total);
        }
        Unit31::ftmpwav->FlushBuffers();
      }
      set_format(Unit31::discrfreq, Unit31::bitspersample, Unit31::numchan, n);
      if (resample) {
        sound::ProgressStrip strip;
        const sound::EditProgress progress = sound::strip_progress(strip);
        sound::on_working_stream(this, [&](auto& s) { sound::resample_in_place(s, l0, n, progress); });
      }
    } else {
      // Code 1 keeps both channels of a stereo sound. An unchanged length comes here too.
      crop_to(0, n - 1, 1);
    }
  });
  if (!changed) return;
  Unit31::wassel = true;
  // n is at least 1 here, so the bounds are in order. A selection 100..900 cut to 500 frames
  // becomes 100..499.
  Unit31::selstart = std::clamp<std::int64_t>(sa, 0, n - 1);
  Unit31::selfinish = std::clamp<std::int64_t>(sb, 0, n - 1);
  Unit31::selchan = sc;
  LoadAndShowTempWAV();
}
