// The frame naming rule, our AVI writer and the FFmpeg-based reader and stream copy, with
// ffprobe and ffmpeg as the independent oracle.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <tuple>

#include "codec_test_support.h"
#include "formats/codecs/bmp8.h"
#include "formats/codecs/jpeg_codec.h"
#include "formats/frame_sequence.h"
#include "formats/video/avi_codes.h"
#include "formats/video/frames_to_avi.h"
#include "formats/video/video_reader.h"
#include "core/resample_kernel.h"
#include "sound/files/sound_formats.h"

using namespace codec_test;
namespace avi = formats::avi;

namespace {

// Quotes a path for the shell so that spaces survive; the path itself must not hold a single
// quote.
std::string q(const std::string& p) { return "'" + p + "'"; }

// One ffprobe field of the first stream of a kind ("v" or "a").
std::string probe(const std::string& file, const std::string& stream, const std::string& entry,
                  const std::string& extra = "") {
  // Only the values are printed, one per line, so several fields asked for at once come back
  // joined by newlines, such as "64\n48". Options like -count_frames go in through extra, and
  // error output is thrown away: a failed probe shows up as an empty string.
  std::string s = run("ffprobe -v error " + extra + " -select_streams " + stream + ":0 -show_entries stream=" + entry +
                      " -of default=nw=1:nk=1 " + q(file) + " 2>/dev/null");
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
  return s;
}

// Every frame of the first video stream as RGB bytes.
std::string ffmpeg_rgb(const std::string& file, const std::string& extra = "") {
  // The frames follow one another without headers or row padding, width * height * 3 bytes each,
  // so frame n starts at n times that size. The extra options stand after the input and therefore
  // act on the output.
  return run("ffmpeg -v error -i " + q(file) + " " + extra + " -map 0:v:0 -f rawvideo -pix_fmt rgb24 - 2>/dev/null");
}

// Gives the same byte layout as ffmpeg_rgb, so the strings of several pictures can be joined and
// compared with a whole video. Alpha is left out.
std::string rgb_of(const core::Image32& img) {
  std::string s;
  for (std::uint32_t p : img.pixels) {
    s += char(core::red_of(p));
    s += char(core::green_of(p));
    s += char(core::blue_of(p));
  }
  return s;
}

// Pixels are appended row by row from the top. The seed shifts all three channels, so frames that
// are swapped or repeated do not pass for one another.
core::Image32 pattern(int w, int h, int seed) {
  core::Image32 img;
  img.width = w;
  img.height = h;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.pixels.push_back(core::rgb(x * 4 + seed * 40, y * 5 + seed * 7, (x ^ y) * 3 + seed));
  return img;
}

// The ASSERT leaves only this helper: when encoding fails, the test is marked as failed but its
// body goes on without the file.
void write_jpeg_file(const std::string& path, const core::Image32& img) {
  const formats::Encoded e = formats::write_jpeg(img, 90);
  ASSERT_TRUE(e.ok());
  write_bytes(path, e.bytes);
}

// JPEG loses detail, so the expected frames are these decoded pictures and not the patterns they
// were made from. The alpha plane is dropped to leave colours only.
core::Image32 jpeg_decoded(const std::string& path) {
  const formats::Decoded<core::Image32> d = formats::read_jpeg(read_bytes(path));
  EXPECT_TRUE(d.ok());
  core::Image32 img = d.image;
  img.alpha.clear();
  return img;
}

// The chunks of the first RIFF part's movi list as (id, offset, size), the offset counted from
// the "movi" fourcc as idx1 counts it, the standard indexes left out; and the entries of idx1.
using ChunkRefs = std::vector<std::tuple<std::string, std::uint32_t, std::uint32_t>>;
std::pair<ChunkRefs, ChunkRefs> movi_and_idx1(const std::vector<std::uint8_t>& b) {
  const auto id_at = [&](std::size_t at) { return std::string(reinterpret_cast<const char*>(&b[at]), 4); };
  ChunkRefs movi, idx1;
  // The walk ends with the first RIFF part, whose size field does not count its own 8 byte header;
  // a size reaching past the end of the file is cut to the file. Later parts are not visited.
  const std::size_t riff_end = std::min<std::size_t>(8 + std::size_t(u32_at(b, 4)), b.size());
  // The first chunk starts at 12, after the RIFF id, the size and the form type.
  for (std::size_t at = 12; at + 8 <= riff_end;) {
    const std::size_t size = u32_at(b, at + 4), end = std::min(at + 8 + size, riff_end);
    if (id_at(at) == "LIST" && at + 12 <= end && id_at(at + 8) == "movi") {
      for (std::size_t c = at + 12; c + 8 <= end;) {
        const std::uint32_t n = u32_at(b, c + 4);
        // c - (at + 8) is the distance from the "movi" fourcc, so the first chunk in the list has
        // offset 4. The ix chunks lie in the same list but have no entry in idx1, so they would
        // spoil the comparison.
        if (id_at(c).substr(0, 2) != "ix") movi.emplace_back(id_at(c), std::uint32_t(c - (at + 8)), n);
        // Chunks start at even offsets, and the padding byte is not part of the size: a chunk of 3
        // bytes takes 8 + 3 + 1 = 12.
        c += 8 + n + (n & 1);
      }
    } else if (id_at(at) == "idx1") {
      // An entry is four 32 bit fields: id, flags, offset and size. The flags at e + 4 are not
      // compared.
      for (std::size_t e = at + 8; e + 16 <= end; e += 16)
        idx1.emplace_back(id_at(e), u32_at(b, e + 8), u32_at(b, e + 12));
    }
    at += 8 + size + (size & 1);
  }
  return {movi, idx1};
}

// GoogleTest makes a new fixture object for each test, so every test gets its own directory and
// can reuse names such as 1.jpg.
class VideoTest : public ::testing::Test {
protected:
  // A fatal failure here keeps the test body from running, so a missing tool makes the test fail
  // rather than pass unnoticed.
  void SetUp() override { ASSERT_TRUE(support::tool_installed("ffprobe")); ASSERT_TRUE(support::tool_installed("ffmpeg")); }
  TempDir dir;
  std::string folder() const { return dir.file(""); }
};

}  // namespace

