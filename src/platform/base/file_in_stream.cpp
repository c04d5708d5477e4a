#include "platform/base/file_in_stream.h"

#include <ios>

namespace platform {

FileInStream::FileInStream(const std::string& path_utf8) : std::istream(nullptr), m_buffer(path_utf8) {
  rdbuf(&m_buffer);
  if (!m_buffer.reader.ok()) setstate(std::ios::failbit);
}

FileInStream::Buffer::int_type FileInStream::Buffer::underflow() {
  const std::size_t got = reader.read(m_chunk, sizeof m_chunk);
  // The stream's input operations turn this into bad(), as a standard file stream's buffer does.
  if (got == 0 && !reader.error().empty()) throw std::ios::failure(reader.error());
  if (got == 0) return traits_type::eof();
  setg(m_chunk, m_chunk, m_chunk + got);
  return traits_type::to_int_type(m_chunk[0]);
}

}  // namespace platform
