// Sound files: the WAV chunk walk and header, the sound array text, INS files, and Open and
// Save on the real window with sox as an independent reader of what Save writes.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <fstream>
#include <iterator>

#include "platform/clipboard.h"
#include "sound/files/sound_formats.h"
#include "sound_fixture.h"
#include "support/shared_blocks.h"
#include "support/temp_files.h"

namespace {
using sound_test::SoundWindow;
using Bytes = std::vector<std::uint8_t>;

// RIFF numbers are little-endian: the lowest byte goes first, whatever the byte order of the
// machine.
void put32(Bytes& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(v >> (8 * i)));
}
void put16(Bytes& b, std::uint16_t v) {
  b.push_back(std::uint8_t(v));
  b.push_back(std::uint8_t(v >> 8));
}
// Writes exactly four characters without a terminating zero, so t must hold at least four.
void tag(Bytes& b, const char* t) {
  for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(t[i]));   // not insert: GCC 12 warns falsely of an overflow
}

// A RIFF WAVE file: a "fmt " of the given fields (fmt_size bytes, and a zero pad byte when that
// is odd), optional extra chunks before the data, and the data.
Bytes wav(int tag_value, int chans, int rate, int bits, const Bytes& data, const Bytes& extra = {},
          std::uint32_t fmt_size = 16) {
  Bytes b;
  tag(b, "RIFF");
  // The RIFF size stays 0; files built here still walk as Ok, so the walk does not depend on this
  // field.
  put32(b, 0);
  tag(b, "WAVE");
  tag(b, "fmt ");
  put32(b, fmt_size);
  Bytes f;
  put16(f, std::uint16_t(tag_value));
  put16(f, std::uint16_t(chans));
  put32(f, std::uint32_t(rate));
  // Bytes per second, for example 44100 * 2 * 16 / 8 = 176400. The block align below is the same
  // without the rate, and comes to 0 for mono 4 bit.
  put32(f, std::uint32_t(rate * chans * bits / 8));
  put16(f, std::uint16_t(chans * bits / 8));
  put16(f, std::uint16_t(bits));
  // A size below 16 cuts fields off the end: 14 loses the bit depth. A larger one appends zeros,
  // as with the 20 bytes of the packed format further down.
  f.resize(fmt_size, 0);
  // The pad byte goes into the file but not into fmt_size, as RIFF chunks start on even offsets
  // while their stated size leaves the padding out.
  if (fmt_size & 1) f.push_back(0);
  b.insert(b.end(), f.begin(), f.end());
  b.insert(b.end(), extra.begin(), extra.end());
  tag(b, "data");
  put32(b, std::uint32_t(data.size()));
  b.insert(b.end(), data.begin(), data.end());
  return b;
}

// The chunk takes 34 bytes in the file: 8 of header, 25 of contents and the pad. A walk that
// forgot the pad would look for the next chunk one byte too early.
Bytes list_chunk_25() {
  Bytes e;
  tag(e, "LIST");
  put32(e, 25);
  for (int i = 0; i < 25; ++i) e.push_back(std::uint8_t('a' + i));
  e.push_back(0);   // pad byte
  return e;
}

// The first channel rises and the second falls, so swapped channels or shifted bytes show up. From
// frame 1593 on the first value passes 32767 and wraps in the cast; the expected bytes come from
// this same function and wrap alike.
Bytes frames_16_stereo(int n) {
  Bytes d;
  for (int i = 0; i < n; ++i) {
    put16(d, std::uint16_t(std::int16_t(i * 30 - 15000)));
    put16(d, std::uint16_t(std::int16_t(-i * 7)));
  }
  return d;
}

// The stream is a temporary that closes at the end of the statement, so the whole file is written
// before the next line opens it. An existing file is replaced.
void write_bytes(const std::string& path, const Bytes& b) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

TEST(WavWalk, ChunksPadsAndRefusals) {
  const Bytes data = {1, 2, 3, 4};
  sound::WavLayout w;
  ASSERT_EQ(sound::walk_wav(wav(1, 2, 44100, 16, data, list_chunk_25()), w), sound::WavStatus::Ok);
  EXPECT_TRUE(w.has_data);
  // The data starts after 12 bytes of RIFF and WAVE, 24 of the format chunk, 34 of the LIST chunk
  // and 8 of the data chunk's own header: 78.
  EXPECT_EQ(w.data_offset, 44u + 34u);
  EXPECT_EQ(w.data_size, 4u);
  EXPECT_EQ(w.fmt.channels, 2);
  // A chunk of size 0 ends the walk: the status is Ok, yet the data chunk behind it is not found.
  // Callers therefore have to look at has_data as well as at the status.
  Bytes zero;
  tag(zero, "junk");
  put32(zero, 0);
  ASSERT_EQ(sound::walk_wav(wav(1, 1, 8000, 8, data, zero), w), sound::WavStatus::Ok);
  EXPECT_FALSE(w.has_data);
  Bytes cut = wav(1, 1, 8000, 8, Bytes(100, 1));
  // 144 bytes less 60 leave 84, of which 44 are headers. The size is cut to the 40 bytes present
  // instead of the file being refused.
  cut.resize(cut.size() - 60);   // the data chunk claims more than the file holds
  ASSERT_EQ(sound::walk_wav(cut, w), sound::WavStatus::Ok);
  EXPECT_EQ(w.data_size, 40u);
  struct Row { Bytes file; sound::WavStatus want; };
  Bytes no_riff = wav(1, 1, 8000, 8, data);
  no_riff[0] = 'X';
  Bytes no_wave = wav(1, 1, 8000, 8, data);
  no_wave[8] = 'X';
  Bytes fmt_past_end = wav(1, 1, 8000, 8, data);
  // The format chunk's contents start at byte 20 and need 16 bytes, so a file of 30 ends inside
  // them.
  fmt_past_end.resize(30);
  Bytes truncated = wav(1, 1, 8000, 8, data);
  truncated.resize(40);   // inside the header of "data"
  Bytes no_data = wav(1, 1, 8000, 8, data);
  no_data.resize(36);     // "fmt " and nothing after it
  Bytes huge_fmt = wav(1, 1, 8000, 8, data);
  // Bytes 16 to 19 hold the format chunk's size; all ones make it 4294967295.
  std::fill(huge_fmt.begin() + 16, huge_fmt.begin() + 20, 0xFF);
  Bytes list_past_end = wav(1, 1, 8000, 8, data, list_chunk_25());
  // The LIST header starts at byte 36 and its size at 40. 0x03E8 is 1000, and the two upper bytes
  // are already 0.
  list_past_end[40] = 0xE8;   // the LIST chunk claims 1000 bytes
  list_past_end[41] = 0x03;
  // Each row has a single defect, so the status names that defect alone. In the row of size 15 the
  // chunk ends after the low byte of the bit depth; read together with the pad byte it would pass
  // for a valid 8.
  const Row rows[] = {
      {no_riff, sound::WavStatus::NoRiff},
      {no_wave, sound::WavStatus::NoWave},
      {wav(3, 1, 8000, 32, data), sound::WavStatus::FloatData},
      {wav(2, 1, 8000, 4, data), sound::WavStatus::Packed},
      {wav(1, 1, 8000, 8, data, {}, 14), sound::WavStatus::BadFormat},
      {wav(1, 1, 8000, 8, data, {}, 15), sound::WavStatus::BadFormat},   // the pad byte is no part of the bit depth
      {wav(1, 3, 8000, 8, data), sound::WavStatus::BadFormat},
      {wav(1, 0, 8000, 8, data), sound::WavStatus::BadFormat},
      {wav(1, 1, 8000, 24, data), sound::WavStatus::BadFormat},
      {wav(1, 1, 0, 8, data), sound::WavStatus::BadFormat},
      {truncated, sound::WavStatus::Truncated},
      {fmt_past_end, sound::WavStatus::ChunkPastEnd},
      {list_past_end, sound::WavStatus::ChunkPastEnd},
      {no_data, sound::WavStatus::NoData},
      {huge_fmt, sound::WavStatus::BadChunkSize},
      {Bytes{'R', 'I'}, sound::WavStatus::NoRiff},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(int(r.want));
    EXPECT_EQ(sound::walk_wav(r.file, w), r.want);
  }
  // The chunk named in the message, and the size as written.
  sound::walk_wav(huge_fmt, w);
  // The layout is filled in on a refusal too, which lets the caller name the chunk and quote its
  // size.
  EXPECT_EQ(std::string(w.bad_chunk), "fmt ");
  EXPECT_EQ(w.stated_size, 0xFFFFFFFFu);
  sound::walk_wav(list_past_end, w);
  EXPECT_EQ(std::string(w.bad_chunk), "LIST");
}