TEST(FrameSequence, NamingRule) {
  EXPECT_EQ(formats::frame_file_name("/a/b/", 12, ".jpg"), "/a/b/12.jpg");
  EXPECT_EQ(formats::frame_folder("/a/b/7.bmp"), "/a/b/");
  EXPECT_EQ(formats::frame_folder("7.bmp"), "");
  // Only a dot in the last path component starts an extension, and it is returned with its dot and
  // its case unchanged.
  EXPECT_EQ(formats::frame_extension("/a.b/7.JPEG"), ".JPEG");
  EXPECT_EQ(formats::frame_extension("/a.b/7"), "");
  // The name without its extension must be all digits and fit an int; anything else counts as
  // frame 1. Leading zeros are allowed, so 007 is 7, and a dot in a folder name does not matter.
  const std::map<std::string, int> numbers = {
      {"/x/7.bmp", 7}, {"/x/007.jpg", 7}, {"/x/frame.jpg", 1}, {"/x/.jpg", 1},
      {"/x/99999999999.jpg", 1}, {"/x/12", 12}, {"/x/3a.bmp", 1}, {"/x.5/4.bmp", 4}};
  for (const auto& [name, n] : numbers) EXPECT_EQ(formats::frame_number_of(name), n) << name;
  const std::set<std::string> present = {"/f/1.jpg", "/f/2.jpg", "/f/4.jpg"};
  const auto exists = [&](const std::string& p) { return present.count(p) > 0; };
  // Counting runs up from 1 and stops at the first gap: 3 is missing, so 4.jpg is not counted.
  EXPECT_EQ(formats::count_frames("/f/", ".jpg", exists), 2);
  EXPECT_EQ(formats::count_frames("/f/", ".bmp", exists), 0);
}

