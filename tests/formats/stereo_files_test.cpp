// MPO and JPS pairs and L/R names: djpeg, identify and compare read what we write; a camera-like
// MPO with an Exif thumbnail; damaged files refused.
#include "codec_test_support.h"

#include "formats/codecs/jpeg_codec.h"
#include "formats/codecs/stereo_files.h"

#include <algorithm>
#include <cstdlib>

namespace {

using codec_test::make_image;
using codec_test::read_bytes;
using codec_test::write_bytes;

// A smooth gradient loses little in JPEG, which lets the tests use a tight tolerance. Red rises
// with x here and falls in right_view, from 40 against 220 at the left edge, so swapped frames
// differ far more than the coding loss.
formats::Image32 left_view(int w, int h) {
  return make_image(w, h, [](int x, int y) { return formats::rgb(40 + x * 3, 60 + y * 2, 200 - x - y); });
}
formats::Image32 right_view(int w, int h) {
  return make_image(w, h, [](int x, int y) { return formats::rgb(220 - x * 2, 30 + x + y, 90 + y * 3); });
}

int max_difference(const formats::Image32& a, const formats::Image32& b) {
  // A size mismatch returns 1000, above the largest possible channel difference of 255, so it
  // fails the tolerance checks without a separate size test.
  if (a.width != b.width || a.height != b.height) return 1000;
  int worst = 0;
  for (std::size_t i = 0; i < a.pixels.size(); ++i)
    for (int shift : {0, 8, 16})
      worst = std::max(worst, std::abs(int((a.pixels[i] >> shift) & 0xFF) - int((b.pixels[i] >> shift) & 0xFF)));
  return worst;
}

// Where FF D8 occurs after offset 0.
std::size_t second_soi(const std::vector<std::uint8_t>& b) {
  // This is a plain byte search that knows nothing of segments, so it suits only files whose
  // headers hold no embedded JPEG. Starting at 1 skips the file's own signature, which leaves 0
  // free to mean that no second one was found.
  for (std::size_t i = 1; i + 1 < b.size(); ++i)
    if (b[i] == 0xFF && b[i + 1] == 0xD8) return i;
  return 0;
}

constexpr std::uint8_t kSof0[2] = {0xFF, 0xC0};   // baseline frame header

std::vector<std::uint8_t> jpeg(const formats::Image32& img, int quality = 90) {
  const formats::Encoded e = formats::write_jpeg(img, quality);
  // EXPECT and not ASSERT, because a fatal gtest assertion cannot be used in a function that
  // returns a value.
  EXPECT_TRUE(e.ok());
  return e.bytes;
}

void put_be16(std::vector<std::uint8_t>& v, int x) {
  v.push_back(std::uint8_t(x >> 8));
  v.push_back(std::uint8_t(x));
}
void put_le16(std::vector<std::uint8_t>& v, int x) {
  v.push_back(std::uint8_t(x));
  v.push_back(std::uint8_t(x >> 8));
}
void put_le32(std::vector<std::uint8_t>& v, std::uint32_t x) {
  for (int k = 0; k < 4; ++k) v.push_back(std::uint8_t(x >> (8 * k)));
}

// The main image with an Exif APP1 segment right after its SOI whose IFD1 holds `thumb`, as
// cameras store their thumbnail.
std::vector<std::uint8_t> with_exif_thumbnail(const std::vector<std::uint8_t>& main, const std::vector<std::uint8_t>& thumb) {
  // Offsets inside this block count from its first byte, the 'I'. The header takes 8 bytes, and
  // IFD0 takes 2 for its count and 4 for the next offset, which puts IFD1 at 8 + 6 = 14.
  std::vector<std::uint8_t> tiff = {'I', 'I', 42, 0};
  put_le32(tiff, 8);   // IFD0 at 8: no entries, IFD1 next
  put_le16(tiff, 0);
  put_le32(tiff, 14);
  put_le16(tiff, 2);   // IFD1 at 14: the thumbnail's offset and length
  // Each entry is 12 bytes: tag, type 4 (a 32-bit number), count 1, value. The thumbnail follows
  // IFD1's count, two entries and closing next offset, so it starts at 14 + 2 + 24 + 4 = 44.
  put_le16(tiff, 0x0201), put_le16(tiff, 4), put_le32(tiff, 1), put_le32(tiff, 14 + 2 + 24 + 4);
  put_le16(tiff, 0x0202), put_le16(tiff, 4), put_le32(tiff, 1), put_le32(tiff, std::uint32_t(thumb.size()));
  put_le32(tiff, 0);
  tiff.insert(tiff.end(), thumb.begin(), thumb.end());
  std::vector<std::uint8_t> out = {0xFF, 0xD8, 0xFF, 0xE1};
  // A JPEG segment length is big-endian, unlike the little-endian block inside, and counts its own
  // 2 bytes and the 6 of the Exif name, but not the FF E1 marker.
  put_be16(out, int(2 + 6 + tiff.size()));
  // The explicit length 6 keeps the two zero bytes, at which a plain C string would end.
  for (char c : std::string("Exif\0\0", 6)) out.push_back(std::uint8_t(c));
  out.insert(out.end(), tiff.begin(), tiff.end());
  // The main image's own SOI is skipped, since the output already begins with one.
  out.insert(out.end(), main.begin() + 2, main.end());
  return out;
}

TEST(MpoFile, TwoBaselineJfifStreamsThatDjpegAndIdentifyReadAndWeReadBack) {
  ASSERT_TRUE(support::tool_installed("djpeg"));
  ASSERT_TRUE(support::tool_installed("identify"));
  ASSERT_TRUE(support::tool_installed("compare"));
  // Neither 37 nor 21 is a multiple of 8, so the partial blocks at the right and bottom edges are
  // tested too.
  const formats::Image32 l = left_view(37, 21), r = right_view(37, 21);
  const formats::Encoded mpo = formats::write_mpo(l, r, 92);
  ASSERT_TRUE(mpo.ok());
  const std::vector<std::uint8_t>& b = mpo.bytes;
  const std::size_t cut = second_soi(b);
  ASSERT_GT(cut, 0u);
  EXPECT_EQ(formats::locate_mpo_second(b).second, cut);
  // Nothing before, between or after the streams.
  EXPECT_EQ(b[cut - 2], 0xFF);
  EXPECT_EQ(b[cut - 1], 0xD9);
  EXPECT_EQ(b[b.size() - 2], 0xFF);
  EXPECT_EQ(b.back(), 0xD9);

  codec_test::TempDir dir;
  // Cutting at the second signature must give two complete files, each of which a foreign decoder
  // opens by itself.
  const std::vector<std::uint8_t> parts[2] = {{b.begin(), b.begin() + std::ptrdiff_t(cut)}, {b.begin() + std::ptrdiff_t(cut), b.end()}};
  const formats::Image32* frames[2] = {&l, &r};
  for (int k = 0; k < 2; ++k) {
    SCOPED_TRACE(k);
    const std::string jpg = dir.file("part" + std::to_string(k) + ".jpg");
    const std::string ppm = dir.file("part" + std::to_string(k) + ".ppm");
    write_bytes(jpg, parts[k]);
    int status = -1;
    support::run("djpeg -outfile '" + ppm + "' '" + jpg + "'", &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(support::run("identify -format '%m %w %h %[interlace]' '" + jpg + "'"), "JPEG 37 21 None");
    // The signature, the APP0 marker and the segment length take 2 bytes each, so the JFIF name
    // begins at byte 6.
    EXPECT_EQ(std::string(parts[k].begin() + 6, parts[k].begin() + 11), std::string("JFIF", 5));
    const bool baseline = std::search(parts[k].begin(), parts[k].end(), kSof0, kSof0 + 2) != parts[k].end();
    EXPECT_TRUE(baseline);
    // The frame as written against the part as djpeg decodes it.
    write_bytes(dir.file("orig.ppm"), [&] {
      std::string head = "P6\n37 21\n255\n";
      std::vector<std::uint8_t> v(head.begin(), head.end());
      for (std::uint32_t c : frames[k]->pixels) v.insert(v.end(), {formats::red_of(c), formats::green_of(c), formats::blue_of(c)});
      return v;
    }());
    // compare prints its result on stderr, hence the redirect, as an absolute error followed by
    // the normalised one in parentheses. The number after the parenthesis is the one tested: 0.02
    // of full range is about 5 levels of 255.
    const std::string rmse = support::run("compare -metric RMSE '" + ppm + "' '" + dir.file("orig.ppm") + "' null: 2>&1");
    EXPECT_LT(std::atof(rmse.substr(rmse.find('(') + 1).c_str()), 0.02) << rmse;
  }
  const formats::StereoPair back = formats::read_mpo(b);
  ASSERT_TRUE(back.ok());
  EXPECT_LE(max_difference(back.left, l), 12);
  EXPECT_LE(max_difference(back.right, r), 12);
  EXPECT_GT(max_difference(back.left, back.right), 50);   // the frames did not trade places
}

TEST(MpoFile, ACameraThumbnailInAHeaderSegmentIsNotTheSecondImage) {
  const formats::Image32 main = left_view(64, 48), second = right_view(40, 30);
  // The thumbnail brings its own FF D8 inside the APP1 segment, ahead of the real second image. A
  // search for those two bytes alone would stop there, so the segment has to be skipped by its
  // length.
  std::vector<std::uint8_t> file = with_exif_thumbnail(jpeg(main), jpeg(left_view(8, 6)));
  const std::size_t at = file.size();
  for (int k = 0; k < 5; ++k) file.push_back(0);   // padding between the images
  const std::vector<std::uint8_t> s = jpeg(second);
  file.insert(file.end(), s.begin(), s.end());
  EXPECT_EQ(formats::locate_mpo_second(file).second, at + 5);
  const formats::StereoPair p = formats::read_mpo(file);
  ASSERT_TRUE(p.ok());
  EXPECT_EQ(p.left.width, 64);
  // The thumbnail is 8 by 6, so a width of 40 shows that the appended image was taken.
  EXPECT_EQ(p.right.width, 40);
  EXPECT_EQ(p.right.height, 30);
  EXPECT_LE(max_difference(p.right, second), 12);
}

TEST(MpoFile, ScanDataThatBeginWithAStuffedByteAreScanData) {
  // SOS with its 6-byte header, then scan data starting FF 00, the end, the second image.
  const std::vector<std::uint8_t> file = {0xFF, 0xD8, 0xFF, 0xDA, 0x00, 0x08, 1, 2, 3, 4, 5, 6,
                                          0xFF, 0x00, 0x12, 0x34, 0xFF, 0xD9, 0x00, 0xFF, 0xD8, 0xFF, 0xD9};
  // The SOS length 8 counts from offset 4, so scan data begin at 12. FF 00 there is a data byte
  // and not a marker; the end marker is at 16, one stray byte at 18, and the second signature at
  // 19.
  const formats::MpoSplit s = formats::locate_mpo_second(file);
  EXPECT_EQ(s.error, formats::CodecError::None);
  EXPECT_EQ(s.second, 19u);
}

TEST(MpoFile, FillBytesBeforeAMarkerBelongToIt) {
  // FF fill bytes before APP0 and before SOS, as JPEG allows, then scan, end and the second image.
  const std::vector<std::uint8_t> file = {0xFF, 0xD8, 0xFF, 0xFF, 0xFF, 0xE0, 0x00, 0x04, 0xAA, 0xBB,
                                          0xFF, 0xFF, 0xDA, 0x00, 0x08, 1,    2,    3,    4,    5,
                                          6,    0xFF, 0x00, 0x12, 0xFF, 0xD9, 0xFF, 0xD8, 0xFF, 0xD9};
  // The fill bytes at 2 and 3 leave the APP0 marker at 4 and its length at 6. The next segment
  // starts at 10 with one fill byte, its length 8 is at 13, the scan runs from 21 to 23, the end
  // marker is at 24 and the second image at 26.
  const formats::MpoSplit s = formats::locate_mpo_second(file);
  EXPECT_EQ(s.error, formats::CodecError::None);
  EXPECT_EQ(s.second, 26u);

  // Two real streams with fill bytes before their first segment and before the second image's
  // start read as the pair.
  const formats::Image32 l = left_view(24, 16), r = right_view(24, 16);
  std::vector<std::uint8_t> pair = jpeg(l), second = jpeg(r);
  // Index 2 is just behind the signature, so the added bytes stand directly before the first
  // segment's marker.
  pair.insert(pair.begin() + 2, {0xFF, 0xFF});
  second.insert(second.begin() + 2, {0xFF, 0xFF, 0xFF});
  pair.insert(pair.end(), {0xFF, 0xFF});
  pair.insert(pair.end(), second.begin(), second.end());
  const formats::StereoPair p = formats::read_mpo(pair);
  ASSERT_TRUE(p.ok());
  EXPECT_LE(max_difference(p.left, l), 12);
  EXPECT_LE(max_difference(p.right, r), 12);
}

TEST(MpoFile, DamagedFilesAreRefused) {
  const std::vector<std::uint8_t> one = jpeg(left_view(16, 16));
  std::vector<std::uint8_t> two = one;
  two.insert(two.end(), one.begin(), one.end());
  std::vector<std::uint8_t> short_segment = two;
  // The length counts its own two bytes, so 2 leaves the segment without any content.
  short_segment[4] = 0, short_segment[5] = 2;   // APP0 length 2
  // The error depends on where reading stops. A file that ends before a second image is found is
  // Truncated, as is a second image with its tail cut off, while one that consists of nothing but
  // FF D8 is a BadSignature.
  const codec_test::BadFile rows[] = {
      {"empty", {}, formats::CodecError::Truncated},
      {"not a JPEG", {'B', 'M', 0, 0}, formats::CodecError::BadSignature},
      {"a plain JPEG", one, formats::CodecError::Truncated},
      {"cut inside the first scan", {one.begin(), one.end() - 40}, formats::CodecError::Truncated},
      {"cut inside a header segment", {one.begin(), one.begin() + 10}, formats::CodecError::Truncated},
      {"segment length 2", short_segment, formats::CodecError::BadHeader},
      {"second image cut", {two.begin(), two.end() - 60}, formats::CodecError::Truncated},
      {"second image only its signature", {two.begin(), two.begin() + std::ptrdiff_t(one.size() + 2)}, formats::CodecError::BadSignature},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    const formats::StereoPair p = formats::read_mpo(row.file);
    EXPECT_EQ(p.error, row.error);
    // A failure must not hand back half a pair: even when only the second image is damaged, the
    // first frame stays empty.
    EXPECT_TRUE(p.left.pixels.empty() && p.right.pixels.empty());
  }
}

TEST(JpsFile, OddWidthGivesTwoHalvesRightEyeFirstAndDropsTheLastColumn) {
  const formats::Image32 whole = left_view(101, 12);
  const std::vector<std::uint8_t> file = jpeg(whole);
  const formats::Decoded<formats::Image32> decoded = formats::read_jpeg(file);
  ASSERT_TRUE(decoded.ok());
  // 101 / 2 = 50, so columns 0 to 49 are the right eye, 50 to 99 the left, and column 100 is
  // dropped. The comparison is exact because both sides come from decoding the same bytes.
  const formats::StereoPair p = formats::read_jps(file);
  ASSERT_TRUE(p.ok());
  ASSERT_EQ(p.left.width, 50);
  ASSERT_EQ(p.right.width, 50);
  EXPECT_EQ(p.left.height, 12);
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 50; ++x) {
      ASSERT_EQ(p.left.at(x, y), decoded.image.at(50 + x, y)) << x << "," << y;
      ASSERT_EQ(p.right.at(x, y), decoded.image.at(x, y)) << x << "," << y;
    }
  // A width of 1 would give halves of width 0.
  EXPECT_EQ(formats::read_jps(jpeg(left_view(1, 5))).error, formats::CodecError::BadHeader);
  EXPECT_EQ(formats::read_jps(std::vector<std::uint8_t>{0xFF, 0xD8, 0xFF}).error, formats::CodecError::Truncated);
}

TEST(JpsFile, WrittenPairIsTwiceAsWideWithTheRightFrameOnTheLeft) {
  const formats::Image32 l = left_view(30, 10), r = right_view(30, 10);
  const formats::Encoded e = formats::write_jps(l, r, 95);
  ASSERT_TRUE(e.ok());
  const formats::Decoded<formats::Image32> d = formats::read_jpeg(e.bytes);
  ASSERT_TRUE(d.ok());
  EXPECT_EQ(d.image.width, 60);
  EXPECT_EQ(d.image.height, 10);
  const formats::StereoPair back = formats::read_jps(e.bytes);
  ASSERT_TRUE(back.ok());
  // Away from the seam, where chroma subsampling mixes the two frames.
  const auto inner = [](const formats::Image32& img) {
    formats::Image32 out;
    // Two columns go from each side, so one helper serves both frames: the seam is at the left
    // edge of the left frame and at the right edge of the right one.
    EXPECT_EQ(formats::allocate(out, img.width - 4, img.height), formats::CodecError::None);
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < out.width; ++x) out.at(x, y) = img.at(x + 2, y);
    return out;
  };
  EXPECT_LE(max_difference(inner(back.left), inner(l)), 12);
  EXPECT_LE(max_difference(inner(back.right), inner(r)), 12);
  // The frames must agree in width and in height; one column or one row more is refused.
  EXPECT_EQ(formats::write_jps(l, right_view(31, 10), 95).error, formats::CodecError::BadHeader);
  EXPECT_EQ(formats::write_mpo(l, right_view(30, 11), 95).error, formats::CodecError::BadHeader);
}