TEST(WavHeader, MatchesTheTable) {
  const auto h = sound::pcm_wav_header(2, 44100, 16, 4000);
  Bytes want;
  tag(want, "RIFF");
  // The RIFF size leaves out its own tag and size field: 44 + 4000 - 8 = 4036.
  put32(want, 4036);
  tag(want, "WAVE");
  tag(want, "fmt ");
  put32(want, 16);
  put16(want, 1);
  put16(want, 2);
  put32(want, 44100);
  put32(want, 176400);
  put16(want, 4);
  put16(want, 16);
  tag(want, "data");
  put32(want, 4000);
  EXPECT_EQ(Bytes(h.begin(), h.end()), want);
}

TEST(SoundArrayText, HeaderPairsAndRefusals) {
  // header says that the three numbers could be read, supported that the sound can be used with
  // them, and bad that a pair was not hexadecimal. bytes are the pairs before the first bad one.
  struct Row { const char* text; bool header, supported, bad; Bytes bytes; };
  // The comma after the channel count is required, even with no data behind it. A line end after
  // the pairs counts as a bad pair but keeps the bytes before it. A channel count of 10 to the
  // 18th fits in 64 bits and still fails as a header.
  const Row rows[] = {
      {"8000,8,1,80FF00", true, true, false, {0x80, 0xFF, 0x00}},
      {"8000,8,1,80ff0", true, true, false, {0x80, 0xFF}},   // a single last digit is ignored
      {"11025,8,1,80zz", true, true, true, {0x80}},
      {"8000,8,1,80FF00\r\n", true, true, true, {0x80, 0xFF, 0x00}},
      {"8000,8,1,", true, true, false, {}},
      {"8000,8,3,8080", true, false, false, {}},
      {"8000,12,1,8080", true, false, false, {}},
      {"0,8,1,8080", true, false, false, {}},
      {"8000,8,1", false, false, false, {}},
      {"8k,8,1,80", false, false, false, {}},
      {"8000,8,1000000000000000000,80", false, false, false, {}},
      {"9999999999999999999,8,1,80", false, false, false, {}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    const sound::SoundArray a = sound::parse_sound_array(r.text);
    EXPECT_EQ(a.header_ok, r.header);
    EXPECT_EQ(a.supported, r.supported);
    EXPECT_EQ(a.bad_pair, r.bad);
    EXPECT_EQ(a.bytes, r.bytes);
  }
}

TEST(InsFile, LinesNamesAndExtensions) {
  // The loop is given as 500 to 100 and written with the lower end first. Without a loop both
  // lines are -1, whatever numbers were passed.
  EXPECT_EQ(sound::write_ins("a.wav", true, 500, 100), "a.wav\r\n100\r\n500\r\n");
  EXPECT_EQ(sound::write_ins("a.wav", false, 5, 1), "a.wav\r\n-1\r\n-1\r\n");
  // Lines after the third are ignored, and a negative number passes the parser; holding it inside
  // the sound is left to the open.
  const sound::InsFile f = sound::parse_ins("x.wav\r\n-3\r\n12\r\nmore\r\n");
  EXPECT_TRUE(f.ok);
  EXPECT_EQ(f.wav, "x.wav");
  EXPECT_EQ(f.first, -3);
  EXPECT_EQ(f.last, 12);
  EXPECT_FALSE(sound::parse_ins("x.wav\r\nten\r\n12\r\n").ok);
  EXPECT_FALSE(sound::parse_ins("x.wav\r\n1\r\n").ok);
  // 64-bit limits: the largest values are read, one past them is refused, never wrapped.
  struct Num { const char* text; bool ok; std::int64_t value; };
  const Num nums[] = {{"9223372036854775807", true, INT64_MAX}, {"-9223372036854775808", true, INT64_MIN},
                      {"9223372036854775808", false, 0},       {"-9223372036854775809", false, 0},
                      {"9999999999999999999", false, 0},       {"+12", true, 12}, {"-", false, 0}};
  for (const Num& n : nums) {
    SCOPED_TRACE(n.text);
    std::int64_t v = 0;
    EXPECT_EQ(sound::parse_int(n.text, v), n.ok);
    if (n.ok) {
      EXPECT_EQ(v, n.value);
    }
  }
  EXPECT_FALSE(sound::parse_ins("x.wav\r\n0\r\n9999999999999999999\r\n").ok);
  // A bare name is looked up in the folder given, an absolute path is taken as it is.
  EXPECT_EQ(sound::resolve_ins_wav("x.wav", "/d/"), "/d/x.wav");
  EXPECT_EQ(sound::resolve_ins_wav("/e/x.wav", "/d/"), "/e/x.wav");
  // The extension is compared without regard to case and only at the very end of the name, so
  // a.wav.txt still gets one.
  EXPECT_EQ(sound::with_extension("a", ".wav"), "a.wav");
  EXPECT_EQ(sound::with_extension("a.WAV", ".wav"), "a.WAV");
  EXPECT_EQ(sound::with_extension("a.wav.txt", ".wav"), "a.wav.txt.wav");
}

class SoundFiles : public SoundWindow {
protected:
  void SetUp() override {
    SoundWindow::SetUp();
    // The tests start from 100 frames of silence in mono 8 bit at 8000 Hz. It differs from the
    // files they open in length and rate, so a refused open can be told from one that went
    // through.
    make_sound(Bytes(100, 128), 1, 8, 8000);
    Form31->LoadAndShowTempWAV();
    src = folder.file("in.wav");
    write_bytes(src, wav(1, 2, 44100, 16, frames_16_stereo(1000), list_chunk_25()));
  }
  // The answers of Open's menu (row item) and file dialog.
  static std::function<void()> open_answers(int item, const std::string& path) {
    // Nothing is queued until the returned function is called, so a table can hold many such rows
    // without mixing their answers. The path is captured by value because the string passed in may
    // be gone by then.
    return [item, path] {
      answer_row(item);
      answer_file(path);
    };
  }
  // The answers of Open's raw data item: the file, the rows of the rate and format menus, the
  // offset 0.
  static std::function<void()> raw_answers(const std::string& path, int rate_row, int format_row) {
    // The order is that of the questions: menu, file, rate, format, offset. Another order would
    // hand an answer to the wrong dialog.
    return [=] {
      answer_row(4);
      answer_file(path);
      answer_row(rate_row);
      answer_row(format_row);
      answer_number(0);
    };
  }
  // Runs command after its answers, on a disk that takes no file past 4 KiB when full_disk, and
  // gives back the text of the message it showed; nothing may reach the crash trap.
  std::string said_by(const std::function<void()>& answers, const std::function<void()>& command, bool full_disk = false) {
    AnsiString seen;
    // The command's own answers are queued first, as its message comes after its questions.
    answers();
    answer_message(&seen);
    const sound_test::CrashTrapWatch watch;
    std::unique_ptr<support::FileSizeLimit> limit;
    // The limit starts only after the answers have run, so whatever they prepare is not held to
    // it. It lasts until the function returns.
    if (full_disk) limit = std::make_unique<support::FileSizeLimit>(4096);
    EXPECT_NO_THROW(command());
    return seen.str();
  }
  std::string src;
};

TEST_F(SoundFiles, AWavWithAPaddedListChunkOpensAndSavesAsA4044ByteFileSoxReadsBack) {
  // Cursor and zoom are moved off their starting values, so that the open is seen to reset them.
  Unit31::curpos = 50;
  Unit31::zoom1 = 4;
  answer_row(0);
  answer_file(src);
  Form31->Panel5Click(Form31);
  // 1000 frames of two channels with two bytes each; datalen counts bytes, datamlen frames.
  EXPECT_EQ(Unit31::datalen, 4000);
  EXPECT_EQ(Unit31::datamlen, 1000);
  EXPECT_EQ(Unit31::numchan, 2);
  EXPECT_EQ(Unit31::bitspersample, 16);
  EXPECT_EQ(Unit31::discrfreq, 44100);
  EXPECT_EQ(Unit31::curpos, 0);
  EXPECT_EQ(Unit31::zoom1, 1);
  EXPECT_EQ(Unit31::selchan, 1);
  EXPECT_FALSE(Unit31::wassel);
  EXPECT_EQ(AnsiString(Unit31::curfil), AnsiString::FromUtf8(src));
  EXPECT_EQ(AnsiString(Form31->Label1->Caption), AnsiString::FromUtf8(src) + " (Stereo 44100 Hz 16 bit)");
  EXPECT_EQ(current_bytes(), frames_16_stereo(1000));
  EXPECT_EQ(work_file("undodata.tmp"), std::string(100, char(128)));   // the undo point came first

  // The name has no extension; the save adds .wav, and the full name becomes the sound's own.
  const std::string out = folder.file("out");
  answer_row(0);
  answer_file(out);
  Form31->Panel6Click(Form31);
  const std::string saved = support::read_file(out + ".wav");
  // 44 bytes of header and 4000 of data: the LIST chunk of the opened file is not carried over.
  ASSERT_EQ(saved.size(), 4044u);
  const auto h = sound::pcm_wav_header(2, 44100, 16, 4000);
  EXPECT_EQ(saved.substr(0, 44), std::string(h.begin(), h.end()));
  EXPECT_EQ(AnsiString(Unit31::curfil), AnsiString::FromUtf8(out + ".wav"));
  const std::string raw = folder.file("sox.raw");
  const std::string cmd = "sox '" + out + ".wav' -t raw '" + raw + "' 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << "sox is installed by scripts/deps";
  const std::string back = support::read_file(raw);
  const Bytes want = frames_16_stereo(1000);
  EXPECT_EQ(back, std::string(want.begin(), want.end()));
}

TEST_F(SoundFiles, RawOpenAtOffset44TakesTheDataAndAtOffset0TheHeaderToo) {
  const std::string plain = folder.file("plain.wav");
  const Bytes file = wav(1, 2, 44100, 16, frames_16_stereo(1000));
  write_bytes(plain, file);
  for (int offset : {44, 0}) {
    SCOPED_TRACE(offset);
    answer_row(4);
    answer_file(plain);
    answer_row(3);   // 44100 Hz
    answer_row(3);   // Stereo 16 bit
    answer_number(offset);
    Form31->Panel5Click(Form31);
    // The file has 4044 bytes. From 44 on that is 1000 frames; from 0 on it is 1011, the header
    // being read as 11 more frames of sound.
    const std::int64_t frames = (std::int64_t(file.size()) - offset) / 4;
    EXPECT_EQ(Unit31::datamlen, frames);
    EXPECT_EQ(current_bytes(), Bytes(file.begin() + offset, file.begin() + offset + frames * 4));
  }
  EXPECT_EQ(Unit31::numchan, 2);
  EXPECT_EQ(Unit31::discrfreq, 44100);
}

// An open shares the WAV's blocks with the work file where the disk can (the data on a block
// boundary; the suite run with TMPDIR on btrfs or XFS) and copies them elsewhere; either way the
// work file is the sound's own: writing it in place leaves the opened file as it was.
TEST_F(SoundFiles, AnOpenedWavsWorkFileIsItsOwnWhetherItsBlocksAreSharedOrCopied) {
  const bool can = support::folder_shares_blocks(folder.path());
  struct stat st {};
  ASSERT_EQ(::stat(folder.path().c_str(), &st), 0);
  const std::size_t block = std::size_t(st.st_blksize);
  Bytes junk;   // brings the data to the first block boundary
  tag(junk, "JUNK");
  // The headers before the contents take 44 bytes and the data chunk's header another 8, so
  // contents of block - 52 bytes put the data exactly at offset block. With blocks of 4096 that is
  // 4044 bytes.
  put32(junk, std::uint32_t(block - 52));
  junk.resize(block - 44, 0);
  const Bytes data = frames_16_stereo(3000);   // two whole blocks and a part, at the file's end
  // In plain.wav the data starts at byte 44, off any block boundary, so its blocks cannot be
  // shared even where the disk is able to.
  const struct {
    const char* name;
    Bytes file;
    bool shared;
  } rows[] = {{"aligned.wav", wav(1, 2, 44100, 16, data, junk), can}, {"plain.wav", wav(1, 2, 44100, 16, data), false}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    const std::string path = folder.file(r.name);
    write_bytes(path, r.file);
    answer_row(0);
    answer_file(path);
    Form31->Panel5Click(Form31);
    EXPECT_EQ(current_bytes(), data);
    // This check has to come before the writes below, since writing to a shared block gives the
    // work file a copy of its own.
    EXPECT_EQ(support::file_has_shared_blocks(folder.file("wavedata.tmp")), r.shared);
    ASSERT_TRUE(sound::open_work_stream_to_write());
    Bytes edited = data;
    Unit31::ftmpwav->Position = 0;
    // The first four and the last two bytes are changed, which touches both the first block and
    // the partial one at the end.
    Unit31::ftmpwav->WriteBuffer("\x55\x55\x55\x55", 4);
    Unit31::ftmpwav->Position = std::int64_t(data.size()) - 2;
    Unit31::ftmpwav->WriteBuffer("\x66\x66", 2);
    std::fill_n(edited.begin(), 4, std::uint8_t(0x55));
    std::fill_n(edited.end() - 2, 2, std::uint8_t(0x66));
    EXPECT_EQ(current_bytes(), edited);
    // The opened file is compared whole, headers included, so a write that reached it through a
    // shared block would be found.
    EXPECT_EQ(support::read_file(path), std::string(r.file.begin(), r.file.end()));
  }
}

// A raw file with not one whole frame from the offset on (empty, shorter than a frame, or an
// offset at or past its end) is refused and the sound stays as it was.
TEST_F(SoundFiles, RawOpenWithNoWholeFrameIsRefused) {
  const Bytes before = current_bytes();
  const std::int32_t frames = Unit31::datamlen;
  write_bytes(folder.file("empty.raw"), {});
  write_bytes(folder.file("three.raw"), {1, 2, 3});
  write_bytes(folder.file("ten.raw"), Bytes(10, 9));
  // A frame of the chosen format takes 4 bytes. From offset 7 three bytes are left, offset 10 is
  // exactly the end and 5000 lies far past it.
  struct Row {
    const char* file;
    int offset;
  } rows[] = {{"empty.raw", 0}, {"three.raw", 0}, {"ten.raw", 7}, {"ten.raw", 10}, {"ten.raw", 5000}};
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.file << " at " << r.offset);
    AnsiString seen;
    answer_row(4);
    answer_file(folder.file(r.file));
    answer_row(3);   // 44100 Hz
    answer_row(3);   // Stereo 16 bit
    answer_number(r.offset);
    answer_message(&seen);
    Form31->Panel5Click(Form31);
    EXPECT_EQ(seen.str(), "The file holds no sound data: from byte " + std::to_string(r.offset) +
                              " on it has not one whole sample of the chosen format.");
    EXPECT_EQ(answers.remaining(), 0);
    EXPECT_EQ(current_bytes(), before);
    EXPECT_EQ(Unit31::datamlen, frames);
    // The format chosen in the menus must not stick either: the sound is still mono at 8000 Hz.
    EXPECT_EQ(Unit31::numchan, 1);
    EXPECT_EQ(Unit31::discrfreq, 8000);
  }
}