TEST_F(VideoTest, FullFramesFromJpegsMatchTheSources) {
  // There is no frame 3, so the build has to stop after two frames although 4.jpg exists.
  for (int k : {1, 2, 4}) write_jpeg_file(dir.file(std::to_string(k) + ".jpg"), pattern(64, 48, k));
  avi::BuildOptions o;
  o.folder = folder();
  o.ext = ".jpg";
  o.fps = 12;
  std::vector<int> seen;
  // The callback gets the number of each frame in order, which the test collects to compare with 1
  // and 2.
  const avi::BuildResult r = avi::build_avi(dir.file("result.avi"), o, [&](int k) { seen.push_back(k); });
  ASSERT_EQ(r.status, avi::BuildStatus::Ok);
  EXPECT_EQ(r.frames, 2);
  EXPECT_EQ(seen, (std::vector<int>{1, 2}));
  const std::string f = dir.file("result.avi");
  EXPECT_EQ(run("ffprobe -v error -show_entries format=nb_streams -of default=nw=1:nk=1 " + q(f)), "1\n");
  EXPECT_EQ(probe(f, "v", "width,height"), "64\n48");
  EXPECT_EQ(probe(f, "v", "r_frame_rate"), "12/1");
  EXPECT_EQ(probe(f, "v", "nb_read_frames", "-count_frames"), "2");
  const std::string flags = run("ffprobe -v error -select_streams v:0 -show_entries packet=flags -of csv=p=0 " + q(f));
  ASSERT_EQ(flags.size(), 6u) << flags;   // two packets: "K_" each, every one a key frame
  EXPECT_EQ(flags[0], 'K');
  // Each packet prints as three characters, "K_" and a newline, so the flags of the second start
  // at index 3.
  EXPECT_EQ(flags[3], 'K');
  // The frames are stored uncompressed, so the video must give back the decoded JPEGs byte for
  // byte.
  EXPECT_EQ(ffmpeg_rgb(f), rgb_of(jpeg_decoded(dir.file("1.jpg"))) + rgb_of(jpeg_decoded(dir.file("2.jpg"))));
}

TEST_F(VideoTest, EightBitFramesGiveAPalettedStream) {
  core::Palette768 pal{};
  for (int i = 0; i < 256; ++i) {
    // Red rises while green falls, so no two palette entries are alike and a wrong index or a
    // swapped channel changes the output.
    pal[std::size_t(3 * i)] = i;
    pal[std::size_t(3 * i + 1)] = 255 - i;
    pal[std::size_t(3 * i + 2)] = (i * 7) & 255;
  }
  // A row of 30 one byte pixels is padded to 32 in the file. A reader or writer that missed the 2
  // extra bytes would shear the picture.
  core::IndexImage idx(30, 20);   // odd row length: rows are padded
  // 13 is odd, so i * 13 taken modulo 256 passes through all 256 values, and the 600 pixels use
  // every palette entry.
  for (std::size_t i = 0; i < idx.pixels.size(); ++i) idx.pixels[i] = std::uint8_t(i * 13);
  write_bytes(dir.file("1.bmp"), formats::write_bmp8(idx, pal));
  write_bytes(dir.file("2.bmp"), formats::write_bmp8(idx, pal));
  avi::BuildOptions o;
  o.folder = folder();
  o.ext = ".bmp";
  ASSERT_EQ(avi::build_avi(dir.file("result.avi"), o).status, avi::BuildStatus::Ok);
  const std::string f = dir.file("result.avi");
  EXPECT_EQ(probe(f, "v", "pix_fmt"), "pal8");
  // The expected bytes are looked up in the palette by hand, without a decoder of ours in between.
  std::string want;
  for (std::uint8_t k : idx.pixels) {
    want += char(pal[std::size_t(3 * k)]);
    want += char(pal[std::size_t(3 * k + 1)]);
    want += char(pal[std::size_t(3 * k + 2)]);
  }
  EXPECT_EQ(ffmpeg_rgb(f), want + want);
}

TEST_F(VideoTest, MotionJpegAndAFrameOfAnotherSize) {
  write_jpeg_file(dir.file("1.jpg"), pattern(64, 48, 1));
  write_jpeg_file(dir.file("2.jpg"), pattern(32, 24, 2));
  avi::BuildOptions o;
  o.folder = folder();
  o.ext = ".jpg";
  ASSERT_EQ(avi::build_avi(dir.file("full.avi"), o).status, avi::BuildStatus::Ok);
  // The same two sources are built again with the same options, so only the compression differs
  // between the two files.
  o.mjpeg = true;
  o.quality = 95;
  ASSERT_EQ(avi::build_avi(dir.file("mjpeg.avi"), o).status, avi::BuildStatus::Ok);
  EXPECT_EQ(probe(dir.file("mjpeg.avi"), "v", "codec_name"), "mjpeg");

  // The small frame comes out scaled to frame 1's size.
  const core::Image32 scaled = core::resample_universal(jpeg_decoded(dir.file("2.jpg")), 64, 48);
  const std::string want = rgb_of(jpeg_decoded(dir.file("1.jpg"))) + rgb_of(scaled);
  EXPECT_EQ(ffmpeg_rgb(dir.file("full.avi")), want);
  const std::string got = ffmpeg_rgb(dir.file("mjpeg.avi"));
  // The loop below indexes both strings by the length of one, so different sizes must end the test
  // here.
  ASSERT_EQ(got.size(), want.size());
  double diff = 0;
  // char may be signed, and then a byte of 200 would read as -56; going through uint8_t keeps the
  // differences between 0 and 255.
  for (std::size_t i = 0; i < got.size(); ++i) diff += std::abs(int(std::uint8_t(got[i])) - int(std::uint8_t(want[i])));
  // Encoding to JPEG once more changes the pixels, so only the mean difference per channel byte is
  // limited.
  EXPECT_LT(diff / double(got.size()), 6.0);
}

