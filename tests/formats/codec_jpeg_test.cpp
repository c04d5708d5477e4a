// JPEG: our files at the chosen quality read in ImageMagick, its files read by us, refusals.
#include "codec_test_support.h"

#include "formats/codecs/jpeg_codec.h"

#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <new>
#include <stdexcept>

namespace {

// The colours change by at most 3 per pixel, which JPEG keeps well, so a small tolerance is enough
// when pixels are compared. At 64 by 48 the channels stay in range: red ends at 229, green at 154
// and blue at 90.
formats::Image32 smooth(int w, int h) {
  return codec_test::make_image(w, h, [](int x, int y) { return formats::rgb(40 + x * 3, 60 + y * 2, 200 - x - y); });
}

// The result is the largest gap in any one colour channel, with the fourth byte ignored. The loop
// runs over the pixels of a, so b needs at least as many; an empty a gives 0.
int max_difference(const formats::Image32& a, const formats::Image32& b) {
  int worst = 0;
  for (std::size_t i = 0; i < a.pixels.size(); ++i)
    for (int shift : {0, 8, 16})
      worst = std::max(worst, std::abs(int((a.pixels[i] >> shift) & 0xFF) - int((b.pixels[i] >> shift) & 0xFF)));
  return worst;
}

// The bytes read as blue, green, red into a target, the error to *error; read piecewise, as a
// file gives them (whole pieces) and seven at a time (so that markers, segments and the signature
// fall across pieces), they must give the same. A reader that keeps asking after the data ended
// is caught there: it would otherwise spin for ever.
formats::Image32 read_as_bgr(std::span<const std::uint8_t> data, formats::CodecError* error) {
  // Runs one decode into a fresh picture, so that the whole read and the piecewise reads share
  // nothing. The target refers to the local picture and must not outlive this call.
  const auto read = [](auto&& decode) {
    formats::Image32 img;
    const formats::RowTarget target{[&](int w, int h) {
                                      img.width = w;
                                      img.height = h;
                                      // The filler is no valid pixel, since its top byte is not 0.
                                      // A row or a fourth byte that the decoder leaves unwritten
                                      // therefore shows up in the comparisons.
                                      img.pixels.assign(std::size_t(w) * h, 0xDEADBEEF);
                                      return true;
                                    },
                                    [&](int y) { return img.pixels.data() + std::size_t(y) * img.width; }};
    const formats::CodecError e = decode(target);
    // Swaps the first and third bytes and keeps the other two, so 0x00112233 becomes 0x00332211
    // and can be compared with the pixels of read_jpeg.
    for (std::uint32_t& p : img.pixels) p = ((p & 0xFF) << 16) | (p & 0xFF00FF00u) | ((p >> 16) & 0xFF);
    return std::pair(img, e);
  };
  const auto [img, e] = read([&](const formats::RowTarget& t) { return formats::read_jpeg_bgr(data, t); });
  // The value -1 becomes the largest size, so that pass hands over as much as the reader asks for.
  for (const std::size_t piece : {std::size_t(-1), std::size_t{7}}) {
    SCOPED_TRACE(testing::Message() << "pieces of at most " << piece << " bytes");
    std::size_t at = 0;
    int asked_after_end = 0;
    const formats::ByteSource pieces{[&](std::uint8_t* into, std::size_t most) {
                                       // The count is the smallest of the request, the piece size
                                       // and what is left, so it is 0 once the data has run out.
                                       const std::size_t n = std::min({most, piece, data.size() - at});
                                       // Each ask gets an end marker; a cut scan asks again for each of
                                       // its missing blocks, far fewer than this.
                                       if (n == 0 && ++asked_after_end > (1 << 20))
                                         throw std::runtime_error("the reader keeps asking after the end of the data");
                                       std::copy_n(data.begin() + std::ptrdiff_t(at), n, into);
                                       at += n;
                                       return n;
                                     },
                                     data.size()};
    // The source throws to get out of a decoder that would not stop by itself, and the handler
    // turns that into an ordinary test failure.
    try {
      const auto [by_pieces, piece_error] =
          read([&](const formats::RowTarget& t) { return formats::read_jpeg_bgr(pieces, t); });
      EXPECT_EQ(piece_error, e);
      EXPECT_EQ(by_pieces.pixels, img.pixels);
    } catch (const std::runtime_error& spin) {
      ADD_FAILURE() << spin.what();
    }
  }
  *error = e;
  // The caller gets the result of the whole read; the piecewise ones have been compared with it
  // above.
  return img;
}

}  // namespace

