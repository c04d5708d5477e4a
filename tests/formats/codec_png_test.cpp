// PNG: every colour type made by ImageMagick opens with its stored colours and the right
// transparency; our files pass pngcheck and read back identically in ImageMagick.
#include "codec_test_support.h"

#include "formats/codecs/png_codec.h"

#include <fstream>

namespace {

// A 9 by 5 picture with every alpha kind: clear, half and opaque pixels.
void write_source(const std::string& path) {
  std::ofstream f(path);
  f << "# ImageMagick pixel enumeration: 9,5,255,srgba\n";
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 9; ++x) {
      const int a = x == 0 ? 0 : (x == 1 && y == 0) ? 128 : 255;
      f << x << "," << y << ": (" << (x * 29) % 256 << "," << (y * 60) % 256 << "," << (x * y * 7) % 256 << "," << a
        << ")\n";
    }
}

std::uint8_t ihdr_colour_type(const std::vector<std::uint8_t>& png) { return png.size() > 25 ? png[25] : 0xFF; }

// Length of the first chunk of that name, or -1 without one.
int chunk_length(const std::vector<std::uint8_t>& png, const std::string& name) {
  for (std::size_t at = 8; at + 8 <= png.size();) {
    const std::uint32_t n = std::uint32_t(png[at] << 24 | png[at + 1] << 16 | png[at + 2] << 8 | png[at + 3]);
    if (std::string(png.begin() + std::ptrdiff_t(at) + 4, png.begin() + std::ptrdiff_t(at) + 8) == name) return int(n);
    at += 12 + n;
  }
  return -1;
}

// read_png_bgr into rows of 4-byte pixels, from the whole bytes and from pieces of seven bytes
// (so that the signature and chunk headers fall across pieces): both must give the same error,
// mask and rows. The whole read's comes back.
struct BgrRead {
  std::vector<std::uint32_t> rows;
  int width = 0, height = 0;
  formats::PngBgrRead result;
};

BgrRead read_bgr(std::span<const std::uint8_t> file, bool grey) {
  const auto read = [](auto&& decode) {
    BgrRead out;
    const formats::RowTarget target{[&out](int w, int h) {
                                      out.width = w;
                                      out.height = h;
                                      out.rows.assign(std::size_t(w) * std::size_t(h), 0xDEADBEEF);
                                      return true;
                                    },
                                    [&out](int y) { return out.rows.data() + std::size_t(y) * std::size_t(out.width); }};
    out.result = decode(target);
    return out;
  };
  const BgrRead whole = read([&](const formats::RowTarget& t) { return formats::read_png_bgr(file, t, grey); });
  const BgrRead pieces =
      read([&](const formats::RowTarget& t) { return formats::read_png_bgr(codec_test::pieces_of(file, 7), t, grey); });
  EXPECT_EQ(pieces.result.error, whole.result.error);
  EXPECT_EQ(pieces.result.masked, whole.result.masked);
  if (whole.result.ok()) {
    EXPECT_EQ(pieces.rows, whole.rows);
  }
  return whole;
}

std::uint32_t crc32_of(const std::uint8_t* p, std::size_t n) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < n; ++i) {
    crc ^= p[i];
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  return crc ^ 0xFFFFFFFFu;
}

void put_be32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(v >> (24 - 8 * i)));
}

void put_chunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data) {
  put_be32(out, std::uint32_t(data.size()));
  const std::size_t from = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  put_be32(out, crc32_of(out.data() + from, out.size() - from));
}

