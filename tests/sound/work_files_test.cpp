// The work files of the sound editor that a run killed during a long edit leaves behind go when
// the editor next takes its work files, and at exit; files of the user beside them stay.
#include <filesystem>
#include <fstream>

#include "sound_fixture.h"

namespace {
using sound_test::SoundWindow;

TEST_F(SoundWindow, TakingTheWorkFilesRemovesWhatAnEarlierRunLeftAndNothingElse) {
  const char* const left[] = {"wavedata.tmp", "waveclip.tmp", "undodata.tmp",  "undoclip.tmp",  "wavedata.new",
                              "waveclip.new", "undodata.new", "undoclip.new",  "wavedato.tmp",  "waveclio.tmp",
                              "waveda.tmp",   "cropdata.tmp", "wavez.tmp",     "~tst.wav",      "~empinst.wav",
                              "~camrec.wav",  "~ttswav.tmp",  "wavedata0.tmp", "wavedata17.tmp", "wavedata65535.tmp"};
  // Names only near those of the work files: the user's own, never made by the program.
  const char* const mine[] = {"wavedata65536.tmp", "wavedata017.tmp", "wavedata-1.tmp", "wavedatax.tmp", "wavedata.tmp.wav",
                              "Wavedata.tmp",      "wavez.TMP",       "undodata.new~",  "~tst.wav.txt",  "song.wav"};
  for (const bool at_exit : {false, true}) {
    SCOPED_TRACE(at_exit ? "at exit" : "at the next start");
    sound::release_work_files();
    for (const char* n : left) std::ofstream(folder.file(n)) << "left behind";
    for (const char* n : mine) std::ofstream(folder.file(n)) << "the user's";
    if (at_exit) sound::release_work_files();
    else ASSERT_TRUE(sound::lock_work_files());
    for (const char* n : left) EXPECT_FALSE(std::filesystem::exists(folder.file(n))) << n;
    for (const char* n : mine) EXPECT_EQ(support::read_file(folder.file(n)), "the user's") << n;
  }
}

}  // namespace