TEST_F(SoundFiles, ClipboardTextOpensWithItsFormatAndReportsBadPairs) {
  Clipboard()->AsText = "8000,8,1,80FF00";
  answer_row(3);
  Form31->Panel5Click(Form31);
  EXPECT_EQ(current_bytes(), (Bytes{0x80, 0xFF, 0x00}));
  // The second byte, 0xFF, comes out as 127 when read through the window's own sample reader.
  EXPECT_EQ(Form31->GetSndByte(Unit31::ftmpwav, 1, 1, 1, 0, 1), 127);
  EXPECT_EQ(Unit31::discrfreq, 8000);
  EXPECT_EQ(Unit31::datamlen, 3);
  // A sound from the clipboard has no file, so its name is empty.
  EXPECT_EQ(AnsiString(Unit31::curfil), "");

  AnsiString seen;
  Clipboard()->AsText = "11025,8,1,80zz";
  answer_row(3);
  answer_message(&seen);
  Form31->Panel5Click(Form31);
  // A bad pair does not undo the open: the byte before it becomes the sound, with the new rate,
  // and the message is shown as well.
  EXPECT_EQ(current_bytes(), (Bytes{0x80}));
  EXPECT_EQ(Unit31::discrfreq, 11025);
  EXPECT_EQ(seen, ui::gr_text(829));

  // Seven channels, a missing fourth field and 24 bits. Each is refused before anything changes,
  // so the one byte and the rate of the open above stay.
  for (const char* refused : {"8000,8,7,8080", "8000,8,1", "8000,24,1,808080"}) {
    SCOPED_TRACE(refused);
    // Emptied on each round, so that a message left from the round before cannot pass for a new
    // one.
    seen = "";
    Clipboard()->AsText = refused;
    answer_row(3);
    answer_message(&seen);
    Form31->Panel5Click(Form31);
    EXPECT_EQ(seen, ui::gr_text(829));
    EXPECT_EQ(current_bytes(), (Bytes{0x80}));
    EXPECT_EQ(Unit31::discrfreq, 11025);
  }
}