// A palette PNG made byte by byte: the indexes (row by row) packed at depth bits, unfiltered,
// in stored deflate blocks; a tRNS chunk when alphas is not empty.
std::vector<std::uint8_t> palette_png(int w, int h, int depth, int colours, const std::vector<std::uint8_t>& alphas,
                                      const std::vector<std::uint8_t>& indexes) {
  std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<std::uint8_t> ihdr;
  put_be32(ihdr, std::uint32_t(w));
  put_be32(ihdr, std::uint32_t(h));
  ihdr.insert(ihdr.end(), {std::uint8_t(depth), 3, 0, 0, 0});
  put_chunk(out, "IHDR", ihdr);
  std::vector<std::uint8_t> plte;
  for (int i = 0; i < colours; ++i) plte.insert(plte.end(), {std::uint8_t(i * 37), std::uint8_t(255 - i), std::uint8_t(i * 11 + 5)});
  put_chunk(out, "PLTE", plte);
  if (!alphas.empty()) put_chunk(out, "tRNS", alphas);
  std::vector<std::uint8_t> raw;
  const std::size_t row_bytes = (std::size_t(w) * std::size_t(depth) + 7) / 8;
  for (int y = 0; y < h; ++y) {
    raw.push_back(0);
    const std::size_t at = raw.size();
    raw.resize(at + row_bytes, 0);
    for (int x = 0; x < w; ++x) {
      const std::size_t bit = std::size_t(x) * std::size_t(depth);
      raw[at + bit / 8] |= std::uint8_t(indexes[std::size_t(y * w + x)] << (8 - depth - int(bit % 8)));
    }
  }
  std::vector<std::uint8_t> z = {0x78, 0x01};
  for (std::size_t at = 0; at < raw.size(); at += 65535) {
    const std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
    z.insert(z.end(), {std::uint8_t(at + n == raw.size()), std::uint8_t(n), std::uint8_t(n >> 8), std::uint8_t(~n),
                       std::uint8_t(~n >> 8)});
    z.insert(z.end(), raw.begin() + std::ptrdiff_t(at), raw.begin() + std::ptrdiff_t(at + n));
  }
  std::uint32_t a = 1, b = 0;
  for (const std::uint8_t v : raw) a = (a + v) % 65521, b = (b + a) % 65521;
  put_be32(z, b << 16 | a);
  put_chunk(out, "IDAT", z);
  put_chunk(out, "IEND", {});
  return out;
}

}  // namespace

TEST(PngRead, ColourTypesMadeByImageMagick) {
  ASSERT_TRUE(support::tool_installed("convert"));
  codec_test::TempDir dir;
  const std::string src = dir.file("src.txt");
  write_source(src);
  const struct {
    const char* name;
    const char* args;   // ImageMagick options between the source and the output
    int colour_type;
    bool masked;
  } rows[] = {
      {"grey", "-colorspace gray -alpha off -define png:color-type=0", 0, false},
      {"grey with tRNS", "-colorspace gray -alpha off -transparent black", 0, false},
      {"grey 1 bit", "-alpha off -monochrome", 0, false},
      {"rgb", "-alpha off -define png:color-type=2", 2, false},
      {"rgb 16 bit", "-alpha off -depth 16 -define png:color-type=2", 2, false},
      {"rgb with tRNS", "-alpha off -transparent black -define png:color-type=2", 2, false},
      {"palette", "-alpha off PNG8", 3, false},
      {"palette interlaced", "-alpha off -interlace PNG PNG8", 3, false},
      {"palette with short tRNS", "PNG8", 3, true},
      {"grey alpha", "-colorspace gray -define png:color-type=4", 4, true},
      {"rgba", "PNG32", 6, true},
      {"rgba interlaced", "-interlace PNG PNG32", 6, true},
      {"rgb interlaced", "-alpha off -interlace PNG -define png:color-type=2", 2, false},
      {"rgba 16 bit", "-depth 16 PNG64", 6, true},
  };
  int n = 0;
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    std::string args = r.args;
    std::string out = dir.file("t" + std::to_string(n++) + ".png");
    std::string target = "'" + out + "'";
    // "PNG8" and the like are output prefixes in ImageMagick's syntax.
    if (const auto sp = args.rfind("PNG"); sp != std::string::npos && sp + 5 >= args.size()) {
      target = args.substr(sp) + ":" + target;
      args = args.substr(0, sp);
    }
    codec_test::run("convert '" + src + "' " + args + " " + target + " 2>/dev/null");
    const std::vector<std::uint8_t> file = codec_test::read_bytes(out);
    ASSERT_EQ(ihdr_colour_type(file), r.colour_type);
    const std::string name = r.name;
    if (name.find("tRNS") != std::string::npos) {
      ASSERT_GT(chunk_length(file, "tRNS"), 0);
    }
    if (name == "palette with short tRNS") {
      ASSERT_LT(chunk_length(file, "tRNS"), chunk_length(file, "PLTE") / 3);
    }
    const formats::PngRead png = formats::read_png(file);
    ASSERT_TRUE(png.ok()) << int(png.error);
    EXPECT_EQ(png.colour_type, r.colour_type);
    EXPECT_EQ(png.masked, r.masked);
    EXPECT_EQ(png.image.alpha.empty(), !r.masked);
    ASSERT_EQ(png.image.width, 9);
    ASSERT_EQ(png.image.height, 5);
    // ImageMagick decodes the same stored colours; its alpha counts only where we are masked.
    std::vector<std::uint8_t> theirs = codec_test::magick_rgba(out);
    ASSERT_EQ(theirs.size(), 9u * 5u * 4u);
    if (!r.masked)
      for (std::size_t i = 3; i < theirs.size(); i += 4) theirs[i] = 255;
    EXPECT_EQ(codec_test::to_rgba(png.image), theirs);
    // Straight into rows of the work bitmap's layout, whole or in pieces: the same colours, or
    // the alpha as grey.
    for (const bool grey : {false, true}) {
      SCOPED_TRACE(grey ? "alpha as grey" : "colours");
      const BgrRead direct = read_bgr(file, grey);
      ASSERT_TRUE(direct.result.ok()) << int(direct.result.error);
      EXPECT_EQ(direct.result.masked, r.masked);
      ASSERT_EQ(direct.width, 9);
      ASSERT_EQ(direct.height, 5);
      const formats::Image32 want = grey && r.masked ? formats::png_alpha_picture(png.image) : png.image;
      for (std::size_t k = 0; k < direct.rows.size(); ++k) {
        const std::uint32_t c = want.pixels[k];
        ASSERT_EQ(direct.rows[k], ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF)) << k;
      }
    }
  }
}