TEST_F(VideoTest, BuildFailuresAreReported) {
  avi::BuildOptions o;
  o.folder = folder();
  o.ext = ".jpg";
  EXPECT_EQ(avi::build_avi(dir.file("result.avi"), o).status, avi::BuildStatus::NoFrames);
  write_jpeg_file(dir.file("1.jpg"), pattern(16, 16, 1));
  write_bytes(dir.file("2.jpg"), {0xFF, 0xD8, 0xFF});   // truncated
  write_jpeg_file(dir.file("3.jpg"), pattern(16, 16, 3));
  // Frame 3 is readable but must not be reached: the build stops at the broken frame 2 and names
  // it in bad.frame.
  const avi::BuildResult bad = avi::build_avi(dir.file("result.avi"), o);
  EXPECT_EQ(bad.status, avi::BuildStatus::FrameUnreadable);
  EXPECT_EQ(bad.frame, 2);
  // The file is still finished properly after the failure, so ffprobe can open it and count the
  // frame written before.
  EXPECT_EQ(probe(dir.file("result.avi"), "v", "nb_read_frames", "-count_frames"), "1");   // frame 1 stays
  const avi::BuildResult nowhere = avi::build_avi(dir.file("no/such/folder/result.avi"), o);
  EXPECT_EQ(nowhere.status, avi::BuildStatus::CreateFailed);
}

TEST_F(VideoTest, OpenDmlIndexPastOneRiffPart) {
  avi::VideoFormat vf;
  vf.width = 64;
  vf.height = 48;
  vf.rate = 25;
  // Three bytes per pixel make rows of 192 bytes, already a multiple of 4, so the frame size of
  // 9216 needs no padding.
  vf.image_size = 64 * 48 * 3;
  avi::AviWriter w;
  // The last argument lowers the size of a RIFF part to 64 KiB. The 60 frames take 552960 bytes,
  // so the file needs several parts without having to grow to gigabytes.
  ASSERT_TRUE(w.open(dir.file("big.avi"), vf, nullptr, 64 * 1024));
  std::vector<std::uint8_t> frame(vf.image_size);
  for (int k = 0; k < 60; ++k) {
    // Each frame is one flat value, k * 4, at most 236, so any byte of a decoded frame tells which
    // frame it is.
    std::fill(frame.begin(), frame.end(), std::uint8_t(k * 4));
    ASSERT_TRUE(w.write_video(frame));
  }
  ASSERT_TRUE(w.close());
  const std::string f = dir.file("big.avi");
  const std::vector<std::uint8_t> bytes = read_bytes(f);
  EXPECT_NE(std::search(bytes.begin(), bytes.end(), "AVIX", "AVIX" + 4), bytes.end());
  EXPECT_EQ(probe(f, "v", "nb_read_frames", "-count_frames"), "60");
  // The last frame is read where the OpenDML index puts it.
  const std::string all = ffmpeg_rgb(f);
  ASSERT_EQ(all.size(), 60u * 64 * 48 * 3);
  EXPECT_EQ(std::uint8_t(all[59u * 64 * 48 * 3]), 59 * 4);
  avi::VideoReader rd;
  ASSERT_EQ(rd.open(f), 0);
  EXPECT_EQ(rd.length(), 60);
  // Asked for first, without reading the frames before it, so our reader has to find the last part
  // on its own.
  const auto last = rd.frame(59);
  ASSERT_TRUE(last);
  EXPECT_EQ(core::red_of(last->pixels[0]), 59 * 4);
  const auto [movi, idx1] = movi_and_idx1(bytes);
  // Two empty lists would also be equal, so the old index must have entries before the comparison
  // means anything.
  EXPECT_FALSE(idx1.empty());
  EXPECT_EQ(idx1, movi);   // the old index covers the first part
}

