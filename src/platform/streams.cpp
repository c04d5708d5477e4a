// Byte streams: the file stream's block cache, the memory stream, the work-folder lock.
#include "platform/streams.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

#include "platform/base/cp1251.h"
#include "platform/base/file_read.h"
#include "platform/base/file_replace.h"

namespace {
// Gives callers positioned reads and writes over files and memory, reporting failures as
// exceptions. A file stream keeps its own position and logical size. Accesses shorter than a block
// go through block_for, which loads, evicts and tracks cached blocks; longer ones go straight to
// the descriptor after the cached blocks they overlap are written back or dropped. That order
// keeps cache and file in agreement, so code that touches the descriptor directly must do the
// same. The memory stream applies the same position rules to a vector. Whole-file saving runs a
// caller's body on a temporary file and commits it only after an explicit flush.
std::string native(const AnsiString& name) { return cp1251::to_utf8(name.str()); }

// pread/pwrite until done or end of file; -1 on error.
std::int64_t pread_all(int fd, void* buf, std::int64_t count, std::int64_t at) {
  // The offset is passed on each call, so the descriptor's own file position plays no part. A
  // short read is continued from where it stopped, and a signal (EINTR) only repeats the call. A
  // result below count therefore means end of file, and errno still describes the failure when -1
  // is returned.
  auto* p = static_cast<std::uint8_t*>(buf);
  std::int64_t done = 0;
  while (done < count) {
    const ssize_t r = ::pread(fd, p + done, std::size_t(count - done), off_t(at + done));
    if (r < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (r == 0) break;
    done += r;
  }
  return done;
}

bool pwrite_all(int fd, const void* buf, std::int64_t count, std::int64_t at) {
  const auto* p = static_cast<const std::uint8_t*>(buf);
  std::int64_t done = 0;
  while (done < count) {
    const ssize_t r = ::pwrite(fd, p + done, std::size_t(count - done), off_t(at + done));
    // On failure the bytes written so far stay in the file, and errno is left for the caller's
    // exception text.
    if (r < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += r;
  }
  return true;
}

// Compares in 64 bits before narrowing: with 5,000,000,000 bytes available and a count of 100 the
// result is 100, while a negative avail gives 0.
int clamp_count(std::int64_t avail, int count) { return int(std::max<std::int64_t>(0, std::min<std::int64_t>(avail, count))); }
}  // namespace

// ---- TStream

void TStream::ReadBuffer(void* buffer, int count) {
  // Turns a short read into an exception. The bytes that were read are already in the buffer by
  // then and the position has moved past them.
  if (count > 0 && Read(buffer, count) != count) throw EReadError("Stream read error");
}

void TStream::WriteBuffer(const void* buffer, int count) {
  if (count > 0 && Write(buffer, count) != count) throw EWriteError("Stream write error");
}

// Works in pieces of at most 1 MiB. Each piece goes through ReadBuffer and WriteBuffer, so a
// source that ends early raises EReadError instead of giving a smaller result, and the pieces
// before it stay written.
std::int64_t TStream::CopyFrom(TStream* source, std::int64_t count) {
  // Zero means the whole source, which is why the source is rewound first. An empty source leaves
  // count at 0 and the loop does not run.
  if (count == 0) {
    source->Seek(0, soBeginning);
    count = source->GetSize();
  }
  std::vector<std::uint8_t> buf(std::size_t(std::min<std::int64_t>(count, 1 << 20)));
  std::int64_t done = 0;
  while (done < count) {
    const int n = int(std::min<std::int64_t>(count - done, std::int64_t(buf.size())));
    source->ReadBuffer(buf.data(), n);
    WriteBuffer(buf.data(), n);
    done += n;
  }
  return done;
}

// ---- TFileStream

struct TFileStream::Block {
  // -1 marks a block that holds no part of the file. It matches no lookup, because positions are
  // kept at 0 or above.
  std::int64_t index = -1;
  std::vector<std::uint8_t> data = std::vector<std::uint8_t>(std::size_t(kBlockSize));
  int valid = 0;                 // bytes of data that belong to the stream
  // The empty range starts inverted (lo at the block size, hi at 0), so the first write can set it
  // with plain min and max and dirty() needs no extra flag.
  int dirty_lo = kBlockSize, dirty_hi = 0;   // changed bytes [lo, hi)
  // The value of m_tick at the last use; the smallest one is evicted first.
  std::uint64_t used = 0;
  bool dirty() const { return dirty_lo < dirty_hi; }
};

TFileStream::TFileStream(const AnsiString& file_name, int mode) {
  const std::string path = native(file_name);
  // O_CLOEXEC keeps the descriptor from passing to programs this process starts.
  int flags = O_CLOEXEC;
  // Has to be tested before the low bits are looked at: 0xFFFF & 3 is 3, which the switch would
  // treat as read-only. The sharing bits, such as 0x0010, are masked off there and have no effect.
  if (mode == fmCreate) {
    flags |= O_RDWR | O_CREAT | O_TRUNC;
    m_writable = true;
  } else {
    switch (mode & 3) {
      case fmOpenWrite: flags |= O_WRONLY; m_writable = true; break;
      case fmOpenReadWrite: flags |= O_RDWR; m_writable = true; break;
      default: flags |= O_RDONLY; break;
    }
  }
  // A write-only stream still reads its blocks back for partial writes.
  if ((flags & O_ACCMODE) == O_WRONLY) flags = (flags & ~O_ACCMODE) | O_RDWR;
  // Mended: a pipe under the name froze the program in this open (waiting for a writer) or
  // in its reads and writes, and even an open that did not wait let a program waiting at its
  // other end go on; the pipe or socket is now refused without being opened.
  std::string why;
  std::uint64_t size = 0;
  m_fd = platform::open_file(path, flags, platform::FileKinds::NoPipes, why, &size);
  // Only fmOpenWrite gets a second attempt, without read access, for a file that may be written
  // but not read. A failed fmOpenReadWrite is reported at once.
  if (m_fd < 0 && (flags & O_ACCMODE) == O_RDWR && mode != fmCreate && (mode & 3) == fmOpenWrite)
    m_fd = platform::open_file(path, (flags & ~O_ACCMODE) | O_WRONLY, platform::FileKinds::NoPipes, why, &size);
  if (m_fd < 0) {
    const AnsiString msg = "Cannot open file \"" + file_name + "\": " + AnsiString::FromUtf8(why);
    if (mode == fmCreate) throw EFCreateError(msg, why);
    throw EFOpenError(msg, why);
  }
  m_size = std::int64_t(size);
}

TFileStream::~TFileStream() {
  // An exception leaving a destructor would end the program, so a failed write is swallowed here.
  // Callers that must know whether the data arrived call FlushBuffers themselves first.
  try {
    FlushBuffers();
  } catch (...) {
  }
  if (m_fd >= 0) ::close(m_fd);
}

void TFileStream::set_cache_blocks_for_test(int blocks) {
  // Changed blocks must reach the file before the cache is emptied, and m_last must not keep
  // pointing at a freed block.
  FlushBuffers();
  m_blocks.clear();
  m_last = nullptr;
  m_block_count = std::max(0, blocks);
}

void TFileStream::write_back(Block& b) {
  if (!b.dirty()) return;
  // Writes only the changed span. After writes to bytes 10..11 and 100..101 of a block the span is
  // [10, 102); the bytes between go out again with the values they were loaded with. If the write
  // throws, the span is not reset, so the block stays dirty and a later flush tries again.
  if (!pwrite_all(m_fd, b.data.data() + b.dirty_lo, b.dirty_hi - b.dirty_lo, b.index * kBlockSize + b.dirty_lo))
    throw EWriteError("Stream write error", std::strerror(errno));
  b.dirty_lo = kBlockSize;
  b.dirty_hi = 0;
}

void TFileStream::FlushBuffers() {
  for (auto& b : m_blocks) write_back(*b);
}

// Returns the cached block for index, loading it if needed, and marks it as the most recently
// used. The pointer holds only until the next call that may evict or drop blocks. Callers with
// m_block_count at 0 must take the direct path, since there would be no block to evict.
TFileStream::Block* TFileStream::block_for(std::int64_t index, bool will_write) {
  (void)will_write;
  // Runs of small accesses mostly stay in one block, so this check spares them the search.
  if (m_last && m_last->index == index) {
    m_last->used = ++m_tick;
    return m_last;
  }
  Block* slot = nullptr;
  for (auto& b : m_blocks) {
    if (b->index == index) {
      slot = b.get();
      break;
    }
  }
  if (!slot) {
    if (int(m_blocks.size()) < m_block_count) {
      m_blocks.push_back(std::make_unique<Block>());
      slot = m_blocks.back().get();
    } else {
      // The cache is full: the least recently used block is reused. It is written back before its
      // contents are replaced, and if that throws it is still intact under its old index.
      slot = std::min_element(m_blocks.begin(), m_blocks.end(),
                              [](const auto& a, const auto& b) { return a->used < b->used; })->get();
      write_back(*slot);
    }
    // Cleared before the read, so that a failed read leaves a block nobody can find, not one with
    // mixed bytes under its former index.
    slot->index = -1;
    const std::int64_t start = index * kBlockSize;
    // With m_size 70000, block 1 starts at 65536 and wants 4464 bytes. Block 2 starts at 131072,
    // past the end, so it wants 0 and is not read at all.
    const std::int64_t want = std::clamp<std::int64_t>(m_size - start, 0, kBlockSize);
    const std::int64_t got = want > 0 ? pread_all(m_fd, slot->data.data(), want, start) : 0;
    if (got < 0) throw EReadError("Stream read error", std::strerror(errno));
    // Bytes past what the file holds (a stream grown by a block not yet written) are zero.
    std::fill(slot->data.begin() + got, slot->data.end(), std::uint8_t(0));
    slot->valid = int(want);
    slot->index = index;
  }
  slot->used = ++m_tick;
  m_last = slot;
  return slot;
}

// With keep_data false, changes not yet written are thrown away, so the caller must have flushed
// them or mean to lose them.
void TFileStream::drop_blocks_from(std::int64_t first_index, bool keep_data) {
  for (auto it = m_blocks.begin(); it != m_blocks.end();) {
    if ((*it)->index >= first_index) {
      if (keep_data) write_back(**it);
      if (m_last == it->get()) m_last = nullptr;
      it = m_blocks.erase(it);
    } else {
      ++it;
    }
  }
}

void TFileStream::drop_blocks_in(std::int64_t first, std::int64_t last) {
  for (auto it = m_blocks.begin(); it != m_blocks.end();) {
    if ((*it)->index >= first && (*it)->index <= last) {
      // Written back even when the file range is about to be overwritten, because the first and
      // last block can hold changed bytes outside that range. The write comes before the erase, so
      // a failure leaves the block cached and dirty.
      write_back(**it);
      if (m_last == it->get()) m_last = nullptr;
      it = m_blocks.erase(it);
    } else {
      ++it;
    }
  }
}

int TFileStream::read_direct(void* buffer, int count) {
  // Changed blocks in the range reach the file first, so the file holds the truth.
  const std::int64_t first = m_pos / kBlockSize, last = (m_pos + count - 1) / kBlockSize;
  for (auto& b : m_blocks)
    if (b->index >= first && b->index <= last) write_back(*b);
  const std::int64_t got = pread_all(m_fd, buffer, count, m_pos);
  if (got < 0) throw EReadError("Stream read error", std::strerror(errno));
  m_pos += got;
  return int(got);
}

int TFileStream::write_direct(const void* buffer, int count) {
  const std::int64_t first = m_pos / kBlockSize, last = (m_pos + count - 1) / kBlockSize;
  // Must come before the write: a dirty block flushed afterwards would put old bytes over the new
  // ones, and a clean one would go on serving old data.
  drop_blocks_in(first, last);
  if (!pwrite_all(m_fd, buffer, count, m_pos)) throw EWriteError("Stream write error", std::strerror(errno));
  m_pos += count;
  m_size = std::max(m_size, m_pos);
  return count;
}

int TFileStream::Read(void* buffer, int count) {
  if (count <= 0 || m_pos >= m_size) return 0;
  // After this, count fits inside the stream, so the loop below needs no end-of-stream check.
  count = clamp_count(m_size - m_pos, count);
  if (m_block_count == 0 || count >= kBlockSize) return read_direct(buffer, count);
  auto* out = static_cast<std::uint8_t*>(buffer);
  int done = 0;
  while (done < count) {
    Block* b = block_for(m_pos / kBlockSize, false);
    const int off = int(m_pos % kBlockSize);
    // Limits each step to one block: 10 bytes at position 65530 are copied as 6 from block 0 and 4
    // from block 1.
    const int n = std::min(count - done, kBlockSize - off);
    if (n == 1) out[done] = b->data[std::size_t(off)];
    else std::memcpy(out + done, b->data.data() + off, std::size_t(n));
    done += n;
    m_pos += n;
  }
  return done;
}

int TFileStream::Write(const void* buffer, int count) {
  if (count <= 0) return 0;
  if (!m_writable) throw EWriteError("Stream write error");
  if (m_block_count == 0 || count >= kBlockSize) return write_direct(buffer, count);
  const auto* in = static_cast<const std::uint8_t*>(buffer);
  int done = 0;
  while (done < count) {
    Block* b = block_for(m_pos / kBlockSize, true);
    const int off = int(m_pos % kBlockSize);
    const int n = std::min(count - done, kBlockSize - off);
    if (n == 1) b->data[std::size_t(off)] = in[done];
    else std::memcpy(b->data.data() + off, in + done, std::size_t(n));
    // The range only widens until write_back resets it, so it covers every change made to the
    // block since then.
    b->dirty_lo = std::min(b->dirty_lo, off);
    b->dirty_hi = std::max(b->dirty_hi, off + n);
    // A gap left past the old end reads as zeros: in the block, and as a hole in the file.
    b->valid = std::max(b->valid, off + n);
    done += n;
    m_pos += n;
    // Updated for each piece, so the size stays right if loading the next block throws.
    m_size = std::max(m_size, m_pos);
  }
  return done;
}

// Unlike CopyFrom, a count of 0 copies nothing, and a count beyond the source's end is cut down to
// what is left.
std::int64_t TFileStream::CopyFromFile(TFileStream& source, std::int64_t count) {
  count = std::min(count, source.m_size - source.m_pos);
  if (count <= 0) return 0;
  if (!m_writable) throw EWriteError("Stream write error");
  // Both files hold the truth first: the source's changed blocks, and ours in the range, which
  // would be stale afterwards.
  source.FlushBuffers();
  const std::int64_t first = m_pos / kBlockSize, last = (m_pos + count - 1) / kBlockSize;
  drop_blocks_in(first, last);
  // copy_file_range advances these two local offsets itself. After a partial copy they already
  // stand where the next call, or the buffered fallback, has to go on.
  loff_t in = source.m_pos, out = m_pos;
  std::int64_t done = 0;
  while (done < count) {
    const ssize_t n = ::copy_file_range(source.m_fd, &in, m_fd, &out, std::size_t(count - done), 0);
    if (n > 0) {
      done += n;
      continue;
    }
    if (n == 0) break;
    if (errno == EINTR) continue;
    // These codes mean the kernel cannot do this kind of copy here, so the rest goes through a
    // buffer. Other errors are reported.
    if (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
      throw EWriteError("Stream write error", std::strerror(errno));
    // Not between these two files: through a buffer.
    std::vector<std::uint8_t> buf(std::size_t(std::min<std::int64_t>(count - done, 1 << 20)));
    while (done < count) {
      const std::int64_t got = pread_all(source.m_fd, buf.data(), std::min<std::int64_t>(count - done, std::int64_t(buf.size())), in);
      if (got < 0) throw EReadError("Stream read error", std::strerror(errno));
      if (got == 0) break;
      if (!pwrite_all(m_fd, buf.data(), got, out)) throw EWriteError("Stream write error", std::strerror(errno));
      in += got;
      out += got;
      done += got;
    }
    break;
  }
  // Has to run before m_pos moves, as m_pos is still the start of the copied range. The result is
  // ignored because this only starts the writing early and promises nothing about durability.
  if (m_write_behind && done > 0) (void)::sync_file_range(m_fd, m_pos, done, SYNC_FILE_RANGE_WRITE);
  source.m_pos += done;
  m_pos += done;
  m_size = std::max(m_size, m_pos);
  return done;
}

std::int64_t TFileStream::ShareFromFile(TFileStream& source, std::int64_t count) {
  count = std::min(count, source.m_size - source.m_pos);
  if (count <= 0) return 0;
  if (!m_writable) throw EWriteError("Stream write error");
  source.FlushBuffers();
  struct stat st {};
  if (::fstat(source.m_fd, &st) != 0 || st.st_blksize <= 0) return 0;
  const std::int64_t block = st.st_blksize;
  // Sharing works on whole file system blocks, so both offsets must be aligned. Returning 0 leaves
  // the positions alone and lets the caller copy the same range.
  if (source.m_pos % block != 0 || m_pos % block != 0) return 0;
  // A block shared only in part can only be the source's last one, up to its end.
  const std::int64_t len = source.m_pos + count >= std::int64_t(st.st_size) ? count : count / block * block;
  if (len == 0) return 0;
  drop_blocks_in(m_pos / kBlockSize, (m_pos + len - 1) / kBlockSize);
  file_clone_range range{};
  range.src_fd = source.m_fd;
  range.src_offset = std::uint64_t(source.m_pos);
  range.src_length = std::uint64_t(len);
  range.dest_offset = std::uint64_t(m_pos);
  if (::ioctl(m_fd, FICLONERANGE, &range) != 0) {
    // A file system without shared blocks, two file systems, a range it will not share: the
    // caller copies instead. What else fails here would fail a copy too.
    if (errno == EOPNOTSUPP || errno == EXDEV || errno == EINVAL || errno == ENOTTY || errno == ENOSYS) return 0;
    throw EWriteError("Stream write error", std::strerror(errno));
  }
  // Positions and size change only once the clone has succeeded.
  source.m_pos += len;
  m_pos += len;
  m_size = std::max(m_size, m_pos);
  return len;
}

std::int64_t TFileStream::Seek(std::int64_t offset, TSeekOrigin origin) {
  std::int64_t p = offset;
  if (origin == soCurrent) p = m_pos + offset;
  else if (origin == soEnd) p = m_size + offset;
  // A target before the start becomes 0 and no error is raised, while one past the end is kept.
  // With m_size 100, an offset of -10 from soEnd gives 90 and -200 gives 0.
  m_pos = std::max<std::int64_t>(0, p);
  return m_pos;
}

void TFileStream::SetSize(std::int64_t size) {
  if (size < 0) size = 0;
  if (!m_writable) throw EWriteError("Stream write error");
  FlushBuffers();
  // The block that contains the new end goes too, since its cached bytes past the cut would
  // reappear if the stream grew again. For size 70000 that means blocks from index 1 on. Nothing
  // is lost, as the flush above has already written the changes.
  drop_blocks_from(size / kBlockSize, false);
  if (::ftruncate(m_fd, off_t(size)) != 0) throw EWriteError("Stream write error", std::strerror(errno));
  m_size = size;
}

// ---- TMemoryStream

int TMemoryStream::Read(void* buffer, int count) {
  if (count <= 0 || m_pos >= GetSize()) return 0;
  const int n = clamp_count(GetSize() - m_pos, count);
  std::memcpy(buffer, m_data.data() + m_pos, std::size_t(n));
  m_pos += n;
  return n;
}

int TMemoryStream::Write(const void* buffer, int count) {
  if (count <= 0) return 0;
  // Also fills a gap left by seeking past the end: with size 4, position 10 and 2 bytes to write,
  // the stream grows to 12 and bytes 4 to 9 are zero.
  if (m_pos + count > GetSize()) grow_zeroed(m_pos + count);
  std::memcpy(m_data.data() + m_pos, buffer, std::size_t(count));
  m_pos += count;
  return count;
}

std::int64_t TMemoryStream::Seek(std::int64_t offset, TSeekOrigin origin) {
  std::int64_t p = offset;
  if (origin == soCurrent) p = m_pos + offset;
  else if (origin == soEnd) p = GetSize() + offset;
  m_pos = std::max<std::int64_t>(0, p);
  return m_pos;
}

// Sets the size in either direction; SetSize uses it to shrink as well. The allocator leaves new
// bytes uninitialised, so they must be cleared here before anyone can read them.
void TMemoryStream::grow_zeroed(std::int64_t size) {
  const std::size_t old = m_data.size();
  try {
    m_data.resize(std::size_t(size));
  } catch (const std::bad_alloc&) {
    throw EOutOfMemory("Out of memory");
  }
  if (m_data.size() > old) std::memset(m_data.data() + old, 0, m_data.size() - old);
}

void TMemoryStream::SetSize(std::int64_t size) { grow_zeroed(std::max<std::int64_t>(0, size)); }

void TMemoryStream::LoadFromFile(const AnsiString& file_name) {
  TFileStream f(file_name, fmOpenRead);
  const std::int64_t size = f.GetSize();
  if (size < 0 || std::uint64_t(size) > std::uint64_t(std::numeric_limits<std::ptrdiff_t>::max()))
    throw EOutOfMemory("Out of memory");
  // Loaded into a separate vector and swapped in at the end, so a failed load leaves the old
  // contents and position untouched.
  decltype(m_data) data;
  try {
    data.resize(std::size_t(size));   // not zero-filled: read over whole below
  } catch (const std::bad_alloc&) {
    throw EOutOfMemory("Out of memory");
  }
  std::int64_t done = 0;
  while (done < size) {
    // ReadBuffer takes an int count, so files over 1 GiB are read in several pieces. Pieces of a
    // block or more bypass the cache and land directly in the vector.
    const int n = int(std::min<std::int64_t>(size - done, 1 << 30));
    f.ReadBuffer(data.data() + done, n);
    done += n;
  }
  m_data.swap(data);
  m_pos = 0;
}

void TMemoryStream::SaveToFile(const AnsiString& file_name) const {
  platform::save_whole_file(file_name, [this](TFileStream& f) {
    std::int64_t done = 0;
    const std::int64_t size = std::int64_t(m_data.size());
    while (done < size) {
      const int n = int(std::min<std::int64_t>(size - done, 1 << 30));
      f.WriteBuffer(m_data.data() + done, n);
      done += n;
    }
  });
}

namespace platform {
// If opening, the body or the flush throws, commit is not reached.
void save_whole_file(const AnsiString& file_name, const std::function<void(TFileStream&)>& body) {
  FileReplacement target(native(file_name));
  if (!target.ok())
    throw EFCreateError("Cannot create file \"" + file_name + "\": " + AnsiString::FromUtf8(target.error()), target.error());
  {
    TFileStream f(AnsiString(cp1251::name_from_utf8(target.temp_path())), fmOpenReadWrite);
    f.WriteBehind();   // commit syncs it
    body(f);
    // Flushed here because the destructor would hide a write error, and an incomplete file would
    // then be committed. The enclosing scope closes the stream before commit runs.
    f.FlushBuffers();
  }
  if (!target.commit())
    throw EWriteError("Cannot write file \"" + file_name + "\": " + AnsiString::FromUtf8(target.error()), target.error());
}
}  // namespace platform

// ---- WorkFolderLock

namespace platform {
WorkFolderLock::~WorkFolderLock() { release(); }

bool WorkFolderLock::try_lock(const std::string& lock_file_utf8) {
  // An object that already holds a lock answers true without looking at the name, so release it
  // before locking a different file.
  if (m_fd >= 0) return true;
  // Looked at first, as every name the program opens: a pipe there is never opened.
  std::string refused;
  const int fd = platform::open_file(lock_file_utf8, O_RDWR | O_CREAT, platform::FileKinds::Regular, refused);
  if (fd < 0) return false;
  // LOCK_NB makes the call fail at once when the lock is taken, where it would otherwise wait. The
  // lock belongs to this particular open of the file, so a second WorkFolderLock in the same
  // process is refused too.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return false;
  }
  m_fd = fd;
  return true;
}

// May be called repeatedly: m_fd is -1 after the first call. The lock file itself stays in the
// folder.
void WorkFolderLock::release() {
  if (m_fd < 0) return;
  ::flock(m_fd, LOCK_UN);
  ::close(m_fd);
  m_fd = -1;
}
}  // namespace platform