// Palette rows of every depth looked up straight into the target's rows: the pixels libpng's
// own expansions give (read_png), the palette's colours where the index lies in it, whole or in
// pieces, with a short tRNS or none, indexes past the palette, widths that end inside a byte.
TEST(PngRead, PaletteRowsOfEveryDepthGiveLibpngsPixels) {
  const struct {
    int depth, colours;
    std::vector<std::uint8_t> alphas;
  } rows[] = {
      {1, 2, {}}, {1, 2, {0}}, {2, 3, {}}, {2, 4, {10, 20, 30, 40}}, {4, 12, {}}, {4, 16, {0, 128}},
      {8, 200, {}}, {8, 256, {7, 0, 255, 1, 99}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << "depth " << r.depth << ", " << r.colours << " colours, " << r.alphas.size()
                                    << " alphas");
    const int w = 13, h = 4;
    std::vector<std::uint8_t> indexes;
    for (int k = 0; k < w * h; ++k) indexes.push_back(std::uint8_t((k * 7 + k / w) % (1 << r.depth)));
    const std::vector<std::uint8_t> file = palette_png(w, h, r.depth, r.colours, r.alphas, indexes);
    const formats::PngRead png = formats::read_png(file);
    ASSERT_TRUE(png.ok()) << int(png.error);
    ASSERT_EQ(png.masked, !r.alphas.empty());
    for (std::size_t k = 0; k < indexes.size(); ++k) {
      if (indexes[k] < r.colours) {
        ASSERT_EQ(png.image.pixels[k], formats::rgb(indexes[k] * 37, 255 - indexes[k], indexes[k] * 11 + 5)) << k;
      }
    }
    for (const bool grey : {false, true}) {
      SCOPED_TRACE(grey ? "alpha as grey" : "colours");
      const BgrRead direct = read_bgr(file, grey);
      ASSERT_TRUE(direct.result.ok()) << int(direct.result.error);
      EXPECT_EQ(direct.result.masked, png.masked);
      const formats::Image32 want = grey && png.masked ? formats::png_alpha_picture(png.image) : png.image;
      for (std::size_t k = 0; k < direct.rows.size(); ++k) {
        const std::uint32_t c = want.pixels[k];
        ASSERT_EQ(direct.rows[k], ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF)) << k;
      }
    }
  }
}

TEST(PngRead, AlphaPictureIsGreyAndOpaqueBeyondAShortTrns) {
  ASSERT_TRUE(support::tool_installed("convert"));
  codec_test::TempDir dir;
  write_source(dir.file("src.txt"));
  codec_test::run("convert '" + dir.file("src.txt") + "' PNG8:'" + dir.file("p.png") + "'");
  const formats::PngRead png = formats::read_png(codec_test::read_bytes(dir.file("p.png")));
  ASSERT_TRUE(png.ok());
  const formats::Image32 mask = formats::png_alpha_picture(png.image);
  // PNG8 keeps one-bit transparency: column 0 clear, everything else (indexes past the short
  // tRNS list included) opaque white.
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 9; ++x) EXPECT_EQ(mask.at(x, y), x == 0 ? 0u : 0x00FFFFFFu) << x << "," << y;
  formats::Image32 half;
  ASSERT_EQ(formats::allocate(half, 1, 1, true), formats::CodecError::None);
  half.alpha[0] = 77;
  EXPECT_EQ(formats::png_alpha_picture(half).pixels[0], formats::rgb(77, 77, 77));
  half.alpha.clear();
  EXPECT_EQ(formats::png_alpha_picture(half).pixels[0], 0x00FFFFFFu);
}