TEST_F(SoundFiles, CraftedHeadersAreRefusedWithTheSoundUnchanged) {
  const Bytes before = current_bytes();
  Bytes endless = wav(1, 1, 8000, 8, {1, 2});
  // The last two bytes are the data and the four before them its size.
  std::fill(endless.end() - 6, endless.end() - 2, 0xFF);   // data size 0xFFFFFFFF
  Bytes ima = wav(0x11, 1, 8000, 4, Bytes(100, 0x11), {}, 20);
  // The format chunk's contents start at byte 20 and the block align lies 12 bytes into them. The
  // 100 bytes of data are then less than one block.
  ima[32] = ima[33] = 0xFF;                                // block align 65535
  const std::string format = "The WAV file's format header is damaged (channels, bits, rate: ";
  const std::string needs = "). It needs 1 or 2 channels, 8 or 16 bits and a rate of 1 Hz or more.";
  struct Row {
    Bytes file;
    int item;
    std::string message;
  };
  // item is the row of Open's menu, 0 for a WAV and 2 for a packed one. A data size of 0xFFFFFFFF
  // is refused by both, unlike a merely too large one, which the walk cuts to the file's end.
  const Row rows[] = {
      {wav(1, 1, 8000, 8, {1, 2}, {}, 12), 0, "The WAV file's format header is damaged: it is shorter than 16 bytes."},
      {wav(1, 5, 8000, 8, {1, 2}), 0, format + "5, 8, 8000" + needs},
      {wav(1, 1, 8000, 12, {1, 2}), 0, format + "1, 12, 8000" + needs},
      {wav(1, 1, 0, 8, {1, 2}), 0, format + "1, 8, 0" + needs},
      {wav(1, 0, 8000, 16, {1, 2}), 0, format + "0, 16, 8000" + needs},
      {wav(2, 1, 8000, 4, {1, 2}), 0, ui::gr_text(842).str()},
      {endless, 0, "The WAV file's header is damaged: its data size of 4294967295 bytes cannot be right."},
      {endless, 2, "The WAV file's header is damaged: its data size of 4294967295 bytes cannot be right."},
      {ima, 2, "The WAV file's header is damaged: its data (100 bytes) are shorter than one block of its format "
               "(65535 bytes)."},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.message);
    write_bytes(folder.file("bad.wav"), r.file);
    AnsiString seen;
    answer_row(r.item);
    answer_file(folder.file("bad.wav"));
    answer_message(&seen);
    Form31->Panel5Click(Form31);
    EXPECT_EQ(seen.str(), r.message);
    EXPECT_EQ(current_bytes(), before);
    EXPECT_EQ(Unit31::discrfreq, 8000);
    EXPECT_EQ(Unit31::datamlen, 100);
  }
}

