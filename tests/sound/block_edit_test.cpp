// Memory mode's edits block by block from the work file into a new one: the bytes the same
// edit gives on the whole sound in memory, and a write that fails is an error.
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "sound/editing/block_edit.h"
#include "sound/editing/effects.h"
#include "sound_fixture.h"

namespace {
using Bytes = std::vector<std::uint8_t>;

// Writes data to the file "in", runs the edit from it into "out" and returns what "out" then
// holds. The names are used again on each call, so both files are truncated when opened; a shorter
// result would otherwise keep the tail of the one before.
Bytes run_in_blocks(const support::TempProgramFolder& folder, const Bytes& data, int chans, int bytes, std::int64_t block,
                    const sound::BlockEdit& edit) {
  {
    // The inner scope closes the stream, and so flushes it, before the file is opened again for
    // reading; otherwise the edit could meet a short file.
    std::ofstream f(folder.file("in"), std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
  }
  const int in = ::open(folder.file("in").c_str(), O_RDONLY);
  const int out = ::open(folder.file("out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  sound::edit_in_blocks(in, out, chans, bytes, block, edit);
  ::close(in);
  ::close(out);
  const std::string got = support::read_file(folder.file("out"));
  return Bytes(got.begin(), got.end());
}

// Blocks of a few frames, so that ranges start, end and mirror across block edges; one channel
// or both, mono and stereo, 8 and 16 bit, a tail of the file that is no whole frame.
TEST(BlockEdit, EditsInBlocksGiveTheBytesOfTheWholeSoundInMemory) {
  struct Row {
    int chans, bytes, selchan;
    std::int64_t ss, sf, block;
  };
  support::TempProgramFolder folder;
  std::mt19937 rng(12);
  const sound::EditProgress none;
  // Row{2, 2, 1, 13, 58, 5} edits channel 1 from frame 13 to frame 58 in blocks of 5, so the range
  // starts and ends inside a block. A block of 100 holds the whole sound, a block of 1 a single
  // frame.
  for (const Row& w : {Row{2, 2, 1, 0, 99, 7}, Row{2, 2, 1, 13, 58, 5}, Row{2, 2, 2, 3, 96, 8}, Row{2, 1, 0, 0, 99, 3},
                       Row{1, 1, 0, 40, 42, 6}, Row{1, 2, 0, 1, 98, 100}, Row{2, 2, 1, 10, 11, 1}}) {
    const std::int64_t frames = 100;
    const int fb = w.chans * w.bytes;
    // Stereo 16 bit gives 401 bytes, one past the last whole frame. With one-byte frames an extra
    // byte would be a frame of its own, so none is added.
    Bytes data(std::size_t(frames * fb + (fb > 1 ? 1 : 0)));
    for (auto& b : data) b = std::uint8_t(rng());
    Bytes clipbytes(std::size_t(60 * fb));
    for (auto& b : clipbytes) b = std::uint8_t(rng());
    const sound::BufferSamples clip(clipbytes.data(), std::int64_t(clipbytes.size()), w.chans, w.bytes);
    sound::EffectRange r;
    r.ss = w.ss;
    r.sf = w.sf;
    r.selchan = w.selchan;
    r.bits = w.bytes * 8;
    sound::PasteParams p;
    p.mode = sound::PasteMode::Mix100;
    p.curchan = w.selchan;
    // The paste takes its place from w.ss alone. The largest is 40, and 40 + 60 is 100, so the
    // clipboard ends within the sound in each row.
    p.curpos = w.ss;
    p.sound_bits = p.clip_bits = w.bytes * 8;
    p.clip_chans = w.chans;
    p.clip_frames = 60;
    struct Kind {
      const char* name;
      std::function<void(sound::BufferSamples&)> whole;
      sound::BlockEdit blocks;
    };
    const Kind kinds[] = {
        {"steady gain", [&](auto& s) { sound::amplify(s, r, 170, 170, none); }, sound::amplify_blocks(r, 170, 170, w.bytes, none)},
        {"fade", [&](auto& s) { sound::amplify(s, r, 20, 300, none); }, sound::amplify_blocks(r, 20, 300, w.bytes, none)},
        {"reverse", [&](auto& s) { sound::reverse(s, r, none); }, sound::reverse_blocks(r, none)},
        {"mix-paste", [&](auto& s) { sound::paste(s, frames, clip, p, none); }, sound::paste_blocks(clip, p, frames, w.bytes, none)},
    };
    for (const Kind& k : kinds) {
      SCOPED_TRACE(testing::Message() << k.name << ": " << w.chans << "x" << w.bytes << " lane " << w.selchan << " " << w.ss
                                      << ".." << w.sf << " blocks of " << w.block);
      ASSERT_TRUE(k.blocks);
      Bytes want = data;
      sound::BufferSamples whole(want.data(), std::int64_t(want.size()), w.chans, w.bytes);
      k.whole(whole);
      // Without this, an edit that changed nothing in either form would pass the comparison below.
      ASSERT_NE(want, data);
      EXPECT_EQ(run_in_blocks(folder, data, w.chans, w.bytes, w.block, k.blocks), want);
    }
  }
}

TEST(BlockEdit, AFullDiskIsAWriteErrorWithItsCause) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  support::TempProgramFolder folder;
  {
    std::ofstream f(folder.file("in"), std::ios::binary);
    f << std::string(4000, 'x');
  }
  const int in = ::open(folder.file("in").c_str(), O_RDONLY);
  const int out = ::open("/dev/full", O_WRONLY);
  std::string why;
  try {
    // The edit leaves the samples alone, so the error has to come from the writing.
    sound::edit_in_blocks(in, out, 2, 2, 100, [](sound::BufferSamples&, sound::BlockSource&) {});
  } catch (const EWriteError& e) {
    why = e.Reason;
  }
  ::close(in);
  ::close(out);
  // This fails too when nothing was thrown, as why is then still empty.
  EXPECT_EQ(why, "No space left on device");
}
}  // namespace