TEST_F(VideoTest, MotionJpegWithPcmHasTheRightDurations) {
  avi::VideoFormat vf;
  vf.width = 32;
  vf.height = 32;
  vf.rate = 12;
  vf.compression = avi::kCompressionMjpeg;
  avi::AudioFormat af;
  af.channels = 1;
  af.rate = 8000;
  af.bits = 16;
  avi::AviWriter w;
  ASSERT_TRUE(w.open(dir.file("av.avi"), vf, &af));
  const formats::Encoded jpg = formats::write_jpeg(pattern(32, 32, 1), 80);
  // 8000 / 12 is cut to 666 samples per frame, 1332 bytes of 16 bit mono. The sound therefore ends
  // slightly before the picture.
  std::vector<std::uint8_t> pcm(std::size_t(8000 / 12) * 2, 0);
  for (int k = 0; k < 24; ++k) {
    ASSERT_TRUE(w.write_video(jpg.bytes));
    ASSERT_TRUE(w.write_audio(pcm));
  }
  // A sample block is 2 bytes here, so 3 bytes are refused. The refusal must not harm the file:
  // close still succeeds and the sample count below holds no trace of it.
  EXPECT_FALSE(w.write_audio(std::vector<std::uint8_t>(3)));   // not whole sample blocks
  ASSERT_TRUE(w.close());
  const std::string f = dir.file("av.avi");
  // 24 frames at 12 per second.
  EXPECT_EQ(probe(f, "v", "duration"), "2.000000");
  EXPECT_EQ(probe(f, "a", "codec_name,sample_rate,channels"), "pcm_s16le\n8000\n1");
  EXPECT_EQ(probe(f, "a", "nb_frames"), std::to_string(24 * 666));   // samples: 1.998 s
  const std::string decoded = run("ffmpeg -v error -i " + q(f) + " -map 0:a -f s16le - 2>/dev/null");
  EXPECT_EQ(decoded.size(), 24u * 666 * 2);
  // Players that seek by the old index find every chunk where its entry points.
  const auto [movi, idx1] = movi_and_idx1(read_bytes(f));
  // 24 video and 24 audio chunks, in the order they were written. The number in the id is the
  // stream: 00dc is compressed video in stream 0, 01wb sound in stream 1.
  ASSERT_EQ(movi.size(), 48u);
  EXPECT_EQ(std::get<0>(movi[0]), "00dc");
  EXPECT_EQ(std::get<0>(movi[1]), "01wb");
  EXPECT_EQ(idx1, movi);
}

TEST(VideoRateText, Digits) {
  EXPECT_EQ(avi::rate_text(12, 1), "12.0");
  EXPECT_EQ(avi::rate_text(30000, 1001), "30.0");
  EXPECT_EQ(avi::rate_text(15, 2), "7.5");
  EXPECT_EQ(avi::rate_text(1, 2), "0.5");
  EXPECT_EQ(avi::rate_text(125, 1), "130.0");
  EXPECT_EQ(avi::rate_text(12, 0), "0");
  EXPECT_EQ(avi::rate_text(0, 1), "0");
}

