// Byte streams: the cached file stream behaves as the plain stream semantics say (short reads
// at the end, growth only past the end, write-back on flush and on close), checked against a
// memory stream that gets the same operations; the work-folder lock refuses a second holder.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/streams.h"
#include "support/program_folder_guard.h"

namespace {
AnsiString name_in(const support::TempProgramFolder& f, const char* n) { return AnsiString::FromUtf8(f.file(n)); }

TEST(FileStream, RandomAccessMatchesAMemoryStreamAtEveryCacheSize) {
  support::TempProgramFolder folder;
  for (int blocks : {0, 1, 2, 16}) {
    SCOPED_TRACE(blocks);
    std::mt19937 rng(unsigned(blocks) + 7);
    TMemoryStream oracle;
    {
      TFileStream f(name_in(folder, "s.bin"), fmCreate);
      f.set_cache_blocks_for_test(blocks);
      const int span = 3 * TFileStream::kBlockSize;
      for (int step = 0; step < 4000; ++step) {
        const std::int64_t at = std::int64_t(rng() % unsigned(span));
        const int len = step % 97 == 0 ? TFileStream::kBlockSize + 5 : int(rng() % 3) + 1;
        f.Position = at;
        oracle.Position = at;
        if (rng() % 2) {
          std::vector<std::uint8_t> data(static_cast<std::size_t>(len));
          for (auto& b : data) b = std::uint8_t(rng());
          ASSERT_EQ(f.Write(data.data(), len), len);
          oracle.Write(data.data(), len);
        } else {
          std::vector<std::uint8_t> a(static_cast<std::size_t>(len)), b(static_cast<std::size_t>(len));
          const int ra = f.Read(a.data(), len), rb = oracle.Read(b.data(), len);
          ASSERT_EQ(ra, rb) << "at " << at;
          ASSERT_EQ(std::vector<std::uint8_t>(a.begin(), a.begin() + ra), std::vector<std::uint8_t>(b.begin(), b.begin() + rb));
        }
        ASSERT_EQ(std::int64_t(f.Size), std::int64_t(oracle.Size));
      }
    }
    const std::string on_disk = support::read_file(folder.file("s.bin"));
    ASSERT_EQ(on_disk.size(), std::size_t(std::int64_t(oracle.Size)));
    EXPECT_EQ(0, std::memcmp(on_disk.data(), oracle.Memory(), on_disk.size()));
  }
}

TEST(FileStream, ShortReadAtTheEndAndNoGrowthByReading) {
  support::TempProgramFolder folder;
  TFileStream f(name_in(folder, "a.bin"), fmCreate);
  f.WriteBuffer("abcde", 5);
  f.Position = 3;
  char buf[8] = {};
  EXPECT_EQ(f.Read(buf, 8), 2);
  EXPECT_EQ(std::string(buf, 2), "de");
  f.Position = 10;
  EXPECT_EQ(f.Read(buf, 1), 0);
  EXPECT_EQ(std::int64_t(f.Size), 5);
  EXPECT_THROW(f.ReadBuffer(buf, 1), EReadError);
}

TEST(FileStream, FlushPutsChangesIntoTheFileAndSetSizeCuts) {
  support::TempProgramFolder folder;
  TFileStream f(name_in(folder, "b.bin"), fmCreate);
  f.WriteBuffer("0123456789", 10);
  f.FlushBuffers();
  EXPECT_EQ(support::read_file(folder.file("b.bin")), "0123456789");
  f.Position = 2;
  f.WriteBuffer("x", 1);
  f.Size = 4;
  EXPECT_EQ(support::read_file(folder.file("b.bin")), "01x3");
  f.Position = 0;
  char buf[10] = {};
  EXPECT_EQ(f.Read(buf, 10), 4);
}

TEST(FileStream, OpeningAMissingFileForReadingFails) {
  support::TempProgramFolder folder;
  EXPECT_THROW(TFileStream(name_in(folder, "none.bin"), fmOpenReadWrite), EFOpenError);
}

TEST(MemoryStream, LoadsAndSavesWholeFiles) {
  support::TempProgramFolder folder;
  TMemoryStream m;
  m.WriteBuffer("hello", 5);
  m.SaveToFile(name_in(folder, "m.bin"));
  TMemoryStream n;
  n.LoadFromFile(name_in(folder, "m.bin"));
  ASSERT_EQ(std::int64_t(n.Size), 5);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(n.Memory()), 5), "hello");
}

TEST(WorkFolderLock, ASecondHolderIsRefusedUntilTheFirstReleases) {
  support::TempProgramFolder folder;
  platform::WorkFolderLock first, second;
  ASSERT_TRUE(first.try_lock(folder.file("x.lock")));
  EXPECT_FALSE(second.try_lock(folder.file("x.lock")));
  first.release();
  EXPECT_TRUE(second.try_lock(folder.file("x.lock")));
}
}  // namespace
