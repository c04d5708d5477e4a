// Picture values: the extension rule of the open routine, checked allocation, file helpers and
// the row progress of the kernels.
#include "codec_test_support.h"

#include "formats/codecs/gif_codec.h"
#include "formats/codecs/bmp8.h"
#include "formats/codecs/ico.h"
#include "formats/codecs/image.h"
#include "formats/codecs/png_codec.h"
#include "formats/codecs/wbmp.h"

using formats::OpenKind;

// An extension that is not in the list, or none at all, falls back to Bmp, which is why .jpeg does
// not count as Jpg. Just the part after the last slash is searched, so dir.png/file has no
// extension, while a name that is nothing but .png has one.
TEST(OpenKind, ExtensionUpperCasedAndComparedWhole) {
  const struct {
    const char* path;
    OpenKind kind;
  } rows[] = {
      {"photo.jpeg", OpenKind::Bmp}, {"PHOTO.Jpg", OpenKind::Jpg},   {"a.b.png", OpenKind::Png},
      {"x.WbMp", OpenKind::Wbmp},    {"icon.ico", OpenKind::Ico},    {"anim.GIF", OpenKind::Gif},
      {"noext", OpenKind::Bmp},      {"dir.png/file", OpenKind::Bmp}, {"/tmp/.png", OpenKind::Png},
      {"pic.png.bak", OpenKind::Bmp},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.path);
    EXPECT_EQ(formats::open_kind(r.path), r.kind);
  }
  // The result starts at the last dot and includes it; a dot in a folder name gives an empty
  // string.
  EXPECT_EQ(formats::upper_extension("a/b.tar.Gz"), ".GZ");
  EXPECT_EQ(formats::upper_extension("a.b/c"), "");
}

TEST(Allocate, IndexPictures) {
  formats::IndexImage img(1, 1, 9);
  EXPECT_EQ(formats::allocate(img, 3, 2), formats::CodecError::None);
  // Six zeros show that the old contents are gone and that the new size is filled with index 0.
  EXPECT_EQ(img.pixels, std::vector<std::uint8_t>(6, 0));
  // The product is 2^40 pixels, which would be 0 in 32-bit arithmetic. The refusal must leave the
  // picture at the width of 3 from the call before.
  EXPECT_EQ(formats::allocate(img, 1 << 20, 1 << 20), formats::CodecError::TooLarge);
  EXPECT_EQ(img.width, 3);
}

TEST(Allocate, RefusesBadAndHugeSizesWithoutTouchingThePicture) {
  formats::Image32 img;
  ASSERT_EQ(formats::allocate(img, 2, 3, true), formats::CodecError::None);
  EXPECT_EQ(img.pixels.size(), 6u);
  // Asking for an alpha plane gives one byte per pixel, opaque at the start.
  EXPECT_EQ(img.alpha, std::vector<std::uint8_t>(6, 255));
  // The sides are 64-bit so that 2^40 reaches the check whole; cut to 32 bits it would be 0 and
  // look like a bad header.
  const struct {
    std::int64_t w, h;
    formats::CodecError e;
  } rows[] = {
      {0, 5, formats::CodecError::BadHeader},
      {5, -1, formats::CodecError::BadHeader},
      {1 << 20, 1 << 20, formats::CodecError::TooLarge},
      {std::int64_t{1} << 40, 1, formats::CodecError::TooLarge},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << r.w << "x" << r.h);
    EXPECT_EQ(formats::allocate(img, r.w, r.h), r.e);
    // The picture is shared by the rows, so a refusal that changed it would show here as a lost 2
    // by 3 size.
    EXPECT_EQ(img.width, 2);
    EXPECT_EQ(img.pixels.size(), 6u);
  }
}

TEST(FileHelpers, RoundTripAndHonestFailure) {
  codec_test::TempDir dir;
  // The zero and the 255 would expose a helper that treats the bytes as text.
  const std::vector<std::uint8_t> bytes = {1, 2, 3, 0, 255};
  ASSERT_TRUE(formats::write_file(dir.file("a.bin"), bytes));
  std::vector<std::uint8_t> back;
  ASSERT_TRUE(formats::read_file(dir.file("a.bin"), back));
  EXPECT_EQ(back, bytes);
  // The parent folder does not exist, and the writer must report that rather than claim success.
  EXPECT_FALSE(formats::write_file(dir.file("missing/a.bin"), bytes));
  // A known value goes in first, so that a failed read which clears or resizes its output is
  // noticed.
  back = {9};
  EXPECT_FALSE(formats::read_file(dir.file("missing.bin"), back));
  EXPECT_EQ(back, std::vector<std::uint8_t>{9});
  // A folder is refused before its end is taken for a size (under AddressSanitizer the memory
  // that size asked for ended the program).
  std::filesystem::create_directory(dir.file("folder.bin"));
  EXPECT_FALSE(formats::read_file(dir.file("folder.bin"), back));
  EXPECT_EQ(back, std::vector<std::uint8_t>{9});
  // On Linux this device opens normally but answers writes with a full disk. With buffered output
  // the error may appear no sooner than the flush or close, so success cannot be reported before
  // that. Systems without the device skip the check.
  if (std::filesystem::exists("/dev/full")) {
    EXPECT_FALSE(formats::write_file("/dev/full", bytes));
  }
}

// The callback gets the rows done and the total. A 4-row picture gives a total of 4, but the icon
// writers give 8, as an icon has a mask row for each picture row.
TEST(Progress, RowKernelsReportEveryRowUpToTheTotal) {
  const formats::Image32 img = codec_test::make_image(9, 4, [](int x, int y) { return formats::rgb(x * 20, y * 50, 0); });
  const formats::IndexImage idx(9, 4, 2);
  const core::Palette768 pal{};
  using Run = std::function<void(const formats::ProgressFn&)>;
  // The reading rows first write their file without a callback, so the steps counted belong to the
  // reader alone.
  const struct {
    const char* name;
    Run run;
    std::int64_t total;
  } rows[] = {
      {"bmp8 write", [&](const formats::ProgressFn& p) { formats::write_bmp8(idx, pal, p); }, 4},
      {"wbmp write", [&](const formats::ProgressFn& p) { formats::write_wbmp(img, p); }, 4},
      {"wbmp read", [&](const formats::ProgressFn& p) { formats::read_wbmp(formats::write_wbmp(img).bytes, p); }, 4},
      {"ico8 write", [&](const formats::ProgressFn& p) { formats::write_ico8(idx, pal, std::nullopt, p); }, 8},
      {"ico24 write", [&](const formats::ProgressFn& p) { formats::write_ico24(img, std::nullopt, p); }, 8},
      {"png write", [&](const formats::ProgressFn& p) { formats::write_png(img, -1, p); }, 4},
      {"png read", [&](const formats::ProgressFn& p) { formats::read_png(formats::write_png(img).bytes, p); }, 4},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    std::vector<std::int64_t> done;
    r.run([&](std::int64_t d, std::int64_t total) {
      EXPECT_EQ(total, r.total);
      done.push_back(d);
    });
    // The calls must be exactly 1, 2 and so on to the total. Comparing the whole list catches a
    // skipped, repeated or swapped row as well as a report of 0 before the start.
    std::vector<std::int64_t> expected(std::size_t(r.total));
    for (std::size_t i = 0; i < expected.size(); ++i) expected[i] = std::int64_t(i) + 1;
    EXPECT_EQ(done, expected);
  }
}