// Loop lines past the sound are held inside it; "no loop" selects nothing; a number past 64 bits
// is a bad INS file, refused before anything changes.
TEST_F(SoundFiles, InsLoopLinesAreCheckedAgainstTheSound) {
  struct Row {
    const char* first;
    const char* last;
    bool selected;
    std::int64_t start, finish;
  };
  // in.wav has 1000 frames, so the last is 999. 99999999999 is more than 32 bits hold but is still
  // read and then held at 999. A loop wholly past the end shrinks to that last frame, and the pair
  // -1 means no loop.
  const Row rows[] = {{"-5", "99999999999", true, 0, 999}, {"10", "20", true, 10, 20},
                      {"-1", "-1", false, 0, 0},         {"2000", "1500", true, 999, 999}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.first);
    std::ofstream(folder.file("x.ins"), std::ios::binary) << "in.wav\r\n" << r.first << "\r\n" << r.last << "\r\n";
    // An older selection is in place before each open, so one that was merely left standing would
    // show up as 7 to 9.
    Unit31::wassel = true;
    Unit31::selstart = 7;
    Unit31::selfinish = 9;
    answer_row(5);
    answer_file(folder.file("x.ins"));
    Form31->Panel5Click(Form31);
    EXPECT_EQ(Unit31::datamlen, 1000);
    EXPECT_EQ(Unit31::wassel, r.selected);
    EXPECT_EQ(Unit31::selstart, r.start);
    EXPECT_EQ(Unit31::selfinish, r.finish);
  }
  // The sound to be kept is in.wav from the last round above.
  const Bytes before = current_bytes();
  std::ofstream(folder.file("x.ins"), std::ios::binary) << "in.wav\r\n0\r\n9999999999999999999\r\n";
  AnsiString seen;
  answer_row(5);
  answer_file(folder.file("x.ins"));
  answer_message(&seen);
  Form31->Panel5Click(Form31);
  // Pos counts from 1, so this asks for a message that begins with these words.
  EXPECT_EQ(seen.Pos("The INS file is damaged"), 1);
  EXPECT_EQ(current_bytes(), before);
}

TEST_F(SoundFiles, InsAndWavSaveWritesTheLoopAndReopeningSelectsIt) {
  answer_row(0);
  answer_file(src);
  Form31->Panel5Click(Form31);
  // The selection was drawn backwards; the INS file gets its lower end first.
  Unit31::selstart = 500;
  Unit31::selfinish = 100;
  Unit31::wassel = true;
  answer_row(3);
  answer_file(folder.file("inst"));
  Form31->Panel6Click(Form31);
  // The loop file names its WAV without a folder, so the two are found together wherever they lie
  // side by side.
  EXPECT_EQ(support::read_file(folder.file("inst.ins")), "inst.wav\r\n100\r\n500\r\n");
  EXPECT_EQ(support::read_file(folder.file("inst.wav")).size(), 4044u);
  // The selection is cleared, so what is found after the reopening can only come from the INS
  // file.
  Unit31::wassel = false;
  Unit31::selstart = Unit31::selfinish = 0;
  answer_row(5);
  answer_file(folder.file("inst.ins"));
  Form31->Panel5Click(Form31);
  EXPECT_TRUE(Unit31::wassel);
  EXPECT_EQ(Unit31::selstart, 100);
  EXPECT_EQ(Unit31::selfinish, 500);
  EXPECT_EQ(Unit31::selchan, 1);
  EXPECT_EQ(Unit31::datamlen, 1000);
}