// Frames of videos FFmpeg wrote, read by position in any order.
TEST_F(VideoTest, ReaderMatchesFfmpegFrames) {
  // Raw and Motion JPEG frames can each be decoded alone. With mpeg4 a key frame comes at least
  // every 6 frames, and those between depend on earlier ones, so seeking has to go back to a key
  // frame and decode forward.
  const std::map<std::string, std::string> codecs = {
      {"raw", "-c:v rawvideo -pix_fmt bgr24"}, {"mjpeg", "-c:v mjpeg -q:v 3"}, {"mpeg4", "-c:v mpeg4 -g 6 -bf 0"}};
  for (const auto& [name, args] : codecs) {
    SCOPED_TRACE(name);
    const std::string f = dir.file(name + ".avi");
    int rc = 0;
    run("ffmpeg -v error -y -f lavfi -i testsrc=size=64x48:rate=10 -t 2 " + args + " " + q(f) + " 2>&1", &rc);
    ASSERT_EQ(rc, 0);
    // The same decoder and the same nearest-sample colour conversion: equal bytes.
    const std::string all = ffmpeg_rgb(f, "-sws_flags neighbor");
    const std::size_t fs = 64 * 48 * 3;
    // 10 frames per second for 2 seconds.
    ASSERT_EQ(all.size(), 20 * fs);
    avi::VideoReader rd;
    ASSERT_EQ(rd.open(f), 0);
    EXPECT_EQ(rd.start(), 0);
    EXPECT_EQ(rd.length(), 20);
    EXPECT_EQ(avi::rate_text(rd.rate(), rd.scale()), "10.0");
    // The order mixes jumps forward and backward with the neighbours 6 and 7, and it takes in the
    // first and the last frame, so a position left over from the previous call would show.
    for (int n : {5, 0, 19, 6, 7, 13, 2}) {
      const auto img = rd.frame(n);
      ASSERT_TRUE(img) << n;
      EXPECT_EQ(rgb_of(*img), all.substr(std::size_t(n) * fs, fs)) << n;
    }
    // 20 is one past the last frame; positions outside the video give no picture rather than the
    // nearest one.
    EXPECT_FALSE(rd.frame(20));
    EXPECT_FALSE(rd.frame(-1));
  }
}

TEST_F(VideoTest, FilesThatAreNoVideo) {
  write_bytes(dir.file("text.avi"), std::vector<std::uint8_t>(200, 'x'));
  const formats::Encoded jpg = formats::write_jpeg(pattern(8, 8, 1), 80);
  // A valid picture under a video's name: FFmpeg can decode JPEG, so this has to be refused as no
  // video and not opened as a single frame.
  write_bytes(dir.file("pic.avi"), jpg.bytes);
  avi::VideoReader rd;
  for (const char* name : {"text.avi", "pic.avi"}) {
    const std::int32_t e = rd.open(dir.file(name));
    EXPECT_TRUE(e == avi::kBadFormat || e == avi::kBadFile) << name << " " << e;
    // The same reader is used for each file, and a failed open must leave it closed and without
    // frames.
    EXPECT_FALSE(rd.is_open());
    EXPECT_FALSE(rd.frame(0));
  }
  EXPECT_EQ(rd.open(dir.file("missing.avi")), avi::kFileOpen);
  // A WAV is no video: no video stream in it.
  const auto head = sound::pcm_wav_header(1, 8000, 16, 16);
  std::vector<std::uint8_t> wav(head.begin(), head.end());
  wav.resize(wav.size() + 16, 0);
  write_bytes(dir.file("s.avi"), wav);
  EXPECT_NE(rd.open(dir.file("s.avi")), 0);
}

namespace {
// A tone as a PCM WAV file; its data chunk is returned.
std::vector<std::uint8_t> write_tone(const std::string& path, int chans, int rate, int samples) {
  std::vector<std::uint8_t> data;
  for (int i = 0; i < samples; ++i)
    for (int c = 0; c < chans; ++c) {
      // The second channel has twice the frequency of the first, so swapped channels are noticed.
      // The amplitude of 9000 stays well inside 16 bits.
      const auto v = std::int16_t(std::lround(9000 * std::sin(i * 0.05 * (c + 1))));
      data.push_back(std::uint8_t(v));
      // WAV samples are stored low byte first; the cast to unsigned makes the shift act on the
      // plain bit pattern of a negative sample.
      data.push_back(std::uint8_t(std::uint16_t(v) >> 8));
    }
  // The header contains the size of the data, so it can only be made once all samples exist.
  const auto head = sound::pcm_wav_header(chans, rate, 16, std::uint32_t(data.size()));
  std::vector<std::uint8_t> file(head.begin(), head.end());
  file.insert(file.end(), data.begin(), data.end());
  write_bytes(path, file);
  return data;
}

std::vector<std::uint8_t> wav_data(const std::string& path) {
  const std::vector<std::uint8_t> bytes = read_bytes(path);
  sound::WavLayout lay;
  // The data chunk is found by walking the file, so the result does not depend on the length of
  // the header.
  EXPECT_EQ(sound::walk_wav(bytes, lay), sound::WavStatus::Ok);
  return std::vector<std::uint8_t>(bytes.begin() + std::ptrdiff_t(lay.data_offset),
                                   bytes.begin() + std::ptrdiff_t(lay.data_offset + lay.data_size));
}
}  // namespace

