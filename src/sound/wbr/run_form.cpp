// src/sound/wbr/run_form.cpp: TForm31's program runs: the Run entry, the start and end of a
// run around the interpreter, the error of the line, and hidden runs of RichEdit2.
#include <algorithm>
#include <memory>
#include <optional>

#include "canvas/form1.h"
#include "platform/com_controls.h"
#include "platform/forms.h"
#include "platform/image.h"
#include "platform/menus.h"
#include "platform/rich_edit.h"
#include "platform/scrolling.h"
#include "platform/std_controls.h"
#include "platform/streams.h"
#include "platform/sysutils.h"
#include "sound/form31.h"
#include "sound/store/work_files.h"
#include "sound/wbr/instruments.h"
#include "sound/wbr/interpreter.h"
#include "sound/window_hooks.h"
#include "ui/form12.h"
#include "ui/lg.h"
#include "ui/lg_helpers.h"
#include "ui/own_texts.h"

namespace {

// The note input window shows the line progress of its test play on its own bar while that
// bar is visible.
void mirror_note_input_bar(int position, int max) {
  if (sound::hooks::note_input_progress) sound::hooks::note_input_progress(position, max);
}

class FormHost : public wbr::Host {
public:
  FormHost(TForm31* form, TRichEdit* pane, bool visible, const bool& stop)
      : m_form(form), m_pane(pane), m_visible(visible), m_stop(stop) {}

  int line_count() override { return m_pane->Lines->Count; }
  std::string line(int index) override { return m_pane->Lines->Get(index).str(); }

  void line_starting(int index) override {
    m_form->progressBar2->Position = index;
    mirror_note_input_bar(index, m_form->progressBar2->Max);
    if (m_visible) m_form->Label10->Caption = m_pane->Lines->Get(index);
    Application->ProcessMessages();
  }
  void pump() override { Application->ProcessMessages(); }
  bool stop_requested() override { return m_stop; }
  void warn(int text, int caption) override { Unit1::MsgBoxExcl(ui::gr_text(text), ui::gr_text(caption)); }
  void stop_box(int text, int caption) override { Unit1::MsgBoxStop(ui::gr_text(text), ui::gr_text(caption)); }
  void progress(int permille) override { m_form->progressBar1->Position = permille; }

  void new_sound(const wbr::SoundFormat& s) override {
    Unit31::discrfreq = s.rate;
    Unit31::bitspersample = s.bits;
    Unit31::numchan = s.chans;
    Unit31::curpos = 0;
    Unit31::datalen = s.datalen;
    Unit31::datamlen = s.datamlen;
    Unit31::curfil = "";
    m_form->Label1->Caption = m_form->SoundCaption();
    if (s.chans == 1) Unit31::curchan = Unit31::selchan = 0;
  }

private:
  TForm31* m_form;
  TRichEdit* m_pane;
  bool m_visible;
  const bool& m_stop;
};

// Why a line failed, in the user's language.
AnsiString reason_text(const wbr::Reason& r) {
  static_assert(int(wbr::Why::Count) == 22, "one text row for each reason");
  if (r.why == wbr::Why::None) return AnsiString();
  return ui::own_text(ui::OwnText(int(ui::OwnText::WbrReasons) + int(r.why) - int(wbr::Why::Stopped)), AnsiString(r.arg));
}

// Character position of the start of a line of the pane.
int line_start(TRichEdit* pane, int line) {
  int pos = 0;
  for (int k = 0; k < line && k < pane->Lines->Count; ++k) pos += pane->Lines->Get(k).Length() + 1;
  return pos;
}

}  // namespace

bool TForm31::ProgramRunning() const { return m_running; }

void TForm31::Panel16Click(TObject* Sender) {
  const bool was = Unit31::offtoppb;
  Unit31::offtoppb = true;
  try {
    ScriptLaunch(Sender);
  } catch (...) {
  }
  Unit31::offtoppb = was;
}