TEST(Jpeg, WrittenAtTheChosenQualityAndReadBackByImageMagick) {
  ASSERT_TRUE(support::tool_installed("convert"));
  codec_test::TempDir dir;
  const formats::Image32 img = smooth(40, 30);
  std::size_t previous_size = 0;
  // The qualities go down, so each file must be smaller than the one before; a size of 0 marks the
  // first round, which has nothing to compare with.
  for (int q : {100, 75, 50, 10}) {
    SCOPED_TRACE(testing::Message() << "quality " << q);
    const formats::Encoded e = formats::write_jpeg(img, q);
    ASSERT_TRUE(e.ok());
    if (previous_size) {
      EXPECT_LT(e.bytes.size(), previous_size);
    }
    previous_size = e.bytes.size();
    const std::string path = dir.file("q" + std::to_string(q) + ".jpg");
    codec_test::write_bytes(path, e.bytes);
    // A JPEG file has no quality field. ImageMagick estimates the number from the quantisation
    // tables, so this checks the tables that were written.
    EXPECT_EQ(codec_test::run("identify -format %Q '" + path + "'"), std::to_string(q));
    const formats::Decoded<formats::Image32> back = formats::read_jpeg(e.bytes);
    ASSERT_TRUE(back.ok());
    // Both readers decode the same file, so the pixels must agree exactly, whatever the
    // compression lost.
    EXPECT_EQ(codec_test::to_rgba(back.image), codec_test::magick_rgba(path));
    // The original is compared at quality 100 alone, where a channel may be off by up to 4; lower
    // settings lose more by design.
    if (q == 100) {
      EXPECT_LE(max_difference(back.image, img), 4);
    }
  }
}

// At 1 by 9 the picture is narrower than an 8 by 8 block and one row taller, so both directions
// end in a partly filled block.
TEST(Jpeg, ExtremeQualitiesAndThinPictures) {
  const formats::Image32 img = smooth(1, 9);
  for (int q : {-5, 0, 1, 100, 140}) {
    SCOPED_TRACE(q);
    const formats::Encoded e = formats::write_jpeg(img, q);
    ASSERT_TRUE(e.ok());
    const formats::Decoded<formats::Image32> back = formats::read_jpeg(e.bytes);
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(back.image.width, 1);
    EXPECT_EQ(back.image.height, 9);
  }
  // Out-of-range qualities are clamped: -5 writes what 0 writes.
  EXPECT_EQ(formats::write_jpeg(img, -5).bytes, formats::write_jpeg(img, 0).bytes);
  EXPECT_EQ(formats::write_jpeg(img, 140).bytes, formats::write_jpeg(img, 100).bytes);
}

TEST(Jpeg, ImageMagickFilesOpenWithItsPixels) {
  ASSERT_TRUE(support::tool_installed("convert"));
  codec_test::TempDir dir;
  // The rows vary what the decoder has to handle: colour, a single grey channel, progressive scans
  // and chroma at full resolution.
  const struct {
    const char* name;
    const char* args;
  } rows[] = {
      {"colour", "-quality 90"},
      {"grey", "-colorspace gray -quality 80"},
      {"progressive", "-interlace JPEG -quality 70"},
      {"4:4:4", "-sampling-factor 1x1 -quality 95"},
  };
  int n = 0;
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    const std::string path = dir.file("m" + std::to_string(n++) + ".jpg");
    // The fixed seed gives the plasma picture the same pixels on each run.
    codec_test::run("convert -size 23x17 plasma:fractal -seed 4 " + std::string(r.args) + " '" + path + "'");
    const formats::Decoded<formats::Image32> img = formats::read_jpeg(codec_test::read_bytes(path));
    ASSERT_TRUE(img.ok());
    EXPECT_EQ(img.image.width, 23);
    EXPECT_EQ(img.image.height, 17);
    EXPECT_EQ(codec_test::to_rgba(img.image), codec_test::magick_rgba(path));
    for (const std::uint32_t p : img.image.pixels) ASSERT_EQ(p >> 24, 0u);   // 23: groups of eight and the rest
    formats::CodecError error;
    EXPECT_EQ(read_as_bgr(codec_test::read_bytes(path), &error).pixels, img.image.pixels);   // fourth byte 0 too
    EXPECT_EQ(error, formats::CodecError::None);
  }
  // Four-channel CMYK data is refused with its own error instead of being shown in wrong colours.
  const std::string cmyk = dir.file("cmyk.jpg");
  codec_test::run("convert -size 8x8 xc:orange -colorspace cmyk '" + cmyk + "'");
  EXPECT_EQ(formats::read_jpeg(codec_test::read_bytes(cmyk)).error, formats::CodecError::Unsupported);
}

