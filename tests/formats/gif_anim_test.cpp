// Animated GIF assembly, splitting and the frame rewrites, checked against giflib, gifsicle and
// ImageMagick.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "codec_test_support.h"
#include "formats/codecs/gif_anim.h"
#include "formats/codecs/gif_codec.h"
#include "support/giflib_oracle.h"

using namespace codec_test;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Three channels 50 apart, so not a true grey: index 1 is 3, 53, 103. As 3 is odd, 3 * i mod 256
// gives each index its own red, so a pixel with the wrong index also shows a wrong colour. A
// nonzero shift below 256 changes every byte of the table.
core::Palette768 grey_palette(int shift = 0) {
  core::Palette768 p{};
  for (int i = 0; i < 256; ++i)
    for (int c = 0; c < 3; ++c) p[std::size_t(3 * i + c)] = (i * 3 + c * 50 + shift) & 255;
  return p;
}

// `at` is a plain function pointer, so a lambda passed here cannot capture. Pixels are stored row
// by row, top row first.
formats::IndexImage plane(int w, int h, std::uint8_t (*at)(int x, int y)) {
  formats::IndexImage img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.pixels[std::size_t(y * w + x)] = at(x, y);
  return img;
}

// The file gets a full 256-colour global table and a control extension. Several tests cut or patch
// it at fixed offsets that depend on this layout.
Bytes gif_of(const formats::IndexImage& img, const core::Palette768& pal, int delay_ms = 0, int disposal = 2) {
  formats::GifWriteOptions o;
  o.delay_ms = delay_ms;
  o.disposal = disposal;
  return formats::write_gif(img, pal, o).bytes;
}

// Frames on disk as a FrameFiles for the rewrites.
formats::FrameFiles disk_frames(const TempDir& dir, int count) {
  // Reads and writes go to the same numbered file, counted from 1, so a rewrite replaces its own
  // input. The callbacks hold `dir` by reference: it must outlive the returned object.
  formats::FrameFiles f;
  f.count = count;
  f.read = [&dir](int n, Bytes& b) { return formats::read_file(dir.file(std::to_string(n) + ".gif"), b); };
  f.write = [&dir](int n, std::span<const std::uint8_t> b) {
    return formats::write_file(dir.file(std::to_string(n) + ".gif"), b);
  };
  return f;
}

// Every image of a GIF through giflib: size of its own colour table (0 for none), position and size.
struct OracleImage {
  int local_colours, left, top, width, height;
};
// A file that giflib cannot open or read to its end gives an empty list, so the callers' checks of
// the image count fail instead of seeing half a file. `src` is read through its address and has to
// live until the decoder is closed.
std::vector<OracleImage> giflib_images(const Bytes& bytes) {
  giflib_oracle::detail::Source src{bytes, 0};
  int err = 0;
  GifFileType* g = DGifOpen(&src, giflib_oracle::detail::read_fn, &err);
  std::vector<OracleImage> out;
  if (!g) return out;
  if (DGifSlurp(g) == GIF_OK)
    for (int i = 0; i < g->ImageCount; ++i) {
      const GifImageDesc& d = g->SavedImages[i].ImageDesc;
      // giflib leaves ColorMap null when an image has no table of its own and uses the global one;
      // that becomes 0 here.
      out.push_back({d.ColorMap ? d.ColorMap->ColorCount : 0, d.Left, d.Top, d.Width, d.Height});
    }
  DGifCloseFile(g, &err);
  return out;
}

// Empty lines are dropped, so a trailing line break in a tool's output adds no entry to compare.
std::vector<std::string> lines(const std::string& s) {
  std::vector<std::string> out;
  std::istringstream in(s);
  for (std::string l; std::getline(in, l);)
    if (!l.empty()) out.push_back(l);
  return out;
}

// The full pictures of an animation as ImageMagick composes them, one RGBA dump per frame.
std::vector<Bytes> coalesced(const TempDir& dir, const std::string& anim) {
  // ImageMagick numbers the pictures from 0, and the loop below stops at the first number that is
  // missing.
  run("convert '" + anim + "' -coalesce '" + dir.file("co_%d.png") + "'");
  std::vector<Bytes> out;
  for (int i = 0; std::filesystem::exists(dir.file("co_" + std::to_string(i) + ".png")); ++i) {
    out.push_back(magick_rgba(dir.file("co_" + std::to_string(i) + ".png")));
    // Removed at once, because a test may call this twice on one folder: pictures left over from a
    // longer animation would be counted as frames of the next.
    std::filesystem::remove(dir.file("co_" + std::to_string(i) + ".png"));
  }
  return out;
}