TEST(LrNames, BuiltFromTheFileNameNotTheFolder) {
  struct Row {
    const char* path;
    bool read;
    const char* left;
    const char* right;
  };
  // For reading, a closing L or R is replaced and the extension put in capitals; for writing, the
  // letter is appended and the extension kept as given. The dot in "/my.pics/" must not be taken
  // for the start of an extension.
  const Row rows[] = {
      {"/a/shotL.jpg", true, "/a/shotL.JPG", "/a/shotR.JPG"},
      {"/a/shotR.jpg", true, "/a/shotL.JPG", "/a/shotR.JPG"},
      {"/my.pics/pairR.png", true, "/my.pics/pairL.PNG", "/my.pics/pairR.PNG"},
      {"/my.pics/pairR", true, "/my.pics/pairL", "/my.pics/pairR"},
      {"/a/x.bmp", false, "/a/xL.bmp", "/a/xR.bmp"},
      {"/a/x.BMP", false, "/a/xL.BMP", "/a/xR.BMP"},
      {"/my.pics/x", false, "/my.pics/xL", "/my.pics/xR"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.path);
    const formats::LrNames n = r.read ? formats::lr_names_to_read(r.path) : formats::lr_names_to_write(r.path);
    EXPECT_EQ(n.left, r.left);
    EXPECT_EQ(n.right, r.right);
  }
}

}  // namespace
