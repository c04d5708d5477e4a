// src/sound/files/bank_browser.cpp: TForm31's SF2 and DLS bank Open and the sound bank browser:
// the sample list, Play and Load through "~empinst.wav", the WAV and INS extractions.
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "canvas/controls/write_failure.h"
#include "platform/dialogs.h"
#include "platform/base/file_replace.h"
#include "platform/forms.h"
#include "platform/image.h"
#include "platform/std_controls.h"
#include "platform/streams.h"
#include "platform/sysutils.h"
#include "sound/ask.h"
#include "sound/files/sound_formats.h"
#include "sound/form31.h"
#include "sound/store/work_files.h"
#include "sound/files/bank_kernel.h"
#include "sound/files/unit31_banks.h"
#include "ui/form12.h"
#include "ui/lg.h"
#include "ui/lg_menu.h"
#include "ui/own_texts.h"

namespace {

using banks::BankKind;

// The bank file, open for reading from the header check until the browser ends.
class BankFile {
public:
  // The size is taken once from the opened stream and serves as the bound for later reads. m_size
  // is initialised from m_file, so m_file has to stay declared first.
  explicit BankFile(const AnsiString& name) : m_file(name, fmOpenRead), m_size(std::uint64_t(m_file.GetSize())) {}
  std::uint64_t size() const { return m_size; }
  // The returned function holds a pointer to this object, not a copy of the stream, so the
  // BankFile must outlive every reader and must not be moved while one is in use.
  banks::ReadAt reader() {
    return [this](std::uint64_t offset, std::uint8_t* buf, std::size_t n) {
      // Testing offset first keeps m_size - offset from wrapping below zero. With a size of 100,
      // offset 90 and n 20 are refused because only 10 bytes remain. The last test protects the
      // int cast used by Read.
      if (offset > m_size || n > m_size - offset || n > std::size_t(std::numeric_limits<int>::max())) return false;
      m_file.Seek(std::int64_t(offset), soBeginning);
      return m_file.Read(buf, int(n)) == int(n);
    };
  }

private:
  TFileStream m_file;
  std::uint64_t m_size;
};

// What the browser's actions share. The bank is held by reference and belongs to open_bank, whose
// local outlives the menu loop.
struct Browser {
  TForm31* form;
  BankKind kind;
  BankFile& bank;
};

void hide_strip() {
  if (!Unit31::offtoppb) Form31->pb1->Visible = false;
}

// Writes a file anew through body, replacing an old one only when complete; on any failure
// the old file stays whole and the program's message names the file. false then.
bool write_file(const AnsiString& name, const std::function<void(TFileStream&)>& body) {
  // Only exceptions derived from Exception turn into the message and false; others pass on to the
  // caller.
  try {
    platform::save_whole_file(name, body);
    return true;
  } catch (const Exception&) {
  }
  Unit1::MsgBoxStop(ui::gr_text(825) + ":\n" + name, ui::gr_text(800));
  return false;
}

// A read that the bank reader refuses with false is written as silence by write_sample_wav; an
// Exception raised in the body ends in write_file's message and false.
bool write_sample(Browser& b, const dlsinst& s, const AnsiString& name) {
  return write_file(name, [&](TFileStream& out) {
    banks::write_sample_wav(b.kind, s, b.bank.reader(), b.bank.size(),
                            [&out](const std::uint8_t* data, std::size_t n) { out.WriteBuffer(data, int(n)); });
  });
}

bool write_ins(const dlsinst& s, const AnsiString& name, const AnsiString& wav_name) {
  const banks::LoopRange r = banks::loop_range(s);
  const std::string text = sound::write_ins(wav_name.str(), true, r.first, r.last);
  return write_file(name, [&text](TFileStream& out) { out.WriteBuffer(text.data(), int(text.size())); });
}

// The sample becomes the editor's current sound through the Open routine's preset mode.
void hand_over(Browser& b, const dlsinst& s) {
  // The temporary WAV exists only for the length of the Open call. Both the normal and the
  // throwing path reset preopn and delete the file, since a preset left on would be seen by the
  // next Open.
  const AnsiString work = sound::work_path("~empinst.wav");
  if (!write_sample(b, s, work)) return;
  Unit31::preopn = true;
  Unit31::preopnfil = work;
  try {
    b.form->Panel5Click(b.form);
  } catch (...) {
    Unit31::preopn = false;
    DeleteFile(work);
    throw;
  }
  Unit31::preopn = false;
  DeleteFile(work);
}

void play(Browser& b, const dlsinst& s) {
  hand_over(b, s);
  Unit31::wassel = false;
  Unit31::selstart = Unit31::selfinish = 0;
  // The flag is lowered and pending messages are handled before it is raised again below, so a
  // running playback is not simply carried over into the new one.
  if (Unit31::playstatus) {
    Unit31::playstatus = false;
    Application->ProcessMessages();
  }
  Unit31::playstatus = true;
  Unit31::curpos = 0;
  Unit31::playloop = 0;
  b.form->StartPlaying();
}

void load(Browser& b, const dlsinst& s) {
  hand_over(b, s);
  banks::LoopRange sel;
  // Runs after hand_over, so that datamlen belongs to the sample just opened. A sample without a
  // loop (start -1, length 0) gives -2..-1, which clamps to 0..0 and counts as no selection; the
  // cursor position is then used for both ends.
  if (banks::load_selection(s, Unit31::datamlen, sel)) {
    Unit31::selstart = sel.first;
    Unit31::selfinish = sel.last;
    Unit31::selchan = Unit31::numchan == 2 ? 1 : 0;
    Unit31::wassel = true;
  } else {
    Unit31::wassel = false;
    Unit31::selstart = Unit31::selfinish = Unit31::curpos;
  }
  hide_strip();
  b.form->LoadAndShowTempWAV();
}

// The save dialog with its filter, title and proposed name; the confirmed name or empty.
AnsiString ask_save(TForm31* form, const char* filter, const char* title, const AnsiString& proposed) {
  TSaveDialog* d = form->SaveDialog1;
  d->Filter = filter;
  d->Title = title;
  d->FileName = proposed;
  if (!d->Execute()) return AnsiString();
  return d->FileName;
}

// Compares in upper case, so "a.Wav" stays as it is, while "a" becomes "a.wav" and "a.mp3" becomes
// "a.mp3.wav". The result therefore ends in a four-character extension, which extract_ins relies
// on.
AnsiString with_ext(const AnsiString& name, const char* upper, const char* lower) {
  return ExtractFileExt(name).UpperCase() == upper ? name : name + lower;
}

void extract_wav(Browser& b, std::size_t index) {
  const dlsinst& s = Unit31::dlsinsts[index];
  const AnsiString name = ask_save(b.form, "WAV|*.wav;*.WAV", "WAV =>", AnsiString(banks::base_name(0, index, s)) + ".wav");
  if (name.IsEmpty()) return;
  write_sample(b, s, with_ext(name, ".WAV", ".wav"));
}

void extract_ins(Browser& b, std::size_t index) {
  const dlsinst& s = Unit31::dlsinsts[index];
  const AnsiString name = ask_save(b.form, "INS|*.ins;*.INS", "INS+WAV =>", AnsiString(banks::base_name(0, index, s)) + ".ins");
  if (name.IsEmpty()) return;
  const AnsiString p = with_ext(name, ".INS", ".ins");
  // Cuts the four characters of ".ins" that with_ext guarantees, so both files share one stem. The
  // WAV is written first, and no INS file is made if that fails.
  const AnsiString stem = p.SubString(1, p.Length() - 4);
  const AnsiString wav = stem + ".wav";
  if (!write_sample(b, s, wav)) return;
  write_ins(s, stem + ".ins", ExtractFileName(wav));
}

void extract_all(Browser& b, bool ins) {
  const int format = sound::ask_menu(61, Unit31::lastfori, Unit31::lastforp);
  if (format < 0) return;
  const AnsiString chosen = ins ? ask_save(b.form, "INS|*.ins;*.INS", "INS+WAV =>", AnsiString())
                                : ask_save(b.form, "WAV|*.wav;*.WAV", "WAV =>", AnsiString());
  if (chosen.IsEmpty()) return;
  // Only the folder of the chosen name is used; the file names come from base_name in the chosen
  // format. The loop below ends at the first failed write and leaves the files already written in
  // place.
  const AnsiString folder = ExtractFilePath(chosen);
  sound::ProgressStrip strip;
  const std::size_t n = Unit31::dlsinsts.size();
  for (std::size_t i = 0; i < n; ++i) {
    strip.set(std::int64_t(i), std::int64_t(n));
    const dlsinst& s = Unit31::dlsinsts[i];
    const AnsiString base = banks::base_name(format, i, s);
    if (!write_sample(b, s, folder + base + ".wav")) return;
    if (ins && !write_ins(s, folder + base + ".ins", base + ".wav")) return;
  }
}

// The table is sorted and cleaned before the menu is filled, so that menu row i and dlsinsts[i]
// are the same sample. The order must not change while the loop runs.
void browse(Browser& b, int menu) {
  banks::finish_table(Unit31::dlsinsts, b.kind == BankKind::Sf2);
  Lg::menn.clear();
  for (std::size_t i = 0; i < Unit31::dlsinsts.size(); ++i)
    Lg::menn.push_back(AnsiString(banks::list_text(i, Unit31::dlsinsts[i])));
  for (;;) {
    std::int32_t si = 0, sp = 0;
    // The remembered position may come from a longer bank. With 40 + 5 = 45 and a table of 30
    // samples the test fails and the list opens at the top.
    if (std::int64_t(Unit31::lastdlsp) + Unit31::lastdlsi < std::int64_t(Unit31::dlsinsts.size())) {
      si = Unit31::lastdlsi;
      sp = Unit31::lastdlsp;
    }
    const int chosen = sound::ask_menu(menu, si, sp);
    // A cancelled menu or a row outside the table ends the browser; the remembered position is
    // stored only after a valid choice.
    if (chosen < 0 || std::size_t(chosen) >= Unit31::dlsinsts.size()) {
      hide_strip();
      return;
    }
    Unit31::lastdlsi = si;
    Unit31::lastdlsp = sp;
    const auto index = std::size_t(chosen);
    const int action = sound::ask_menu(60, Unit31::lastdls1i, Unit31::lastdls1p);
    switch (action) {
      case 0: play(b, Unit31::dlsinsts[index]); break;
      // Load is the one action that leaves the browser; the others, and a cancelled action menu,
      // return to the sample list.
      case 1: load(b, Unit31::dlsinsts[index]); return;
      case 2: extract_wav(b, index); break;
      case 3: extract_all(b, false); break;
      case 4: extract_ins(b, index); break;
      case 5: extract_all(b, true); break;
      default: break;
    }
  }
}

void open_bank(TForm31* form, BankKind kind) {
  const bool sf2 = kind == BankKind::Sf2;
  TOpenDialog* d = form->OpenDialog1;
  d->Filter = sf2 ? "SF2|*.sf2;*.SF2" : "DLS|*.dls;*.DLS";
  d->Title = sf2 ? "<= SF2" : "<= DLS";
  d->FileName = "";
  if (!d->Execute()) return;
  const AnsiString name = d->FileName;
  Unit31::dlsinsts.clear();
  Unit31::curfil = "";
  form->Label1->Caption = Unit31::curfil;
  Application->ProcessMessages();
  // Mended: a refused bank took the place of the undo point and left the file line empty; it
  // now changes nothing.
  std::optional<BankFile> bank;
  banks::BankStatus st = banks::BankStatus::Ok;
  try {
    bank.emplace(name);
    // Opening happens inside the try block, so a file that cannot be opened is reported like one
    // that cannot be read. The optional itself is declared outside, because browse still reads
    // samples through it.
    st = sf2 ? banks::read_sf2(bank->reader(), bank->size(), Unit31::dlsinsts)
             : banks::read_dls(bank->reader(), bank->size(), Unit31::dlsinsts);
  } catch (const Exception& e) {   // a bank that cannot be opened or read is the user's file, not a fault
    // Drops rows that were read before the exception, so that no half-filled table remains.
    Unit31::dlsinsts.clear();
    canvas::report_read_failure(name, e.Reason);
    form->restore_before_edit();
    return;
  }
  if (st != banks::BankStatus::Ok) {
    const bool riff = st == banks::BankStatus::NoRiff;
    const int text = sf2 ? (riff ? 989 : 990) : (riff ? 973 : 974);
    Unit1::MsgBoxStop(ui::gr_text(text), ui::gr_text(800));
    form->restore_before_edit();
    return;
  }
  // Mended: a damaged bank whose lists give nothing is said, not shown as an empty list.
  if (Unit31::dlsinsts.empty()) {
    Unit1::MsgBoxStop(ui::own_text(ui::OwnText::BankHoldsNoSample), ui::gr_text(800));
    form->restore_before_edit();
    return;
  }
  Browser b{form, kind, *bank};
  browse(b, sf2 ? 65 : 59);
}

}  // namespace

void TForm31::OpenSF2() { open_bank(this, BankKind::Sf2); }

void TForm31::OpenDLS() { open_bank(this, BankKind::Dls); }

AnsiString TForm31::GetNormFilename(const AnsiString& s) { return AnsiString(banks::clean_name(s.str())); }
