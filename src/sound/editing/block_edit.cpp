// src/sound/editing/block_edit.cpp: the block by block edit of a work file.
#include "sound/editing/block_edit.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/streams.h"

namespace sound {
namespace {
// Exactly count bytes from pos; false at an error or the end of the file.
bool read_at(int fd, std::uint8_t* to, std::int64_t count, std::int64_t pos) {
  while (count > 0) {
    const ssize_t n = ::pread(fd, to, std::size_t(count), off_t(pos));
    // A call interrupted by a signal has moved nothing and is simply repeated.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    to += n;
    pos += n;
    count -= n;
  }
  return true;
}

void write_at(int fd, const std::uint8_t* from, std::int64_t count, std::int64_t pos) {
  while (count > 0) {
    const ssize_t n = ::pwrite(fd, from, std::size_t(count), off_t(pos));
    if (n < 0 && errno == EINTR) continue;
    // A write of zero bytes sets no errno, so it is reported as a full disk.
    if (n <= 0) throw EWriteError("Stream write error", std::strerror(n < 0 ? errno : ENOSPC));
    from += n;
    pos += n;
    count -= n;
  }
}
}  // namespace

// The range includes both ends: frames 10 to 12 of stereo 16-bit sound are 12 bytes from offset
// 40. A last below first gives an empty view.
const BufferSamples& BlockSource::frames(std::int64_t first, std::int64_t last) {
  const std::int64_t fb = std::int64_t(m_chans) * m_bytes;
  const std::int64_t count = last < first ? 0 : (last - first + 1) * fb;
  m_buf.resize(std::size_t(count));
  if (!read_at(m_fd, m_buf.data(), count, first * fb)) throw EReadError("Stream read error");
  m_view = BufferSamples(m_buf.data(), count, m_chans, m_bytes, first);
  return m_view;
}

// Here before reads from in while out is being written, so the two must be different files, or
// later blocks would see edited frames.
void edit_in_blocks(int in, int out, int chans, int bytes, std::int64_t block_frames, const BlockEdit& edit) {
  struct stat st {};
  if (::fstat(in, &st) != 0) throw EReadError("Stream read error", std::strerror(errno));
  const std::int64_t size = st.st_size, fb = std::int64_t(chans) * bytes;
  // Room for at least one frame keeps the loop moving even when block_frames is 0.
  std::vector<std::uint8_t> buf(std::size_t(std::max<std::int64_t>(1, block_frames) * fb));
  BlockSource before(in, chans, bytes);
  for (std::int64_t pos = 0; pos < size;) {
    const std::int64_t n = std::min<std::int64_t>(std::int64_t(buf.size()), size - pos);
    if (!read_at(in, buf.data(), n, pos)) throw EReadError("Stream read error");
    if (n >= fb) {
      // The buffer holds whole frames, so pos stays on a frame boundary. With 4-byte frames a last
      // block of 1003 bytes shows edit 1000, and the other 3 are written unchanged.
      BufferSamples block(buf.data(), n / fb * fb, chans, bytes, pos / fb);
      edit(block, before);
    }
    write_at(out, buf.data(), n, pos);
    pos += n;
  }
}

}  // namespace sound
