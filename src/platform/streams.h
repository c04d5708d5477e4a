// Byte streams of the class library: TStream, TFileStream with a block cache, TMemoryStream,
// and an advisory lock that keeps a second running program off a set of work files.
//
// Semantics the callers rely on: a read at or past the end returns fewer bytes (0 at the end)
// and never fails; a write extends the stream only when it reaches past its end; Position may
// stand past the end. The file stream keeps recently used blocks of the file in memory and
// writes changed blocks back when they leave the cache, on FlushBuffers and when the stream is
// destroyed, so positioned reads and writes of one or two bytes cost no system call.
#pragma once
#include <cstdint>
#include <new>
#include <memory>
#include <utility>
#include <vector>

#include "platform/base/ansistring.h"
#include "platform/base/plane_memory.h"
#include "platform/property.h"
#include "platform/types.h"

class EReadError : public Exception { public: using Exception::Exception; };
class EWriteError : public Exception { public: using Exception::Exception; };

enum TSeekOrigin { soBeginning, soCurrent, soEnd };

class TStream : public TObject {
  std::int64_t get_position() const { return GetPosition(); }
  void set_position(std::int64_t p) { Seek(p, soBeginning); }
  std::int64_t get_size() const { return GetSize(); }
  void set_size(std::int64_t s) { SetSize(s); }

public:
  platform::Property<TStream, std::int64_t, &TStream::get_position, &TStream::set_position> Position{this};
  platform::Property<TStream, std::int64_t, &TStream::get_size, &TStream::set_size> Size{this};

  // Up to count bytes from Position into buffer; the number read (short at the end).
  virtual int Read(void* buffer, int count) = 0;
  // count bytes at Position, growing the stream when they reach past its end; the number
  // written (count, or an exception).
  virtual int Write(const void* buffer, int count) = 0;
  // The new Position.
  virtual std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) = 0;
  virtual std::int64_t GetPosition() const = 0;
  virtual std::int64_t GetSize() const = 0;
  // Cuts or extends (with zero bytes) the stream; Position stays where it was.
  virtual void SetSize(std::int64_t size) = 0;

  // Exactly count bytes or EReadError / EWriteError.
  void ReadBuffer(void* buffer, int count);
  void WriteBuffer(const void* buffer, int count);
  // Copies count bytes from source's Position (the whole source from its start when count is
  // 0); the number copied.
  std::int64_t CopyFrom(TStream* source, std::int64_t count);
};

constexpr int fmCreate = 0xFFFF;        // create (or empty) the file, read and write
constexpr int fmOpenRead = 0x0000;
constexpr int fmOpenWrite = 0x0001;
constexpr int fmOpenReadWrite = 0x0002;
constexpr int fmShareExclusive = 0x0010;   // accepted; work files are guarded by WorkFolderLock
constexpr int fmShareDenyWrite = 0x0020;
constexpr int fmShareDenyNone = 0x0040;

class TFileStream : public TStream {
public:
  // Opens (or with fmCreate creates) the file; EFOpenError / EFCreateError when it cannot.
  TFileStream(const AnsiString& file_name, int mode);
  ~TFileStream() override;   // writes changed blocks back; errors there are lost
  TFileStream(const TFileStream&) = delete;
  TFileStream& operator=(const TFileStream&) = delete;

  int Read(void* buffer, int count) override;
  int Write(const void* buffer, int count) override;
  std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
  std::int64_t GetPosition() const override { return m_pos; }
  std::int64_t GetSize() const override { return m_size; }
  void SetSize(std::int64_t size) override;
  // Writes every changed block to the file; EWriteError when the system refuses.
  void FlushBuffers();
  // Copies up to count bytes from source's Position to this stream's Position, within the
  // system where it can (the bytes never pass through our memory), and moves both positions on;
  // the number copied (short at the end of source). EWriteError / EReadError when the system
  // refuses.
  std::int64_t CopyFromFile(TFileStream& source, std::int64_t count);
  // Makes up to count bytes from this stream's Position the same blocks of the disk as the
  // bytes at source's Position, where the file system shares blocks between files (a reflink)
  // and both positions lie on one of its block boundaries: whole blocks, or up to source's end.
  // Each file stays its own (a later write to one leaves the other as it was). Moves both
  // positions on; the number shared, 0 where the system shares nothing here (nothing changed).
  // EWriteError when the disk fails (full, an input/output error).
  std::int64_t ShareFromFile(TFileStream& source, std::int64_t count);
  // For a file that is synced once written: from now on each range CopyFromFile writes starts
  // on its way to the disk at once, so that the sync finds less left to write.
  void WriteBehind() { m_write_behind = true; }

