// A C++ output stream into a FileReplacement's temporary, for the writers that take an ostream:
// its bytes go through FileReplacement::write, so the replacement keeps the system's words for
// the first failure (a full disk). A standard file stream only turns bad and forgets why.
#pragma once
#include <ostream>
#include <streambuf>

#include "platform/base/file_replace.h"

namespace platform {

class ReplacementOutStream : public std::ostream {
public:
  // Writes into file's temporary; bad() once a write fails, file.error() saying why. The
  // bytes still buffered reach the temporary at flush(), before file.commit().
  explicit ReplacementOutStream(FileReplacement& file);
  ReplacementOutStream(const ReplacementOutStream&) = delete;
  ReplacementOutStream& operator=(const ReplacementOutStream&) = delete;

private:
  class Buffer : public std::streambuf {
  public:
    explicit Buffer(FileReplacement& file) : m_file(file) { setp(m_chunk, m_chunk + sizeof m_chunk); }

  protected:
    int_type overflow(int_type c) override;
    int sync() override;

  private:
    bool drain();
    FileReplacement& m_file;
    char m_chunk[1 << 16];
  };
  Buffer m_buffer;
};

}  // namespace platform