TEST(PngWrite, RgbAndEachAlphaChoicePassPngcheckAndImageMagick) {
  ASSERT_TRUE(support::tool_installed("pngcheck"));
  ASSERT_TRUE(support::tool_installed("convert"));
  codec_test::TempDir dir;
  const formats::Image32 picture =
      codec_test::make_image(37, 11, [](int x, int y) { return formats::rgb(x * 7, y * 23, (x ^ y) * 5); });
  formats::Image32 grey_clip =
      codec_test::make_image(37, 11, [](int x, int y) { return formats::rgb(x * 6, x * 6 + 2, x * 6 + 4); });
  const struct {
    const char* name;
    std::vector<std::uint8_t> alpha;
  } rows[] = {
      {"no alpha", {}},
      {"key colour", formats::alpha_from_key(std::span<const std::uint32_t>(picture.pixels), picture.at(3, 4))},
      {"clipboard", formats::alpha_from_grey(grey_clip)},
  };
  int n = 0;
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    formats::Image32 img = picture;
    img.alpha = r.alpha;
    const formats::Encoded e = formats::write_png(img);
    ASSERT_TRUE(e.ok());
    EXPECT_EQ(ihdr_colour_type(e.bytes), r.alpha.empty() ? 2 : 6);
    EXPECT_EQ(e.bytes[24], 8);   // bit depth
    const std::string path = dir.file("w" + std::to_string(n++) + ".png");
    codec_test::write_bytes(path, e.bytes);
    int status = -1;
    codec_test::run("pngcheck -q '" + path + "'", &status);
    EXPECT_EQ(status, 0);
    const formats::PngRead back = formats::read_png(e.bytes);
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(back.image.pixels, img.pixels);
    EXPECT_EQ(back.image.alpha, img.alpha);
    EXPECT_EQ(codec_test::magick_rgba(path), codec_test::to_rgba(img));
  }
}

TEST(PngWrite, AlphaPlanes) {
  const std::uint8_t indexes[] = {3, 200, 3, 7};
  EXPECT_EQ(formats::alpha_from_key(std::span<const std::uint8_t>(indexes), 3),
            (std::vector<std::uint8_t>{0, 255, 0, 255}));
  formats::Image32 white;
  ASSERT_EQ(formats::allocate(white, 2, 1), formats::CodecError::None);
  white.pixels = {0x00FFFFFF, formats::rgb(10, 20, 31)};
  EXPECT_EQ(formats::alpha_from_grey(white), (std::vector<std::uint8_t>{255, 20}));
}

TEST(PngRead, BrokenFilesFailWithoutAPicture) {
  formats::Image32 img = codec_test::make_image(64, 64, [](int x, int y) { return formats::rgb(x * 4, y, x ^ y); });
  const std::vector<std::uint8_t> good = formats::write_png(img).bytes;
  ASSERT_TRUE(formats::read_png(good).ok());
  // Cut anywhere, also inside the last chunk's header (IEND's is the last 12 bytes), whole or
  // in pieces.
  for (std::size_t cut : {std::size_t{0}, std::size_t{7}, std::size_t{20}, std::size_t{40}, good.size() / 2,
                          good.size() - 13, good.size() - 9, good.size() - 1}) {
    SCOPED_TRACE(testing::Message() << "cut at " << cut);
    const formats::PngRead r = formats::read_png(std::span(good).first(cut));
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.image.pixels.empty());
    EXPECT_EQ(read_bgr(std::span(good).first(cut), false).result.error, r.error);
  }
  EXPECT_EQ(formats::read_png(std::span(good).first(good.size() / 2)).error, formats::CodecError::Truncated);
  std::vector<std::uint8_t> bad_crc = good;
  bad_crc[30] ^= 1;   // a byte of IHDR's data: its checksum no longer matches
  EXPECT_EQ(formats::read_png(bad_crc).error, formats::CodecError::Corrupt);
  // A chunk whose length field runs far past the end of the file (libpng would allocate it).
  std::vector<std::uint8_t> long_chunk(good.begin(), good.begin() + 33);
  long_chunk.insert(long_chunk.end(), {0x6E, 0, 0, 0x25, 't', 'E', 'X', 't', 'a', 0, 'b'});
  EXPECT_EQ(formats::read_png(long_chunk).error, formats::CodecError::Truncated);
  std::vector<std::uint8_t> not_png = good;
  not_png[1] = 'Q';
  EXPECT_EQ(formats::read_png(not_png).error, formats::CodecError::BadSignature);
  for (const auto* bad : {&bad_crc, &long_chunk, &not_png}) EXPECT_EQ(read_bgr(*bad, false).result.error, formats::read_png(*bad).error);
  // Into rows elsewhere: a cut file fails, and a target without room refuses before any row.
  std::vector<std::uint32_t> rows(64 * 64);
  const formats::RowTarget room{[](int, int) { return true; }, [&rows](int y) { return rows.data() + 64 * y; }};
  EXPECT_EQ(formats::read_png_bgr(std::span(good).first(good.size() / 2), room, false).error,
            formats::CodecError::Truncated);
  const formats::RowTarget no_room{[](int, int) -> bool { throw std::bad_alloc(); },
                                   [](int) -> std::uint32_t* { ADD_FAILURE() << "a row was asked for"; return nullptr; }};
  EXPECT_EQ(formats::read_png_bgr(good, no_room, false).error, formats::CodecError::TooLarge);
}