TEST_F(VideoTest, AttachAndExtractAudioByStreamCopy) {
  for (int k = 1; k <= 6; ++k) write_jpeg_file(dir.file(std::to_string(k) + ".jpg"), pattern(32, 24, k));
  avi::BuildOptions o;
  o.folder = folder();
  o.ext = ".jpg";
  o.fps = 3;
  ASSERT_EQ(avi::build_avi(dir.file("clip.avi"), o).status, avi::BuildStatus::Ok);
  // 44100 samples at 22050 per second last 2 seconds, the same as 6 frames at 3 per second.
  const std::vector<std::uint8_t> tone = write_tone(dir.file("tone.wav"), 2, 22050, 44100);

  avi::StreamResult v = avi::get_stream(dir.file("clip.avi"), avi::fourcc("vids"));
  avi::StreamResult a = avi::get_stream(dir.file("tone.wav"), 0);
  ASSERT_TRUE(v.stream && a.stream);
  EXPECT_TRUE(v.stream->is_video());
  EXPECT_TRUE(a.stream->is_audio());
  // The array holds plain pointers, while v and a keep the streams; both results must outlive the
  // save.
  const std::array<const avi::MediaStream*, 2> both = {v.stream.get(), a.stream.get()};
  ASSERT_EQ(avi::save_streams(dir.file("sclip.avi"), both), 0);
  const std::string s = dir.file("sclip.avi");
  // The streams appear in the file in the order of the array, video first.
  EXPECT_EQ(run("ffprobe -v error -show_entries stream=codec_type -of csv=p=0 " + q(s)), "video\naudio\n");
  const std::string pcm = run("ffmpeg -v error -i " + q(s) + " -map 0:a -f s16le - 2>/dev/null");
  EXPECT_EQ(pcm, std::string(tone.begin(), tone.end()));
  // The video stream is copied without being encoded again, so its decoded frames match those of
  // the source exactly.
  EXPECT_EQ(ffmpeg_rgb(s), ffmpeg_rgb(dir.file("clip.avi")));

  // Extracting gives the same data chunk, in the plain WAV the sound editor reads.
  avi::StreamResult back = avi::get_stream(s, avi::fourcc("auds"));
  ASSERT_TRUE(back.stream);
  const std::array<const avi::MediaStream*, 1> one = {back.stream.get()};
  ASSERT_EQ(avi::save_streams(dir.file("out.wav"), one), 0);
  EXPECT_EQ(wav_data(dir.file("out.wav")), tone);
  // 44 bytes is the plain PCM header with nothing but the fmt and data chunks, so no extra chunk
  // may be written around the sound.
  EXPECT_EQ(read_bytes(dir.file("out.wav")).size(), 44 + tone.size());

  // A video without audio has no stream of that type.
  avi::StreamResult none = avi::get_stream(dir.file("clip.avi"), avi::fourcc("auds"));
  EXPECT_FALSE(none.stream);
  // The two codes separate the steps: serr1 is 0 because the file opened, and serr2 says that it
  // has no stream of the wanted type. A file that cannot be opened reports in serr1, as below.
  EXPECT_EQ(none.serr1, 0);
  EXPECT_EQ(none.serr2, avi::kNoData);
  EXPECT_EQ(avi::code_name(none.serr2), "AVIERR_NODATA");
  avi::StreamResult missing = avi::get_stream(dir.file("nope.wav"), 0);
  EXPECT_EQ(missing.serr1, avi::kFileOpen);
}

TEST_F(VideoTest, NonPcmAudioIsCopiedIntoAWavAsItIs) {
  const std::string f = dir.file("adpcm.avi");
  int rc = 0;
  run("ffmpeg -v error -y -f lavfi -i testsrc=size=32x24:rate=5 -f lavfi -i sine=r=8000 -t 1 -c:v mjpeg "
      "-c:a adpcm_ms " + q(f) + " 2>&1", &rc);
  ASSERT_EQ(rc, 0);
  avi::StreamResult a = avi::get_stream(f, avi::fourcc("auds"));
  ASSERT_TRUE(a.stream);
  const std::array<const avi::MediaStream*, 1> one = {a.stream.get()};
  ASSERT_EQ(avi::save_streams(dir.file("x.wav"), one), 0);
  // The codec is still adpcm_ms, so the packets were copied and not decoded to PCM on the way into
  // the WAV.
  EXPECT_EQ(probe(dir.file("x.wav"), "a", "codec_name"), "adpcm_ms");
}