  // One block of the cache; tests and benchmarks switch the cache off with 0 blocks.
  static constexpr int kBlockSize = 64 * 1024;
  static constexpr int kBlocks = 16;
  void set_cache_blocks_for_test(int blocks);

private:
  struct Block;
  Block* block_for(std::int64_t index, bool will_write);
  void write_back(Block& b);
  void drop_blocks_from(std::int64_t first_index, bool keep_data);
  // Writes back and drops the cached blocks first..last: the file is about to change under them.
  void drop_blocks_in(std::int64_t first, std::int64_t last);
  int read_direct(void* buffer, int count);
  int write_direct(const void* buffer, int count);

  int m_fd = -1;
  bool m_writable = false;
  bool m_write_behind = false;
  std::int64_t m_pos = 0;
  std::int64_t m_size = 0;        // logical size: the file plus blocks not yet written back
  std::vector<std::unique_ptr<Block>> m_blocks;
  Block* m_last = nullptr;        // the block used last: the fast path of small accesses
  std::uint64_t m_tick = 0;
  int m_block_count = kBlocks;
};

class TMemoryStream : public TStream {
public:
  TMemoryStream() = default;
  int Read(void* buffer, int count) override;
  int Write(const void* buffer, int count) override;
  std::int64_t Seek(std::int64_t offset, TSeekOrigin origin) override;
  std::int64_t GetPosition() const override { return m_pos; }
  std::int64_t GetSize() const override { return std::int64_t(m_data.size()); }
  void SetSize(std::int64_t size) override;
  // The whole file; EFOpenError when it cannot be read, EOutOfMemory when it does not fit.
  void LoadFromFile(const AnsiString& file_name);
  // Replaces the file as a whole; EFCreateError / EWriteError on failure.
  void SaveToFile(const AnsiString& file_name) const;
  void Clear() { m_data.clear(); m_pos = 0; }
  std::uint8_t* Memory() { return m_data.data(); }
  const std::uint8_t* Memory() const { return m_data.data(); }

private:
  // Grows without zero-filling: a loaded file is read straight over the new bytes, and the
  // few places that grow the stream with zeros write them themselves. Large contents (a whole
  // sound) lie on huge pages: first touches of 4 KiB pages cost more than reading the file.
  template <class T>
  struct UninitAllocator : platform::LargeAllocator<T> {
    template <class U>
    struct rebind { using other = UninitAllocator<U>; };
    UninitAllocator() = default;
    template <class U>
    UninitAllocator(const UninitAllocator<U>&) {}
    template <class U>
    void construct(U* p) { ::new (static_cast<void*>(p)) U; }
    template <class U, class... A>
    void construct(U* p, A&&... a) { ::new (static_cast<void*>(p)) U(std::forward<A>(a)...); }
  };
  void grow_zeroed(std::int64_t size);
  std::vector<std::uint8_t, UninitAllocator<std::uint8_t>> m_data;
  std::int64_t m_pos = 0;
};

namespace platform {
// An advisory lock (flock) on a lock file in a folder, held until released or the process
// ends: two programs never work on the same work files. try_lock is false when another
// process holds it (or the lock file cannot be made).
class WorkFolderLock {
public:
  WorkFolderLock() = default;
  ~WorkFolderLock();
  WorkFolderLock(const WorkFolderLock&) = delete;
  WorkFolderLock& operator=(const WorkFolderLock&) = delete;
  bool try_lock(const std::string& lock_file_utf8);
  void release();
  bool held() const { return m_fd >= 0; }
private:
  int m_fd = -1;
};
}  // namespace platform
