// Every edit of the sound editor's menus in memory and file mode, on a disk that fills up and with
// a result that cannot take the work file's place: the sound, the clipboard and the undo point
// stay as they were, the refusal names the cause, and nothing reaches the crash trap.
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "canvas/form1.h"
#include "platform/menus.h"
#include "sound/files/sound_formats.h"
#include "sound/window_hooks.h"
#include "sound_fixture.h"
#include "support/temp_files.h"
#include "ui/form7.h"

namespace {
using sound_test::CrashTrapWatch;
using sound_test::SoundWindow;
using Bytes = std::vector<std::uint8_t>;

// How the writes fail.
enum class Failure {
  SmallDisk,   // the program folder is a tmpfs with a few kilobytes left: ENOSPC
  SizeLimit,   // no file of the process grows past a few kilobytes (needs no rights): EFBIG
  NoReplace,   // the rename of an edit's result over the sound's file is refused
};
const char* name(Failure f) {
  return f == Failure::SmallDisk ? "small disk" : f == Failure::SizeLimit ? "size limit" : "no replace";
}

// Mounts made by this thread stay its own (a mount namespace of its own, nothing propagated), so
// a tmpfs of a test is seen nowhere else and cannot outlive the process. false where the system
// does not let the test mount (not root): the failures that need no rights still run there.
bool own_mounts() {
  static const bool ok = ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
  return ok;
}

// A tmpfs of 2 MiB over the program folder while it lives; fill() leaves a few kilobytes of it.
class SmallDisk {
public:
  explicit SmallDisk(const std::string& folder) : m_folder(folder) {
    m_mounted = own_mounts() && ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=2m") == 0;
  }
  ~SmallDisk() {
    if (m_mounted) ::umount2(m_folder.c_str(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;
  bool mounted() const { return m_mounted; }
  void fill() {
    struct statvfs v {};
    ASSERT_EQ(::statvfs(m_folder.c_str(), &v), 0);
    const off_t free_bytes = off_t(v.f_bavail) * off_t(v.f_frsize);
    const int fd = ::open((m_folder + "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(::posix_fallocate(fd, 0, free_bytes - kLeft), 0);
    ::close(fd);
  }
  void empty() { ::unlink((m_folder + "filler").c_str()); }

private:
  static constexpr off_t kLeft = 8192;
  std::string m_folder;
  bool m_mounted = false;
};

// 16-bit stereo frames of a pattern no edit leaves as it is.
Bytes pattern(int frames) {
  Bytes b;
  for (int i = 0; i < frames; ++i)
    for (int ch = 0; ch < 2; ++ch) {
      const auto v = std::uint16_t(std::int16_t((i * 37 + ch * 5000) % 20000 - 10000));
      b.push_back(std::uint8_t(v));
      b.push_back(std::uint8_t(v >> 8));
    }
  return b;
}

class SoundFullDisk : public SoundWindow {
protected:
  static constexpr int kFrames = 32768;   // 128 KiB, far more than the disk has left

  void TearDown() override {
    Unit1::Form1->WubraHDDRAM1->Checked = false;
    Unit1::Form1->HDDRAM1->Checked = false;
    sound::refuse_replace_for_test(nullptr);
    sound::hooks::choose_source_path = m_choose_path;
    sound::hooks::source_path_point = m_path_point;
    SoundWindow::TearDown();
  }
  // The path window's hooks, which the test answers itself.
  decltype(sound::hooks::choose_source_path) m_choose_path = sound::hooks::choose_source_path;
  decltype(sound::hooks::source_path_point) m_path_point = sound::hooks::source_path_point;
  static void answer_force(int value) {
    platform::queue_modal_answer({mrOk, [value] { Unit7::cur = value; }, {}, 0});
  }
  static void select_all() {
    Unit31::selstart = 0;
    Unit31::selfinish = kFrames - 1;
    Unit31::selchan = Unit31::curchan = 1;
    Unit31::wassel = true;
  }
  // A clipboard of its own, as an open into it makes one.
  void write_clip(const Bytes& bytes) {
    support::write_file(folder.file("waveclip.tmp"), bytes);
    Unit31::waveclip = musins();
    Unit31::waveclip.discrfreq = 8000;
    Unit31::waveclip.bitspersample = 8;
    Unit31::waveclip.numchan = 1;
    Unit31::waveclip.length = Unit31::waveclip.mlength = int(bytes.size());
    Unit31::waveclip.loopend = Unit31::waveclip.mlength - 1;
    Unit31::wasclip = true;
  }
};

// An edit: its answers to the questions it asks, and the command.
struct Row {
  const char* name;
  std::function<void()> answers;
  std::function<void()> command;
  // The refusal, with the system's words for the cause.
  std::function<AnsiString(const std::string&)> said = [](const std::string& why) {
    return sound::work_file_unwritable_text(why);
  };
  bool fails_by_rename = true;   // a refused rename over the sound's file fails it too
};

TEST_F(SoundFullDisk, AFailedEditLeavesSoundClipboardAndUndoPointAsTheyWereAndSaysWhy) {
  sound::hooks::choose_source_path = [](int, int) { return true; };
  sound::hooks::source_path_point = [](std::int64_t k, double& x, double& y) {
    x = double(k % 100);
    y = 500;
  };
  const auto effects = [] { Form31->effects1Click(Form31); };
  const auto commands = [] { Form31->commands1Click(Form31); };
  const auto middle = [] {
    Unit31::selstart = 100;
    Unit31::selfinish = 199;
  };
  // A WAV file as large as the sound, written before the disk fills.
  const std::string source = folder.file("in.wav");
  const auto open = [source](int item) {
    return [source, item] {
      const Bytes data = pattern(kFrames);
      const auto header = sound::pcm_wav_header(2, 22050, 16, std::uint32_t(data.size()));
      std::ofstream out(source, std::ios::binary);
      out.write(reinterpret_cast<const char*>(header.data()), std::streamsize(header.size()));
      out.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
      answer_row(item);
      answer_file(source);
    };
  };
  const auto open_command = [] { Form31->Panel5Click(Form31); };
  const Row rows[] = {
      {"amplify", [] { answer_row(0); answer_numbers(50, 200); }, effects},
      {"cut DC", [] { answer_row(1); answer_row(2); }, effects},
      {"noise cut", [] { answer_row(2); answer_number(10); answer_force(1); }, effects},
      {"random paste", [] { answer_row(3); answer_force(2); answer_row(1); }, effects},
      {"echo paste",
       [] {
         answer_row(4);
         answer_force(2);
         answer_row(1);
         answer_number(0);
         answer_force(50);
         answer_row(2);
       },
       effects},
      {"math", [] { answer_row(5); answer_row(3); }, effects},
      {"reverse", [] { answer_row(6); }, effects},
      {"movement", [] { answer_row(7); }, effects},
      // a part of the sound, so that the clipboard the cut makes differs from the one before
      {"cut", [] { Unit31::selstart = 100; answer_row(1); }, [] { Form31->cutsnd1Click(Form31); }},
      // the whole sound again: the clipboard's file is the sound's already
      {"cut whole", [] { answer_row(1); }, [] { Form31->cutsnd1Click(Form31); }},
      {"delete", [&] { middle(); answer_row(0); }, [] { Form31->delsnd1Click(Form31); }},
      {"silence", [&] { middle(); answer_row(1); }, [] { Form31->delsnd1Click(Form31); }},
      {"paste", [] { Unit31::curpos = 100; answer_row(0); }, [] { Form31->pastesnd1Click(Form31); }},
      {"mix-paste", [] { Unit31::curpos = 100; answer_row(2); }, [] { Form31->pastesnd1Click(Form31); }},
      {"crop", [] { Unit31::selstart = 100; answer_row(7); }, commands},
      {"convert", [] { answer_row(9); answer_row(3); answer_row(3); }, commands},
      {"lengthen", [] { answer_row(10); answer_row(0); answer_number(kFrames + 5000); }, commands},
      {"shorten", [] { answer_row(10); answer_row(0); answer_number(kFrames - 5000); }, commands},
      {"resample", [] { answer_row(11); answer_row(0); answer_number(kFrames * 2); }, commands},
      {"transpose", [] { answer_row(12); answer_number(1200); }, commands},
      // refused before its value is asked
      {"sample value", [] { Unit31::curchan = 0; answer_row(0); }, commands},
      {"program run", [] { Form31->RichEdit1->Text = "N 22050,16,2,30000"; }, [] { Form31->Panel16Click(Form31); }},
      {"new sound",
       [] {
         answer_row(3);   // 44100 Hz
         answer_row(3);   // stereo, 16 bits
         answer_row(0);   // a length in frames
         answer_number(30000);
       },
       [] { Form31->nfile1Click(Form31); }},
      {"open WAV", open(0), open_command},
      {"open WAV into the clipboard", open(1), open_command,
       [](const std::string& why) { return sound::clip_file_unwritable_text(why); }, false},
      // not an edit: the sound stays, and neither of the two files may be left
      {"save INS+WAV", [this] { answer_row(3); answer_file(folder.file("song.wav")); },
       [] { Form31->Panel6Click(Form31); },
       [](const std::string& why) { return ui::gr_text(825) + ": " + AnsiString(why); }, false},
  };
  std::vector<Failure> failures = {Failure::SizeLimit, Failure::NoReplace};
  if (SmallDisk(folder.path()).mounted()) failures.insert(failures.begin(), Failure::SmallDisk);
  const Bytes original = pattern(kFrames), first_clip = {1, 2, 3, 4, 5};
  for (const Failure failure : failures)
    for (const bool file_mode : {false, true})
      for (const Row& r : rows) {
        if (failure == Failure::NoReplace && !r.fails_by_rename) continue;
        SCOPED_TRACE(testing::Message() << name(failure) << (file_mode ? ", file mode, " : ", memory mode, ") << r.name);
        sound::release_work_files();
        SmallDisk disk(failure == Failure::SmallDisk ? folder.path() : std::string());
        Unit1::Form1->WubraHDDRAM1->Checked = file_mode;
        Unit1::Form1->HDDRAM1->Checked = file_mode;
        // The state of the issue: a sound amplified (its undo point the sound before) and copied
        // whole (the clipboard shares its file).
        make_sound(original, 2, 16, 22050);
        write_clip(first_clip);
        Unit31::curfil = "before.wav";
        select_all();
        answer_row(0);
        answer_numbers(150, 150);
        Form31->effects1Click(Form31);
        Form31->copysnd1Click(Form31);
        const Bytes amplified = current_bytes();
        ASSERT_NE(amplified, original);
        ASSERT_EQ(work_file("waveclip.tmp"), std::string(amplified.begin(), amplified.end()));
        const musins clip = Unit31::waveclip;
        Unit31::curpos = 0;

        AnsiString seen;
        r.answers();
        answer_message(&seen);
        std::string why;
        {
          const CrashTrapWatch watch;
          std::unique_ptr<support::FileSizeLimit> limit;
          switch (failure) {
            case Failure::SmallDisk:
              disk.fill();
              why = std::strerror(ENOSPC);
              break;
            case Failure::SizeLimit:
              limit = std::make_unique<support::FileSizeLimit>(8192);
              why = std::strerror(EFBIG);
              break;
            case Failure::NoReplace:
              sound::refuse_replace_for_test([](const AnsiString& from, const AnsiString& to) {
                return to == sound::work_path("wavedata.tmp") && from != sound::work_path("undodata.new");
              });
              why = std::strerror(EIO);
              break;
          }
          EXPECT_NO_THROW(r.command());
          limit.reset();
          disk.empty();
          sound::refuse_replace_for_test(nullptr);
        }
        EXPECT_EQ(seen, r.said(why));
        EXPECT_EQ(answers.remaining(), 0);
        // The sound, shown, as it was.
        EXPECT_TRUE(Unit31::wasloaded);
        EXPECT_EQ(current_bytes(), amplified);
        EXPECT_EQ(Unit31::numchan, 2);
        EXPECT_EQ(Unit31::bitspersample, 16);
        EXPECT_EQ(Unit31::discrfreq, 22050);
        EXPECT_EQ(Unit31::datamlen, kFrames);
        EXPECT_EQ(AnsiString(Unit31::curfil), "before.wav");
        // The clipboard as it was.
        EXPECT_TRUE(Unit31::wasclip);
        EXPECT_EQ(Unit31::waveclip.mlength, clip.mlength);
        EXPECT_EQ(Unit31::waveclip.numchan, clip.numchan);
        EXPECT_EQ(work_file("waveclip.tmp"), std::string(amplified.begin(), amplified.end()));
        for (const char* side : {"wavedata.new", "waveclip.new", "undodata.new", "undoclip.new", "cropdata.tmp", "wavez.tmp"})
          EXPECT_FALSE(std::filesystem::exists(folder.file(side))) << side;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
          if (entry.path().filename().string().find("song") != std::string::npos) {
            ADD_FAILURE() << "left behind: " << entry.path();
            std::filesystem::remove(entry.path());
          }
        // The undo point as it was: the sound and the clipboard from before the Amplify.
        Form31->DoUndo();
        EXPECT_EQ(current_bytes(), original);
        EXPECT_EQ(work_file("waveclip.tmp"), std::string(first_clip.begin(), first_clip.end()));
        EXPECT_EQ(Unit31::waveclip.discrfreq, 8000);
        sound::release_work_files();
      }
}

// A pipe put at the name of an edit's result while the editor runs: the in-place edit (memory
// mode's, block by block) refuses it at once and says why, never opening it (its open waited for
// a reader for good); the sound stays as it was, and the edit runs once the name is free again.
TEST_F(SoundFullDisk, APipeAtTheResultsNameIsRefusedAtOnce) {
  const Bytes original = pattern(kFrames);
  make_sound(original, 2, 16, 22050);
  select_all();
  const CrashTrapWatch watch;
  const support::NamedPipe pipe(folder.file("wavedata.new"));
  ASSERT_TRUE(pipe.ok());
  AnsiString seen;
  answer_row(6);   // reverse
  answer_message(&seen);
  EXPECT_FALSE(pipe.opened_by([] { Form31->effects1Click(Form31); }));
  EXPECT_EQ(answers.remaining(), 0);
  EXPECT_EQ(seen, sound::work_file_unwritable_text("Not a regular file"));
  EXPECT_TRUE(Unit31::wasloaded);
  EXPECT_EQ(current_bytes(), original);

  std::filesystem::remove(pipe.path());
  answer_row(6);
  Form31->effects1Click(Form31);
  Bytes reversed;
  for (int i = kFrames - 1; i >= 0; --i) reversed.insert(reversed.end(), original.begin() + 4 * i, original.begin() + 4 * i + 4);
  EXPECT_EQ(current_bytes(), reversed);
}

// A program whose instruments fill the disk: the line whose instrument found no room fails with
// the system's words, and the sound the lines before it made is kept, as the instruments' files
// give their room back before the sound is written. Needs a disk of the test's own.
TEST_F(SoundFullDisk, AProgramThatFillsTheDiskNamesItsLineAndKeepsTheSoundOfTheLinesBefore) {
  if (!own_mounts()) GTEST_SKIP() << "a tmpfs of the test's own needs the right to mount";
  for (const bool file_mode : {false, true}) {
    SCOPED_TRACE(file_mode ? "file mode" : "memory mode");
    sound::release_work_files();
    SmallDisk disk(folder.path());   // 2 MiB: room for one of the two instruments
    ASSERT_TRUE(disk.mounted());
    Unit1::Form1->WubraHDDRAM1->Checked = file_mode;
    Unit1::Form1->HDDRAM1->Checked = file_mode;
    make_sound(pattern(100), 2, 16, 22050);
    Form31->RichEdit1->Text = "N 8000,8,1,10S\r\nLN 1,8000,8,1,1,1100000\r\nLN 2,8000,8,1,1,1100000\r\nN 8000,8,1,1";
    AnsiString seen;
    answer_message(&seen);
    {
      const CrashTrapWatch watch;
      Form31->Panel16Click(Form31);
    }
    EXPECT_EQ(seen.str(), "Error at line 3: " + std::string(std::strerror(ENOSPC)));
    EXPECT_EQ(answers.remaining(), 0);
    EXPECT_EQ(Form31->RichEdit1->CaretPos().y, 2);
    EXPECT_EQ(Unit31::discrfreq, 8000);
    EXPECT_EQ(current_bytes(), Bytes(80000, 0x80));
    for (const char* slot : {"wavedata0.tmp", "wavedata1.tmp"}) EXPECT_FALSE(std::filesystem::exists(folder.file(slot))) << slot;
    sound::release_work_files();
  }
}

}  // namespace