// A failed assertion in SetUp keeps the test body from running, so a machine without the tools
// reports the missing tool rather than a series of odd mismatches.
class GifAnim : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(support::tool_installed("convert"));
    ASSERT_TRUE(support::tool_installed("gifsicle"));
  }
  TempDir dir;
};

}  // namespace

// Delay and disposal come from the frame list, not from the files: f1 is written with delay 0 and
// disposal 1 but has to come out with 100 ms and disposal 2.
TEST_F(GifAnim, AssembledFramesKeepDelaysLoopAndOneTable) {
  const core::Palette768 pal = grey_palette();
  const Bytes f1 = gif_of(plane(12, 9, [](int x, int y) { return std::uint8_t(x + y); }), pal, 0, 1);
  const Bytes f2 = gif_of(plane(12, 9, [](int x, int) { return std::uint8_t(x * 3); }), pal);
  // A frame without a control extension: a new one is made.
  Bytes f3 = gif_of(plane(12, 9, [](int, int y) { return std::uint8_t(200 + y); }), pal);
  // 6 signature bytes and 7 of screen descriptor make 13, the colour table takes 256 * 3 = 768,
  // and the control extension is the 8 bytes after them.
  f3.erase(f3.begin() + 13 + 768, f3.begin() + 13 + 768 + 8);
  const formats::AnimFrame frames[] = {{f1, 100, 2}, {f2, 250, 1}, {f3, 40, 3}};
  // The loop count is a 16-bit field in the file, so 70000 has to end as its largest value, 65535,
  // and not wrap round to 4464.
  const formats::AssembleResult r = formats::assemble_gif(frames, 70000);
  ASSERT_TRUE(r.ok());
  write_bytes(dir.file("anim.gif"), r.bytes);

  // %T counts hundredths of a second, so 100, 250 and 40 ms read as 10, 25 and 4. Disposal 2, 1
  // and 3 are named Background, None and Previous.
  EXPECT_EQ(lines(run("identify -format '%T %D\\n' '" + dir.file("anim.gif") + "'")),
            (std::vector<std::string>{"10 Background", "25 None", "4 Previous"}));
  const std::string info = run("gifsicle --info '" + dir.file("anim.gif") + "'");
  EXPECT_NE(info.find("loop count 65535"), std::string::npos) << info;
  // The three frames have equal palettes, so one global table serves them all.
  EXPECT_EQ(info.find("local color table"), std::string::npos) << info;
  // The LZW data went over byte for byte: every frame shows as its own file does.
  EXPECT_EQ(giflib_images(r.bytes).size(), 3u);
  // Each frame covers the whole 12x9 screen, so the composed picture has to equal the frame's own
  // file whatever the disposal before it.
  const std::vector<Bytes> full = coalesced(dir, dir.file("anim.gif"));
  ASSERT_EQ(full.size(), 3u);
  int k = 0;
  for (const Bytes* src : std::initializer_list<const Bytes*>{&f1, &f2, &f3}) {
    write_bytes(dir.file("src.gif"), *src);
    EXPECT_EQ(full[std::size_t(k++)], magick_rgba(dir.file("src.gif"))) << k;
  }

  const formats::AnimFrame endless[] = {{f1, 100, 2}};
  // A count of 0 stands for endless repetition and is passed on as such.
  const formats::AssembleResult zero = formats::assemble_gif(endless, 0);
  write_bytes(dir.file("zero.gif"), zero.bytes);
  EXPECT_NE(run("gifsicle --info '" + dir.file("zero.gif") + "'").find("loop forever"), std::string::npos);
}

