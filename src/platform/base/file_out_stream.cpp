/*
 * Collects stream output in a 64 KiB chunk and passes it to FileReplacement::write when the chunk
 * fills or the stream is flushed.
 */
#include "platform/base/file_out_stream.h"

#include <ios>

namespace platform {

ReplacementOutStream::ReplacementOutStream(FileReplacement& file) : std::ostream(nullptr), m_buffer(file) {
  rdbuf(&m_buffer);
  // Must come after rdbuf, which clears the stream's state.
  if (!file.ok()) setstate(std::ios::badbit);
}

bool ReplacementOutStream::Buffer::drain() {
  const std::size_t n = std::size_t(pptr() - pbase());
  // Resets pptr, so n is taken first; bytes of a failed write are dropped, not retried.
  setp(m_chunk, m_chunk + sizeof m_chunk);
  return n == 0 || m_file.write(m_chunk, n);
}

ReplacementOutStream::Buffer::int_type ReplacementOutStream::Buffer::overflow(int_type c) {
  if (!drain()) return traits_type::eof();
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  *pptr() = traits_type::to_char_type(c);
  pbump(1);
  return c;
}

int ReplacementOutStream::Buffer::sync() { return drain() ? 0 : -1; }

}  // namespace platform