TEST_F(SoundFiles, TxtColumnHasEveryValueOfTheFirstThenTheSecondChannel) {
  Bytes d;
  // The sound holds the frames (1, -1), (2, -2) and (300, -32768), stored interleaved. The text
  // lists the whole first channel before the second.
  for (int v : {1, -1, 2, -2, 300, -32768}) put16(d, std::uint16_t(std::int16_t(v)));
  make_sound(d, 2, 16, 8000);
  answer_row(4);
  answer_file(folder.file("col"));
  Form31->Panel6Click(Form31);
  EXPECT_EQ(support::read_file(folder.file("col.txt")), "1\r\n2\r\n300\r\n-1\r\n-2\r\n-32768\r\n");
}

TEST_F(SoundFiles, AFailedSaveLeavesNoFileAndKeepsTheName) {
  Unit31::curfil = "keep.wav";
  AnsiString seen;
  answer_row(0);
  answer_file(folder.file("no/such/folder/x.wav"));
  answer_message(&seen);
  Form31->Panel6Click(Form31);
  EXPECT_EQ(seen, ui::gr_text(825) + ": No such file or directory");   // the cause after the text
  // The sound takes the new name only when the save succeeds, and it still counts as loaded.
  EXPECT_EQ(AnsiString(Unit31::curfil), "keep.wav");
  EXPECT_TRUE(Unit31::wasloaded);
  answer_row(2);
  answer_file(folder.file("no/such/folder/x.raw"));
  answer_message(&seen);
  Form31->Panel6Click(Form31);
  // The raw save's message is compared whole and carries no cause, unlike the WAV save's above.
  EXPECT_EQ(seen, ui::gr_text(858));
}

// The disk fills up during each save over an older file: the older file stays whole, no
// temporary stays behind and the save says it failed.
TEST_F(SoundFiles, ASaveThatRunsOutOfRoomKeepsTheOlderFileWhole) {
  // 60000 samples make each of the three files larger than the 16384 bytes allowed below, so every
  // save breaks off part way.
  make_sound(Bytes(60000, 7), 1, 8, 8000);
  struct Row {
    int item;
    const char* name;
    AnsiString said;
  } rows[] = {{0, "old.wav", ui::gr_text(825) + ": File too large"}, {2, "old.raw", ui::gr_text(858)},
              {4, "old.txt", AnsiString(Lg::CurLang == 0 ? "Не удалось записать файл "_a : "Cannot write the file "_a)}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // A new folder in every round lets the entry count below stand for this save alone.
    support::TempDir dir;
    const std::string target = dir.file(r.name);
    std::ofstream(target, std::ios::binary) << "older contents";
    AnsiString seen;
    answer_row(r.item);
    answer_file(target);
    answer_message(&seen);
    {
      // The limit ends with this block, before the results are read back.
      const support::FileSizeLimit limit(16384);
      Form31->Panel6Click(Form31);
    }
    EXPECT_EQ(seen.Pos(r.said), 1) << seen.str();
    EXPECT_EQ(support::read_file(target), "older contents");
    // Exactly one entry, the older file itself; a temporary left behind would make it two.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 1);
  }
  EXPECT_EQ(answers.remaining(), 0);
  // A disk with no room at all says so: the device that is always full, behind a WAV name.
  if (!std::filesystem::exists("/dev/full")) return;
  // Writing to /dev/full always fails with the error for a full disk. The link gives that device a
  // .wav name, so the save adds no extension to it.
  std::filesystem::create_symlink("/dev/full", folder.file("full.wav"));
  AnsiString seen;
  answer_row(0);
  answer_file(folder.file("full.wav"));
  answer_message(&seen);
  Form31->Panel6Click(Form31);
  EXPECT_EQ(seen, ui::gr_text(825) + ": No space left on device");
}