TEST_F(GifAnim, FrameWithOtherColoursGetsItsOwnTable) {
  const core::Palette768 pal = grey_palette();
  const Bytes f1 = gif_of(plane(8, 6, [](int x, int) { return std::uint8_t(x); }), pal);
  // Red and blue from another encoder, with a table that differs from frame 1's in content and
  // size.
  run("convert -size 8x6 xc:red -fill blue -draw 'rectangle 1,1,4,4' '" + dir.file("im.gif") + "'");
  const Bytes f2 = read_bytes(dir.file("im.gif"));
  const formats::AnimFrame frames[] = {{f1, 100, 2}, {f2, 100, 2}};
  const formats::AssembleResult r = formats::assemble_gif(frames, 0);
  ASSERT_TRUE(r.ok());
  const std::vector<OracleImage> images = giflib_images(r.bytes);
  ASSERT_EQ(images.size(), 2u);
  // Frame 1 supplies the global table and needs no local one; frame 2 brings its own, with as many
  // entries as its source file had.
  EXPECT_EQ(images[0].local_colours, 0);
  EXPECT_EQ(images[1].local_colours, giflib_oracle::decode(f2).colours.size());
  write_bytes(dir.file("anim.gif"), r.bytes);
  const std::vector<Bytes> full = coalesced(dir, dir.file("anim.gif"));
  ASSERT_EQ(full.size(), 2u);
  EXPECT_EQ(full[1], magick_rgba(dir.file("im.gif")));
}

// The bad file always stands third behind two good ones, so the error has to come from checking
// the later frames too, and the reported frame number counts from 1.
TEST_F(GifAnim, RefusedSequencesGiveNoBytesAndNameTheFrame) {
  const core::Palette768 pal = grey_palette();
  const Bytes good = gif_of(plane(8, 6, [](int x, int) { return std::uint8_t(x); }), pal);
  const Bytes other_size = gif_of(plane(9, 6, [](int x, int) { return std::uint8_t(x); }), pal);
  // Four bytes are more than the trailer and the block terminator, so the cut reaches into the
  // image data itself.
  const Bytes cut = Bytes(good.begin(), good.end() - 4);
  // Ends right after the control extension, at 13 + 768 + 8 = 789 bytes: a valid start with no
  // image following.
  const Bytes no_image = Bytes(good.begin(), good.begin() + 13 + 768 + 8);
  struct Row {
    const char* what;
    Bytes second;
    formats::AnimError error;
  };
  const Row rows[] = {
      {"screen size", other_size, formats::AnimError::SizeDiffers},
      {"signature", patched(good, 0, {'J'}), formats::AnimError::BadSignature},
      {"version letter", patched(good, 5, {'b'}), formats::AnimError::BadSignature},
      {"image data cut", cut, formats::AnimError::Corrupt},
      {"no image", no_image, formats::AnimError::Corrupt},
      {"header only", Bytes(good.begin(), good.begin() + 10), formats::AnimError::BadSignature},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const formats::AnimFrame frames[] = {{good, 100, 2}, {good, 100, 2}, {row.second, 100, 2}};
    const formats::AssembleResult r = formats::assemble_gif(frames, 0);
    EXPECT_EQ(r.error, row.error);
    EXPECT_EQ(r.frame, 3);
    EXPECT_TRUE(r.bytes.empty());
  }
}

// Without a readable control extension the timing falls back to 100 ms and disposal 2, both for a
// file that lacks the block and for one of two bytes.
TEST_F(GifAnim, TimingOfAFrameFile) {
  const core::Palette768 pal = grey_palette();
  const Bytes with = gif_of(plane(4, 4, [](int, int) { return std::uint8_t(1); }), pal, 370, 3);
  Bytes without = with;
  without.erase(without.begin() + 13 + 768, without.begin() + 13 + 768 + 8);
  EXPECT_EQ(formats::gif_frame_timing(with).delay_ms, 370);
  EXPECT_EQ(formats::gif_frame_timing(with).disposal, 3);
  EXPECT_EQ(formats::gif_frame_timing(without).delay_ms, 100);
  EXPECT_EQ(formats::gif_frame_timing(without).disposal, 2);
  // Byte 3 of the extension is the packed field, with the disposal in bits 2 to 4. 7 << 2 sets
  // disposal 7, which GIF leaves undefined; it has to read as 1.
  EXPECT_EQ(formats::gif_frame_timing(patched(with, 13 + 768 + 3, {7 << 2})).disposal, 1);
  EXPECT_EQ(formats::gif_frame_timing(Bytes{'G', 'I'}).delay_ms, 100);
}