TEST(VideoFiles, MoveReplacingKeepsTheTargetOnFailure) {
  TempDir dir;
  write_bytes(dir.file("target"), {1, 2, 3});
  // The source does not exist, so the move fails; the target must not have been removed in
  // preparation for it.
  EXPECT_FALSE(avi::move_replacing(dir.file("absent"), dir.file("target")));
  EXPECT_EQ(read_bytes(dir.file("target")), (std::vector<std::uint8_t>{1, 2, 3}));
  write_bytes(dir.file("new"), {9});
  EXPECT_TRUE(avi::move_replacing(dir.file("new"), dir.file("target")));
  EXPECT_EQ(read_bytes(dir.file("target")), (std::vector<std::uint8_t>{9}));
  EXPECT_FALSE(std::filesystem::exists(dir.file("new")));
}

// The video and sound writers over an older file when the disk fills up half-way: each says
// so and leaves the older file whole, with no part file beside it; once there is room, the new
// file takes its place.
TEST_F(VideoTest, AFullDiskLeavesTheOlderFileWhole) {
  for (int k = 1; k <= 3; ++k) write_jpeg_file(dir.file(std::to_string(k) + ".jpg"), pattern(32, 24, k));
  write_tone(dir.file("tone.wav"), 2, 22050, 44100);
  // The sources are opened and clip.avi is built before any size limit applies, so only the saves
  // under test can fail.
  avi::StreamResult a = avi::get_stream(dir.file("tone.wav"), 0);
  ASSERT_TRUE(a.stream);
  const std::array<const avi::MediaStream*, 1> one = {a.stream.get()};
  avi::BuildOptions o;
  o.folder = folder();
  o.ext = ".jpg";
  o.fps = 3;
  ASSERT_EQ(avi::build_avi(dir.file("clip.avi"), o).status, avi::BuildStatus::Ok);
  const avi::StreamResult v = avi::get_stream(dir.file("clip.avi"), avi::fourcc("vids"));
  ASSERT_TRUE(v.stream);
  avi::VideoFormat vf;
  vf.width = 64;
  vf.height = 48;
  vf.image_size = 64 * 48 * 3;
  const struct {
    const char* name;
    std::function<bool(const std::string& target)> save;
  } cases[] = {
      {"old.avi", [&](const std::string& t) {
         avi::AviWriter w;
         bool ok = w.open(t, vf);
         const std::vector<std::uint8_t> frame(vf.image_size, 0x5a);
         // Writing stops at the first failure; 20 frames of 9216 bytes go far past the limit of
         // 16384.
         for (int k = 0; k < 20 && ok; ++k) ok = w.write_video(frame);
         // close stands first so that it runs even after a failed write, and its own result counts
         // too: data may fail only when the file is finished.
         return w.close() && ok;
       }},
      {"old.wav", [&](const std::string& t) {   // plain PCM
         const std::int32_t code = avi::save_streams(t, one);
         EXPECT_TRUE(code == 0 || code == avi::kFileWrite) << code;
         return code == 0;
       }},
      {"old2.avi", [&](const std::string& t) {   // through the muxer
         const std::array<const avi::MediaStream*, 2> both = {v.stream.get(), a.stream.get()};
         const std::int32_t code = avi::save_streams(t, both);
         EXPECT_TRUE(code == 0 || code == avi::kFileWrite) << code;
         return code == 0;
       }},
  };
  // 3000 bytes are below the limit, so the old file can be written and a changed or shortened
  // target is told from an untouched one.
  const std::vector<std::uint8_t> old(3000, 0x11);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string target = dir.file(c.name);
    write_bytes(target, old);
    bool saved = true;
    {
      // The limit lasts only for this block; the checks and the second save below run without it.
      const support::FileSizeLimit limit(16384);
      saved = c.save(target);
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(read_bytes(target), old);
    // Temporaries are recognised by a name that starts with a dot, which none of the test's own
    // files has.
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
      EXPECT_NE(e.path().filename().string().front(), '.') << e.path();   // no temporary left
    // The same streams are saved a second time, so a failed save must leave them usable from their
    // beginning.
    ASSERT_TRUE(c.save(target));
    // A finished file larger than the limit proves that the first attempt really ran out of room.
    EXPECT_GT(read_bytes(target).size(), 16384u);
  }
}