void TForm31::ScriptLaunch(TObject*) {
  const bool hidden = Unit31::runother;
  // One run at a time: a hidden run would share the slots and the sound stream. Mended: the Run
  // button's visibility stood for a run going on, so Shift+F5 with the pane hidden did nothing; a
  // flag of its own tells it.
  if (m_running) return;
  m_stop_run = false;
  m_stop_for_exit = false;
  // The program's exit stops a run as Escape does, without the message of a stopped line.
  const auto stop_for_exit = [this] {
    m_stop_run = true;
    m_stop_for_exit = true;
  };
  std::optional<sound::OperationGuard> guard;
  std::optional<platform::Job> hidden_run;   // steered from the window that started it
  if (!hidden) {
    guard.emplace(stop_for_exit);
    if (!guard->active()) return;
    // The run is one edit: its undo point waits beside the old one until the run has written
    // the sound, and a sound that cannot be written puts everything back.
    if (!begin_edit()) return;
  } else {
    hidden_run.emplace(platform::JobInput::Free, stop_for_exit);
  }
  const UndoSettle settle{this};
  m_running = true;
  TRichEdit* pane = hidden ? RichEdit2 : RichEdit1;
  // The run reads the pane line by line while it pumps messages: text typed, pasted or undone
  // meanwhile would change the program under it, so the pane takes no edits until the end.
  const bool was_read_only = pane->ReadOnly;
  pane->ReadOnly = true;
  struct Running {
    TForm31* f;
    TRichEdit* pane;
    bool read_only;
    ~Running() {
      f->m_running = false;
      pane->ReadOnly = read_only;
    }
  } running{this, pane, was_read_only};

  Unit31::usemem = !(Unit1::Form1 && Unit1::Form1->WubraHDDRAM1 && Unit1::Form1->WubraHDDRAM1->Checked);
  Unit31::usememinst = !(Unit1::Form1 && Unit1::Form1->HDDRAM1 && Unit1::Form1->HDDRAM1->Checked);
  if (Panel14->Color == Lg::flagon) {
    Panel14Click(this);
    Application->ProcessMessages();
  }
  wbr::RunState state;
  wbr::FolderInstrumentFiles instrument_files(sound::work_path(""));
  state.files = &instrument_files;
  state.usememinst = Unit31::usememinst;
  state.program_folder = ExtractFilePath(Unit31::wbrscript).str();
  Label10->Caption = "";
  Label11->Caption = "";

  sound::close_work_stream();
  // A run whose sound cannot be written changes nothing: with an undo point pending (a visible
  // run, New sound) everything goes back to it, else the format the run may have changed.
  const musins format_before = sound_format();
  const AnsiString file_before = Unit31::curfil;
  const auto unwritten = [&](const std::string& why) {
    if (m_undo.active) {
      restore_before_edit();
    } else {
      put_sound_format(format_before);
      Unit31::curfil = file_before;
      Label1->Caption = SoundCaption();
    }
    Unit1::MsgBoxStop(sound::work_file_unwritable_text(why), ui::gr_text(1000));
  };
  std::unique_ptr<wbr::SoundTarget> target;
  wbr::MemorySound* memory = nullptr;
  wbr::FileSound* file = nullptr;
  try {
    if (Unit31::usemem) {
      auto m = std::make_unique<wbr::MemorySound>();
      m->memory().LoadFromFile(sound::work_path("wavedata.tmp"));
      memory = m.get();
      target = std::move(m);
    } else {
      // The run writes the file in place: one the clipboard or the undo point shares becomes
      // the sound's own first.
      std::string why;
      bool own = false;
      try {
        hold_undo_data();
        own = sound::own_work_file(&why);
      } catch (const Exception& e) {
        why = e.Reason;
      }
      if (!own) {
        unwritten(why);
        return;
      }
      auto f = std::make_unique<wbr::FileSound>(sound::work_path("wavedata.tmp"), sound::work_path("wavedata.new"));
      file = f.get();
      target = std::move(f);
    }
  } catch (...) {
    return;   // the work file cannot be read: nothing runs and the store stays closed
  }

  if (!hidden) pb2->Visible = true;
  progressBar2->Max = std::max(1, int(pane->Lines->Count));
  progressBar2->Position = 0;
  mirror_note_input_bar(0, progressBar2->Max);
  state.sound.rate = Unit31::discrfreq;
  state.sound.bits = Unit31::bitspersample;
  state.sound.chans = Unit31::numchan;
  state.sound.datalen = Unit31::datalen;
  state.sound.datamlen = Unit31::datamlen;
  const bool run_shown = Panel16->Visible;   // Shift+F5 runs also with the pane hidden
  if (!hidden) Panel16->Visible = false;
  Application->ProcessMessages();
  Label9->Caption = ui::gr_text(833);
  Application->ProcessMessages();

  FormHost host(this, pane, !hidden, m_stop_run);
  const wbr::RunResult result = wbr::run_program(host, *target, state);
  // The instruments' work files go before the sound is written back: on a nearly full disk the
  // room they hold is what the sound needs.
  for (std::size_t k = 0; k < state.insts.size(); ++k) DeleteFile(instrument_files.name(int(k)));
  state.insts.clear();
  // The sound reaches its file: a run that changed nothing (stopped early, say) need not write
  // it back. The file sound's last blocks are written here; one a line failed to write fails
  // here again.
  bool written = true;
  std::string why;
  try {
    if (memory && memory->changed()) {
      const AnsiString fresh = sound::work_path("wavedata.new");
      try {
        {
          TFileStream out(fresh, fmCreate);
          TMemoryStream& m = memory->memory();
          for (std::int64_t done = 0; done < m.GetSize();) {
            const int n = int(std::min<std::int64_t>(m.GetSize() - done, 1 << 30));
            out.WriteBuffer(m.Memory() + done, n);
            done += n;
          }
          out.FlushBuffers();
        }
        put_fresh_work_file(fresh);
      } catch (...) {
        DeleteFile(fresh);
        throw;
      }
    }
    if (file) file->close();
  } catch (const Exception& e) {
    written = false;
    why = e.Reason;
  }
  target.reset();
  // A failed line is said even when the sound could not be written after it: its cause (a full
  // disk, say) is often why.
  if (result.failed && !m_stop_for_exit) {
    try {
      pane->SelStart = line_start(pane, result.line);
      pane->SelLength = 0;
    } catch (...) {
    }
    Unit1::MsgBoxStop(ui::gr_text(830) + IntToStr(result.line + 1) + ": " + reason_text(result.reason), ui::gr_text(831));
  }
  if (!written) unwritten(why);

  // End of the run: a failure in the first group skips the rest of it.
  try {
    progressBar2->Position = int(pane->Lines->Count);
    mirror_note_input_bar(progressBar2->Position, progressBar2->Max);
    Application->ProcessMessages();
    sound::close_work_stream();   // a redraw during the run may have cached the old bytes
    if (!sound::open_work_stream()) throw EFOpenError("Cannot open the work file");
    Label9->Caption = ui::gr_text(832);
    Application->ProcessMessages();
    RichEdit1SelectionChange(this);
  } catch (...) {
  }
  LoadAndShowTempWAV();
  if (!hidden && !Unit31::offtoppb) pb1->Visible = false;
  if (!hidden) {
    Panel16->Visible = run_shown;
    pb2->Visible = false;
  }
  state.stackadr.clear();
  state.labels.clear();
  state.labeladr.clear();
}