// An animation of moving squares, packed by gifsicle: partial frames with local offsets.
class PackedAnimation : public GifAnim {
protected:
  // The square moves 6 pixels a frame: columns 5 to 12, then 11 to 18, 17 to 24 and 23 to 30, in
  // rows 8 to 16. Neighbouring squares overlap and differ in colour. The split frames are stored
  // as 1.gif to 4.gif, which the tests then rewrite, while anim.gif stays as the reference for
  // `expected`.
  void SetUp() override {
    GifAnim::SetUp();
    std::string cmd = "convert -delay 10 -size 40x30";
    for (int k = 0; k < 4; ++k)
      cmd += " xc:white -fill 'rgb(" + std::to_string(40 * k) + ",0,200)' -draw 'rectangle " + std::to_string(5 + 6 * k) +
             ",8," + std::to_string(12 + 6 * k) + ",16'";
    run(cmd + " -loop 0 '" + dir.file("plain.gif") + "'");
    run("gifsicle -O2 --colors 16 '" + dir.file("plain.gif") + "' > '" + dir.file("anim.gif") + "'");
    anim = read_bytes(dir.file("anim.gif"));
    const formats::SplitResult s = formats::split_gif(anim);
    ASSERT_TRUE(s.ok());
    ASSERT_EQ(s.frames.size(), 4u);
    for (std::size_t i = 0; i < s.frames.size(); ++i) write_bytes(dir.file(std::to_string(i + 1) + ".gif"), s.frames[i]);
    expected = coalesced(dir, dir.file("anim.gif"));
  }
  // Every file is decoded alone, without the frames before it, so the result matches `expected`
  // only once the files hold full pictures.
  std::vector<Bytes> frame_pictures(int count) {
    std::vector<Bytes> out;
    for (int n = 1; n <= count; ++n) out.push_back(magick_rgba(dir.file(std::to_string(n) + ".gif")));
    return out;
  }
  Bytes anim;
  std::vector<Bytes> expected;
};

TEST_F(PackedAnimation, SplitFramesAreWholeFilesOfTheirImages) {
  const std::vector<OracleImage> whole = giflib_images(anim);
  for (int n = 1; n <= 4; ++n) {
    SCOPED_TRACE(n);
    const std::vector<OracleImage> one = giflib_images(read_bytes(dir.file(std::to_string(n) + ".gif")));
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].width, whole[std::size_t(n - 1)].width);
    EXPECT_EQ(one[0].left, whole[std::size_t(n - 1)].left);
  }
  // Guards the fixture: with full-width frames the comparison of offsets and widths above would
  // prove little.
  EXPECT_LT(giflib_images(read_bytes(dir.file("2.gif")))[0].width, 40);   // gifsicle packed it
}

TEST_F(PackedAnimation, RestoreGivesTheCoalescedFramesAndOptimiseBringsThemBack) {
  formats::FrameRunResult r = formats::restore_gif_frames(disk_frames(dir, 4));
  EXPECT_TRUE(r.unread.empty());
  EXPECT_EQ(r.write_failed, 0);
  EXPECT_EQ(frame_pictures(4), expected);
  // Size and offset are checked apart from the pixels, as a full picture must also sit at 0,0.
  for (int n = 1; n <= 4; ++n)
    EXPECT_EQ(run("identify -format '%wx%h%X%Y' '" + dir.file(std::to_string(n) + ".gif") + "'"), "40x30+0+0");

  r = formats::optimize_gif_frames(disk_frames(dir, 4));
  EXPECT_TRUE(r.unread.empty());
  std::vector<formats::AnimFrame> frames;
  std::vector<Bytes> files;
  for (int n = 1; n <= 4; ++n) files.push_back(read_bytes(dir.file(std::to_string(n) + ".gif")));
  // The disposal is read back from the rewritten file, since the optimised frames compose
  // correctly only with the disposal chosen for them.
  for (const Bytes& f : files) frames.push_back({f, 100, formats::gif_frame_timing(f).disposal});
  write_bytes(dir.file("again.gif"), formats::assemble_gif(frames, 0).bytes);
  EXPECT_EQ(coalesced(dir, dir.file("again.gif")), expected);
  // Frame 2 is cut to the box where ImageMagick's full pictures 1 and 2 differ.
  int left = 40, top = 30, right = -1, bottom = -1;
  // The box is measured from the pictures, not taken from the draw commands, though those predict
  // columns 5 to 18 and rows 8 to 16, so 14x9+5+8. The bounds start crossed over; if nothing
  // differed, `right` would stay -1 and the assertion below would stop the test.
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x)
      for (int c = 0; c < 4; ++c)
        if (expected[0][std::size_t((y * 40 + x) * 4 + c)] != expected[1][std::size_t((y * 40 + x) * 4 + c)]) {
          left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
        }
  ASSERT_GE(right, 0);
  // `right` and `bottom` are the last differing column and row, hence the + 1 in both sizes.
  EXPECT_EQ(run("identify -format '%wx%h%X%Y' '" + dir.file("2.gif") + "'"),
            std::to_string(right - left + 1) + "x" + std::to_string(bottom - top + 1) + "+" + std::to_string(left) + "+" +
                std::to_string(top));
  // Frame 1 must stay on the screen, because frame 2 now redraws just the changed box.
  EXPECT_EQ(run("identify -format '%D' '" + dir.file("1.gif") + "'"), "None");
}

