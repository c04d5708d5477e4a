// Byte streams: the cached file stream behaves as the plain stream semantics say (short reads
// at the end, growth only past the end, write-back on flush and on close), checked against a
// memory stream that gets the same operations; the work-folder lock refuses a second holder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/streams.h"
#include "support/program_folder_guard.h"
#include "support/shared_blocks.h"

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

TEST(FileStream, CopyFromFileCarriesChangesNotYetWrittenOnBothSides) {
  support::TempProgramFolder folder;
  TFileStream from(name_in(folder, "from.bin"), fmCreate);
  TFileStream to(name_in(folder, "to.bin"), fmCreate);
  const int span = 3 * TFileStream::kBlockSize;
  std::vector<std::uint8_t> a(span), b(span);
  for (int i = 0; i < span; ++i) a[std::size_t(i)] = std::uint8_t(i * 7), b[std::size_t(i)] = std::uint8_t(i * 3 + 1);
  from.WriteBuffer(a.data(), span);
  to.WriteBuffer(b.data(), span);
  // Small writes stay in the caches until flushed: one in the source's range, one in the
  // target's (to be overwritten), one in the target just past it (to be kept).
  from.Position = 1000;
  from.WriteBuffer("S", 1);
  a[1000] = 'S';
  to.Position = 70000;
  to.WriteBuffer("T", 1);
  to.Position = 2 * TFileStream::kBlockSize + 10;
  to.WriteBuffer("K", 1);
  b[std::size_t(2 * TFileStream::kBlockSize + 10)] = 'K';
  const struct {
    std::int64_t from_at, to_at, count, copied;
  } rows[] = {
      {500, 69000, 2 * TFileStream::kBlockSize - 69000 + 10, 2 * TFileStream::kBlockSize - 69000 + 10},
      {span - 100, span - 50, 1000, 100},   // the source ends: short, and the target grows
      {span, 0, 10, 0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.from_at);
    from.Position = r.from_at;
    to.Position = r.to_at;
    EXPECT_EQ(to.CopyFromFile(from, r.count), r.copied);
    EXPECT_EQ(std::int64_t(from.Position), r.from_at + r.copied);
    EXPECT_EQ(std::int64_t(to.Position), r.to_at + r.copied);
    if (std::size_t(r.to_at + r.copied) > b.size()) b.resize(std::size_t(r.to_at + r.copied));
    std::copy_n(a.begin() + r.from_at, r.copied, b.begin() + r.to_at);
    EXPECT_EQ(std::int64_t(to.Size), std::int64_t(b.size()));
  }
  std::vector<std::uint8_t> back(b.size());
  to.Position = 0;
  to.ReadBuffer(back.data(), int(back.size()));
  EXPECT_EQ(back, b);
  to.FlushBuffers();
  const std::string on_disk = support::read_file(folder.file("to.bin"));
  EXPECT_EQ(std::vector<std::uint8_t>(on_disk.begin(), on_disk.end()), b);
}

// Where the folder's disk shares blocks (the suite run with TMPDIR on btrfs or XFS), whole blocks
// from block boundaries are shared; elsewhere nothing is, and nothing changes. Either way each
// file stays its own.
TEST(FileStream, ShareFromFileSharesWholeBlocksWhereTheDiskCanAndEachFileStaysItsOwn) {
  support::TempProgramFolder folder;
  const bool can = support::folder_shares_blocks(folder.path());
  struct stat st {};
  ASSERT_EQ(::stat(folder.path().c_str(), &st), 0);
  const std::int64_t block = st.st_blksize;
  std::vector<std::uint8_t> a(std::size_t(3 * block + 100));
  for (std::size_t i = 0; i < a.size(); ++i) a[i] = std::uint8_t(i * 13 + 5);
  {
    TFileStream f(name_in(folder, "from.bin"), fmCreate);
    f.WriteBuffer(a.data(), int(a.size()));
  }
  TFileStream from(name_in(folder, "from.bin"), fmOpenRead);
  TFileStream to(name_in(folder, "to.bin"), fmCreate);
  const struct {
    std::int64_t from_at, to_at, count, shared;
  } rows[] = {
      {1, 0, block, 0},                                  // off a block boundary
      {0, block / 2, block, 0},
      {0, 0, 2 * block + 10, 2 * block},                 // whole blocks, short of the source's end
      {2 * block, 2 * block, 4 * block, block + 100},   // up to the source's end, its last block in part
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.from_at + r.to_at);
    from.Position = r.from_at;
    to.Position = r.to_at;
    const std::int64_t got = to.ShareFromFile(from, r.count);
    EXPECT_EQ(got, can ? r.shared : 0);
    EXPECT_EQ(std::int64_t(from.Position), r.from_at + got);
    EXPECT_EQ(std::int64_t(to.Position), r.to_at + got);
    if (r.shared == 0) {
      EXPECT_EQ(std::int64_t(to.Size), 0);
      continue;
    }
    to.CopyFromFile(from, std::min(r.count, std::int64_t(a.size()) - r.from_at) - got);   // the rest, as an open does
  }
  EXPECT_EQ(support::read_file(folder.file("to.bin")), std::string(a.begin(), a.end()));
  EXPECT_EQ(support::file_has_shared_blocks(folder.file("to.bin")), can);

  std::vector<std::uint8_t> b = a;
  to.Position = 0;
  to.WriteBuffer("XXXX", 4);
  to.Position = 3 * block + 50;
  to.WriteBuffer("YY", 2);
  to.FlushBuffers();
  std::copy_n("XXXX", 4, b.begin());
  std::copy_n("YY", 2, b.begin() + 3 * block + 50);
  EXPECT_EQ(support::read_file(folder.file("to.bin")), std::string(b.begin(), b.end()));
  EXPECT_EQ(support::read_file(folder.file("from.bin")), std::string(a.begin(), a.end()));
  {
    TFileStream again(name_in(folder, "from.bin"), fmOpenReadWrite);
    again.Position = block + 1;
    again.WriteBuffer("Z", 1);
  }
  a[std::size_t(block + 1)] = 'Z';
  EXPECT_EQ(support::read_file(folder.file("from.bin")), std::string(a.begin(), a.end()));
  EXPECT_EQ(support::read_file(folder.file("to.bin")), std::string(b.begin(), b.end()));
}

// A missing file or a folder is refused when opened, with the system's reason: a folder opened
// for reading failed only at its first read, without one.
TEST(FileStream, OpeningAMissingFileOrAFolderFailsWithTheReason) {
  support::TempProgramFolder folder;
  ASSERT_EQ(::mkdir(folder.file("folder.wav").c_str(), 0755), 0);
  const struct {
    const char* name;
    int mode;
    int error;
  } rows[] = {{"none.bin", fmOpenReadWrite, ENOENT}, {"folder.wav", fmOpenRead, EISDIR}, {"folder.wav", fmOpenReadWrite, EISDIR}};
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << r.name << " " << r.mode);
    try {
      TFileStream s(name_in(folder, r.name), r.mode);
      ADD_FAILURE() << "opened";
    } catch (const EFOpenError& e) {
      EXPECT_EQ(e.Reason, std::strerror(r.error));
    }
  }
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
