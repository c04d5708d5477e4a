// A C++ input stream over FileReader, for the readers that take their files line by line: a pipe
// or device under the name is refused at once instead of waited on, as by every reader of a file
// the user or the program's folder names.
#pragma once
#include <cstdint>
#include <istream>
#include <streambuf>
#include <string>

#include "platform/base/file_read.h"

namespace platform {

class FileInStream : public std::istream {
public:
  // Failed at once (fail(), error() saying why) when the file cannot be opened or is no regular
  // file. A read error later sets bad(), as it does on a standard file stream.
  explicit FileInStream(const std::string& path_utf8);
  FileInStream(const FileInStream&) = delete;
  FileInStream& operator=(const FileInStream&) = delete;

  const std::string& error() const { return m_buffer.reader.error(); }
  std::uint64_t size() const { return m_buffer.reader.size(); }

private:
  class Buffer : public std::streambuf {
  public:
    explicit Buffer(const std::string& path_utf8) : reader(path_utf8) {}
    FileReader reader;

  protected:
    int_type underflow() override;

  private:
    char m_chunk[1 << 16];
  };
  Buffer m_buffer;
};

}  // namespace platform