// Damaged, missing and unreadable files in each open, and opens, copies and hand-overs whose
// work file cannot be written (a disk that takes no file past 4 KiB): each is said in the
// program's own words with its cause, the sound and the clipboard stay as they were, and nothing
// reaches the crash trap.
TEST_F(SoundFiles, DamagedFilesAndFailingWritesAreSaidAndChangeNothing) {
  const Bytes sound = frames_16_stereo(5000);
  make_sound(sound, 2, 16, 22050);
  // The clipboard's file and the record describing it are set to agree: three bytes, mono, 8 bit.
  // The checks at the end need both unchanged.
  write_bytes(folder.file("waveclip.tmp"), {7, 7, 7});
  Unit31::waveclip.discrfreq = 8000;
  Unit31::waveclip.bitspersample = 8;
  Unit31::waveclip.numchan = 1;
  Unit31::waveclip.length = Unit31::waveclip.mlength = 3;
  Unit31::wasclip = true;
  Bytes cut_short = wav(1, 1, 8000, 8, {1, 2});
  cut_short.resize(40);
  Bytes fmt_past_end = wav(1, 1, 8000, 8, {1, 2});
  fmt_past_end.resize(30);
  Bytes no_data = wav(1, 1, 8000, 8, {1, 2});
  no_data.resize(36);
  Bytes huge_fmt = wav(1, 1, 8000, 8, {1, 2});
  std::fill(huge_fmt.begin() + 16, huge_fmt.begin() + 20, 0xFF);
  // 304 characters are more than the 255 bytes Linux file systems usually allow in a name, so the
  // system answers ENAMETOOLONG.
  const std::string long_name = std::string(300, 'n') + ".wav";
  std::ofstream(folder.file("noloop.ins"), std::ios::binary) << "in.wav\r\n";
  std::ofstream(folder.file("moved.ins"), std::ios::binary) << "gone.wav\r\n1\r\n2\r\n";
  std::ofstream(folder.file("long.ins"), std::ios::binary) << long_name << "\r\n1\r\n2\r\n";
  write_bytes(folder.file("big.wav"), wav(1, 2, 44100, 16, frames_16_stereo(3000)));
  // 20000 digits make 10000 bytes of sound, more than the 4 KiB of the small disk.
  Clipboard()->AsText = AnsiString("8000,8,1," + std::string(20000, '6'));
  const std::string cannot = "Cannot open the file " + folder.path();
  const std::string no_file = ": No such file or directory";
  const std::string too_large = std::strerror(EFBIG);
  // A row without further values runs Open on a disk with room; the later ones set full_disk and,
  // where needed, another command.
  struct Row {
    std::string name;
    std::function<void()> answers;   // of the command's questions
    std::string message;
    bool full_disk = false;
    std::function<void()> command = [] { Form31->Panel5Click(Form31); };
  };
  const auto open = open_answers;
  write_bytes(folder.file("short.wav"), cut_short);
  write_bytes(folder.file("past.wav"), fmt_past_end);
  write_bytes(folder.file("nodata.wav"), no_data);
  write_bytes(folder.file("huge.wav"), huge_fmt);
  const auto raw = [](const std::string& path) { return raw_answers(path, 0, 0); };   // 8000 Hz, mono 8 bit
  std::vector<Row> rows;
  // Plain and packed WAV must refuse the same damage in the same words, so each of these rows is
  // added once for each.
  for (const int item : {0, 2}) {
    const std::string as = item == 0 ? " as WAV" : " as packed WAV";
    rows.push_back({"cut short" + as, open(item, folder.file("short.wav")), "The WAV file is damaged: it ends inside its headers."});
    rows.push_back({"fmt past the end" + as, open(item, folder.file("past.wav")),
                    "The WAV file is damaged: its \"fmt \" chunk runs past the end of the file."});
    rows.push_back({"no data" + as, open(item, folder.file("nodata.wav")), "The WAV file holds no sound: it has no \"data\" chunk."});
    rows.push_back({"fmt of 4 GB" + as, open(item, folder.file("huge.wav")),
                    "The WAV file's header is damaged: its \"fmt \" chunk's size of 4294967295 bytes cannot be right."});
    rows.push_back({"missing" + as, open(item, folder.file("gone.wav")), cannot + "gone.wav" + no_file});
  }
  rows.push_back({"missing raw", raw(folder.file("gone.raw")), cannot + "gone.raw" + no_file});
  rows.push_back({"INS without loop lines", open(5, folder.file("noloop.ins")),
                  "The INS file is damaged: it needs three lines, the WAV file's name and the loop's start and end as whole "
                  "numbers."});
  rows.push_back({"INS whose WAV was moved away", open(5, folder.file("moved.ins")), cannot + "gone.wav" + no_file});
  rows.push_back({"INS whose WAV's name is too long", open(5, folder.file("long.ins")),
                  cannot + long_name + ": " + std::strerror(ENAMETOOLONG)});
  rows.push_back({"WAV on a full disk", open(0, folder.file("big.wav")), sound::work_file_unwritable_text(too_large).str(), true});
  rows.push_back({"WAV into the clipboard on a full disk", open(1, folder.file("big.wav")),
                  sound::clip_file_unwritable_text(too_large).str(), true});
  rows.push_back({"raw on a full disk", raw(folder.file("big.wav")), sound::work_file_unwritable_text(too_large).str(), true});
  rows.push_back({"sound array on a full disk", [] { answer_row(3); }, sound::work_file_unwritable_text(too_large).str(), true});
  // The selection of 3991 frames takes 15964 bytes and does not fit. The first function sets up
  // the selection here, as this copy asks no question.
  rows.push_back({"copy on a full disk",
                  [] {
                    Unit31::selstart = 10;
                    Unit31::selfinish = 4000;
                    Unit31::selchan = 1;
                  },
                  sound::clip_file_unwritable_text(too_large).str(), true, [] { Form31->copysnd1Click(Form31); }});
  rows.push_back({"the player's hand-over on a full disk", [] { answer_row(0); }, ui::gr_text(825).str() + ": " + too_large, true,
                  [] { Form31->toplayer1Click(Form31); }});
  std::vector<std::string> handed;
  // Instead of starting another program, the hook notes the name it was given. It holds a
  // reference to handed and must be taken out before that vector is gone.
  platform::set_shell_open_for_test([&handed](const AnsiString& name) {
    handed.push_back(name.ToUtf8());
    return true;
  });
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // The rows run one after another on the same sound and clipboard, so each must leave both as
    // they were for the next row to start right.
    EXPECT_EQ(said_by(r.answers, r.command, r.full_disk), r.message);
    EXPECT_EQ(answers.remaining(), 0);
    EXPECT_EQ(current_bytes(), sound);
    EXPECT_EQ(Unit31::numchan, 2);
    EXPECT_EQ(Unit31::discrfreq, 22050);
    EXPECT_EQ(Unit31::datamlen, 5000);
    EXPECT_EQ(work_file("waveclip.tmp"), "\x07\x07\x07");
    EXPECT_EQ(Unit31::waveclip.mlength, 3);
    EXPECT_TRUE(Unit31::wasclip);
  }
  platform::set_shell_open_for_test(nullptr);
  // A file that could not be written whole is never handed to the player.
  EXPECT_TRUE(handed.empty());
}