TEST_F(GifAnim, IdenticalFramePacksToOnePixelAndFullPaletteFrameStaysWhole) {
  const core::Palette768 pal = grey_palette();
  const auto all = [](int x, int y) { return std::uint8_t(x + 16 * y); };   // all 256 indexes
  write_bytes(dir.file("1.gif"), gif_of(plane(16, 16, all), pal));
  write_bytes(dir.file("2.gif"), gif_of(plane(16, 16, all), pal));
  formats::FrameRunResult r = formats::optimize_gif_frames(disk_frames(dir, 2));
  EXPECT_TRUE(r.unread.empty());
  // Mended: no free index for transparency, so frame 2 is written whole instead of cut by index 0.
  EXPECT_EQ(run("identify -format '%wx%h%X%Y' '" + dir.file("2.gif") + "'"), "16x16+0+0");

  // Indexes 0 to 3 are the only ones in use, which leaves free ones for transparency. Nothing
  // changes between the frames, but the image still needs a pixel: a 1x1 one at 0,0.
  const auto few = [](int x, int) { return std::uint8_t(x % 4); };
  write_bytes(dir.file("1.gif"), gif_of(plane(10, 7, few), pal));
  write_bytes(dir.file("2.gif"), gif_of(plane(10, 7, few), pal));
  r = formats::optimize_gif_frames(disk_frames(dir, 2));
  EXPECT_EQ(run("identify -format '%wx%h%X%Y' '" + dir.file("2.gif") + "'"), "1x1+0+0");
  const giflib_oracle::Decoded d = giflib_oracle::decode(read_bytes(dir.file("2.gif")));
  ASSERT_TRUE(d.ok && d.has_control);
  // That single pixel has to be the transparent index, so drawing it leaves frame 1 as it was.
  EXPECT_EQ(d.raster, Bytes{std::uint8_t(d.control.TransparentColor)});
}

TEST_F(GifAnim, RewritesSkipUnreadableFramesAndStopAtAFailedWrite) {
  const core::Palette768 pal = grey_palette();
  write_bytes(dir.file("1.gif"), gif_of(plane(6, 5, [](int x, int) { return std::uint8_t(x); }), pal));
  write_bytes(dir.file("2.gif"), Bytes{'n', 'o', 'p', 'e'});
  write_bytes(dir.file("3.gif"), gif_of(plane(6, 5, [](int, int y) { return std::uint8_t(y); }), pal));
  const Bytes broken = read_bytes(dir.file("2.gif"));
  formats::FrameRunResult r = formats::restore_gif_frames(disk_frames(dir, 3));
  EXPECT_EQ(r.unread, std::vector<int>{2});
  // A frame that cannot be read is listed and its file left alone, while the run goes on to frame
  // 3.
  EXPECT_EQ(read_bytes(dir.file("2.gif")), broken);

  formats::FrameFiles refusing = disk_frames(dir, 3);
  refusing.write = [](int, std::span<const std::uint8_t>) { return false; };
  r = formats::optimize_gif_frames(refusing);
  // Holds the number of the frame whose write failed. It is 1, not 3, as the run ends at the first
  // refusal.
  EXPECT_EQ(r.write_failed, 1);
  // File 2 is still unreadable here and does not count against the shared palette; frames 1 and 3
  // agree.
  EXPECT_TRUE(formats::gif_frames_share_palette(disk_frames(dir, 3)));
  write_bytes(dir.file("3.gif"), gif_of(plane(6, 5, [](int, int y) { return std::uint8_t(y); }), grey_palette(1)));
  EXPECT_FALSE(formats::gif_frames_share_palette(disk_frames(dir, 3)));
}