TEST(Jpeg, BrokenFilesFailWithoutAPicture) {
  const std::vector<std::uint8_t> good = formats::write_jpeg(smooth(64, 48), 90).bytes;
  // Each row keeps the first bytes of a good file. Losing just the two-byte end marker is
  // forgiven, because the scan itself is complete; a cut in the headers or the scan is not.
  const struct {
    const char* what;
    std::size_t keep;
    formats::CodecError e;
  } rows[] = {
      {"empty", 0, formats::CodecError::BadSignature},
      {"headers only", 300, formats::CodecError::Truncated},
      {"half the scan", good.size() / 2, formats::CodecError::Truncated},
      {"no end marker", good.size() - 2, formats::CodecError::None},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    const formats::Decoded<formats::Image32> d = formats::read_jpeg(std::span(good).first(r.keep));
    EXPECT_EQ(d.error, r.e);
    // Picture and error exclude each other: a failed read must not hand out the rows it had
    // already decoded.
    EXPECT_EQ(d.image.pixels.empty(), r.e != formats::CodecError::None);
    formats::CodecError error;
    read_as_bgr(std::span(good).first(r.keep), &error);
    EXPECT_EQ(error, r.e);
  }
  // A frame header announcing 16000 by 16000 pixels over the data of a 64 by 48 picture.
  std::vector<std::uint8_t> huge = good;
  // The search starts after the start marker and stops at the first baseline frame header. Marker,
  // length and precision take five bytes, so the height is at i + 5 and the width at i + 7, high
  // byte first; 0x3E80 is 16000.
  for (std::size_t i = 2; i + 9 < huge.size(); ++i)
    if (huge[i] == 0xFF && huge[i + 1] == 0xC0) {
      huge[i + 5] = huge[i + 7] = 0x3E;
      huge[i + 6] = huge[i + 8] = 0x80;
      break;
    }
  const formats::Decoded<formats::Image32> h = formats::read_jpeg(huge);
  EXPECT_EQ(h.error, formats::CodecError::Truncated);
  EXPECT_TRUE(h.image.pixels.empty());
  // A target without room refuses the picture before any row.
  const formats::RowTarget no_room{[](int, int) -> bool { throw std::bad_alloc(); },
                                   [](int) -> std::uint32_t* { ADD_FAILURE() << "a row was asked for"; return nullptr; }};
  // The exception from the size callback must come back as TooLarge and not escape, and the row
  // callback fails the test if it is reached.
  EXPECT_EQ(formats::read_jpeg_bgr(good, no_room), formats::CodecError::TooLarge);
  std::vector<std::uint8_t> png_like = good;
  // The first byte of the start marker is replaced, so the file is rejected by its signature
  // although the rest is intact.
  png_like[0] = 0x89;
  EXPECT_EQ(formats::read_jpeg(png_like).error, formats::CodecError::BadSignature);
}

