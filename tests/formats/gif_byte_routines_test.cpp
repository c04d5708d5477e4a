// Tests of the shared byte routines over a memory stream.
#include <gtest/gtest.h>

#include "formats/byte_routines.h"
#include "formats/gif_globals.h"

namespace {

using formats::MemoryStream;

TEST(ByteRoutines, ReadbCountsBytesAndReportsTheEnd) {
  MemoryStream f({0x00, 0xFF, 0x80});
  EXPECT_EQ(formats::Readb(f), 0);
  EXPECT_EQ(Unit1::lastreadblen, 1);
  EXPECT_EQ(formats::Readb(f), 255);
  EXPECT_EQ(formats::Readb(f), 128);
  EXPECT_EQ(Unit1::lastreadblen, 1);
  EXPECT_EQ(formats::Readb(f), 0);
  EXPECT_EQ(Unit1::lastreadblen, 0);
}

TEST(ByteRoutines, ReadBlockAndReadjFillTheirArrays) {
  MemoryStream f({3, 10, 20, 30, 0, 2, 7});
  EXPECT_EQ(formats::ReadBlock(f), 3);
  EXPECT_EQ(Unit1::block[0], 10);
  EXPECT_EQ(Unit1::block[2], 30);
  EXPECT_EQ(formats::ReadBlock(f), 0);  // terminator
  EXPECT_EQ(formats::ReadBlock(f), 2);  // cut short: the missing byte reads as 0
  EXPECT_EQ(Unit1::block[0], 7);
  EXPECT_EQ(Unit1::block[1], 0);
  EXPECT_EQ(formats::ReadBlock(f), 0);  // end of the stream

  MemoryStream g({1, 2, 3, 4, 5});
  std::array<std::uint8_t, 256> mass{};
  EXPECT_EQ(formats::Readj(g, mass, 254, 5), 2);  // never past the array
  EXPECT_EQ(mass[254], 1);
  EXPECT_EQ(mass[255], 2);
  EXPECT_EQ(formats::Readj(g, mass, 0, 3), 3);
  EXPECT_EQ(mass[0], 3);
  EXPECT_EQ(mass[2], 5);
}

TEST(ByteRoutines, WritebAndWriteInt4PatchALengthField) {
  // A track chunk as the MIDI writer builds it: tag, length placeholder, data, then the length.
  MemoryStream f;
  for (int b : {int('M'), int('T'), int('r'), int('k'), 0, 0, 0, 0}) formats::Writeb(f, b);
  for (int b : {0x190, 0x3C, -1}) formats::Writeb(f, b);  // low bytes only
  EXPECT_EQ(formats::WriteInt4(f, int(f.size()) - 8, 4), 8);
  const std::vector<std::uint8_t> want = {'M', 'T', 'r', 'k', 0, 0, 0, 3, 0x90, 0x3C, 0xFF};
  EXPECT_EQ(f.data(), want);
  EXPECT_EQ(formats::WriteInt4(f, 0x01020304, (std::int64_t(1) << 32) + 11), 15);  // low 32 bits of p
  EXPECT_EQ(std::vector<std::uint8_t>(f.data().begin() + 11, f.data().end()),
            (std::vector<std::uint8_t>{1, 2, 3, 4}));
}

TEST(ByteRoutines, PowMultipliesRepeatedly) {
  const std::array<std::array<int, 3>, 5> rows = {{{2, 0, 1}, {2, 8, 256}, {3, 4, 81}, {-2, 3, -8}, {0, 0, 1}}};
  for (const auto& r : rows) EXPECT_EQ(formats::Pow(r[0], r[1]), r[2]) << r[0] << "^" << r[1];
}

}  // namespace