TEST(PngRead, InPiecesAChunkRunningPastTheEndIsRefusedAtItsHeader) {
  // A tEXt chunk over 4 MB of data that claims more than is left after its header: libpng would
  // allocate the chunk's length and read on through the data before finding the end, so the
  // reader must stop within the piece that holds the header. The claims lie just past what is
  // left, within the file's own size, and far past it.
  const formats::Image32 img = codec_test::make_image(8, 8, [](int x, int y) { return formats::rgb(x, y, 3); });
  std::vector<std::uint8_t> file = formats::write_png(img).bytes;
  file.resize(33 + 8 + (std::size_t{4} << 20), 'a');   // signature, IHDR, the chunk's header, its data
  const std::uint32_t left = std::uint32_t(file.size() - 33 - 8);
  const struct {
    const char* what;
    std::uint32_t length;
  } rows[] = {
      {"three bytes left for the checksum", left - 3},
      {"the data up to the very end", left},
      {"a byte more than is left", left + 1},
      {"the file's whole size", std::uint32_t(file.size())},
      {"1.8 GB", 0x6E000025u},
  };
  const formats::RowTarget target{[](int, int) { return true; }, [](int) -> std::uint32_t* { return nullptr; }};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    const std::uint8_t header[] = {std::uint8_t(r.length >> 24), std::uint8_t(r.length >> 16), std::uint8_t(r.length >> 8),
                                   std::uint8_t(r.length), 't', 'E', 'X', 't'};
    std::copy(std::begin(header), std::end(header), file.begin() + 33);
    std::size_t taken = 0;
    EXPECT_EQ(formats::read_png_bgr(codec_test::pieces_of(file, 1 << 20, &taken), target, false).error,
              formats::CodecError::Truncated);
    EXPECT_LE(taken, std::size_t{1} << 20);
    EXPECT_EQ(formats::read_png(file).error, formats::CodecError::Truncated);
  }
}

TEST(PngRead, HugeHeaderWithLittleDataIsRefusedBeforeAllocating) {
  // A valid 1 by 1 file whose IHDR claims 100000 by 100000 pixels (checksum fixed).
  formats::Image32 one = codec_test::make_image(1, 1, [](int, int) { return 0u; });
  std::vector<std::uint8_t> file = formats::write_png(one).bytes;
  for (int at : {16, 20}) {
    file[std::size_t(at)] = 0;
    file[std::size_t(at) + 1] = 0x01;
    file[std::size_t(at) + 2] = 0x86;
    file[std::size_t(at) + 3] = 0xA0;
  }
  // CRC of "IHDR" and its 13 data bytes.
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 12; i < 29; ++i) {
    crc ^= file[i];
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  crc ^= 0xFFFFFFFFu;
  for (int i = 0; i < 4; ++i) file[29 + std::size_t(i)] = std::uint8_t(crc >> (24 - 8 * i));
  const formats::PngRead r = formats::read_png(file);
  EXPECT_EQ(r.error, formats::CodecError::Truncated);
  EXPECT_TRUE(r.image.pixels.empty());
}
