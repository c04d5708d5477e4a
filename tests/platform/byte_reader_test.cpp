// ByteReader: reads stay inside the span and report failure instead of running past it.
#include "platform/base/byte_reader.h"

#include <gtest/gtest.h>

TEST(ByteReader, ReadsBothByteOrders) {
  const std::uint8_t data[] = {0x01, 0x02, 0x03, 0x04, 0xFF};
  platform::ByteReader r(data);
  // Each read moves the position on, so the expected values depend on call order: bytes 01 02
  // taken low byte first give 0x0201, then 03 04 taken high byte first give 0x0304.
  EXPECT_EQ(r.u16le(), 0x0201);
  EXPECT_EQ(r.u16be(), 0x0304);
  EXPECT_EQ(r.u8(), 0xFF);
  EXPECT_FALSE(r.failed());
  platform::ByteReader b(data);
  EXPECT_EQ(b.u32be(), 0x01020304u);
}

TEST(ByteReader, ShortReadFailsWithoutOverrun) {
  const std::uint8_t data[] = {0x01, 0x02, 0x03};
  platform::ByteReader r(data);
  // Four bytes are asked of three, so the read yields 0 rather than a partial value, and nothing
  // remains afterwards.
  EXPECT_EQ(r.u32le(), 0u);
  EXPECT_TRUE(r.failed());
  EXPECT_EQ(r.remaining(), 0u);
  platform::ByteReader s(data);
  EXPECT_TRUE(s.bytes(4).empty());
  EXPECT_FALSE(s.seek(4));
  EXPECT_TRUE(s.failed());
}

TEST(ByteWriter, LittleEndianAppend) {
  std::vector<std::uint8_t> out;
  platform::put_u32le(out, 0x11223344u);
  platform::put_u16le(out, 0xAABB);
  EXPECT_EQ(out, (std::vector<std::uint8_t>{0x44, 0x33, 0x22, 0x11, 0xBB, 0xAA}));
}