// With "fill transparent pixels with FC" a rewrite reads its frames as Open does: the
// transparent entry takes the foreground colour, so frames whose colours differ only there
// agree for the palette check, and the frames it writes carry that colour.
TEST_F(GifAnim, RewritesApplyTheTransparentFillOption) {
  formats::GifWriteOptions o;
  o.transparent = true;
  o.transparent_index = 3;
  int k = 0;
  for (const char* name : {"1.gif", "2.gif"}) {
    core::Palette768 pal = grey_palette();
    // Byte 9 is 3 * 3 + 0, the red of entry 3. The two files get 40 and 80 there and are otherwise
    // alike.
    pal[9] = std::uint8_t(40 * ++k);   // the transparent entry's red differs
    write_bytes(dir.file(name), formats::write_gif(plane(6, 5, [](int x, int) { return std::uint8_t(x); }), pal, o).bytes);
  }
  formats::FrameFiles files = disk_frames(dir, 2);
  EXPECT_FALSE(formats::gif_frames_share_palette(files));
  files.transparent_colour = 0x00336699;   // red 0x99, green 0x66, blue 0x33
  EXPECT_TRUE(formats::gif_frames_share_palette(files));
  const formats::FrameRunResult r = formats::restore_gif_frames(files);
  EXPECT_TRUE(r.unread.empty());
  for (const char* name : {"1.gif", "2.gif"}) {
    const giflib_oracle::Decoded d = giflib_oracle::decode(read_bytes(dir.file(name)));
    ASSERT_TRUE(d.ok) << name;
    ASSERT_GT(d.colours.size(), 3u);
    EXPECT_EQ(d.colours[3], (std::array<std::uint8_t, 3>{0x99, 0x66, 0x33})) << name;
  }
}

// A transparent pixel needs an index that no opaque pixel uses. Frame 1 leaves none free after the
// mapping, frame 2 does.
TEST_F(GifAnim, UniFramesLoseTransparencyOnlyWhenEveryIndexIsUsed) {
  const core::Palette768 pal = grey_palette();
  formats::GifWriteOptions o;
  o.transparent = true;
  o.transparent_index = 0;
  // Frame 1: one transparent pixel, and more opaque pixels than indexes.
  const auto many = [](int x, int y) { return std::uint8_t(x == 0 && y == 0 ? 0 : 1 + (x + 17 * y) % 255); };
  write_bytes(dir.file("1.gif"), formats::write_gif(plane(17, 16, many), pal, o).bytes);
  write_bytes(dir.file("2.gif"), formats::write_gif(plane(4, 4, [](int x, int) { return std::uint8_t(x); }), pal, o).bytes);
  core::Palette768 uni{};
  core::fill_uni_palette(uni, 0);
  int next = 0;
  // Ignores the colour asked for. 271 calls in a row run through all 256 values, so frame 1 uses
  // up every index; the 16 pixels of frame 2 cannot.
  const auto to_uni = [&](int, int, int) { return next++ & 255; };   // each pixel the next index
  const formats::FrameRunResult r = formats::uni_gif_frames(disk_frames(dir, 2), to_uni, uni);
  EXPECT_EQ(r.lost_transparency, std::vector<int>{1});
  const giflib_oracle::Decoded one = giflib_oracle::decode(read_bytes(dir.file("1.gif")));
  EXPECT_EQ(one.control.TransparentColor, NO_TRANSPARENT_COLOR);
  const giflib_oracle::Decoded two = giflib_oracle::decode(read_bytes(dir.file("2.gif")));
  ASSERT_NE(two.control.TransparentColor, NO_TRANSPARENT_COLOR);
  // Column 0 of frame 2 held index 0, so raster[0] was transparent and raster[1] opaque before the
  // mapping, and both must stay so.
  EXPECT_EQ(two.raster[0], two.control.TransparentColor);   // the transparent pixels keep one index
  EXPECT_NE(two.raster[1], two.control.TransparentColor);
  // Entry 255 of the grey table is 253, 47, 97, so white here shows that the file now carries the
  // palette passed in.
  EXPECT_EQ(two.colours[255], (std::array<std::uint8_t, 3>{255, 255, 255}));
}
