// The sound editor window in a fresh program folder, with the store's globals at their start
// values, and helpers that make a sound of given frames.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/create_forms.h"
#include "platform/keyboard.h"
#include "platform/modal_script.h"
#include "platform/rich_edit.h"
#include "platform/std_controls.h"
#include "platform/streams.h"
#include "platform/sysutils.h"
#include "platform/timer.h"
#include "sound/editing/edit_kernels.h"
#include "sound/form31.h"
#include "sound/store/work_files.h"
#include "support/program_folder_guard.h"
#include "ui/form12.h"
#include "ui/form13.h"
#include "ui/lg.h"
#include "ui/unit9.h"
#include "platform/edits.h"

namespace sound_test {

// Runs an edit on a byte buffer and on a memory stream holding the same bytes: both results
// must match (memory and file mode give the same sound); the buffer's result is returned.
template <class Edit>
std::vector<std::uint8_t> both_ways(const std::vector<std::uint8_t>& in, int chans, int bytes, Edit edit) {
  std::vector<std::uint8_t> buf = in;
  sound::BufferSamples b(buf.data(), std::int64_t(buf.size()), chans, bytes);
  edit(b);
  TMemoryStream m;
  m.WriteBuffer(in.data(), int(in.size()));
  sound::StreamSamples s(m, chans, bytes);
  edit(s);
  EXPECT_EQ(std::vector<std::uint8_t>(m.Memory(), m.Memory() + m.GetSize()), buf);
  return buf;
}

inline void reset_store() {
  sound::release_work_files();
  Unit31::numchan = 1;
  Unit31::discrfreq = 44100;
  Unit31::bitspersample = 8;
  Unit31::datalen = Unit31::datamlen = 0;
  Unit31::curfil = "";
  Unit31::curfilundo = "";
  Unit31::wasclip = false;
  Unit31::waveclip = musins();
  Unit31::waveundo = musins();
  Unit31::waveclipundo = musins();
  Unit31::curpos = Unit31::curstart = 0;
  Unit31::zoom1 = Unit31::zoom2 = 1;
  Unit31::selstart = Unit31::selfinish = 0;
  Unit31::wassel = false;
  Unit31::curchan = Unit31::selchan = 0;
  Unit31::dividesel = 1;
  Unit31::firstshow = true;
  Unit31::offtoppb = false;
}

// While it lives, an exception that escapes a handler into the event loop (what the crash trap
// receives) fails the test.
class CrashTrapWatch {
public:
  CrashTrapWatch() : m_saved(Application->OnException) {
    Application->OnException = [](TObject*, Exception* e) { ADD_FAILURE() << "the crash trap got: " << e->Message.ToUtf8(); };
  }
  ~CrashTrapWatch() { Application->OnException = m_saved; }
  CrashTrapWatch(const CrashTrapWatch&) = delete;
  CrashTrapWatch& operator=(const CrashTrapWatch&) = delete;

private:
  TExceptionEvent m_saved;
};

class SoundWindow : public testing::Test {
protected:
  void SetUp() override {
    app::create_forms();
    Lg::CurLang = Lg2::CurLang = 1;
    reset_store();
    Form31->Panel14->Color = clWhite;
    Form31->Panel28->Color = clWhite;
    Form31->RichEdit1->Visible = false;
    Form31->Panel18->Visible = false;
    Form31->Timer1->Enabled = false;
    platform::clear_held_keys();
  }
  void TearDown() override {
    platform::clear_held_keys();
    Form31->Timer1->Enabled = false;
    reset_store();
  }

  // Makes the current sound from raw bytes, as an open would, and opens the stream.
  void make_sound(const std::vector<std::uint8_t>& bytes, int chans, int bits, int rate) {
    sound::close_work_stream();
    ASSERT_TRUE(sound::lock_work_files());   // first: taking it clears what an earlier run left
    {
      DeleteFile(sound::work_path("wavedata.tmp"));   // a new file, as the program's opens make it
      TFileStream f(sound::work_path("wavedata.tmp"), fmCreate);
      if (!bytes.empty()) f.WriteBuffer(bytes.data(), int(bytes.size()));
    }
    Unit31::numchan = chans;
    Unit31::bitspersample = bits;
    Unit31::discrfreq = rate;
    Unit31::datalen = int(bytes.size());
    Unit31::datamlen = Unit31::datalen / (bits / 8 * chans);
    Unit31::firstshow = false;
    ASSERT_TRUE(sound::open_work_stream());
  }

  // Scripted answers of the next modal windows.
  static void answer_row(int row, int result = mrOk) {
    platform::ModalAnswer a;
    a.result = result;
    a.action = [row] {
      Unit9::L.si = 0;
      Unit9::L.sp = row;
    };
    platform::queue_modal_answer(a);
  }
  static void answer_file(const std::string& path) {
    platform::ModalAnswer a;
    a.result = 1;
    a.file_name = path;
    platform::queue_modal_answer(a);
  }
  static void answer_number(int value, int result = mrOk) {
    platform::ModalAnswer a;
    a.result = result;
    a.action = [value] { Form13->SpinEdit1->Value = value; };
    platform::queue_modal_answer(a);
  }
  static void answer_numbers(int first, int second) {
    platform::ModalAnswer a;
    a.result = mrOk;
    a.action = [first, second] {
      Form13->SpinEdit1->Value = first;
      Form13->SpinEdit2->Value = second;
    };
    platform::queue_modal_answer(a);
  }
  // The next message box is closed; its text goes to *seen.
  static void answer_message(AnsiString* seen) {
    platform::ModalAnswer a;
    a.result = 1;
    a.action = [seen] { *seen = Form12->Label1->Caption; };
    platform::queue_modal_answer(a);
  }
  // The sound as the file holds it, once the stream's cached changes are written.
  std::vector<std::uint8_t> current_bytes() {
    if (Unit31::wasloaded && Unit31::ftmpwav) Unit31::ftmpwav->FlushBuffers();
    const std::string s = work_file("wavedata.tmp");
    return std::vector<std::uint8_t>(s.begin(), s.end());
  }

  std::string work_file(const char* name) { return support::read_file(folder.file(name)); }

  support::TempProgramFolder folder;
  support::ModalAnswersGuard answers;
};

}  // namespace sound_test
