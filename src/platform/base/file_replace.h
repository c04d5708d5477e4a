// Whole-file saves that never leave a damaged file: the new bytes go to a temporary file in the
// target's folder, reach the disk (fsync) and only then take the target's name (rename). A
// failure at any step removes the temporary and leaves the old file as it was. A save that was
// killed leaves its temporary: the next save of the same file removes it (the temporary is
// locked while its save runs, so one of another program's save under way stays).
#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

class AnsiString;
class TFileStream;

namespace platform {

class FileReplacement {
public:
  // Makes the temporary beside target (UTF-8; a symbolic link is followed, so the file it
  // names is replaced and the link stays). ok() is false when it cannot be made. A target that
  // exists but is no regular file is written in place, never replaced, when it is a device; a
  // pipe or socket is refused (ok() false, error() says why), never waited on.
  explicit FileReplacement(const std::string& target_utf8);
  ~FileReplacement();   // removes the temporary unless committed
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  bool ok() const { return m_fd >= 0; }
  // Where a writer that opens files by name writes (it may truncate and rewrite it).
  const std::string& temp_path() const { return m_temp; }
  // The open temporary, for writers that write through a descriptor (-1 when not ok()).
  int fd() const { return m_fd; }
  // Appends bytes to the temporary; false when not every byte was written.
  bool write(const void* data, std::size_t size);
  // Flushes the temporary to disk and renames it over the target. False (the target untouched,
  // the temporary gone) on any failure, also after an earlier failed write.
  bool commit();
  // The system's words for the first failure ("No space left on device"), empty while none.
  const std::string& error() const { return m_error; }

private:
  void fail();   // keeps the system's words for errno, unless a failure came earlier

  std::string m_target;
  std::string m_temp;
  std::string m_error;
  int m_fd = -1;
  int m_lock = -1;   // the temporary's lock, held until the rename
  bool m_committed = false;
  bool m_direct = false;   // the target is no regular file: written in place
};

// The whole file in one call; false (with error() words in *error when given) on failure.
bool replace_file(const std::string& target_utf8, std::span<const std::uint8_t> bytes, std::string* error = nullptr);
bool replace_file(const std::string& target_utf8, std::string_view bytes, std::string* error = nullptr);

// A whole file written through a file stream over the temporary: the file takes the new
// contents only when body returns and every byte is on disk. EFCreateError when the temporary
// cannot be made, EWriteError when writing or replacing fails, body's own exceptions passed
// on; the old file stays whole in each case. Names in code page 1251.
void save_whole_file(const AnsiString& file_name, const std::function<void(TFileStream&)>& body);

// Adds bytes at the end of the file (UTF-8 name), made when missing: for logs, which grow in
// place. All or nothing: a write that fails part-way (a full disk) takes back what it wrote.
// False, with the reason in *error when given, when it cannot be opened or written; a pipe or
// socket under the name is refused at once, never opened, and a device written as it is.
bool append_to_file(const std::string& path_utf8, std::string_view bytes, std::string* error = nullptr);

// Copies the open file in, from where it stands to its end, into the open file out; false, with
// the system's words in why, on a failed read or write.
bool copy_contents(int in, int out, std::string& why);

// The whole file read into out (UTF-8 name), through FileReader (file_read.h). False, with the
// reason in *error when given, when it cannot be opened or read (a folder, a pipe, say) or is
// larger than kWholeReadLimit (refused before any memory is taken); never throws, unlike a C++
// stream read through its buffer.
bool read_whole_file(const std::string& path_utf8, std::string& out, std::string* error = nullptr);

}  // namespace platform
