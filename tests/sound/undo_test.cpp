// The one-level undo: exchanges sound, clipboard, format and name, so a second undo redoes; a
// failed copy keeps the previous undo point whole.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

#include "canvas/form1.h"
#include "platform/menus.h"
#include "sound/editing/block_edit.h"
#include "sound/editing/working_stream.h"
#include "sound/files/sound_formats.h"
#include "sound/store/work_files.h"
#include "sound_fixture.h"
#include "platform/sysutils.h"
#include "support/temp_files.h"

namespace {
using sound_test::SoundWindow;

// A new clipboard file, as the program's copies make it: an undo point may share the old one.
void write_clip(const std::vector<std::uint8_t>& bytes, int rate) {
  DeleteFile(sound::work_path("waveclip.tmp"));
  TFileStream f(sound::work_path("waveclip.tmp"), fmCreate);
  f.WriteBuffer(bytes.data(), int(bytes.size()));
  Unit31::waveclip.discrfreq = rate;
  Unit31::waveclip.bitspersample = 8;
  Unit31::waveclip.numchan = 1;
  Unit31::waveclip.length = Unit31::waveclip.mlength = int(bytes.size());
  Unit31::wasclip = true;
}

TEST_F(SoundWindow, TwoUndosRestoreSoundClipboardFormatAndName) {
  make_sound({1, 2, 3, 4}, 1, 8, 8000);
  Unit31::curfil = "a.wav";
  write_clip({9, 9}, 8000);
  Form31->WriteUndo();
  // the change: another sound, clipboard and name
  make_sound({5, 6, 7, 8, 9, 10}, 2, 8, 22050);
  Unit31::curfil = "b.wav";
  write_clip({7}, 11025);

  Form31->DoUndo();
  EXPECT_EQ(work_file("wavedata.tmp"), std::string("\x01\x02\x03\x04"));
  EXPECT_EQ(work_file("waveclip.tmp"), std::string("\x09\x09"));
  EXPECT_EQ(Unit31::discrfreq, 8000);
  EXPECT_EQ(Unit31::numchan, 1);
  EXPECT_EQ(Unit31::datamlen, 4);
  EXPECT_EQ(Unit31::waveclip.discrfreq, 8000);
  EXPECT_EQ(AnsiString(Unit31::curfil), "a.wav");
  EXPECT_EQ(AnsiString(Form31->Label1->Caption), "a.wav (Mono 8000 Hz 8 bit)");
  EXPECT_TRUE(Unit31::wasloaded);
  EXPECT_EQ(Form31->GetSndByte(Unit31::ftmpwav, 1, 1, 1, 0, 3), 4 - 128);

  Form31->DoUndo();
  EXPECT_EQ(work_file("wavedata.tmp"), std::string("\x05\x06\x07\x08\x09\x0a"));
  EXPECT_EQ(work_file("waveclip.tmp"), std::string("\x07"));
  EXPECT_EQ(Unit31::discrfreq, 22050);
  EXPECT_EQ(Unit31::numchan, 2);
  EXPECT_EQ(Unit31::datamlen, 3);
  EXPECT_EQ(Unit31::waveclip.discrfreq, 11025);
  EXPECT_EQ(AnsiString(Unit31::curfil), "b.wav");
  EXPECT_FALSE(std::filesystem::exists(folder.file("wavedato.tmp")));
}

TEST_F(SoundWindow, UndoAfterACopyKeepsTheNewClipboardAndRestoresOnlyTheSound) {
  make_sound({1, 2}, 1, 8, 8000);
  Form31->WriteUndo();
  EXPECT_FALSE(std::filesystem::exists(folder.file("undoclip.tmp")));
  make_sound({3, 4}, 1, 8, 8000);
  write_clip({5}, 8000);
  Form31->DoUndo();
  EXPECT_EQ(work_file("wavedata.tmp"), std::string("\x01\x02"));
  EXPECT_EQ(work_file("waveclip.tmp"), std::string("\x05"));
  EXPECT_EQ(Unit31::waveclip.mlength, 1);
}

TEST_F(SoundWindow, AFailedCopyKeepsTheOldUndoPointWhole) {
  make_sound({1, 2}, 1, 8, 8000);
  Unit31::curfil = "old.wav";
  write_clip({3}, 8000);
  Form31->WriteUndo();
  make_sound({4, 5, 6, 7}, 2, 8, 44100);
  Unit31::curfil = "new.wav";
  write_clip({8, 8}, 44100);
  // the clipboard copy cannot be made: a folder stands where it would be written
  std::filesystem::create_directory(folder.file("undoclip.new"));
  Form31->WriteUndo();
  std::filesystem::remove(folder.file("undoclip.new"));
  EXPECT_TRUE(Unit31::wasloaded);
  EXPECT_EQ(Unit31::waveundo.discrfreq, 8000);
  EXPECT_EQ(work_file("undodata.tmp"), std::string("\x01\x02"));
  EXPECT_EQ(work_file("undoclip.tmp"), std::string("\x03"));
  Form31->DoUndo();
  EXPECT_EQ(work_file("wavedata.tmp"), std::string("\x01\x02"));
  EXPECT_EQ(Unit31::discrfreq, 8000);
  EXPECT_EQ(Unit31::datamlen, 2);
  EXPECT_EQ(AnsiString(Unit31::curfil), "old.wav");
  EXPECT_EQ(work_file("waveclip.tmp"), std::string("\x03"));
}

// The undo point shares the clipboard's file instead of copying it: what writes the clipboard
// or the sound afterwards leaves the point's clipboard as it was. An open into the clipboard
// (which makes a point of its own first), and the exchange of sound and clipboard followed by a
// sample value set in place (neither makes a point).
TEST_F(SoundWindow, TheUndoPointsClipboardOutlivesWhatWritesTheClipboardAfterIt) {
  for (const bool open_into_clipboard : {true, false}) {
    SCOPED_TRACE(open_into_clipboard);
    make_sound({1, 2, 3}, 1, 8, 8000);
    write_clip({9, 9}, 8000);
    if (open_into_clipboard) {
      const auto h = sound::pcm_wav_header(1, 8000, 8, 1);
      std::vector<std::uint8_t> wav(h.begin(), h.end());
      wav.push_back(0x44);
      support::write_file(folder.file("one.wav"), wav);
      answer_row(1);
      answer_file(folder.file("one.wav"));
      Form31->Panel5Click(Form31);
      ASSERT_EQ(work_file("waveclip.tmp"), "\x44");
    } else {
      Form31->WriteUndo();
      answer_row(8);   // exchange sound and clipboard
      Form31->commands1Click(Form31);
      ASSERT_EQ(current_bytes(), (std::vector<std::uint8_t>{9, 9}));
      Unit31::curpos = 0;
      Unit31::curchan = 0;
      answer_row(0);   // set the sample value
      answer_number(50);
      Form31->commands1Click(Form31);
      ASSERT_EQ(current_bytes(), (std::vector<std::uint8_t>{178, 9}));
    }
    Form31->DoUndo();
    EXPECT_EQ(work_file("waveclip.tmp"), "\x09\x09");
  }
}

// When the sound cannot get a file of its own (a full disk, or a pipe put at the name of its copy,
// never opened), nothing writes the shared file and the refusal is said: the sound shared with
// the undo point's clipboard after the exchange, or with the clipboard after a copy of the whole
// sound.
TEST_F(SoundWindow, TheSharedClipboardStaysWhenTheSoundCannotGetAFileOfItsOwn) {
  for (const auto& [whole_copy, pipe] :
       {std::pair{false, false}, std::pair{false, true}, std::pair{true, false}, std::pair{true, true}}) {
    SCOPED_TRACE(testing::Message() << whole_copy << (pipe ? ", a pipe" : ", a full disk"));
    make_sound({1, 2, 3}, 1, 8, 8000);
    write_clip({9, 9}, 8000);
    if (whole_copy) {
      Unit31::selstart = 0;
      Unit31::selfinish = 2;
      Form31->copysnd1Click(Form31);
    } else {
      Form31->WriteUndo();
    }
    const std::string own = sound::work_path("wavedata.new").ToUtf8();
    std::unique_ptr<support::NamedPipe> fifo;
    if (pipe) fifo = std::make_unique<support::NamedPipe>(own);
    else ASSERT_EQ(::symlink("/dev/full", own.c_str()), 0);   // the copy's writes find no room
    if (!whole_copy) {
      answer_row(8);   // exchange sound and clipboard
      Form31->commands1Click(Form31);
    }
    const std::vector<std::uint8_t> before = whole_copy ? std::vector<std::uint8_t>{1, 2, 3} : std::vector<std::uint8_t>{9, 9};
    ASSERT_EQ(current_bytes(), before);
    Unit31::curpos = 0;
    Unit31::curchan = 0;
    answer_row(0);   // set the sample value
    AnsiString seen;
    answer_message(&seen);
    const auto edit = [] { Form31->commands1Click(Form31); };
    if (fifo) EXPECT_FALSE(fifo->opened_by(edit));
    else edit();
    ::unlink(own.c_str());
    EXPECT_EQ(seen, sound::work_file_unwritable_text(pipe ? "Not a regular file" : "No space left on device"));
    EXPECT_EQ(answers.remaining(), 0);   // the value was never asked
    EXPECT_TRUE(Unit31::wasloaded);
    EXPECT_EQ(current_bytes(), before);
    if (whole_copy) {
      EXPECT_EQ(work_file("waveclip.tmp"), "\x01\x02\x03");
    } else {
      Form31->DoUndo();
      EXPECT_EQ(work_file("waveclip.tmp"), "\x09\x09");
    }
  }
}

// A copy of the whole sound and an undo point share the sound's file instead of writing a second
// one; what then writes the sound (in place or anew) leaves the clipboard and the undo point as
// they were: undo gives back the sound to the byte, and redo the edit.
TEST_F(SoundWindow, ACopyOrUndoPointSharingTheSoundsFileOutlivesWhatWritesTheSound) {
  enum class Writer { SampleValue, FileModeSilence, Lengthen, OpenWav, Echo };
  struct Case {
    Writer writer;
    std::vector<std::uint8_t> after;
  };
  const auto h = sound::pcm_wav_header(1, 8000, 8, 2);
  std::vector<std::uint8_t> wav(h.begin(), h.end());
  wav.push_back(0x44);   // not insert: GCC 12 warns falsely of a copy out of bounds
  wav.push_back(0x45);
  support::write_file(folder.file("two.wav"), wav);
  const std::vector<std::uint8_t> sound = {129, 130, 131, 132};
  for (const bool by_copy : {true, false})
    for (const Case& c : {Case{Writer::SampleValue, {129, 178, 131, 132}}, Case{Writer::FileModeSilence, {129, 128, 131, 132}},
                          Case{Writer::Lengthen, {129, 130, 131, 132, 128, 128}}, Case{Writer::OpenWav, {0x44, 0x45}},
                          Case{Writer::Echo, {129, 131, 133, 135}}}) {
      SCOPED_TRACE(testing::Message() << (by_copy ? "copy " : "undo point ") << int(c.writer));
      make_sound(sound, 1, 8, 8000);
      write_clip({9}, 8000);
      Unit31::selstart = 0;
      Unit31::selfinish = 3;
      Unit31::selchan = 0;
      Unit31::wassel = true;
      if (by_copy) Form31->copysnd1Click(Form31);
      else Form31->WriteUndo();
      struct stat st {};
      ASSERT_EQ(::stat(folder.file(by_copy ? "waveclip.tmp" : "undodata.tmp").c_str(), &st), 0);
      EXPECT_EQ(st.st_nlink, 2u);   // one file with two names
      Unit31::curpos = 1;
      Unit31::curchan = 0;
      switch (c.writer) {
        case Writer::SampleValue:   // makes no undo point of its own
          answer_row(0);
          answer_number(50);
          Form31->commands1Click(Form31);
          break;
        case Writer::FileModeSilence:
          Unit1::Form1->WubraHDDRAM1->Checked = true;
          Unit31::selstart = Unit31::selfinish = 1;
          answer_row(1);   // silence in place of the selection
          Form31->delsnd1Click(Form31);
          Unit1::Form1->WubraHDDRAM1->Checked = false;
          break;
        case Writer::Lengthen:
          answer_row(10);   // length
          answer_row(0);    // in frames
          answer_number(6);
          Form31->commands1Click(Form31);
          break;
        case Writer::OpenWav:
          answer_row(0);
          answer_file(folder.file("two.wav"));
          Form31->Panel5Click(Form31);
          break;
        case Writer::Echo:
          if (!by_copy) continue;   // pastes the clipboard
          answer_row(2);   // mix-paste (100 %)
          Form31->pastesnd1Click(Form31);
          break;
      }
      EXPECT_EQ(answers.remaining(), 0);
      EXPECT_EQ(current_bytes(), c.after);
      const std::string clip = by_copy ? std::string(sound.begin(), sound.end()) : std::string("\x09");
      EXPECT_EQ(work_file("waveclip.tmp"), clip);
      if (by_copy && c.writer == Writer::SampleValue) continue;   // no undo point of the copy's
      Form31->DoUndo();
      EXPECT_EQ(current_bytes(), sound);
      EXPECT_EQ(work_file("waveclip.tmp"), clip);
      Form31->DoUndo();
      EXPECT_EQ(current_bytes(), c.after);
    }
}

TEST_F(SoundWindow, MemoryAndFileModeEditTheSameBytes) {
  for (bool memory : {true, false}) {
    SCOPED_TRACE(memory);
    make_sound({128, 128, 128}, 1, 8, 8000);
    TMemoryStream* mems = nullptr;
    TStream* cmns = nullptr;
    Unit1::Form1->WubraHDDRAM1->Checked = !memory;
    Form31->PrepareUsemem(mems, cmns);
    ASSERT_NE(cmns, nullptr);
    EXPECT_EQ(mems != nullptr, Unit31::usemem);
    EXPECT_FALSE(Unit31::usemem && Unit31::wasloaded);
    Form31->SetSndByte(cmns, 1, 1, 1, 0, 1, 5);
    Form31->DoneUsemem(mems, cmns);
    EXPECT_TRUE(Unit31::wasloaded);
    EXPECT_EQ(work_file("wavedata.tmp"), std::string("\x80\x85\x80"));
  }
  Unit1::Form1->WubraHDDRAM1->Checked = false;
}
// An edit's undo point (WriteUndoBeforeEdit: in memory mode the sound's own file becomes it as
// the result replaces it) holds the sound and clipboard from before the edit however the edit
// ends: written, its result not writable, or the command ended before it ran; the clipboard
// changed between the point and the edit (a cut) is restored too.
TEST_F(SoundWindow, AnEditsUndoPointHoldsTheStateBeforeItHoweverTheEditEnds) {
  enum class End { Written, ResultNotWritable, NoEdit };
  struct Case {
    bool memory;
    End end;
    bool blocks;   // memory mode's edit block by block (EditInBlocks)
  };
  for (const Case c : {Case{true, End::Written, false}, Case{false, End::Written, false}, Case{true, End::ResultNotWritable, false},
                       Case{true, End::NoEdit, false}, Case{false, End::NoEdit, false}, Case{true, End::Written, true},
                       Case{true, End::ResultNotWritable, true}}) {
    SCOPED_TRACE(testing::Message() << c.memory << " " << int(c.end) << " " << c.blocks);
    make_sound({1, 2, 3}, 1, 8, 8000);
    Unit31::curfil = "before.wav";
    write_clip({9}, 8000);
    Unit1::Form1->WubraHDDRAM1->Checked = !c.memory;
    {
      const TForm31::UndoSettle settle{Form31};
      Form31->WriteUndoBeforeEdit();
      write_clip({7, 7}, 11025);
      Unit31::curfil = "after.wav";
      if (c.end != End::NoEdit) {
        if (c.end == End::ResultNotWritable) std::filesystem::create_directory(folder.file("wavedata.new"));
        if (c.blocks) {
          bool thrown = false;
          try {
            EXPECT_TRUE(Form31->EditInBlocks(1, [](sound::BufferSamples& b, sound::BlockSource&) { b.set(1, 1, 5); }));
          } catch (const Exception&) {
            thrown = true;
          }
          EXPECT_EQ(thrown, c.end == End::ResultNotWritable);
          std::filesystem::remove(folder.file("wavedata.new"));
        }
      }
      if (c.end != End::NoEdit && !c.blocks) {
        TMemoryStream* mems = nullptr;
        TStream* cmns = nullptr;
        Form31->PrepareUsemem(mems, cmns);
        ASSERT_NE(cmns, nullptr);
        Form31->SetSndByte(cmns, 1, 1, 1, 0, 1, 5);
        bool thrown = false;
        try {
          Form31->DoneUsemem(mems, cmns);
        } catch (const Exception&) {
          thrown = true;
        }
        EXPECT_EQ(thrown, c.end == End::ResultNotWritable);
        std::filesystem::remove(folder.file("wavedata.new"));
      }
    }
    EXPECT_TRUE(Unit31::wasloaded);
    EXPECT_EQ(work_file("wavedata.tmp"), std::string(c.end == End::Written ? "\x01\x85\x03" : "\x01\x02\x03"));
    EXPECT_FALSE(std::filesystem::exists(folder.file("undodata.new")));
    EXPECT_FALSE(std::filesystem::exists(folder.file("undoclip.new")));
    Form31->DoUndo();
    EXPECT_EQ(work_file("wavedata.tmp"), std::string("\x01\x02\x03"));
    EXPECT_EQ(work_file("waveclip.tmp"), std::string("\x09"));
    EXPECT_EQ(Unit31::waveclip.discrfreq, 8000);
    EXPECT_EQ(AnsiString(Unit31::curfil), "before.wav");
  }
  Unit1::Form1->WubraHDDRAM1->Checked = false;
}

// A file mode edit whose writes fail once the sound has a file of its own (as the stream's cache
// gives blocks back during the edit, or as its last changes reach the file at the end) changes
// nothing: the half-written sound goes, the undo point stays, and the refusal says why.
TEST_F(SoundWindow, AFileModeEditWhoseWritesFailLeavesTheSoundAndTheUndoPoint) {
  const int bytes = 4 << 20;   // more than the stream's cache holds
  const std::vector<std::uint8_t> older(std::size_t(bytes), 10), sound(std::size_t(bytes), 20);
  Unit1::Form1->WubraHDDRAM1->Checked = true;
  for (const bool during : {true, false}) {
    SCOPED_TRACE(during ? "during the edit" : "at its end");
    make_sound(older, 1, 8, 8000);
    Form31->WriteUndo();
    make_sound(sound, 1, 8, 8000);
    AnsiString seen;
    answer_message(&seen);
    std::unique_ptr<support::FileSizeLimit> limit;
    {
      const sound_test::CrashTrapWatch watch;
      EXPECT_FALSE(Form31->run_edit([&] {
        sound::on_working_stream(Form31, [&](auto& s) {
          limit = std::make_unique<support::FileSizeLimit>(4096);   // the sound has its own file by now
          for (std::int64_t f = during ? 0 : bytes - 1; f < bytes; ++f) s.set(1, f, 5);
        });
      }));
      limit.reset();
    }
    EXPECT_EQ(seen, sound::work_file_unwritable_text(std::strerror(EFBIG)));
    EXPECT_TRUE(Unit31::wasloaded);
    EXPECT_EQ(current_bytes(), sound);
    Form31->DoUndo();
    EXPECT_EQ(current_bytes(), older);
  }
  Unit1::Form1->WubraHDDRAM1->Checked = false;
}
}  // namespace