// Camera and phone files carry metadata segments (Exif, ICC profiles, Photoshop blocks) after the
// start marker; the piecewise reader skips them across its pieces, past the first one.
TEST(Jpeg, LargeMetadataSegmentsAreSkippedAsTheWholeFileReadSkipsThem) {
  const std::vector<std::uint8_t> plain = formats::write_jpeg(smooth(64, 48), 90).bytes;
  const formats::Decoded<formats::Image32> want = formats::read_jpeg(plain);
  ASSERT_TRUE(want.ok());
  const auto segment = [](std::uint8_t marker, std::size_t payload) {
    // The length field counts its own two bytes, high byte first. A payload of 65533 gives 65535,
    // the most the field can hold; 30000 gives 30002, stored as 0x75 0x32.
    std::vector<std::uint8_t> s{0xFF, marker, std::uint8_t((payload + 2) >> 8), std::uint8_t(payload + 2)};
    for (std::size_t i = 0; i < payload; ++i) s.push_back(std::uint8_t(i * 13 % 251));   // no 0xFF
    return s;
  };
  // The boundary in question is 64 KB, 65536 bytes. The first row passes it by three bytes (2 + 4
  // + 65533 = 65539); in the last one the first segment ends at 65006 and the second at 67010.
  const struct {
    const char* what;
    std::vector<std::pair<std::uint8_t, std::size_t>> segments;   // marker, payload bytes
  } rows[] = {
      {"one segment of the largest size", {{0xE1, 65533}}},
      {"segments that end past the first piece together", {{0xE1, 30000}, {0xE2, 30000}, {0xED, 9000}, {0xFE, 20000}}},
      {"one segment across the end of the first piece", {{0xE1, 65000}, {0xE2, 2000}}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    std::vector<std::uint8_t> file(plain.begin(), plain.begin() + 2);   // the start marker
    for (const auto& [marker, payload] : r.segments) {
      const std::vector<std::uint8_t> s = segment(marker, payload);
      file.insert(file.end(), s.begin(), s.end());
    }
    // Makes sure that the picture data starts beyond 64 KB; with shorter segments the test would
    // pass without trying what it is for.
    ASSERT_GT(file.size(), std::size_t{64} << 10);
    file.insert(file.end(), plain.begin() + 2, plain.end());
    const formats::Decoded<formats::Image32> whole = formats::read_jpeg(file);
    ASSERT_EQ(whole.error, formats::CodecError::None);
    EXPECT_EQ(whole.image.pixels, want.image.pixels);
    formats::CodecError error;
    // The helper also repeats the read in pieces of seven bytes, so the skipping is tried with
    // segment headers split between pieces.
    EXPECT_EQ(read_as_bgr(file, &error).pixels, want.image.pixels);
    EXPECT_EQ(error, formats::CodecError::None);
  }
}

namespace {

// Peak resident memory of this process so far, in kilobytes.
long peak_kb() {
  // Linux gives this value in kilobytes. It is a high-water mark that never falls, so just the
  // growth between two calls says something about the code in between.
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

}  // namespace

// A progressive picture arrives in several scans, so a decoder has to hold the coefficients of the
// whole frame before it can finish a row. A false size in the header could thus demand huge memory
// for a small file, and the refusal has to come first.
TEST(Jpeg, ProgressiveHeaderFarLargerThanItsDataIsRefusedBeforeItsMemory) {
  ASSERT_TRUE(support::tool_installed("convert"));
  codec_test::TempDir dir;
  const std::string path = dir.file("p.jpg");
  codec_test::run("convert -size 64x48 plasma:fractal -seed 2 -interlace JPEG -quality 60 '" + path + "'");
  std::vector<std::uint8_t> huge = codec_test::read_bytes(path);
  bool patched = false;
  for (std::size_t i = 2; i + 9 < huge.size() && !patched; ++i)
    if (huge[i] == 0xFF && huge[i + 1] == 0xC2) {  // progressive frame header: 16000 x 16000
      huge[i + 5] = huge[i + 7] = 0x3E;
      huge[i + 6] = huge[i + 8] = 0x80;
      patched = true;
    }
  // Without a progressive frame header to patch, the file would still be genuine and the checks
  // below would say nothing about oversized headers.
  ASSERT_TRUE(patched);
  // Taken right before the reads, so that the memory of making and loading the file is not
  // counted. The limit below covers the whole read and the piecewise ones together.
  const long before = peak_kb();
  const formats::Decoded<formats::Image32> h = formats::read_jpeg(huge);
  EXPECT_EQ(h.error, formats::CodecError::Truncated);
  EXPECT_TRUE(h.image.pixels.empty());
  formats::CodecError error;
  read_as_bgr(huge, &error);
  EXPECT_EQ(error, formats::CodecError::Truncated);
  // Its coefficients alone would take 768 MB.
  EXPECT_LT(peak_kb() - before, 200 * 1024);
  // The genuine file still opens.
  EXPECT_TRUE(formats::read_jpeg(codec_test::read_bytes(path)).ok());
}

TEST(JpegReduced, TakesTheSmallestScaleThatStillCoversTheWantedSize) {
  const auto bytes = formats::write_jpeg(smooth(800, 600), 90).bytes;
  // The pictures come out at 1/8, 1/4, 1/2 or full size. A width of 101 no longer fits in 100, so
  // it takes 200; 300 skips 200 and takes 400; 900 is more than the original has and gets the full
  // 800.
  struct Row {
    int want_w, want_h, w, h;
  } rows[] = {{100, 50, 100, 75}, {300, 50, 400, 300}, {101, 10, 200, 150}, {900, 10, 800, 600}};
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.want_w << "x" << r.want_h);
    const auto d = formats::read_jpeg_reduced(bytes, r.want_w, r.want_h);
    ASSERT_EQ(d.error, formats::CodecError::None);
    EXPECT_EQ(d.image.width, r.w);
    EXPECT_EQ(d.image.height, r.h);
  }
  // A reduced picture is the whole picture made smaller, not a corner of it.
  const auto eighth = formats::read_jpeg_reduced(bytes, 100, 75).image;
  const auto full = formats::read_jpeg(bytes).image;
  // Compares the last pixel of both pictures, (99, 74) against (799, 599), as pictures of one
  // pixel. The small one stands for a whole 8 by 8 block, so the channels may differ by up to 24.
  EXPECT_LE(max_difference(formats::Image32{1, 1, {eighth.pixels[99 + 74 * 100]}, {}},
                           formats::Image32{1, 1, {full.pixels[799 + 599 * 800]}, {}}), 24);
  EXPECT_EQ(formats::read_jpeg_reduced(std::vector<std::uint8_t>{1, 2, 3}, 10, 10).error, formats::CodecError::BadSignature);
}
