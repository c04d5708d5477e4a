// A file's bytes mapped privately into memory: read where they lie in the system's file cache,
// without a copy of our own (a paste reads a whole sound's clipboard this way).
#pragma once
#include <cstdint>

#include "platform/base/ansistring.h"

namespace platform {

class FileMapping {
public:
  // Maps the whole file (its name in code page 1251); EFOpenError when it cannot be opened or
  // mapped. An empty file maps to no bytes.
  explicit FileMapping(const AnsiString& file_name);
  ~FileMapping();
  FileMapping(const FileMapping&) = delete;
  FileMapping& operator=(const FileMapping&) = delete;
  // Writes through data() stay in this mapping: the file never changes.
  std::uint8_t* data() { return m_data; }
  std::int64_t size() const { return m_size; }

private:
  std::uint8_t* m_data = nullptr;
  std::int64_t m_size = 0;
};

}  // namespace platform