// After a.wav and then b.wav were opened, an open that refuses its file (a header, a file without
// sound, a folder) says why, naming the user's file where the system gave the reason, and changes
// nothing: b.wav stays shown and named, and the undo point still brings a.wav back.
TEST_F(SoundFiles, ARefusedOpenKeepsTheUndoPointTheNameAndTheFileLine) {
  const std::string a = folder.file("a.wav"), b = folder.file("b.wav");
  const Bytes a_data(300, 100), b_data(200, 200);
  write_bytes(a, wav(1, 1, 8000, 8, a_data));
  write_bytes(b, wav(1, 1, 11025, 8, b_data));
  // Opening b.wav makes the undo point that holds a.wav. The sounds differ in length, value and
  // rate, so it is plain which of them is current.
  for (const std::string& name : {a, b}) {
    answer_row(0);
    answer_file(name);
    Form31->Panel5Click(Form31);
  }
  ASSERT_EQ(current_bytes(), b_data);
  const std::string b_caption = b + " (Mono 11025 Hz 8 bit)";
  ASSERT_EQ(AnsiString(Form31->Label1->Caption).ToUtf8(), b_caption);

  Bytes no_data = wav(1, 1, 8000, 8, {1, 2});
  no_data.resize(36);
  write_bytes(folder.file("nodata.wav"), no_data);
  write_bytes(folder.file("junk.wav"), Bytes(64, 'j'));
  write_bytes(folder.file("three.raw"), {1, 2, 3});
  // A folder with a .wav name can be opened for reading on Linux, and only the read fails, with
  // EISDIR. The message still has to name the folder the user chose.
  std::filesystem::create_directory(folder.file("folder.wav"));
  std::ofstream(folder.file("folder.ins"), std::ios::binary) << "folder.wav\r\n1\r\n2\r\n";
  const std::string no_sound = "The WAV file holds no sound: it has no \"data\" chunk.";
  const std::string folder_said = "Cannot open the file " + folder.file("folder.wav") + ": " + std::strerror(EISDIR);
  const auto open = open_answers;
  const auto raw = [](const std::string& path) { return raw_answers(path, 3, 3); };   // 44100 Hz, stereo 16 bit
  // The rows cover refusals at different depths: before any header is read, inside the headers,
  // after them, and when no file is involved at all.
  const struct Row {
    const char* name;
    std::function<void()> answers;
    std::string message;
  } rows[] = {
      {"WAV without a data chunk into the clipboard", open(1, folder.file("nodata.wav")), no_sound},
      {"WAV without a data chunk", open(0, folder.file("nodata.wav")), no_sound},
      {"no RIFF header", open(0, folder.file("junk.wav")), ui::gr_text(801).str()},
      {"packed WAV without a RIFF header", open(2, folder.file("junk.wav")), ui::gr_text(801).str()},
      {"raw file without a whole sample", raw(folder.file("three.raw")),
       "The file holds no sound data: from byte 0 on it has not one whole sample of the chosen format."},
      {"a folder chosen as the WAV", open(0, folder.file("folder.wav")), folder_said},
      {"a folder chosen as the raw file", raw(folder.file("folder.wav")), folder_said},
      {"INS whose first line names a folder", open(5, folder.file("folder.ins")), folder_said},
      {"SF2 bank without a RIFF header", open(7, folder.file("junk.wav")), ui::gr_text(989).str()},
      {"clipboard text without a sound", [] {
         Clipboard()->AsText = "no sound here";
         answer_row(3);
       },
       ui::gr_text(829).str()},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(said_by(r.answers, [] { Form31->Panel5Click(Form31); }), r.message);
    EXPECT_EQ(answers.remaining(), 0);
    EXPECT_EQ(current_bytes(), b_data);
    EXPECT_EQ(Unit31::discrfreq, 11025);
    EXPECT_EQ(AnsiString(Unit31::curfil).ToUtf8(), b);
    EXPECT_EQ(AnsiString(Form31->Label1->Caption).ToUtf8(), b_caption);
    // The undo data, the name kept with it and its length are checked separately, since replacing
    // any one of them would spoil the undo.
    EXPECT_TRUE(work_file("undodata.tmp") == std::string(a_data.begin(), a_data.end())) << "the undo point was replaced";
    EXPECT_EQ(AnsiString(Unit31::curfilundo).ToUtf8(), a);
    EXPECT_EQ(Unit31::waveundo.mlength, 300);
  }
  // The undo runs after all the refusals and must bring back a.wav with its rate and its name, not
  // only its samples.
  Form31->DoUndo();
  EXPECT_EQ(current_bytes(), a_data);
  EXPECT_EQ(Unit31::discrfreq, 8000);
  EXPECT_EQ(AnsiString(Unit31::curfil).ToUtf8(), a);
}

// A raw open cancelled at its rate question leaves the file line and the sound's name as they
// were: the chosen file shows in the line only while it is read, and nothing else puts the
// sound's caption back on this way out.
TEST_F(SoundFiles, ACancelledRawOpenKeepsTheNameAndTheFileLine) {
  const std::string b = folder.file("b.wav");
  const Bytes b_data(200, 200);
  write_bytes(b, wav(1, 1, 11025, 8, b_data));
  answer_row(0);
  answer_file(b);
  Form31->Panel5Click(Form31);
  const std::string b_caption = b + " (Mono 11025 Hz 8 bit)";
  ASSERT_EQ(AnsiString(Form31->Label1->Caption).ToUtf8(), b_caption);
  write_bytes(folder.file("some.raw"), Bytes(64, 1));
  answer_row(4);
  answer_file(folder.file("some.raw"));
  // The file has already been chosen when the rate question is cancelled, so the open has to clean
  // up after itself on the way out.
  answer_row(0, mrCancel);
  Form31->Panel5Click(Form31);
  // No offset or format question may follow the cancelled one.
  EXPECT_EQ(answers.remaining(), 0);
  EXPECT_EQ(AnsiString(Unit31::curfil).ToUtf8(), b);
  EXPECT_EQ(AnsiString(Form31->Label1->Caption).ToUtf8(), b_caption);
  EXPECT_EQ(current_bytes(), b_data);
}

// A sound array text refused at a bad pair before one whole frame leaves the sound as it was; one
// with whole frames before its bad pair opens with them.
TEST_F(SoundFiles, ASoundArrayRefusedBeforeItsFirstWholeFrameChangesNothing) {
  const Bytes before = current_bytes();
  struct Row {
    const char* text;
    Bytes bytes;
  };
  // In mono 16 bit a frame needs two bytes and only one precedes the bad pair. In stereo 16 bit
  // seven good bytes make one frame of four, and the remaining three are dropped. The refused text
  // comes first, as the second one replaces the sound.
  for (const Row& r : {Row{"8000,16,1,80zz", before}, Row{"8000,16,2,01020304050607zz", {1, 2, 3, 4}}}) {
    SCOPED_TRACE(r.text);
    AnsiString seen;
    Clipboard()->AsText = r.text;
    answer_row(3);
    answer_message(&seen);
    Form31->Panel5Click(Form31);
    EXPECT_EQ(seen, ui::gr_text(829));
    EXPECT_EQ(current_bytes(), r.bytes);
    EXPECT_EQ(Unit31::datalen, int(r.bytes.size()));
  }
}

TEST_F(SoundFiles, PresetOpenAndSaveShowNothingAndKeepTheSelectionAndName) {
  Unit31::selstart = 3;
  Unit31::selfinish = 7;
  Unit31::wassel = true;
  Unit31::curfil = "mine.wav";
  // With preopn set, Open takes its file from preopnfil and asks nothing; no answers are queued
  // here, so a dialog would have none to take.
  Unit31::preopn = true;
  Unit31::preopnfil = AnsiString::FromUtf8(src);
  Form31->Panel5Click(Form31);
  // The test puts the flag back itself; left set, it would steer later opens too.
  Unit31::preopn = false;
  // The sound was replaced but has no name, while the selection made above is still there.
  EXPECT_EQ(AnsiString(Unit31::curfil), "");
  EXPECT_EQ(Unit31::selfinish, 7);
  EXPECT_EQ(Unit31::datamlen, 1000);
  // The name is set once more, so that the preset save can be seen to leave it alone, unlike an
  // ordinary save, which takes over the new name.
  Unit31::curfil = "mine.wav";
  Unit31::presav = true;
  Unit31::presavfil = AnsiString::FromUtf8(folder.file("~tst.wav"));
  {
    const sound::OperationGuard running;   // a preset save goes on while an operation runs
    Form31->Panel6Click(Form31);
  }
  Unit31::presav = false;
  EXPECT_EQ(support::read_file(folder.file("~tst.wav")).size(), 4044u);
  EXPECT_EQ(AnsiString(Unit31::curfil), "mine.wav");
  EXPECT_EQ(answers.remaining(), 0);
}
}  // namespace
